// RecoveryFile: what a window's session has done, kept on disk as it goes, so that a crash loses
// none of it. The file is a session script that `kepnav run` plays: a header, then each action
// carried out as its line, followed by expectations of what it changed in the product (the state
// of every object it changed, as it was once the action was over), and `# record on` / `# record
// off` where the person switched the recorder. Before an action runs, a mark `# running: LINE` is
// written and flushed: a file that ends with it was left by a process that died in that action,
// which is then named and not played back (it would crash again); as a comment, `kepnav run`
// passes over it too. Each action's lines are written and flushed before the next action runs. A
// session that ends normally removes the file; one found at the next start was left by a session
// that did not end: it is offered to be played back.
#pragma once

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

struct KEPProductChange;

namespace kepnav {

class RecoveryFile {
 public:
  /// The marks of the recorder switched on and off, as the file holds them.
  static constexpr const char* kRecordOn = "# record on";
  static constexpr const char* kRecordOff = "# record off";
  /// The mark of the action about to run, before its line.
  static constexpr const char* kRunning = "# running: ";

  /// What a file left by an earlier session holds.
  struct Left {
    std::vector<std::string> lines;  // every line after the header, in order
    std::size_t actions = 0;         // the lines that are actions (not comments, not expectations)
    std::string lastAction;
    /// The action that was running when the process died: marked, never done.
    std::optional<std::string> running;
  };
  /// The file at `path` as an earlier session left it; none when there is no file or it holds
  /// neither an action nor one that was running (a session that had done nothing lost nothing).
  static std::optional<Left> Read(const std::string& path);

  /// The lines that keep one action: `action`, then an expectation of each object's state after
  /// it for every change in `changes` (those the action made), one for each object and kind.
  static std::vector<std::string> LinesOf(const std::string& action,
                                          const std::vector<KEPProductChange>& changes);

  /// Writes to `path` (its folder is made when missing).
  explicit RecoveryFile(std::string path);
  const std::string& Path() const { return _path; }
  /// Starts the file afresh with its header; an error text when it cannot be written.
  std::optional<std::string> Begin();
  /// Marks `action` as running, flushed before it runs; false as Append.
  bool Starting(const std::string& action) { return Append({kRunning + action}); }
  /// Appends lines and flushes them; false when they could not be written (the window tells it).
  bool Append(const std::vector<std::string>& lines);
  /// Keeps the file left by an earlier session as PATH.discarded (replacing an older one) rather
  /// than losing it; the name kept, or an error text.
  static std::string DiscardedName(const std::string& path) { return path + ".discarded"; }
  static std::optional<std::string> Discard(const std::string& path);
  /// The session ended normally: the file goes.
  void Remove();

 private:
  std::string _path;
  std::ofstream _out;
};

}  // namespace kepnav
