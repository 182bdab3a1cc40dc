#include "KEPVALGenericCmd_DlgThenOperation.h"

#include "KEPApplicationFrame.h"
#include "KEPDlgDialog.h"
#include "KEPDlgWindow.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmdSharing.h"

KEPImplementClass(KEPVALGenericCmd_DlgThenOperation, TypeOfClass_Implementation,
                  KEPVALGenericCmd_OnlyOperation, "KEPNull", "NavigatorUIInfra")

KEPVALGenericCmd_DlgThenOperation::KEPVALGenericCmd_DlgThenOperation(const KEPString& name,
                                                                     KEPCommandMode mode)
    : KEPVALGenericCmd_OnlyOperation(name, mode), _pDialog(nullptr) {}

KEPVALGenericCmd_DlgThenOperation::KEPVALGenericCmd_DlgThenOperation(
    KEPVALGenericCmd_DlgThenOperation& other)
    // Both commands will give the dialog back: the copy holds a reference of its own.
    : KEPVALGenericCmd_OnlyOperation(other), _pDialog(kep_valgeneric::Share(other._pDialog)) {}

KEPVALGenericCmd_DlgThenOperation& KEPVALGenericCmd_DlgThenOperation::operator=(
    const KEPVALGenericCmd_DlgThenOperation& other) {
  KEPVALGenericCmd_OnlyOperation::operator=(other);
  // Take the new reference before giving back the old one, so that self-assignment is harmless.
  KEPDlgDialog* replaced = _pDialog;
  _pDialog = kep_valgeneric::Share(other._pDialog);
  kep_valgeneric::GiveBack(replaced);
  return *this;
}

KEPVALGenericCmd_DlgThenOperation::~KEPVALGenericCmd_DlgThenOperation() {
  kep_valgeneric::GiveBack(_pDialog);
}

KEPStatusChangeRC KEPVALGenericCmd_DlgThenOperation::Activate(KEPCommand* /*fromClient*/,
                                                              KEPNotification* /*notification*/) {
  KEPApplicationFrame* frame = KEPApplicationFrame::GetFrame();
  if (frame == nullptr) return static_cast<KEPStatusChangeRC>(0);
  KEPDlgWindow* mainWindow = frame->GetMainWindow();
  if (mainWindow == nullptr) return static_cast<KEPStatusChangeRC>(0);

  // An activation after the first (a resumption, a second activation of the same object) gets a
  // new dialog; the one shown before would otherwise stay on screen and leak.
  EndDialog();
  _pDialog = BuildDialog(mainWindow);
  // A dialog built by a hook that ended the command is not shown; the destructor gives it back.
  if (_pDialog == nullptr || kep_valgeneric::CancelledMeanwhile(*this))
    return static_cast<KEPStatusChangeRC>(0);

  _pDialog->SetVisibility(KEPDialog::Shown);
  AddAnalyseNotificationCB(
      _pDialog, _pDialog->GetDiaOKNotification(),
      static_cast<KEPCommandMethod>(&KEPVALGenericCmd_DlgThenOperation::Finish), nullptr);
  AddAnalyseNotificationCB(_pDialog, _pDialog->GetDiaCANCELNotification(),
                           static_cast<KEPCommandMethod>(&KEPVALGenericCmd_DlgThenOperation::Quit),
                           nullptr);
  AddAnalyseNotificationCB(_pDialog, _pDialog->GetWindCloseNotification(),
                           static_cast<KEPCommandMethod>(&KEPVALGenericCmd_DlgThenOperation::Quit),
                           nullptr);
  _pDialog->SetVisibility(KEPDialog::Shown);
  return static_cast<KEPStatusChangeRC>(0);
}

KEPStatusChangeRC KEPVALGenericCmd_DlgThenOperation::Cancel(KEPCommand* /*fromClient*/,
                                                            KEPNotification* /*notification*/) {
  if (_pDialog) _pDialog->SetVisibility(KEPDialog::Hidden);
  RequestDelayedDestruction();
  return static_cast<KEPStatusChangeRC>(0);
}

HRESULT KEPVALGenericCmd_DlgThenOperation::Cancel(KEPUnicodeString& /*message*/) { return S_OK; }

KEPDlgDialog* KEPVALGenericCmd_DlgThenOperation::BuildDialog(KEPDialog* /*parent*/) {
  return nullptr;
}

void KEPVALGenericCmd_DlgThenOperation::Finish(KEPCommand* /*sender*/,
                                               KEPNotification* /*notification*/, void* /*data*/) {
  KEPUnicodeString message;
  Finalize(message);  // its status changes nothing: the command ends the same way
  CloseWithMessage(message);
}

void KEPVALGenericCmd_DlgThenOperation::Quit(KEPCommand* /*sender*/,
                                             KEPNotification* /*notification*/, void* /*data*/) {
  KEPUnicodeString message;
  Cancel(message);  // its status changes nothing: the command ends the same way
  CloseWithMessage(message);
}

void KEPVALGenericCmd_DlgThenOperation::CloseWithMessage(const KEPUnicodeString& message) {
  kep_valgeneric::CloseWithMessage(*this, message, _pDialog, [](KEPDlgDialog& dialog) {
    dialog.SetVisibility(KEPDialog::Hidden);
  });
}

void KEPVALGenericCmd_DlgThenOperation::EndDialog() {
  if (_pDialog == nullptr) return;
  _pDialog->SetVisibility(KEPDialog::Hidden);
  kep_valgeneric::GiveBack(_pDialog);
}
