/*
 * Turns session events into lines of text, either aligned for a reader or one JSON object each.
 * Print drops hidden boxes, has PrintInto append the line to a shared buffer, and writes that
 * buffer out at once unless holding is on. Plain errors and exceptions bypass the buffer and go
 * straight to the error stream, so Print empties it before them to keep the order.
 */
#include "Transcript.h"

#include "Quoting.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <ostream>
#include <string_view>

namespace kepnav {
namespace {

// These words are the "event" values in the JSON form, so changing one changes what tools read.
const char* KindName(EventKind kind) {
  switch (kind) {
    case EventKind::Action:
      return "action";
    case EventKind::Started:
      return "started";
    case EventKind::Hook:
      return "hook";
    case EventKind::Box:
      return "box";
    case EventKind::DialogShown:
      return "shown";
    case EventKind::DialogHidden:
      return "hidden";
    case EventKind::Suspended:
      return "suspended";
    case EventKind::Resumed:
      return "resumed";
    case EventKind::Ended:
      return "ended";
    case EventKind::Changed:
      return "changed";
    case EventKind::History:
      return "history";
    case EventKind::Journal:
      return "journal";
    case EventKind::Note:
      return "note";
    case EventKind::Passed:
      return "passed";
    case EventKind::Failed:
      return "failed";
    case EventKind::Error:
      return "error";
    case EventKind::Exception:
      return "exception";
  }
  return "?";
}

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += (text.empty() ? "" : ", ") + Printable(a);
  return text;
}

}  // namespace

// Compares address and length, not characters, so the bytes of a file name must not change in
// place between events. The view returned points into _filePrinted and holds until another file is
// seen.
std::string_view TranscriptPrinter::PrintableFile(std::string_view file) {
  // Every line names its file: the one seen last is checked once, not at every line.
  if (file.data() != _fileSeen.data() || file.size() != _fileSeen.size()) {
    _fileSeen = file;
    _filePrinted = Printable(file);
  }
  return _filePrinted;
}

// Hands the text to the stream without flushing the stream itself, which is what WriteOut adds.
void TranscriptPrinter::Flush() {
  if (_line.empty()) return;
  _out.write(_line.data(), static_cast<std::streamsize>(_line.size()));
  _line.clear();
}

void TranscriptPrinter::WriteOut() {
  Flush();
  _out.flush();
  _err.flush();
}

void TranscriptPrinter::Print(const Event& e) {
  if (e.kind == EventKind::Box && !_showBoxes) return;
  // Plain errors go to another stream: what was printed before them is written first.
  if (!_json && (e.kind == EventKind::Error || e.kind == EventKind::Exception)) Flush();
  // A plain error adds nothing to _line, so the Flush after it finds the buffer empty.
  PrintInto(_line, e);
  if (!_holding) Flush();
}

void TranscriptPrinter::PrintInto(std::string& line, const Event& e) {
  if (_json) {
    // Keys in a fixed order, the event first, so that the lines read well too.
    nlohmann::ordered_json j = {{"event", KindName(e.kind)}, {"file", e.file}, {"line", e.line}};
    // The kinds left to the default carry just their text. Strings go in without Printable, as
    // JSON does its own escaping.
    switch (e.kind) {
      case EventKind::Started:
      case EventKind::Suspended:
      case EventKind::Resumed:
      case EventKind::Ended:
        j["command"] = e.subject;
        break;
      case EventKind::Hook:
        j["command"] = e.subject;
        j["hook"] = e.name;
        j["args"] = e.args;
        break;
      case EventKind::Box:
        j["title"] = e.name;
        j["text"] = e.text;
        break;
      case EventKind::DialogShown:
      case EventKind::DialogHidden:
        j["dialog"] = e.subject;
        break;
      case EventKind::Failed:
        j["text"] = e.text;
        j["expected"] = e.name;
        // args may be empty here, and front() on an empty vector is undefined.
        j["actual"] = e.args.empty() ? std::string() : e.args.front();
        break;
      case EventKind::Exception:
        j["command"] = e.subject;
        j["ended"] = e.name == "ended";
        j["text"] = e.text;
        break;
      case EventKind::History:
        j["action"] = e.name;
        j["step"] = e.text;
        // Both keys are written even when there is no step to undo or redo, with an empty string
        // then.
        j["undo"] = e.args.size() > 0 ? e.args[0] : std::string();
        j["redo"] = e.args.size() > 1 ? e.args[1] : std::string();
        break;
      default:
        j["text"] = e.text;
        break;
    }
    // Replacement keeps a line printable when a command wrote bytes that are not UTF-8.
    line.append(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) += '\n';
    // Errors end here as well: in the JSON form nothing goes to _err.
    return;
  }
  // The pieces of a line go in with one resize and a copy each, not an append each.
  const auto put = [&](std::initializer_list<std::string_view> pieces) {
    // Taken before the resize, as the place where the first piece lands. No piece may view `line`
    // itself, since the resize can move its storage.
    std::size_t at = line.size();
    std::size_t size = at;
    for (std::string_view piece : pieces) size += piece.size();
    line.resize(size);
    for (std::string_view piece : pieces) {
      // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
      if (!piece.empty()) std::memcpy(line.data() + at, piece.data(), piece.size());
      at += piece.size();
    }
  };
  const auto at = [&] {
    // For a 32-bit int digits10 is 9, so this is 12 characters, and the longest value,
    // -2147483648, takes 11. to_chars adds no terminator, hence the length from `end`.
    char number[std::numeric_limits<int>::digits10 + 3];
    const char* end = std::to_chars(std::begin(number), std::end(number), e.line).ptr;
    put({PrintableFile(e.file), ":",
         std::string_view(number, static_cast<std::size_t>(end - number)), ": "});
  };
  switch (e.kind) {
    case EventKind::Action:
      at();
      put({e.text, "\n"});
      break;
    case EventKind::Started:
      put({"    started  ", Printable(e.subject), "\n"});
      break;
    case EventKind::Hook:
      // The strings that Printable and Joined return are temporaries that live until this
      // statement ends, so put must copy them within the call and keep no view.
      put({"    hook     ", Printable(e.subject), "::", e.name, "(", Joined(e.args), ")\n"});
      break;
    case EventKind::Box:
      put({"    box      [", Printable(e.name), "] ", Printable(e.text), "\n"});
      break;
    case EventKind::DialogShown:
      put({"    shown    ", e.subject, "\n"});
      break;
    case EventKind::DialogHidden:
      put({"    hidden   ", e.subject, "\n"});
      break;
    case EventKind::Suspended:
      put({"    suspended ", e.subject, "\n"});
      break;
    case EventKind::Resumed:
      put({"    resumed  ", e.subject, "\n"});
      break;
    case EventKind::Ended:
      put({"    ended    ", e.subject, "\n"});
      break;
    case EventKind::Changed:
      put({"    changed  ", e.text, "\n"});
      break;
    case EventKind::History:
      put({"    ", e.name});
      // Pads the name to nine columns so that the text lines up with that of the hook and note
      // lines: "step" gets five blanks, "rollback" one. A name of nine characters or more still
      // gets one.
      line.append(e.name.size() < 9 ? 9 - e.name.size() : 1, ' ');
      put({e.text, "\n"});
      break;
    case EventKind::Journal:
      put({"      | ", e.text, "\n"});
      break;
    case EventKind::Note:
      put({"    note     ", e.text, "\n"});
      break;
    case EventKind::Passed:
      at();
      put({e.text, "  ok\n"});
      break;
    case EventKind::Failed:
      at();
      // With no args the actual value is an empty view, and the line is still printed.
      put({e.text, "  FAILED\n    expected ", e.name, "\n    actual   ",
           e.args.empty() ? std::string_view() : std::string_view(e.args.front()), "\n"});
      break;
    case EventKind::Error:
      _err << "kepnav: " << e.text << "\n";
      return;
    case EventKind::Exception:
      // An empty subject means that no command or header is known. Otherwise the name "ended"
      // tells a command from a header, and it picks the closing words too.
      _err << "kepnav: " << PrintableFile(e.file) << ":" << e.line << ": "
           << (e.subject.empty()   ? std::string("client code")
               : e.name == "ended" ? "the command " + e.subject
                                   : "the command header " + e.subject)
           << " threw an exception: " << Printable(e.text)
           << (e.name == "ended" ? "; the command was ended as if cancelled"
                                 : "; no command was ended")
           << "\n";
      return;
  }
}

}  // namespace kepnav
