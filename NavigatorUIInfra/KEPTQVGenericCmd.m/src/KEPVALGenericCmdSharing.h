// Internal to the module: what the selection commands share (the object of a pick, and the
// references that copied commands hold on shared objects).
#pragma once

#include "KEPDialogAgent.h"
#include "KEPPathElement.h"
#include "KEPStateCommand.h"

#include <algorithm>

namespace kep_valgeneric {

/// The picked object handed to the client: the one that the first NextFatherElement after
/// InitToLeafElement gives, or null (no path, or an empty one).
inline KEPBaseUnknown* PickedObject(KEPPathElement* path) {
  if (path == nullptr) return nullptr;
  path->InitToLeafElement();
  return path->NextFatherElement();
}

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
