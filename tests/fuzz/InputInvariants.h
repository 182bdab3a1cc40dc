// What must hold of every answer of kepnav's two readers, whatever their input: a script or data
// file is either taken whole or refused with one clear error (the file, a line of the input, a
// message), never half. The fuzz targets and the regression test check the same things.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostSession.h"
#include "ProductData.h"
#include "SessionScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kepnav_invariants {

/// Empty when all holds; otherwise what failed.
using Verdict = std::string;

/// Lines as a reader must count them: LF, CR LF and a lone CR each end one.
inline int LineCount(std::string_view text) {
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++lines;
  return lines;
}

/// A JSON reader that only checks that no object of the text holds a key twice.
class UniqueKeys final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    _open.emplace_back();
    return true;
  }
  bool key(string_t& key) override { return _open.back().insert(key).second; }
  bool end_object() override {
    _open.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  std::vector<std::set<std::string>> _open;
};

inline Verdict CheckError(const kepnav::InputError& e, const std::string& file,
                          std::string_view text) {
  if (e.file != file) return "the error names another file: " + e.file;
  if (e.line < 1 || e.line > LineCount(text))
    return "the error's line " + std::to_string(e.line) + " is not a line of the input";
  if (e.message.empty()) return "the error says nothing";
  if (e.Describe() != file + ":" + std::to_string(e.line) + ": " + e.message)
    return "the error is not written file:line: message";
  return {};
}

inline Verdict CheckScript(std::string_view text) {
  const std::string file = "input.kepsession";
  const auto parsed = kepnav::ParseSession(std::string(text), file);
  if (parsed.value.has_value() == parsed.error.has_value())
    return "a script must be either given back or refused, not both nor neither";
  if (parsed.error) return CheckError(*parsed.error, file, text);
  const int lines = LineCount(text);
  int previous = 0;
  for (const kepnav::SessionStep& step : parsed.value->steps) {
    if (step.line <= previous || step.line > lines)
      return "step lines out of order or outside the input: " + std::to_string(step.line);
    previous = step.line;
    // What the transcript shows of a step must read back as the same step.
    const auto again = kepnav::ParseSessionLine(step.text, file, step.line);
    if (!again.value || again.value->step.action != step.action ||
        !std::ranges::equal(again.value->step.args, step.args))
      return "line " + std::to_string(step.line) +
             " does not read back the same: " + std::string(step.text);
  }
  // The whole input was read: a wrong line after its end is found, at the line after the last. A
  // lone CR ends the last line whatever it ends with (an LF could join a CR before it).
  const std::string longer = std::string(text) + "\rfly";
  const auto refused = kepnav::ParseSession(longer, file);
  if (!refused.error || refused.error->line != lines + 1)
    return "a wrong line after the end of an accepted script is not refused at line " +
           std::to_string(lines + 1) + ": the script was not read to its end";
  return {};
}

inline Verdict CheckData(std::string_view text) {
  const std::string file = "input.json";
  const kepnav::DataResult parsed = kepnav::ParseProductData(text, file);
  if (parsed.value.has_value() == parsed.error.has_value())
    return "data must be either given back or refused, not both nor neither";
  if (parsed.error) {
    const kepnav::InputError& e = *parsed.error;
    if (e.file != file) return "the error names another file: " + e.file;
    // JSON counts lines at LF only.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (e.line < 1 || e.line > lines)
      return "the error's line " + std::to_string(e.line) + " is not a line of the input";
    if (e.message.empty()) return "the error says nothing";
    return {};
  }
  // Taken as a whole: no NUL byte (where a parser may stop), no key twice, nothing after the value.
  if (text.find('\0') != std::string_view::npos) return "data with a NUL byte taken";
  UniqueKeys unique;
  if (!nlohmann::json::sax_parse(text, &unique)) return "data with a key given twice taken";
  if (kepnav::ParseProductData(std::string(text) + "\n{}", file).value)
    return "data followed by a second value taken: the file was not read to its end";
  const kepnav::ProductData& data = *parsed.value;
  std::set<std::string> types;
  for (const kepnav::TypeSpec& t : data.types) types.insert(t.type);
  for (const kepnav::TypeSpec& t : data.types)
    if (!t.parent.empty() && !types.count(t.parent))
      return "type \"" + t.type + "\" taken with an undefined parent \"" + t.parent + "\"";
  std::set<std::pair<std::size_t, std::string>> places;
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const kepnav::ObjectSpec& o = data.objects[i];
    if (!types.count(o.type)) return "object \"" + o.name + "\" taken with an undefined type";
    if (o.parent != kepnav::ObjectSpec::kNoParent && o.parent >= i)
      return "object \"" + data.PathOf(i) + "\" comes before its parent";
    if (o.name.empty() || o.name.find('/') != std::string::npos)
      return "object \"" + data.PathOf(i) + "\" taken with an empty name or one with '/'";
    if (!places.insert({o.parent, o.name}).second)
      return "object \"" + data.PathOf(i) + "\" taken twice";
    for (const kepnav::BoxSpec& b : o.boxes)
      for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(b.at[axis]) || !std::isfinite(b.size[axis]) || !(b.size[axis] > 0))
          return "object \"" + data.PathOf(i) + "\" taken with a box that is no box";
    for (double offset : o.placement)
      if (!std::isfinite(offset))
        return "object \"" + data.PathOf(i) + "\" taken with a bad placement";
  }
  if (data.objects.empty()) return "data taken without a product";
  // What was taken must load into a fresh session whole, and leave nothing once it ends.
  const long live = KEPBaseUnknown::LiveObjects();
  {
    const auto owned = KEPHostSession::Open();
    if (owned == nullptr) return std::string("no fresh session: another one lives");
    KEPHostSession& session = *owned;
    if (auto refused = kepnav::AddToSession(data, session))
      return "checked data refused by a fresh session: " + *refused;
    for (std::size_t i = 0; i < data.objects.size(); ++i)
      if (session.Model().FindObject(data.PathOf(i)) == nullptr)
        return "object \"" + data.PathOf(i) + "\" not loaded";
    for (const kepnav::DocumentSpec& d : data.documents)
      if (session.Chooser().FindDocument(d.name) == nullptr)
        return "document \"" + d.name + "\" not loaded";
  }
  if (KEPBaseUnknown::LiveObjects() != live) return "the session left objects behind";
  return {};
}

}  // namespace kepnav_invariants
