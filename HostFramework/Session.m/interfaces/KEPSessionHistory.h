// KEPSessionHistory: undo and redo of what commands changed in the product structures. A part of
// KEPHostSession (session.History()), which makes it and ends it.
//
// Everything one command changes through KEPProductServices between its start and its end is one
// step of the history, named after the command ("RenameParts: 3 changes"); a change made by no
// command is a step at once. A command that ends commits its step; one that the engine cancels
// (CancelRunning, an exclusive command taking over, an exception out of its code, the session
// ending) has its changes taken back, the latest first, before it is destroyed. Every change of an
// undo, a redo or a rollback is journalled and published as any change, then OnHistoryChanged
// tells where the history is. The steps themselves are kept by KEPUndoHistory (Steps()).
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSessionObserver.h"
#include "KEPUndoHistory.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class KEPCommandEngine;
class KEPSessionObservers;

class KEPHOST_API KEPSessionHistory {
 public:
  KEPSessionHistory(const KEPSessionHistory&) = delete;
  KEPSessionHistory& operator=(const KEPSessionHistory&) = delete;

  /// The steps, their names, the depth.
  const KEPUndoHistory& Steps() const { return _steps; }
  /// Takes the newest step back / makes the step undone last again, as one event. An error text,
  /// and nothing changed, while a command runs or waits suspended (it may hold what it read of the
  /// model), when there is nothing to undo or redo, or when a change fails (the model is then as
  /// it was before).
  std::optional<std::string> Undo();
  std::optional<std::string> Redo();
  /// The changes made from here to EndStep are one step named `name` ("hide: 3 changes"),
  /// whichever command is active meanwhile: a host action of its own (the window's hide, show
  /// only) is one undo, kept when a command that waits is cancelled. Steps do not nest.
  void BeginStep(const std::string& name);
  /// Ends the step BeginStep began: it becomes the newest step (told as Committed) when it changed
  /// something.
  void EndStep();
  /// At most `depth` steps are kept to undo (KEPUndoHistory::kDefaultDepth at the start), the
  /// oldest dropped; 0 keeps none.
  void SetDepth(std::size_t depth);

 private:
  friend class KEPHostSession;
  friend class KEPSessionModel;
  /// Watches the end of every command, observed or not.
  KEPSessionHistory(KEPCommandEngine& engine, const KEPSessionObservers& observers);
  ~KEPSessionHistory();
  /// The session's end: what the commands still held changed is taken back, as the engine's
  /// cancellation would, and command ends are no longer watched.
  void End();
  /// A change made through the product services (KEPSessionModel), by the command that user
  /// actions reach.
  void Record(const KEPProductChange& change);
  void Publish(KEPHistoryAction action, const std::string& step) const;
  std::optional<std::string> Move(bool undo);

  class EndWatcher;
  KEPCommandEngine& _engine;
  const KEPSessionObservers& _observers;
  KEPUndoHistory _steps;
  std::unique_ptr<EndWatcher> _endWatcher;
};
