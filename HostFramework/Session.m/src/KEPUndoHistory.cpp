#include "KEPUndoHistory.h"

#include "KEPFaults.h"
#include "KEPProductServices.h"

#include <algorithm>
#include <utility>

namespace {
/// While it lives, the changes the history makes are not recorded as new ones.
class Making {
 public:
  explicit Making(bool& flag) : _flag(flag), _was(std::exchange(flag, true)) {}
  ~Making() { _flag = _was; }
  Making(const Making&) = delete;
  Making& operator=(const Making&) = delete;

 private:
  bool& _flag;
  bool _was;
};

/// While it lives, no fault switch fails a call: putting back what a failed undo had already
/// changed must not fail in its turn.
class NoFaults {
 public:
  NoFaults() { KEPFaults::Get().Suspend(true); }
  ~NoFaults() { KEPFaults::Get().Suspend(false); }
  NoFaults(const NoFaults&) = delete;
  NoFaults& operator=(const NoFaults&) = delete;
};

/// Takes the changes back, the latest first (`undo`), or makes them again in order; all or
/// nothing: on a failure, those made are taken back the other way and the failure is given.
HRESULT MakeAll(const std::vector<KEPProductChange>& changes, bool undo) {
  const std::size_t n = changes.size();
  const auto at = [&](std::size_t i) -> const KEPProductChange& {
    return changes[undo ? n - 1 - i : i];
  };
  for (std::size_t i = 0; i < n; ++i) {
    const HRESULT status =
        undo ? KEPProductServices::UndoChange(at(i)) : KEPProductServices::RedoChange(at(i));
    if (SUCCEEDED(status)) continue;
    NoFaults restoring;
    for (std::size_t j = i; j-- > 0;)
      (void)(undo ? KEPProductServices::RedoChange(at(j)) : KEPProductServices::UndoChange(at(j)));
    return status;
  }
  return S_OK;
}
}  // namespace

std::string KEPHistoryStep::Name() const {
  const std::string count =
      std::to_string(changes.size()) + (changes.size() == 1 ? " change" : " changes");
  return command.empty() ? count : command + ": " + count;
}

void KEPUndoHistory::SetDepth(std::size_t depth) {
  _depth = depth;
  if (_undo.size() <= _depth) return;
  _dropped += _undo.size() - _depth;
  while (_undo.size() > _depth) _undo.pop_front();
}

KEPUndoHistory::Open* KEPUndoHistory::FindOpen(const KEPCommand* command) {
  auto it = std::find_if(_open.begin(), _open.end(),
                         [&](const Open& open) { return open.command == command; });
  return it != _open.end() ? &*it : nullptr;
}

bool KEPUndoHistory::Record(const KEPCommand* command, const std::string& commandName,
                            const KEPProductChange& change) {
  if (_making) return false;
  if (_grouping) {
    _group.changes.push_back(change);
    return false;
  }
  if (command == nullptr) {
    Push({.command = {}, .changes = {change}});
    return true;
  }
  Open* open = FindOpen(command);
  if (open == nullptr) open = &_open.emplace_back(Open{command, {.command = commandName}});
  open->step.changes.push_back(change);
  return false;
}

void KEPUndoHistory::BeginGroup(std::string name) {
  EndGroup();
  _grouping = true;
  _group = KEPHistoryStep{.command = std::move(name)};
}

std::string KEPUndoHistory::EndGroup() {
  if (!_grouping) return {};
  _grouping = false;
  KEPHistoryStep step = std::move(_group);
  _group = {};
  if (step.changes.empty()) return {};
  std::string name = step.Name();
  Push(std::move(step));
  return name;
}

void KEPUndoHistory::Push(KEPHistoryStep step) {
  _redo.clear();  // what was undone cannot be redone over a new step
  _undo.push_back(std::move(step));
  SetDepth(_depth);
}

std::string KEPUndoHistory::Commit(const KEPCommand* command) {
  Open* open = FindOpen(command);
  if (open == nullptr) return {};
  KEPHistoryStep step = std::move(open->step);
  _open.erase(_open.begin() + (open - _open.data()));
  std::string name = step.Name();
  Push(std::move(step));
  return name;
}

std::string KEPUndoHistory::RollBack(const KEPCommand* command) {
  Open* open = FindOpen(command);
  if (open == nullptr) return {};
  const std::string name = open->step.Name();
  const std::vector<KEPProductChange> changes = std::move(open->step.changes);
  _open.erase(_open.begin() + (open - _open.data()));
  // The command is ending whatever happens: a rollback is the platform's own and does not fail,
  // and a change that can no longer be taken back is skipped rather than undoing the others.
  Making making(_making);
  NoFaults platform;
  for (auto it = changes.rbegin(); it != changes.rend(); ++it)
    (void)KEPProductServices::UndoChange(*it);
  return name;
}

void KEPUndoHistory::RollBackAll() {
  while (!_open.empty()) RollBack(_open.back().command);
}

HRESULT KEPUndoHistory::Undo() {
  if (_undo.empty()) return S_FALSE;
  Making making(_making);
  if (const HRESULT status = MakeAll(_undo.back().changes, true); FAILED(status)) return status;
  _redo.push_back(std::move(_undo.back()));
  _undo.pop_back();
  return S_OK;
}

HRESULT KEPUndoHistory::Redo() {
  if (_redo.empty()) return S_FALSE;
  Making making(_making);
  if (const HRESULT status = MakeAll(_redo.back().changes, false); FAILED(status)) return status;
  _undo.push_back(std::move(_redo.back()));
  _redo.pop_back();
  SetDepth(_depth);
  return S_OK;
}
