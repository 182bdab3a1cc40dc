// A session script read and checked before it runs: its steps, and the data of every file that it
// loads, so that a mistake anywhere in it is told before anything has run.
#pragma once

#include "InputLimits.h"
#include "ProductData.h"
#include "SessionRunner.h"
#include "SessionScript.h"

#include <map>
#include <optional>
#include <string>

namespace kepnav {

struct PreparedScript {
  SessionScript script;
  bool loadsData = false;            // a script that loads data starts with none
  std::map<int, ProductData> loads;  // by line

  /// What a runner of this script gives for its `load` steps.
  SessionRunner::DataLookup Lookup() const;
};

/// What stops a script before it runs: the line of the script (0: the whole file) and the message,
/// which names the file and the line.
struct ScriptProblem {
  int line;
  std::string text;
};

/// A `load` path as read from the script `script`: relative paths are relative to its folder.
std::string ResolveLoad(const std::string& script, const std::string& path);

/// Reads and parses `file` and every data file it loads (relative to the script), within `limits`.
std::optional<ScriptProblem> PrepareScript(const std::string& file, const InputLimits& limits,
                                           PreparedScript& prepared);

}  // namespace kepnav
