/*
 * A named state holds the agents it listens to, in the order they were added. A null agent or one
 * already present is journaled but not added again.
 */
#include "KEPDialogState.h"

#include "KEPDialogAgent.h"
#include "KEPJournal.h"

#include <algorithm>

KEPImplementPlatformClass(KEPDialogState, KEPBaseUnknown)

KEPDialogState::KEPDialogState(const KEPString& name) : _name(name) {}
KEPDialogState::~KEPDialogState() = default;

void KEPDialogState::AddDialogAgent(KEPDialogAgent* agent) {
  KEPJournalCall(this, "AddDialogAgent", agent);
  if (agent != nullptr && !Listens(agent)) _agents.push_back(agent);
}

bool KEPDialogState::Listens(const KEPDialogAgent* agent) const {
  return std::find(_agents.begin(), _agents.end(), agent) != _agents.end();
}
