// Internal to the module: what the command classes share (the object of a pick, the references
// that commands hold on shared objects, the end of a dialog pattern). Nothing here is
// exported: inline functions of a hidden namespace.
#pragma once

#include "KEPDialogAgent.h"
#include "KEPListPtrKEPBaseUnknown.h"
#include "KEPPathElement.h"
#include "KEPStateCommand.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"

#include <algorithm>

namespace kep_valgeneric {

/// The picked object handed to the client: the one that the first NextFatherElement after
/// InitToLeafElement gives, or null (no path, or an empty one).
inline KEPBaseUnknown* PickedObject(KEPPathElement* path) {
  if (path == nullptr) return nullptr;
  path->InitToLeafElement();
  return path->NextFatherElement();
}

// The reference a command holds of its own on an object it shares (with a copy, a copy's source,
// the graph): taken with Share, given back once with GiveBack or Release, as the object's kind
// wants. Both leave the holder's pointer null, so that nothing is given back twice; a null pointer
// holds nothing.

/// Takes a reference of the caller's own on `object` and returns it.
template <class T>
T* Share(T* object) {
  if (object != nullptr) object->AddRef();
  return object;
}

/// Gives back the holder's reference on an object the engine ends (an agent, a dialog): one
/// delayed-destruction request, carried out at the end of the event.
template <class T>
void GiveBack(T*& object) {
  if (object != nullptr) object->RequestDelayedDestruction();
  object = nullptr;
}

/// Gives back the holder's reference on an object that is only counted (a state, the chooser): a
/// Release, now.
template <class T>
void Release(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

/// Gives back one reference on an agent that a command holds without its graph using it: an agent
/// copied from the source of a copy, about to be replaced when the copy builds its own graph. An
/// agent that this command's states or its own selection registrations name is left alone, since
/// the engine still reaches it through them; a registration taken over with the copy holds a
/// reference of its own and does not count.
inline void GiveBackInheritedAgent(const KEPStateCommand& self, KEPDialogAgent* agent) {
  if (agent == nullptr || self.IsAttached(agent)) return;
  const auto& clients = self.CSOClients();
  if (!self.IsCopiedCSOClient(agent) &&
      std::find(clients.begin(), clients.end(), agent) != clients.end())
    return;
  agent->RequestDelayedDestruction();
}

/// Gives back the reference that came with each entry of a list of objects, in the list's order,
/// when ReleaseNow is called or, at the latest, when the guard goes (an unwinding included). The
/// entries are set to null as they are given back, so that none is given back twice.
class ReleaseEachOnExit {
 public:
  explicit ReleaseEachOnExit(KEPListPtrKEPBaseUnknown& list) : _list(list) {}
  ReleaseEachOnExit(const ReleaseEachOnExit&) = delete;
  ReleaseEachOnExit& operator=(const ReleaseEachOnExit&) = delete;
  ~ReleaseEachOnExit() { ReleaseNow(); }
  void ReleaseNow() {
    for (int position = 1; position <= _list.Size(); ++position) {
      if (_list[position] == nullptr) continue;
      _list[position]->Release();
      _list[position] = nullptr;
    }
  }

 private:
  KEPListPtrKEPBaseUnknown& _list;  // borrowed: the caller's list, which outlives the guard
};

/// True when the engine has cancelled `command` while one of its hooks ran (the hook started an
/// exclusive command, which took over, or had the running command cancelled): what it changed is
/// taken back and its work is over, so the rest of the pattern (later hooks, the message, showing
/// or hiding a window) is not to happen; what the command holds is given back by its destructor as
/// on any end. A hook that asked for its own command's end does not stop the pattern: that end is
/// the command's own, as the pattern's close would make it.
inline bool CancelledMeanwhile(const KEPCommand& command) { return command.IsCancelledByEngine(); }

/// The close of a pattern once its last hook has written the message: the message is shown
/// while the dialog is still up, the dialog is hidden once the box is closed (`hide`, when there is
/// a dialog), and the command asks for its own delayed destruction. Nothing when the engine
/// cancelled the command while that hook ran (CancelledMeanwhile).
template <class Dialog, class Hide>
void CloseWithMessage(KEPCommand& command, const KEPUnicodeString& message, Dialog* dialog,
                      Hide hide) {
  if (CancelledMeanwhile(command)) return;
  KEPVALGenericCmdServices::DisplayMessage(message);
  if (dialog != nullptr) hide(*dialog);
  command.RequestDelayedDestruction();
}
/// The same for a pattern without a dialog.
inline void CloseWithMessage(KEPCommand& command, const KEPUnicodeString& message) {
  CloseWithMessage(command, message, static_cast<KEPCommand*>(nullptr), [](KEPCommand&) {});
}

}  // namespace kep_valgeneric
