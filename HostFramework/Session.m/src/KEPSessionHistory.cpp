#include "KEPSessionHistory.h"

#include "KEPCommand.h"
#include "KEPCommandEngine.h"
#include "KEPEngineListener.h"
#include "KEPJournal.h"
#include "KEPSessionObservers.h"

// Told of every command's end by the engine, observed or not: the command's own end commits its
// step of the history, the engine's cancellation takes its changes back.
class KEPSessionHistory::EndWatcher final : public KEPEngineListener {
 public:
  explicit EndWatcher(KEPSessionHistory& history) : _history(history) {}
  void CommandEnded(const KEPCommand& command) override {
    KEPUndoHistory& steps = _history._steps;
    if (!steps.HasOpenSteps()) return;  // most commands change nothing: no step to look for
    const bool cancelled = _history._engine.IsCancelling(&command);
    const std::string step = cancelled ? steps.RollBack(&command) : steps.Commit(&command);
    if (!step.empty())
      _history.Publish(cancelled ? KEPHistoryAction::RolledBack : KEPHistoryAction::Committed,
                       step);
  }

 private:
  KEPSessionHistory& _history;
};

KEPSessionHistory::KEPSessionHistory(KEPCommandEngine& engine, const KEPSessionObservers& observers)
    : _engine(engine), _observers(observers), _endWatcher(std::make_unique<EndWatcher>(*this)) {
  _engine.SetEndListener(_endWatcher.get());
}

KEPSessionHistory::~KEPSessionHistory() = default;

void KEPSessionHistory::End() {
  _steps.RollBackAll();
  _engine.SetEndListener(nullptr);
}

void KEPSessionHistory::Record(const KEPProductChange& change) {
  // Made by the command that user actions reach; a change made by no command is a step at once.
  const KEPCommand* command = _engine.Active();
  if (_steps.Record(command, command ? command->JournalName() : std::string(), change))
    Publish(KEPHistoryAction::Committed, KEPHistoryStep{.changes = {change}}.Name());
}

void KEPSessionHistory::BeginStep(const std::string& name) { _steps.BeginGroup(name); }

void KEPSessionHistory::EndStep() {
  if (const std::string step = _steps.EndGroup(); !step.empty())
    Publish(KEPHistoryAction::Committed, step);
}

void KEPSessionHistory::Publish(KEPHistoryAction action, const std::string& step) const {
  _observers.Publish(
      &KEPSessionObserver::OnHistoryChanged,
      KEPHistoryEvent{
          .action = action, .step = step, .undo = _steps.UndoName(), .redo = _steps.RedoName()});
}

std::optional<std::string> KEPSessionHistory::Undo() { return Move(true); }
std::optional<std::string> KEPSessionHistory::Redo() { return Move(false); }

std::optional<std::string> KEPSessionHistory::Move(bool undo) {
  const char* what = undo ? "undo" : "redo";
  // A waiting command may hold what it read of the model (a dialog opened on the values in force).
  if (_engine.HasUnended()) {
    const KEPCommand* running = _engine.Active();
    return std::string("cannot ") + what + " while a command " +
           (running ? "runs: " + running->JournalName() : std::string("waits suspended")) +
           " (end or cancel it first)";
  }
  const std::string step = undo ? _steps.UndoName() : _steps.RedoName();
  if (step.empty()) {
    // Steps past the depth are gone: the user should learn why an undo finds none.
    if (!undo || _steps.Dropped() == 0) return std::string("nothing to ") + what;
    const std::size_t depth = _steps.Depth();
    return "nothing to undo: the history keeps " +
           (depth == 0 ? std::string("no step")
                       : "the last " + std::to_string(depth) + (depth == 1 ? " step" : " steps")) +
           ", and " + std::to_string(_steps.Dropped()) +
           (_steps.Dropped() == 1 ? " older one was dropped" : " older ones were dropped");
  }
  HRESULT status = S_OK;
  _engine.RunEvent([&] {
    KEPJournalCall("KEPHostSession", undo ? "Undo" : "Redo");
    status = undo ? _steps.Undo() : _steps.Redo();
    if (SUCCEEDED(status))
      Publish(undo ? KEPHistoryAction::Undone : KEPHistoryAction::Redone, step);
  });
  if (SUCCEEDED(status)) return std::nullopt;
  return std::string("the ") + what + " of \"" + step + "\" failed (" +
         kep_journal::Arg(KEPStatusWord(status)) + "): nothing changed";
}

void KEPSessionHistory::SetDepth(std::size_t depth) {
  const std::size_t before = _steps.UndoSteps().size();
  _steps.SetDepth(depth);
  if (_steps.UndoSteps().size() != before) Publish(KEPHistoryAction::Dropped, {});
}
