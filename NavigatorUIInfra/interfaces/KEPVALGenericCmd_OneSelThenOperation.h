/// @class KEPVALGenericCmd_OneSelThenOperation
/// Base of commands that wait for one pick of an object of a
/// given type, hand the object to the client and end.
///
/// When the engine starts the command it calls BuildGraph: one state, named as the constructor
/// says, listening to a path-element agent "VALNavCmdAgent" that is also a client of the current
/// selection, and one transition to the end of the command, guarded by "the agent has a value" and
/// then IsSelectionValid. When it fires, the picked path joins the current selection, the object
/// that the path leads to goes to TreatASelection, Finalize writes the end message, the message is
/// shown (nothing when it is empty) and the command ends. The status of Finalize is not looked at.
///
/// Ownership: the command owns its agent (the creator's reference) and gives it back in its
/// destructor. The element type name is interned by the constructor (one copy for the process,
/// shared by every command and agent of that type, so a waiting command holds only a pointer): the
/// caller's text may end as soon as the constructor has returned, the c_str() of a temporary
/// included. A copy shares the agent and takes a reference of its own on it, so that each holder
/// gives back its own and the agent is destroyed once.
#pragma once

#include "KEPEngineTypes.h"
#include "KEPStateCommand.h"
#include "KEPString.h"
#include "KEPSystemTypes.h"
#include "KEPTQVGenericCmd_export.h"

class KEPBaseUnknown;
class KEPDialogState;
class KEPPathElementAgent;
class KEPUnicodeString;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_OneSelThenOperation : public KEPStateCommand {
  KEPDeclareClass;

 public:
  /// `typeName` is interned (the caller's text may end after the call); `agentBehavior` goes to the
  /// agent, `behavior` and `mode` to the state command.
  KEPVALGenericCmd_OneSelThenOperation(const KEPString& name, const KEPString& initialStateName,
                                       const char* typeName, KEPDlgEngBehavior agentBehavior,
                                       KEPDlgEngBehavior behavior, KEPCommandMode mode);
  /// Shares the source's agent (see the class comment); the copy's graph is empty.
  KEPVALGenericCmd_OneSelThenOperation(KEPVALGenericCmd_OneSelThenOperation& other);
  KEPVALGenericCmd_OneSelThenOperation& operator=(const KEPVALGenericCmd_OneSelThenOperation&) =
      delete;
  ~KEPVALGenericCmd_OneSelThenOperation() override;

  /// Builds the state, the agent and the selection transition; without an initial state, nothing
  /// more than the agent.
  void BuildGraph() override;

 protected:
  /// Creates the agent, registers it with the current selection, requests the initial state and
  /// attaches the agent to it. Returns the state, or null when the engine gave none.
  virtual KEPDialogState* CreateInitialStateWithAgent();
  /// Second half of the selection guard, asked only once the agent has a value. Default: true.
  virtual unsigned char IsSelectionValid(void* data);
  /// Treats the picked object (borrowed for the call). Default: S_OK, nothing done.
  virtual HRESULT TreatASelection(KEPBaseUnknown* object);
  /// Performs the operation and may write the end message. Default: E_NOTIMPL, message untouched.
  virtual HRESULT Finalize(KEPUnicodeString& message);

  KEPPathElementAgent* _pAgent;  ///< owned (one reference), shared with copies; null until built
  KEPString _initialStateName;   ///< the name of the one state
  const char* _typeName;         ///< interned, see the class comment
  KEPDlgEngBehavior _agentBehavior;  ///< given to the agent when it is made

 private:
  /// Action of the selection transition; false when TreatASelection failed.
  unsigned char SelectionDone(void* data);
};
