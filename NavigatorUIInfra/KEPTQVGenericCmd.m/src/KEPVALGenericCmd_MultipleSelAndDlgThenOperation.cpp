#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"

#include "KEPDialogAgent.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmdSharing.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "KEPVidLayCollection.h"

KEPImplementClass(KEPVALGenericCmd_MultipleSelAndDlgThenOperation, TypeOfClass_Implementation,
                  KEPVALGenericCmd_MultipleSelAndOperation, "KEPNull", "NavigatorUIInfra")

using Self = KEPVALGenericCmd_MultipleSelAndDlgThenOperation;

KEPVALGenericCmd_MultipleSelAndDlgThenOperation::KEPVALGenericCmd_MultipleSelAndDlgThenOperation(
    const KEPString& name, const KEPString& initialStateName, const char* typeName,
    KEPDlgEngBehavior agentBehavior, KEPDlgEngBehavior behavior, KEPCommandMode mode)
    : KEPVALGenericCmd_MultipleSelAndOperation(name, initialStateName, typeName, agentBehavior,
                                               behavior, mode),
      _pDialog(nullptr),
      _pAgentOK(nullptr),
      _pAgentCancel(nullptr),
      _selectionTreated(0) {}

KEPVALGenericCmd_MultipleSelAndDlgThenOperation::
    ~KEPVALGenericCmd_MultipleSelAndDlgThenOperation() {
  kep_valgeneric::GiveBack(_pDialog);
  kep_valgeneric::GiveBack(_pAgentOK);
  kep_valgeneric::GiveBack(_pAgentCancel);
}

KEPStatusChangeRC KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Activate(
    KEPCommand* /*fromClient*/, KEPNotification* /*notification*/) {
  SelectionDone(nullptr);  // a failed treatment still leads to the dialog
  if (kep_valgeneric::CancelledMeanwhile(*this)) return static_cast<KEPStatusChangeRC>(0);
  _selectionTreated = 1;
  BuildGraph();
  return static_cast<KEPStatusChangeRC>(0);
}

KEPStatusChangeRC KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Desactivate(
    KEPCommand* /*fromClient*/, KEPNotification* /*notification*/) {
  RequestDelayedDestruction();
  return static_cast<KEPStatusChangeRC>(0);
}

void KEPVALGenericCmd_MultipleSelAndDlgThenOperation::BuildGraph() {
  // The engine's call at the start comes before the selection is treated: nothing to build yet.
  if (!_selectionTreated) return;
  // A further call (a second activation of the same object) replaces the dialog; the one built
  // before would otherwise stay on screen and leak.
  if (_pDialog) {
    _pDialog->SetVisibleFlag(0);
    kep_valgeneric::GiveBack(_pDialog);
  }
  _pDialog = BuildDialog();
  // A dialog built by a hook that ended the command is not shown; the destructor gives it back.
  if (_pDialog == nullptr || kep_valgeneric::CancelledMeanwhile(*this)) return;
  _pDialog->SetVisibleFlag(1);
  AddAnalyseNotificationCB(_pDialog, _pDialog->GetCloseNotification(),
                           static_cast<KEPCommandMethod>(&Self::Quit), nullptr);

  KEPVidLayCollection* buttons = _pDialog->GetButtonCollection();
  if (buttons == nullptr) return;
  const int count = buttons->GetWidgetCount();
  for (int i = 0; i < count; ++i) {
    KEPVidWidget* widget = buttons->GetWidgetAt(i);
    if (widget == nullptr) return;  // the widgets after a null one are not examined
    if (widget->IsAKindOf(KEPVidCtlButton::ClassName()) == 0) continue;
    auto* button = static_cast<KEPVidCtlButton*>(widget);
    const KEPString name = button->GetName();
    if (name == "Ok")
      AddAnalyseNotificationCB(button, button->GetClickNotification(),
                               static_cast<KEPCommandMethod>(&Self::Finish), nullptr);
    else if (name == "Cancel")
      AddAnalyseNotificationCB(button, button->GetClickNotification(),
                               static_cast<KEPCommandMethod>(&Self::Quit), nullptr);
  }
}

KEPVidFraDialog* KEPVALGenericCmd_MultipleSelAndDlgThenOperation::BuildDialog() { return nullptr; }

HRESULT KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Cancel(KEPUnicodeString& /*message*/) {
  return S_OK;
}

void KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Finish(KEPCommand* /*sender*/,
                                                             KEPNotification* /*notification*/,
                                                             void* /*data*/) {
  KEPUnicodeString message;
  Finalize(message);  // its status changes nothing: the command ends the same way
  CloseWithMessage(message);
}

void KEPVALGenericCmd_MultipleSelAndDlgThenOperation::Quit(KEPCommand* /*sender*/,
                                                           KEPNotification* /*notification*/,
                                                           void* /*data*/) {
  KEPUnicodeString message;
  Cancel(message);  // its status changes nothing: the command ends the same way
  CloseWithMessage(message);
}

void KEPVALGenericCmd_MultipleSelAndDlgThenOperation::CloseWithMessage(
    const KEPUnicodeString& message) {
  kep_valgeneric::CloseWithMessage(*this, message, _pDialog,
                                   [](KEPVidFraDialog& dialog) { dialog.SetVisibleFlag(0); });
}

void KEPVALGenericCmd_MultipleSelAndDlgThenOperation::StandardButtonClicked(
    const KEPString& buttonName) {
  if (buttonName == "Ok")
    Finish(nullptr, nullptr, nullptr);
  else if (buttonName == "Cancel")
    Quit(nullptr, nullptr, nullptr);
}
