#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"

#include "KEPApplicationFrame.h"
#include "KEPDialogAgent.h"
#include "KEPDialogState.h"
#include "KEPDlgDialog.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmdSharing.h"

KEPImplementClass(KEPVALGenericCmd_OneSelAndDlgThenOperation, TypeOfClass_Implementation,
                  KEPVALGenericCmd_OneSelThenOperation, "KEPNull", "NavigatorUIInfra")

using Self = KEPVALGenericCmd_OneSelAndDlgThenOperation;

namespace {
// Dialog agents take no part in picks; they carry the mode of agents that are not started alone.
constexpr KEPDlgEngBehavior kDialogAgentBehavior = 0;
constexpr KEPCommandMode kDialogAgentMode = KEPCommandModeUndefined;  // 3
}  // namespace

KEPVALGenericCmd_OneSelAndDlgThenOperation::KEPVALGenericCmd_OneSelAndDlgThenOperation(
    const KEPString& name, const KEPString& initialStateName, const char* typeName,
    KEPDlgEngBehavior agentBehavior, KEPDlgEngBehavior behavior, KEPCommandMode mode)
    : KEPVALGenericCmd_OneSelThenOperation(name, initialStateName, typeName, agentBehavior,
                                           behavior, mode),
      _pDialog(nullptr),
      _pAgentOK(nullptr),
      _pAgentCancel(nullptr) {}

KEPVALGenericCmd_OneSelAndDlgThenOperation::KEPVALGenericCmd_OneSelAndDlgThenOperation(
    KEPVALGenericCmd_OneSelAndDlgThenOperation& other)
    : KEPVALGenericCmd_OneSelThenOperation(other),
      // Each holder gives back its own references in its destructor.
      _pDialog(kep_valgeneric::Share(other._pDialog)),
      _pAgentOK(kep_valgeneric::Share(other._pAgentOK)),
      _pAgentCancel(kep_valgeneric::Share(other._pAgentCancel)) {}

KEPVALGenericCmd_OneSelAndDlgThenOperation::~KEPVALGenericCmd_OneSelAndDlgThenOperation() {
  kep_valgeneric::GiveBack(_pDialog);
  kep_valgeneric::GiveBack(_pAgentOK);
  kep_valgeneric::GiveBack(_pAgentCancel);
}

void KEPVALGenericCmd_OneSelAndDlgThenOperation::BuildGraph() {
  KEPApplicationFrame* frame = KEPApplicationFrame::GetFrame();
  if (frame == nullptr) return;
  KEPDlgWindow* mainWindow = frame->GetMainWindow();
  if (mainWindow == nullptr) return;

  // What a copy brought from its source is replaced below: give those references back first.
  kep_valgeneric::GiveBack(_pDialog);
  kep_valgeneric::GiveBackInheritedAgent(*this, _pAgentOK);
  kep_valgeneric::GiveBackInheritedAgent(*this, _pAgentCancel);
  _pAgentOK = nullptr;
  _pAgentCancel = nullptr;

  _pDialog = BuildDialog(mainWindow);
  // A dialog built by a hook that ended the command is not shown, and nothing more is built; the
  // destructor gives the dialog back.
  if (kep_valgeneric::CancelledMeanwhile(*this)) return;
  if (_pDialog != nullptr) {
    _pDialog->SetVisibility(2);
    _pAgentOK = new KEPDialogAgent("AgentOK", kDialogAgentBehavior, kDialogAgentMode);
    if (_pAgentOK != nullptr) _pAgentOK->AcceptOnNotify(_pDialog, _pDialog->GetDiaOKNotification());
    _pAgentCancel = new KEPDialogAgent("AgentCANCEL", kDialogAgentBehavior, kDialogAgentMode);
    if (_pAgentCancel != nullptr) {
      _pAgentCancel->AcceptOnNotify(_pDialog, _pDialog->GetDiaCANCELNotification());
      _pAgentCancel->AcceptOnNotify(_pDialog, _pDialog->GetWindCloseNotification());
    }
  }

  KEPDialogState* initial = CreateInitialStateWithAgent();
  if (initial == nullptr) return;
  if (_pAgentOK != nullptr) initial->AddDialogAgent(_pAgentOK);
  if (_pAgentCancel != nullptr) initial->AddDialogAgent(_pAgentCancel);

  KEPAction* picked =
      Action(static_cast<KEPActionMethod>(&Self::SelectionDone), nullptr, nullptr, nullptr);
  KEPStateCondition* valid =
      Condition(static_cast<KEPConditionMethod>(&Self::IsSelectionValid), nullptr);
  AddTransition(initial, initial, AndCondition(IsOutputSetCondition(_pAgent), valid), picked);

  // Cancel is tried before OK.
  KEPAction* quit = Action(static_cast<KEPActionMethod>(&Self::Quit), nullptr, nullptr, nullptr);
  AddTransition(initial, nullptr, IsOutputSetCondition(_pAgentCancel), quit);
  KEPAction* finish =
      Action(static_cast<KEPActionMethod>(&Self::Finish), nullptr, nullptr, nullptr);
  AddTransition(initial, nullptr, IsOutputSetCondition(_pAgentOK), finish);

  SetRepeatMode(0);
}

unsigned char KEPVALGenericCmd_OneSelAndDlgThenOperation::SelectionDone(void* /*data*/) {
  if (_pAgent == nullptr) return 0;
  unsigned char treated = 1;
  // The value, its highlight removed, then its leaf.
  if (KEPBaseUnknown* object = _pAgent->TakePickedObject(true))
    treated = TreatASelection(object) >= 0 ? 1 : 0;
  _pAgent->InitializeAcquisition();
  return treated;
}

unsigned char KEPVALGenericCmd_OneSelAndDlgThenOperation::Finish(void* /*data*/) {
  KEPUnicodeString message;
  Finalize(message);  // its status changes nothing: the command ends the same way
  End(message);
  return 1;
}

unsigned char KEPVALGenericCmd_OneSelAndDlgThenOperation::Quit(void* /*data*/) {
  KEPUnicodeString message;
  Cancel(message);  // its status changes nothing: the command ends the same way
  End(message);
  return 1;
}

void KEPVALGenericCmd_OneSelAndDlgThenOperation::End(const KEPUnicodeString& message) {
  kep_valgeneric::CloseWithMessage(*this, message, _pDialog,
                                   [](KEPDlgDialog& dialog) { dialog.SetVisibility(4); });
}

// The default gives no dialog, so BuildGraph creates no OK or Cancel agent. An override hands its
// reference over to the command, which gives it back without having taken one itself.
KEPDlgDialog* KEPVALGenericCmd_OneSelAndDlgThenOperation::BuildDialog(KEPDialog* /*parent*/) {
  return nullptr;
}

// Leaves the message as Quit constructed it; an override can fill it in for End.
HRESULT KEPVALGenericCmd_OneSelAndDlgThenOperation::Cancel(KEPUnicodeString& /*message*/) {
  return S_OK;
}
