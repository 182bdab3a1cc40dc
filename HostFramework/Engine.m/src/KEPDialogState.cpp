#include "KEPDialogState.h"

#include "KEPDialogAgent.h"
#include "KEPJournal.h"
#include "KEPKeptBlocks.h"

#include <algorithm>

KEPImplementPlatformClass(KEPDialogState, KEPBaseUnknown)

namespace {
constinit KEPKeptBlocks<sizeof(KEPDialogState)> g_stateBlocks;
}  // namespace

KEPDialogState::KEPDialogState(const KEPString& name) : _name(name) {}
KEPDialogState::~KEPDialogState() = default;

KEPDialogState* KEPDialogState::Make(const KEPString& name) {
  return ::new (g_stateBlocks.Take()) KEPDialogState(name);
}

void KEPDialogState::operator delete(void* p, std::size_t size) noexcept {
  g_stateBlocks.Give(p, size);
}

void KEPDialogState::AddDialogAgent(KEPDialogAgent* agent) {
  KEPJournalCall(this, "AddDialogAgent", agent);
  if (agent != nullptr && !Listens(agent)) _agents.push_back(agent);
}

bool KEPDialogState::Listens(const KEPDialogAgent* agent) const {
  return std::find(_agents.begin(), _agents.end(), agent) != _agents.end();
}
