#include "RecoveryFile.h"

#include "ActionLine.h"

#include "KEPProductChange.h"
#include "KEPProductServices.h"
#include "SessionScript.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace kepnav {
namespace {

constexpr const char* kHeader =
    "# kepnav recovery file: the window's actions, each followed by what it changed, kept as they "
    "were done.\n# The window offers to play it back after a crash; kepnav run plays it too.\n";

bool IsAction(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return false;
  return line.compare(first, 7, "expect ") != 0;
}

/// What an object is now, for the kind of change made to it: a line that holds once the action is
/// over. None for a note taken away (the language has no expectation of its absence).
std::optional<std::string> StateLine(const KEPProductChange& change) {
  const KEPProductObject* object = change.object;
  const std::string path = KEPProductServices::Path(object);
  switch (change.kind) {
    case KEPProductChange::Kind::Name:
      return ScriptLine(Words<BuiltLine::ExpectObject>(path));
    case KEPProductChange::Kind::Visibility:
      return KEPProductServices::IsSeen(object) ? ScriptLine(Words<BuiltLine::ExpectVisible>(path))
                                                : ScriptLine(Words<BuiltLine::ExpectHidden>(path));
    case KEPProductChange::Kind::Property:
      if (change.removed) return ScriptLine(Words<BuiltLine::ExpectNoProperty>(path, change.key));
      return ScriptLine(Words<BuiltLine::ExpectProperty>(
          path, change.key, KEPProductServices::Property(object, change.key)));
    case KEPProductChange::Kind::Note:
      if (change.removed) return std::nullopt;
      return ScriptLine(Words<BuiltLine::ExpectNote>(path, change.after));
  }
  return std::nullopt;
}

}  // namespace

std::optional<RecoveryFile::Left> RecoveryFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Left left;
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool mark = line.rfind(kRunning, 0) == 0;
    if (header && !mark && line.rfind("# ", 0) == 0 && line != kRecordOn && line != kRecordOff)
      continue;
    header = false;
    // A mark stays the running action only when nothing follows it: the action's own line comes
    // once it is done, the next mark when it ended in an error.
    if (mark)
      left.running = line.substr(std::char_traits<char>::length(kRunning));
    else if (!line.empty())
      left.running.reset();
    if (IsAction(line)) {
      ++left.actions;
      left.lastAction = line;
    }
    left.lines.push_back(std::move(line));
  }
  if (left.actions == 0 && !left.running) return std::nullopt;
  return left;
}

std::vector<std::string> RecoveryFile::LinesOf(const std::string& action,
                                               const std::vector<KEPProductChange>& changes) {
  std::vector<std::string> lines = {action};
  // An object renamed twice, or a property set again, is told once, as it is now.
  std::set<std::string> told;
  for (const KEPProductChange& change : changes) {
    const std::optional<std::string> line = StateLine(change);
    if (line && told.insert(*line).second) lines.push_back(*line);
  }
  return lines;
}

RecoveryFile::RecoveryFile(std::string path) : _path(std::move(path)) {}

std::optional<std::string> RecoveryFile::Begin() {
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  _out.close();
  _out.clear();
  _out.open(_path, std::ios::binary | std::ios::trunc);
  if (!_out) return _path + ": cannot write the recovery file there";
  _out << kHeader;
  _out.flush();
  if (!_out) return _path + ": the recovery file could not be written";
  return std::nullopt;
}

bool RecoveryFile::Append(const std::vector<std::string>& lines) {
  if (!_out.is_open()) return false;
  for (const std::string& line : lines) _out << line << '\n';
  _out.flush();  // before the next action: a crash in it keeps this one
  return static_cast<bool>(_out);
}

std::optional<std::string> RecoveryFile::Discard(const std::string& path) {
  std::error_code error;
  std::filesystem::rename(path, DiscardedName(path), error);
  if (error) return path + ": cannot keep it as " + DiscardedName(path) + ": " + error.message();
  return std::nullopt;
}

void RecoveryFile::Remove() {
  _out.close();
  std::error_code ignored;
  std::filesystem::remove(_path, ignored);
}

}  // namespace kepnav
