// The check of a script before its first line runs, so that a mistake anywhere runs nothing: beside
// the parser's (syntax, actions, expectations, numbers of words), every name that can be known then
// is looked up where the run will look it up, in a session of its own with the plugins registered
// and the data loaded at that line: command headers, starters, object paths and documents, and each
// `load` added as the run will add it. No command runs in it.
//
// What only the run can tell stays the run's: the hooks, dialogs, fields and buttons that commands
// show, and the names that commands give while the script runs (a part renamed): a path made that
// way is known to the check once an `expect object` line has named it.
#pragma once

#include "SessionHost.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct KEPModelData;

namespace kepnav {

using ProductData = KEPModelData;  // ProductData.h
struct SessionStep;

class ScriptCheck {
 public:
  /// Registers the `plugins` in a session of the check's own and loads `startData` (may be null:
  /// the script loads its own).
  ScriptCheck(const std::vector<Plugin>& plugins, const ProductData* startData);
  /// An error text when a plugin's registration failed; nothing can be checked then.
  const std::optional<std::string>& OpenError() const { return _openError; }

  /// Adds the data of a `load` line, as the run will; an error text when it clashes with what is
  /// loaded already (a product or document of the same name).
  std::optional<std::string> Load(const ProductData& data);
  /// An error text when `step` names a header, starter, object or document that does not exist at
  /// this point of the script (the words whose kinds are looked up, SessionAction.h). The check
  /// keeps views of the names it found: the step's text must live as long as the check.
  std::optional<std::string> Check(const SessionStep& step);

 private:
  /// An error text when no object has this path in the data loaded, nor an object that an
  /// `expect object` line above named, nor one under it.
  std::optional<std::string> UnknownObject(std::string_view path);
  /// An error text when no starter has this name.
  std::optional<std::string> UnknownStarter(std::string_view name);

  SessionHost _host;
  std::optional<std::string> _openError;
  std::set<std::string, std::less<>> _vouched;  // paths named by `expect object` lines so far
  // Names found already: nothing runs in the check's session and a `load` only adds, so what was
  // found stays found, and a script that names the same objects again is not searched again.
  std::unordered_set<std::string_view> _knownObjects;
  std::unordered_set<std::string_view> _knownStarters;
};

}  // namespace kepnav
