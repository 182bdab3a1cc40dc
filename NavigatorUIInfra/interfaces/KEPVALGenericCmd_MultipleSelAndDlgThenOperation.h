/// @class KEPVALGenericCmd_MultipleSelAndDlgThenOperation
/// A multiple-selection command that, once the
/// selected objects have been treated, shows a modern dialog of the client's making and waits.
///
/// Activate hands the current selection to TreatASelection, then builds the dialog through
/// BuildGraph: BuildDialog (no parent), shown with its visible flag, its close notification and the
/// click notifications of its buttons named exactly "Ok" and "Cancel" wired to the handlers. "Ok"
/// runs Finalize; "Cancel" and the close run the Cancel hook; either way the message that the hook
/// left is shown while the dialog is still up, then the dialog is hidden and the command asks for
/// its own delayed destruction. The engine's deactivation ends the command without any hook or
/// message and leaves the dialog as it is until the command is destroyed.
///
/// Ownership: the command owns the dialog that BuildDialog returns (the creator's reference) and
/// gives it back in its destructor; finishing only hides it. The class has no dialog agents: the
/// buttons reach the handlers directly, so _pAgentOK and _pAgentCancel stay null.
#pragma once

#include "KEPTQVGenericCmd_export.h"
#include "KEPVALGenericCmd_MultipleSelAndOperation.h"

class KEPDialogAgent;
class KEPVidFraDialog;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_MultipleSelAndDlgThenOperation
    : public KEPVALGenericCmd_MultipleSelAndOperation {
  KEPDeclareClass;

 public:
  /// The same parameters as the multiple-selection command's.
  KEPVALGenericCmd_MultipleSelAndDlgThenOperation(const KEPString& name,
                                                  const KEPString& initialStateName,
                                                  const char* typeName,
                                                  KEPDlgEngBehavior agentBehavior,
                                                  KEPDlgEngBehavior behavior, KEPCommandMode mode);
  KEPVALGenericCmd_MultipleSelAndDlgThenOperation(
      KEPVALGenericCmd_MultipleSelAndDlgThenOperation&) = delete;
  KEPVALGenericCmd_MultipleSelAndDlgThenOperation& operator=(
      const KEPVALGenericCmd_MultipleSelAndDlgThenOperation&) = delete;
  ~KEPVALGenericCmd_MultipleSelAndDlgThenOperation() override;

  /// Builds, shows and wires the dialog once the selection has been treated; before that, nothing.
  /// A further call ends the dialog built before and builds a new one.
  void BuildGraph() override;

  /// The engine's cancellation is KEPCommand's: it ends the command without any hook.
  using KEPVALGenericCmd_MultipleSelAndOperation::Cancel;

 protected:
  /// Treats the selection, then builds the dialog (BuildGraph); the command then waits.
  KEPStatusChangeRC Activate(KEPCommand* fromClient, KEPNotification* notification) override;
  /// Another command takes over: the command asks for its destruction; no hook, no message, and
  /// the dialog is not hidden.
  KEPStatusChangeRC Desactivate(KEPCommand* fromClient, KEPNotification* notification) override;

  /// Creates and builds the dialog; the command takes it over. Default: null (nothing is shown).
  virtual KEPVidFraDialog* BuildDialog();
  /// Writes the message for a user who abandons the dialog. Default: S_OK, message untouched.
  virtual HRESULT Cancel(KEPUnicodeString& message);

  KEPVidFraDialog* _pDialog;        ///< owned (one reference); null until built
  KEPDialogAgent* _pAgentOK;        ///< never set by this class; ended like the dialog if set
  KEPDialogAgent* _pAgentCancel;    ///< never set by this class; ended like the dialog if set
  unsigned char _selectionTreated;  ///< set by Activate, never reset

 private:
  void Finish(KEPCommand* sender, KEPNotification* notification, void* data);
  void Quit(KEPCommand* sender, KEPNotification* notification, void* data);
  /// The end shared by Finish and Quit, after the hook: message, dialog hidden, destruction asked.
  void CloseWithMessage(const KEPUnicodeString& message);
  /// "Ok" runs what Finish runs, "Cancel" what Quit runs, any other name nothing.
  void StandardButtonClicked(const KEPString& buttonName);
};
