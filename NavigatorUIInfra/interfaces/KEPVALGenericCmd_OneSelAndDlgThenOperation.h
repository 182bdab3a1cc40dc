/// @class KEPVALGenericCmd_OneSelAndDlgThenOperation
/// A one-selection command that also shows a dialog of
/// the client's making. While the dialog is open, every pick goes at once to TreatASelection and
/// the command waits for the next one; OK runs Finalize, Cancel or closing the dialog's window runs
/// the Cancel hook. Either way the message that the hook left is shown (nothing when it is empty),
/// the dialog is hidden and the command asks for its own delayed destruction.
///
/// BuildGraph builds and shows the dialog under the application's main window, then one state that
/// listens to the selection agent and to two dialog agents, "AgentOK" (the dialog's OK) and
/// "AgentCANCEL" (its Cancel and its window's close), with three transitions tried in this order:
/// the pick (back to the state, guarded by "the agent has a value" and then IsSelectionValid),
/// Cancel, OK. A pick's highlight is removed and nothing joins the current selection. Without a
/// frame or a main window nothing is built; without a dialog there are no dialog agents, but the
/// state and its transitions are built all the same.
///
/// The engine's own cancellation or deactivation runs no hook, shows no message and leaves the
/// dialog as it is; the dialog goes when the command is destroyed.
///
/// Ownership: the command owns the dialog (the reference BuildDialog hands over) and both dialog
/// agents, and gives them back in its destructor. A copy shares them and takes a reference of its
/// own on each, so that each holder gives back its own and each object is destroyed once.
#pragma once

#include "KEPTQVGenericCmd_export.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

class KEPDialog;
class KEPDialogAgent;
class KEPDlgDialog;

class KEPTQVGENERICCMD_EXPORT KEPVALGenericCmd_OneSelAndDlgThenOperation
    : public KEPVALGenericCmd_OneSelThenOperation {
  KEPDeclareClass;

 public:
  /// The arguments of the one-selection command, in the same order.
  KEPVALGenericCmd_OneSelAndDlgThenOperation(const KEPString& name,
                                             const KEPString& initialStateName,
                                             const char* typeName, KEPDlgEngBehavior agentBehavior,
                                             KEPDlgEngBehavior behavior, KEPCommandMode mode);
  /// Shares the source's dialog and agents (see the class comment); the copy's graph is empty.
  KEPVALGenericCmd_OneSelAndDlgThenOperation(KEPVALGenericCmd_OneSelAndDlgThenOperation& other);
  KEPVALGenericCmd_OneSelAndDlgThenOperation& operator=(
      const KEPVALGenericCmd_OneSelAndDlgThenOperation&) = delete;
  ~KEPVALGenericCmd_OneSelAndDlgThenOperation() override;

  /// Builds the state, the agent, the dialog and their transitions (see the class comment).
  void BuildGraph() override;

  // The engine's cancellation stays the state command's own; the hook below only overloads it.
  using KEPStateCommand::Cancel;

 protected:
  /// Creates and builds the dialog under `parent` (the main window); the command takes over the
  /// reference it returns. Default: null (no dialog).
  virtual KEPDlgDialog* BuildDialog(KEPDialog* parent);
  /// Writes the message for a user who abandons the dialog. Default: S_OK, message untouched.
  virtual HRESULT Cancel(KEPUnicodeString& message);

 private:
  /// Action of the pick: highlight removed, TreatASelection; false when it failed.
  unsigned char SelectionDone(void* data);
  /// Action of OK: Finalize, message, dialog hidden, destruction requested.
  unsigned char Finish(void* data);
  /// Action of Cancel and close: the same with the Cancel hook.
  unsigned char Quit(void* data);
  /// The end shared by Finish and Quit, after the hook.
  void End(const KEPUnicodeString& message);

  KEPDlgDialog* _pDialog;         // owned (one reference), shared with copies; null until built
  KEPDialogAgent* _pAgentOK;      // the same
  KEPDialogAgent* _pAgentCancel;  // the same
};
