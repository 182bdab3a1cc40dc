// Internal to the module: the references that copied selection commands hold on shared objects.
#pragma once

#include "KEPDialogAgent.h"
#include "KEPStateCommand.h"

#include <algorithm>

namespace kep_valgeneric {

/// Gives back one reference on an agent that a command holds without its graph using it: an agent
/// copied from the source of a copy, about to be replaced when the copy builds its own graph. An
/// agent that this command's states or selection clients name is left alone, since the engine
/// still reaches it through them.
inline void GiveBackInheritedAgent(const KEPStateCommand& self, KEPDialogAgent* agent) {
  if (agent == nullptr || self.IsAttached(agent)) return;
  const auto& clients = self.CSOClients();
  if (std::find(clients.begin(), clients.end(), agent) != clients.end()) return;
  agent->RequestDelayedDestruction();
}

}  // namespace kep_valgeneric
