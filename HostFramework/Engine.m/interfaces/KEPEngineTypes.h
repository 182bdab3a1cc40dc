// Values of the command engine: status of activation changes, command modes, behaviour words.
#pragma once

#include <cstdint>

/// Returned by Activate, Desactivate and Cancel. The engine looks at none of them but keeps them in
/// the journal.
enum KEPStatusChangeRC : int {
  KEPStatusChangeRCCompleted = 0,
  KEPStatusChangeRCAborted = 1,
};

/// How a command shares the engine with the one running when it starts:
/// - Exclusive: the running command is cancelled (its Cancel is called).
/// - Shared: the running command is deactivated (Desactivate) and activated again when the shared
///   one ends.
/// - Undefined (3): a command that is not started on its own; the mode of dialog agents.
enum KEPCommandMode : int {
  KEPCommandModeExclusive = 0,
  KEPCommandModeShared = 1,
  KEPCommandModeUndefined = 3,
};

/// Behaviour word of agents and state commands. SetBehavior replaces the whole word.
using KEPDlgEngBehavior = std::uint64_t;

/// The agent is valued only by the notifications it accepts, never by a pick or by the current
/// selection.
inline constexpr KEPDlgEngBehavior KEPDlgEngNotifyOnly = 0x10;
/// The agent, though a client of the current selection, is not valued from the selection that
/// exists when its command starts; it waits for a pick (or a later selection change).
inline constexpr KEPDlgEngBehavior KEPDlgEngNoPrevaluation = 0x800000;
