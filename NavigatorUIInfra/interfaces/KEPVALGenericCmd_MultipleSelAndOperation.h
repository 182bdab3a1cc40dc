/// @class KEPVALGenericCmd_MultipleSelAndOperation
/// Base of commands that act at once on every object of
/// the current selection.
///
/// The constructor builds the command's selection agent ("VALNavCmdAgent", a client of the current
/// selection, attached to the initial state) and a second state "SelectionOK"; no transition is
/// ever added. When the engine activates the command, the objects the agent holds (the current
/// element of each of its paths, in the set's order) go to the client's TreatASelection in one
/// list; then Finalize runs, the message it left is shown (nothing when it left none) and the
/// command asks for its own delayed destruction, all within Activate. No status of a hook changes
/// that course.
///
/// Ownership: the command owns its agent (the creator's reference) and gives it back in its
/// destructor; the states belong to the graph, and the command holds a reference of its own on each
/// while it keeps a pointer to it. A copy shares the agent and the states and takes its own
/// reference on each, so that every holder gives back its own and each is destroyed once.
#pragma once

#include "KEPStateCommand.h"
#include "KEPTQVGenericCmd_export.h"

class KEPDialogState;
class KEPListValKEPBaseUnknown_var;
class KEPPathElementAgent;
class KEPUnicodeString;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_MultipleSelAndOperation : public KEPStateCommand {
  KEPDeclareClass;

 public:
  /// `typeName` is the kind of the objects to select; it is borrowed for the constructor only (the
  /// agent keeps a copy), so a temporary's text is enough.
  KEPVALGenericCmd_MultipleSelAndOperation(const KEPString& name, const KEPString& initialStateName,
                                           const char* typeName, KEPDlgEngBehavior agentBehavior,
                                           KEPDlgEngBehavior behavior, KEPCommandMode mode);
  /// Shares the source's agent and states, taking a reference of its own on each.
  KEPVALGenericCmd_MultipleSelAndOperation(KEPVALGenericCmd_MultipleSelAndOperation& other);
  KEPVALGenericCmd_MultipleSelAndOperation& operator=(
      const KEPVALGenericCmd_MultipleSelAndOperation&) = delete;
  ~KEPVALGenericCmd_MultipleSelAndOperation() override;

  /// Runs the whole command: TreatASelection, Finalize, the message, the destruction request.
  KEPStatusChangeRC Activate(KEPCommand* fromClient, KEPNotification* notification) override;

 protected:
  /// Makes the agent, registers it as a client of the current selection and attaches it to the
  /// initial state, which it returns (null when the state command gives none). Called once, by the
  /// constructor.
  KEPDialogState* CreateInitialStateWithAgent();
  /// Answers false, whatever it is given.
  unsigned char IsSelectionValid(void* data);
  /// Hands the agent's objects to TreatASelection and re-arms the agent; 1 when the hook
  /// succeeded, 0 when it failed or when there is no agent (the hook is then not called).
  unsigned char SelectionDone(void* data);

  /// Treats the selected objects. The list, and the references it holds, live until the hook
  /// returns; keep no pointer to it. Default: E_NOTIMPL.
  virtual HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects);
  /// Ends the operation and may write the end message. Default: E_NOTIMPL, message untouched.
  virtual HRESULT Finalize(KEPUnicodeString& message);

  KEPPathElementAgent* _pAgent;        ///< owned (one reference); null if its allocation failed
  KEPDialogState* _pInitialState;      ///< the graph's, one reference of ours; null if none
  KEPDialogState* _pSelectionOKState;  ///< the graph's, one reference of ours; null if none
  KEPString _initialStateName;         ///< the name given to the constructor
  const char* _typeName;               ///< the caller's text, read by the constructor only
  KEPDlgEngBehavior _agentBehavior;    ///< given to the agent when it is made
};
