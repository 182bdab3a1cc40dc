#include "Transcript.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string_view>

namespace kepnav {
namespace {

bool IsEngineCancel(const JournalCall& call) {
  return call.operation == "Cancel" && call.args.size() == 2 && call.args[0] == "null" &&
         call.args[1] == "null";
}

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
    case EventKind::Ended:
      return "ended";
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
  }
  return "?";
}

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += (text.empty() ? "" : ", ") + a;
  return text;
}

}  // namespace

bool ParseJournalLine(const std::string& line, JournalCall& call) {
  const auto open = line.find('(');
  const auto colons = line.rfind("::", open);
  if (open == std::string::npos || colons == std::string::npos) return false;
  call = JournalCall{};
  call.subject = line.substr(0, colons);
  call.operation = line.substr(colons + 2, open - colons - 2);
  std::size_t i = open + 1;
  std::string arg;
  bool quoted = false;
  bool any = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == ')') break;
    if (!quoted && c == ',' && i + 1 < line.size() && line[i + 1] == ' ') {
      call.args.push_back(arg);
      arg.clear();
      ++i;
      continue;
    }
    arg += c;
    any = true;
  }
  if (i == line.size()) return false;
  if (any || !call.args.empty()) call.args.push_back(arg);
  const auto arrow = line.find(" -> ", i);
  if (arrow != std::string::npos) call.result = line.substr(arrow + 4);
  return true;
}

std::string WithoutSerial(const std::string& subject) {
  const auto hash = subject.rfind('#');
  return hash == std::string::npos ? subject : subject.substr(0, hash);
}

std::string Unquoted(const std::string& arg) {
  if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
    return arg.substr(1, arg.size() - 2);
  return arg;
}

const std::set<std::string>& HookNames() {
  static const std::set<std::string> names = {"TreatASelection",  "TreatASecondSelection",
                                              "IsSelectionValid", "IsSecondSelectionValid",
                                              "Finalize",         "Cancel",
                                              "BuildDialog",      "GetTitle",
                                              "GetComponentInfo"};
  return names;
}

bool TranscriptReads(const char* operation) {
  // Asked for every call the session journals, so it makes no string: the names are compared by
  // length first.
  static const std::vector<std::string_view> read = [] {
    std::vector<std::string_view> names = {"Start",          "End",
                                           "DisplayBlocked", "SetVisibility",
                                           "SetVisibleFlag", "SetChooserVisibility"};
    for (const std::string& hook : HookNames()) names.push_back(hook);
    return names;
  }();
  if (operation == nullptr) return false;
  const std::string_view op(operation);
  for (const std::string_view name : read)
    if (name.size() == op.size() && name == op) return true;
  return false;
}

void EventReader::Read(const std::vector<std::string>& lines, std::size_t from,
                       const std::string& file, int line, bool withJournal,
                       std::vector<Event>& out) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    if (withJournal) out.push_back({EventKind::Journal, file, line, {}, {}, text, {}});
    JournalCall call;
    if (!ParseJournalLine(text, call)) continue;
    const auto arg = [&](std::size_t n) {
      return n < call.args.size() ? call.args[n] : std::string();
    };
    if (call.subject == "KEPCommandEngine" && call.operation == "Start") {
      out.push_back({EventKind::Started, file, line, WithoutSerial(arg(0)), {}, {}, {}});
    } else if (call.subject == "KEPCommandEngine" && call.operation == "End") {
      out.push_back({EventKind::Ended, file, line, WithoutSerial(arg(0)), {}, {}, {}});
    } else if (call.operation == "DisplayBlocked") {
      out.push_back({EventKind::Box, file, line, {}, Unquoted(arg(1)), Unquoted(arg(0)), {}});
    } else if (call.operation == "SetVisibility" || call.operation == "SetVisibleFlag" ||
               call.operation == "SetChooserVisibility") {
      const bool show = arg(0) == "2" || (call.operation == "SetVisibleFlag" && arg(0) == "1");
      const bool hide = arg(0) == "4" || (call.operation == "SetVisibleFlag" && arg(0) == "0");
      if (show && _shown.insert(call.subject).second)
        out.push_back(
            {EventKind::DialogShown, file, line, WithoutSerial(call.subject), {}, {}, {}});
      if (hide && _shown.erase(call.subject))
        out.push_back(
            {EventKind::DialogHidden, file, line, WithoutSerial(call.subject), {}, {}, {}});
    } else if (HookNames().count(call.operation) && !IsEngineCancel(call)) {
      std::vector<std::string> args;
      for (const auto& a : call.args) args.push_back(Unquoted(a));
      out.push_back({EventKind::Hook,
                     file,
                     line,
                     WithoutSerial(call.subject),
                     call.operation,
                     {},
                     std::move(args)});
    }
  }
}

void TranscriptPrinter::Print(const Event& e) {
  if (e.kind == EventKind::Box && !_showBoxes) return;
  if (_json) {
    // Keys in a fixed order, the event first, so that the lines read well too.
    nlohmann::ordered_json j = {{"event", KindName(e.kind)}, {"file", e.file}, {"line", e.line}};
    switch (e.kind) {
      case EventKind::Started:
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
        j["actual"] = e.args.empty() ? std::string() : e.args.front();
        break;
      default:
        j["text"] = e.text;
        break;
    }
    // Replacement keeps a line printable when a command wrote bytes that are not UTF-8.
    _out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return;
  }
  const std::string at = e.file + ":" + std::to_string(e.line);
  switch (e.kind) {
    case EventKind::Action:
      _out << at << ": " << e.text << "\n";
      break;
    case EventKind::Started:
      _out << "    started  " << e.subject << "\n";
      break;
    case EventKind::Hook:
      _out << "    hook     " << e.subject << "::" << e.name << "(" << Joined(e.args) << ")\n";
      break;
    case EventKind::Box:
      _out << "    box      [" << e.name << "] " << e.text << "\n";
      break;
    case EventKind::DialogShown:
      _out << "    shown    " << e.subject << "\n";
      break;
    case EventKind::DialogHidden:
      _out << "    hidden   " << e.subject << "\n";
      break;
    case EventKind::Ended:
      _out << "    ended    " << e.subject << "\n";
      break;
    case EventKind::Journal:
      _out << "      | " << e.text << "\n";
      break;
    case EventKind::Note:
      _out << "    note     " << e.text << "\n";
      break;
    case EventKind::Passed:
      _out << at << ": " << e.text << "  ok\n";
      break;
    case EventKind::Failed:
      _out << at << ": " << e.text << "  FAILED\n    expected " << e.name << "\n    actual   "
           << (e.args.empty() ? std::string() : e.args.front()) << "\n";
      break;
    case EventKind::Error:
      _err << "kepnav: " << e.text << "\n";
      break;
  }
}

}  // namespace kepnav
