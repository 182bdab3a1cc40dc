/// @class KEPVALGenericCmd_TwoSelThenOperation
/// Base of commands that ask for two picks in turn, each by
/// its own agent with its own element type. The first object goes to TreatASelection, the second to
/// TreatASecondSelection; after the second, Finalize writes the end message, the message is shown
/// (nothing when it is empty) and the command ends.
///
/// BuildGraph builds two states, each listening to its own path-element agent (both are named
/// "VALNavCmdAgent" and are clients of the current selection), and two transitions in a row: from
/// the first state to the second, guarded by the first agent having a value and then
/// IsSelectionValid; from the second to the end of the command, guarded by the second agent and
/// then IsSecondSelectionValid. The second agent waits for a pick: the selection that exists when
/// the command starts does not value it. Its pick's highlight is removed; the first pick's is not.
/// Neither pick joins the current selection.
///
/// Ownership: the command owns both agents and gives them back in its destructor, the second
/// first. The second element type name is interned by the constructor, like the first. A copy
/// shares the agents and takes a reference of its own on each.
#pragma once

#include "KEPTQVGenericCmd_export.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_TwoSelThenOperation
    : public KEPVALGenericCmd_OneSelThenOperation {
  KEPDeclareClass;

 public:
  /// Type names are interned (the caller's texts may end after the call). The first state, type and
  /// agent word go to the one-selection command; `behavior` and `mode` to the state command.
  KEPVALGenericCmd_TwoSelThenOperation(const KEPString& name, const KEPString& firstStateName,
                                       const KEPString& secondStateName, const char* firstTypeName,
                                       const char* secondTypeName,
                                       KEPDlgEngBehavior firstAgentBehavior,
                                       KEPDlgEngBehavior secondAgentBehavior,
                                       KEPDlgEngBehavior behavior, KEPCommandMode mode);
  /// Shares the source's agents (see the class comment); the copy's graph is empty.
  KEPVALGenericCmd_TwoSelThenOperation(KEPVALGenericCmd_TwoSelThenOperation& other);
  KEPVALGenericCmd_TwoSelThenOperation& operator=(const KEPVALGenericCmd_TwoSelThenOperation&) =
      delete;
  ~KEPVALGenericCmd_TwoSelThenOperation() override;

  /// Builds both states and agents; the transitions only when both states exist.
  void BuildGraph() override;

 protected:
  /// Creates the second agent, registers it with the current selection, requests the second state
  /// and attaches the agent to it. Returns the state, or null when the engine gave none.
  virtual KEPDialogState* CreateSecondStateWithAgent();
  /// Second half of the second guard, asked only once the second agent has a value. Default: true.
  virtual unsigned char IsSecondSelectionValid(void* data);
  /// Treats the second picked object (borrowed for the call). Default: S_OK, nothing done.
  virtual HRESULT TreatASecondSelection(KEPBaseUnknown* object);

 private:
  /// Action of the first pick: TreatASelection only; false when it failed.
  unsigned char FirstSelectionDone(void* data);
  /// Action of the second pick: highlight removed, TreatASecondSelection, Finalize, message.
  unsigned char SecondSelectionDone(void* data);

  KEPPathElementAgent*
      _pSecondAgent;  // owned (one reference), shared with copies; null until built
  KEPString _secondStateName;
  const char* _secondTypeName;  // interned, see the class comment
  KEPDlgEngBehavior _secondAgentBehavior;
};
