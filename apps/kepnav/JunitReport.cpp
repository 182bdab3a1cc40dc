#include "JunitReport.h"

#include "KEPText.h"

#include "Platform.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kepnav {
namespace {

void AppendByte(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

/// The length of the well-formed UTF-8 sequence at `text[at]` of a character that XML allows, or
/// 0: well-formed as KEPText has it, and neither of the two non-characters XML excludes.
std::size_t AllowedSequence(std::string_view text, std::size_t at) {
  const std::size_t length = KEPText::Utf8SequenceAt(text, at);
  // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
  if (length == 3 && static_cast<unsigned char>(text[at]) == 0xEF &&
      static_cast<unsigned char>(text[at + 1]) == 0xBF &&
      static_cast<unsigned char>(text[at + 2]) >= 0xBE)
    return 0;
  return length;
}

/// Appends the character at `text[i]` of 0x80 or above, or the byte as `\xNN` when it starts no
/// character that XML allows; returns the index after it.
std::size_t AppendHigh(std::string& out, std::string_view text, std::size_t i) {
  if (const std::size_t length = AllowedSequence(text, i)) {
    out.append(text.substr(i, length));
    return i + length;
  }
  AppendByte(out, static_cast<unsigned char>(text[i]));
  return i + 1;
}

/// `text` with its bytes of 0x80 and above as XmlEscaped writes them: what a job hands its parent
/// through JSON (which holds only UTF-8) is then escaped by the parent exactly as it would be
/// without jobs.
std::string Mended(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();)
    if (static_cast<unsigned char>(text[i]) >= 0x80)
      i = AppendHigh(out, text, i);
    else
      out += text[i++];
  return out;
}

std::string Seconds(double seconds) {
  char text[32];
  const auto result =
      std::to_chars(std::begin(text), std::end(text), seconds, std::chars_format::fixed, 3);
  return std::string(text, result.ptr);
}

const char* StatusName(ScriptReport::Status status) {
  switch (status) {
    case ScriptReport::Status::Passed:
      return "passed";
    case ScriptReport::Status::Failed:
      return "failed";
    case ScriptReport::Status::Error:
      return "error";
    case ScriptReport::Status::Skipped:
      return "skipped";
  }
  return "skipped";
}

std::string Where(const Event& e) {
  return std::string(e.file) + ":" + std::to_string(e.line) + ": ";
}

}  // namespace

std::string XmlEscaped(std::string_view text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      i = AppendHigh(out, text, i);
      continue;
    }
    switch (byte) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      // A parser turns a line break or a tab in an attribute into a blank, and a carriage return
      // anywhere into a line feed, unless they are written as references.
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (byte < 0x20)
          AppendByte(out, byte);
        else
          out += static_cast<char>(byte);
    }
    ++i;
  }
  return out;
}

struct ScriptReporter::Printer {
  std::ostringstream text;
  TranscriptPrinter printer{text, text, false};
};

ScriptReporter::ScriptReporter(std::string file) : _printer(std::make_unique<Printer>()) {
  _report.file = std::move(file);
  _report.status = ScriptReport::Status::Passed;
}

ScriptReporter::~ScriptReporter() = default;

void ScriptReporter::Take(const Event& e) {
  _printer->printer.Print(e);
  using Status = ScriptReport::Status;
  switch (e.kind) {
    case EventKind::Failed: {
      const bool leak = e.line == 0;  // told of the session, after its last line
      const std::string actual = e.args.empty() ? std::string() : e.args.front();
      _report.problems.push_back({leak ? "leak" : "expectation",
                                  (leak ? std::string(e.file) + ": " : Where(e)) + e.text,
                                  (leak ? std::string(e.file) + ": " : Where(e)) + e.text +
                                      "\n    expected " + e.name + "\n    actual   " + actual});
      if (_report.status == Status::Passed) _report.status = Status::Failed;
      break;
    }
    case EventKind::Exception: {
      const std::string what = Where(e) + (e.subject.empty() ? "client code" : e.subject) +
                               " threw an exception: " + e.text;
      _report.problems.push_back({"exception", what, what});
      if (_report.status == Status::Passed) _report.status = Status::Failed;
      break;
    }
    case EventKind::Error:
      // The text of an error names its file and line already.
      _report.problems.push_back({"error", e.text, e.text});
      _report.status = Status::Error;
      break;
    default:
      break;
  }
}

ScriptReport ScriptReporter::Finish(double seconds) {
  _printer->printer.Flush();
  _report.transcript = _printer->text.str();
  _report.seconds = seconds;
  return std::move(_report);
}

std::string JunitXml(const std::vector<ScriptReport>& scripts) {
  int failures = 0, errors = 0, skipped = 0;
  double seconds = 0;
  for (const ScriptReport& s : scripts) {
    failures += s.status == ScriptReport::Status::Failed;
    errors += s.status == ScriptReport::Status::Error;
    skipped += s.status == ScriptReport::Status::Skipped;
    seconds += s.seconds;
  }
  const std::string counts = " tests=\"" + std::to_string(scripts.size()) + "\" failures=\"" +
                             std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                             "\" skipped=\"" + std::to_string(skipped) + "\" time=\"" +
                             Seconds(seconds) + "\"";
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"kepnav run\"" +
                    counts + ">\n  <testsuite name=\"kepnav run\"" + counts + ">\n";
  for (const ScriptReport& s : scripts) {
    // Named by the script's file name, grouped by its folder as given.
    const std::size_t slash = s.file.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : s.file.substr(0, slash);
    const std::string name = slash == std::string::npos ? s.file : s.file.substr(slash + 1);
    xml += "    <testcase name=\"" + XmlEscaped(name, true) + "\" classname=\"" +
           XmlEscaped(folder, true) + "\" file=\"" + XmlEscaped(s.file, true) + "\" time=\"" +
           Seconds(s.seconds) + "\">\n";
    if (s.status == ScriptReport::Status::Skipped) {
      xml += "      <skipped message=\"" + XmlEscaped(s.skipped, true) + "\"/>\n";
    } else if (!s.problems.empty()) {
      // One element a test case, as the schema has it: the first problem is its message, each
      // problem a paragraph of its text.
      const bool error = s.status == ScriptReport::Status::Error;
      const ScriptReport::Problem& first = s.problems.front();
      std::string detail;
      for (const ScriptReport::Problem& p : s.problems)
        detail += (detail.empty() ? "" : "\n\n") + p.detail;
      const char* element = error ? "error" : "failure";
      xml += std::string("      <") + element + " type=\"" + XmlEscaped(first.type, true) +
             "\" message=\"" + XmlEscaped(first.message, true) + "\">" + XmlEscaped(detail, false) +
             "</" + element + ">\n";
    }
    if (!s.transcript.empty())
      xml += "      <system-out>" + XmlEscaped(s.transcript, false) + "</system-out>\n";
    xml += "    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  return xml;
}

std::optional<std::string> WriteJunit(const std::string& path,
                                      const std::vector<ScriptReport>& scripts) {
  const std::string xml = JunitXml(scripts);
  errno = 0;
  std::ofstream file(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  if (file) file.write(xml.data(), static_cast<std::streamsize>(xml.size()));
  if (file) file.close();
  if (file) return std::nullopt;
  const int error = errno;
  return "cannot write the JUnit report \"" + path + "\"" +
         (error ? std::string(": ") + std::strerror(error) : std::string());
}

std::string ReportToJson(const ScriptReport& report) {
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  for (const ScriptReport::Problem& p : report.problems)
    problems.push_back(
        {{"type", p.type}, {"message", Mended(p.message)}, {"detail", Mended(p.detail)}});
  const nlohmann::ordered_json j = {
      {"file", Mended(report.file)},       {"status", StatusName(report.status)},
      {"seconds", report.seconds},         {"problems", problems},
      {"skipped", Mended(report.skipped)}, {"transcript", Mended(report.transcript)}};
  return j.dump();
}

std::optional<ScriptReport> ReportFromJson(std::string_view line) {
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  try {
    ScriptReport report;
    report.file = j.at("file").get<std::string>();
    const std::string status = j.at("status").get<std::string>();
    report.status = status == "passed"   ? ScriptReport::Status::Passed
                    : status == "failed" ? ScriptReport::Status::Failed
                    : status == "error"  ? ScriptReport::Status::Error
                                         : ScriptReport::Status::Skipped;
    report.seconds = j.at("seconds").get<double>();
    for (const auto& p : j.at("problems"))
      report.problems.push_back({p.at("type").get<std::string>(),
                                 p.at("message").get<std::string>(),
                                 p.at("detail").get<std::string>()});
    report.skipped = j.at("skipped").get<std::string>();
    report.transcript = j.at("transcript").get<std::string>();
    return report;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace kepnav
