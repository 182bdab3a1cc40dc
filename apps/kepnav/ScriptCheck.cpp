/*
 * Looks up the names in script steps against a private session, so that a wrong name gives an
 * error text without a command being run. The constructor opens that session, Load adds product
 * data to it, and Check sends each step to the lookup for its kind of name. Steps and loads must
 * arrive in script order, because loads and `expect object` lines change what later steps may
 * name.
 */
#include "ScriptCheck.h"

#include "KEPHostSession.h"
#include "ProductData.h"
#include "SessionScript.h"

namespace kepnav {

ScriptCheck::ScriptCheck(const std::vector<Plugin>& plugins, const ProductData* startData)
    : _host(plugins) {
  _host.Session().SetJournal(false);  // nothing here is reported
  _openError = _host.Open(startData);
}

std::optional<std::string> ScriptCheck::Load(const ProductData& data) {
  return AddToSession(data, _host.Session());
}

std::optional<std::string> ScriptCheck::UnknownStarter(std::string_view name) {
  if (_knownStarters.contains(name)) return std::nullopt;
  auto unknown = _host.UnknownStarter(std::string(name));
  if (!unknown) _knownStarters.insert(name);
  return unknown;
}

std::optional<std::string> ScriptCheck::UnknownObject(std::string_view path) {
  if (_knownObjects.contains(path)) return std::nullopt;
  // Walks from the path up to its root: with A/B vouched for, A/B/C/D is tried, then A/B/C, then
  // A/B, which is found. A path without a slash is tried once and ends the loop.
  if (!_vouched.empty())
    for (std::string_view at = path;; at = at.substr(0, at.rfind('/'))) {
      if (_vouched.contains(at)) return std::nullopt;
      if (at.find('/') == std::string_view::npos) break;
    }
  auto unknown = _host.UnknownObject(std::string(path));
  // Only a path that was found is remembered: a later load may still bring a missing one.
  if (!unknown)
    _knownObjects.insert(path);
  else
    *unknown +=
        " at this line (a name that a command gives while the script runs is known from an "
        "`expect object` line that names it)";
  return unknown;
}

std::optional<std::string> ScriptCheck::Check(const SessionStep& step) {
  switch (step.action) {
    case Action::Start:
      return _host.UnknownHeader(std::string(step.args[0]));
    case Action::ClickStarter:
      return UnknownStarter(step.args[0]);
    case Action::Pick:
    case Action::Select:
      for (const std::string_view path : step.args)
        if (auto unknown = UnknownObject(path)) return unknown;
      return std::nullopt;
    case Action::ExpectHidden:
    case Action::ExpectVisible:
    case Action::ExpectProperty:
    case Action::ExpectNote:
    case Action::ExpectName:  // the path as the data has it, whatever the object is named now
      return UnknownObject(step.args[0]);
    case Action::ExpectObject:
      // What the run will check; from here on, the path is as good as loaded.
      _vouched.emplace(step.args[0]);
      return std::nullopt;
    case Action::Choose:
      for (const std::string_view name : step.args)
        if (auto unknown = _host.UnknownDocument(std::string(name))) return unknown;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace kepnav
