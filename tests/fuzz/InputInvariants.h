// What must hold of every answer of kepnav's two readers, whatever their input: a script or data
// file is either taken whole or refused with one clear error (the file, a line of the input, a
// message), never half. The fuzz targets and the regression test check the same things.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostSession.h"
#include "ProductData.h"
#include "SessionScript.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

namespace kepnav_invariants {

/// Empty when all holds; otherwise what failed.
using Verdict = std::string;

inline int LineCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

inline Verdict CheckScript(std::string_view text) {
  const std::string file = "input.kepsession";
  const kepnav::ParseResult parsed = kepnav::ParseSession(text, file);
  if (parsed.script.has_value() == parsed.error.has_value())
    return "a script must be either given back or refused, not both nor neither";
  if (parsed.error) {
    const kepnav::ScriptError& e = *parsed.error;
    if (e.file != file) return "the error names another file: " + e.file;
    if (e.line < 1 || e.line > LineCount(text))
      return "the error's line " + std::to_string(e.line) + " is not a line of the input";
    if (e.message.empty()) return "the error says nothing";
    if (e.Describe() != file + ":" + std::to_string(e.line) + ": " + e.message)
      return "the error is not written file:line: message";
    return {};
  }
  int previous = 0;
  for (const kepnav::SessionStep& step : parsed.script->steps) {
    if (step.line <= previous || step.line > LineCount(text))
      return "step lines out of order or outside the input: " + std::to_string(step.line);
    previous = step.line;
    // What the transcript shows of a step must read back as the same step.
    const kepnav::LineResult again = kepnav::ParseSessionLine(step.text, file, step.line);
    if (!again.step || again.step->action != step.action || again.step->args != step.args)
      return "line " + std::to_string(step.line) + " does not read back the same: " + step.text;
  }
  return {};
}

inline Verdict CheckData(std::string_view text) {
  const std::string file = "input.json";
  const kepnav::DataResult parsed = kepnav::ParseProductData(text, file);
  if (parsed.data.has_value() == parsed.error.has_value())
    return "data must be either given back or refused, not both nor neither";
  if (parsed.error) {
    const kepnav::DataError& e = *parsed.error;
    if (e.file != file) return "the error names another file: " + e.file;
    if (e.line < 1 || e.line > LineCount(text))
      return "the error's line " + std::to_string(e.line) + " is not a line of the input";
    if (e.message.empty()) return "the error says nothing";
    return {};
  }
  const kepnav::ProductData& data = *parsed.data;
  std::set<std::string> types;
  for (const kepnav::TypeSpec& t : data.types) types.insert(t.type);
  for (const kepnav::TypeSpec& t : data.types)
    if (!t.parent.empty() && !types.count(t.parent))
      return "type \"" + t.type + "\" taken with an undefined parent \"" + t.parent + "\"";
  std::set<std::string> paths;
  for (const kepnav::ObjectSpec& o : data.objects) {
    if (!types.count(o.type)) return "object \"" + o.path + "\" taken with an undefined type";
    const auto slash = o.path.rfind('/');
    if (slash != std::string::npos && !paths.count(o.path.substr(0, slash)))
      return "object \"" + o.path + "\" comes before its parent";
    if (!paths.insert(o.path).second) return "object \"" + o.path + "\" taken twice";
    for (const kepnav::BoxSpec& b : o.boxes)
      for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(b.at[axis]) || !std::isfinite(b.size[axis]) || !(b.size[axis] > 0))
          return "object \"" + o.path + "\" taken with a box that is no box";
    for (double offset : o.placement)
      if (!std::isfinite(offset)) return "object \"" + o.path + "\" taken with a bad placement";
  }
  if (data.objects.empty()) return "data taken without a product";
  // What was taken must load into a fresh session whole, and leave nothing once it ends.
  const long live = KEPBaseUnknown::LiveObjects();
  {
    KEPHostSession session;
    if (auto refused = kepnav::AddToSession(data, session))
      return "checked data refused by a fresh session: " + *refused;
    for (const kepnav::ObjectSpec& o : data.objects)
      if (session.FindObject(o.path) == nullptr) return "object \"" + o.path + "\" not loaded";
    for (const kepnav::DocumentSpec& d : data.documents)
      if (session.FindDocument(d.name) == nullptr) return "document \"" + d.name + "\" not loaded";
  }
  if (KEPBaseUnknown::LiveObjects() != live) return "the session left objects behind";
  return {};
}

}  // namespace kepnav_invariants
