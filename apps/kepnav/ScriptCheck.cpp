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
  // What the kind of each word says can be known before the run.
  if (!step.action->words.LooksUp()) return std::nullopt;
  for (std::size_t i = 0; i < step.args.size(); ++i) {
    const std::string_view word = step.args[i];
    std::optional<std::string> unknown;
    switch (step.action->WordAt(i)->kind) {
      case WordKind::Path:
        unknown = UnknownObject(word);
        break;
      case WordKind::MadePath:
        // What the run will check; from here on, the path is as good as loaded.
        _vouched.emplace(word);
        break;
      case WordKind::NewName:
        // The object the word before names, under its new name: as good as loaded from here on.
        if (i > 0) {
          const std::string_view path = step.args[i - 1];
          const std::size_t slash = path.rfind('/');
          _vouched.emplace(std::string(slash == std::string_view::npos
                                           ? std::string_view()
                                           : path.substr(0, slash + 1)) +
                           std::string(word));
        }
        break;
      case WordKind::Header:
        unknown = _host.UnknownHeader(std::string(word));
        break;
      case WordKind::Starter:
        unknown = UnknownStarter(word);
        break;
      case WordKind::Document:
        unknown = _host.UnknownDocument(std::string(word));
        break;
      case WordKind::File:  // read and checked by the caller, as the run will load it
      case WordKind::AnyPath:
      case WordKind::Field:
      case WordKind::FieldValue:
      case WordKind::Word:
      case WordKind::Text:
      case WordKind::Number:
      case WordKind::Choice:
        break;
    }
    if (unknown) return unknown;
  }
  return std::nullopt;
}

}  // namespace kepnav
