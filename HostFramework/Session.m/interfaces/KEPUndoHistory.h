// KEPUndoHistory: what commands changed in the product structures, one step per command, for
// undo and redo. The session feeds it every change that KEPProductServices makes, with the
// command that made it, and tells it when that command ends: the command's own end commits its
// step, the engine's cancellation rolls it back. Undo and redo are session actions
// (KEPSessionHistory::Undo, Redo); this class keeps the steps and makes them.
//
// Guarantees: an undo or a redo is all or nothing (a change that fails midway makes those
// already made again, so the model is as it was before the undo); a step that changed nothing is
// no step; a new step drops those that could have been redone; beyond the depth, the oldest
// steps are dropped, each in constant time: a history kept at its depth costs the same per step
// at a depth of a thousand as at a million.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPProductChange.h"
#include "KEPSystemTypes.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class KEPCommand;

/// What one command (or one host action) changed, in the order it changed it.
struct KEPHOST_API KEPHistoryStep {
  std::string command{};  // the command's name ("RenameParts"), or the host action's; empty: none
  std::vector<KEPProductChange> changes{};
  /// "RenameParts: 3 changes", "RenameParts: 1 change"; "1 change" when made by no command.
  std::string Name() const;
};

class KEPHOST_API KEPUndoHistory {
 public:
  /// The default depth: generous, since a step costs only its changes.
  static constexpr std::size_t kDefaultDepth = 1000;

  bool CanUndo() const { return !_undo.empty(); }
  bool CanRedo() const { return !_redo.empty(); }
  /// The step Undo takes back, and the one Redo makes again; empty names when none.
  std::string UndoName() const { return CanUndo() ? _undo.back().Name() : std::string(); }
  std::string RedoName() const { return CanRedo() ? _redo.back().Name() : std::string(); }
  /// The steps that can be undone, the oldest first (Undo takes the last); those that can be
  /// redone, the one undone first at the end (Redo makes the last).
  const std::deque<KEPHistoryStep>& UndoSteps() const { return _undo; }
  const std::vector<KEPHistoryStep>& RedoSteps() const { return _redo; }
  std::size_t Depth() const { return _depth; }
  /// How many steps were dropped past the depth since the history began.
  std::size_t Dropped() const { return _dropped; }
  /// At most `depth` steps are kept to undo, the oldest dropped at once; 0 keeps none.
  void SetDepth(std::size_t depth);
  /// True while a command that has changed something has not ended.
  bool HasOpenSteps() const { return !_open.empty(); }

  // --- The session's side ----------------------------------------------------------------------
  /// A change made through the product services by `command` (null: by none, which makes a step
  /// of its own at once: then true). Changes made while the history itself makes some are not
  /// recorded.
  bool Record(const KEPCommand* command, const std::string& commandName,
              const KEPProductChange& change);
  /// From here to EndGroup, every change recorded, whichever command made it, joins one step
  /// named `name`: a host action that changes several objects at once (hides a branch, shows only
  /// a part) is one undo, and none of it belongs to a command that waits meanwhile. Groups do not
  /// nest: a second BeginGroup ends the first.
  void BeginGroup(std::string name);
  /// The group's changes become the newest step; its name, or empty when it changed nothing.
  std::string EndGroup();
  /// `command` ended: its changes become the newest step. The step's name; empty when it changed
  /// nothing.
  std::string Commit(const KEPCommand* command);
  /// `command` was cancelled by the engine: its changes are taken back, the latest first. The
  /// step's name; empty when it changed nothing. A change that can no longer be taken back (the
  /// model moved on under it) is left as it is.
  std::string RollBack(const KEPCommand* command);
  /// Every step still open rolled back, the latest command's first (the session ends).
  void RollBackAll();
  /// Takes the newest step back, or makes the step undone last again. S_FALSE when there is
  /// none; a failing status when a change failed, the model then being as it was before.
  HRESULT Undo();
  HRESULT Redo();

 private:
  struct Open {
    const KEPCommand* command;
    KEPHistoryStep step;
  };
  void Push(KEPHistoryStep step);
  Open* FindOpen(const KEPCommand* command);

  std::vector<Open> _open;  // in the order their commands first changed something
  // A deque: past the depth, each new step drops the oldest from the front, which a vector would
  // pay for by moving every step it keeps.
  std::deque<KEPHistoryStep> _undo;
  std::vector<KEPHistoryStep> _redo;
  std::size_t _depth = kDefaultDepth;
  std::size_t _dropped = 0;
  bool _making = false;  // the history is making changes of its own: they are not recorded
  bool _grouping = false;
  KEPHistoryStep _group;  // while _grouping
};
