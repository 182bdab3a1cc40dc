/*
 * Keeps an agent's behavior, its repeat mode and whether it has a value, with a count of valued
 * agents shared in _valuedAgents. A value arrives through ValueFromNotification or SetValued,
 * which tell the current engine, if there is one. ResetAcquisition takes the value back and tells
 * nobody.
 */
#include "KEPDialogAgent.h"

#include "KEPCommandEngine.h"
#include "KEPJournal.h"
#include "KEPNotification.h"

KEPImplementPlatformClass(KEPDialogAgent, KEPCommand)

KEPDialogAgent::KEPDialogAgent(const KEPString& name, KEPDlgEngBehavior behavior,
                               KEPCommandMode mode)
    : KEPCommand(name, mode), _behavior(behavior) {
  KEPJournalCall(this, "KEPDialogAgent", name, KEPHex{behavior}, static_cast<int>(mode));
}

// Writes no journal line here, so that a derived class such as KEPPathElementAgent can write one
// under its own name.
KEPDialogAgent::KEPDialogAgent(QuietConstruction, const KEPString& name, KEPDlgEngBehavior behavior,
                               KEPCommandMode mode)
    : KEPCommand(name, mode), _behavior(behavior) {}

// The value state is not copied: the copy's destructor would lower _valuedAgents for a value never
// counted.
KEPDialogAgent::KEPDialogAgent(const KEPDialogAgent& other)
    : KEPCommand(other), _behavior(other._behavior), _repeatMode(other._repeatMode) {}

unsigned KEPDialogAgent::_valuedAgents = 0;

KEPDialogAgent::~KEPDialogAgent() {
  if (_valued) --_valuedAgents;
}

void KEPDialogAgent::AcceptOnNotify(KEPCommand* sender, KEPNotification* notification) {
  KEPJournalCall(this, "AcceptOnNotify", sender, notification);
  if (KEPCommandEngine* engine = KEPCommandEngine::Current())
    engine->AcceptOnNotify(this, sender, notification);
}

void KEPDialogAgent::InitializeAcquisition() {
  KEPJournalCall(this, "InitializeAcquisition");
  ResetAcquisition();
}

void KEPDialogAgent::SetBehavior(KEPDlgEngBehavior behavior) {
  KEPJournalCall(this, "SetBehavior", KEPHex{behavior});
  _behavior = behavior;
}

void KEPDialogAgent::SetRepeatMode(int mode) {
  KEPJournalCall(this, "SetRepeatMode", mode);
  _repeatMode = mode;
}

void KEPDialogAgent::ValueFromNotification(KEPNotification* notification) {
  _pValuedBy = notification;
  SetValued(true);
}

void KEPDialogAgent::ResetAcquisition() {
  if (_valued) --_valuedAgents;
  _valued = false;
  _pValuedBy = nullptr;
}

void KEPDialogAgent::SetValued(bool valued) {
  // Only a change moves the count: SetValued(true) twice raises it by 1, yet calls NoteValued
  // twice.
  if (valued != _valued) valued ? ++_valuedAgents : --_valuedAgents;
  _valued = valued;
  if (valued)
    if (KEPCommandEngine* engine = KEPCommandEngine::Current()) engine->NoteValued(this);
}
