#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include "KEPDialogState.h"
#include "KEPFrmEditor.h"
#include "KEPMetaClass.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPSO.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmdSharing.h"

KEPImplementClass(KEPVALGenericCmd_OneSelThenOperation, TypeOfClass_Implementation, KEPStateCommand,
                  "KEPNull", "NavigatorUIInfra")

using Self = KEPVALGenericCmd_OneSelThenOperation;

KEPVALGenericCmd_OneSelThenOperation::KEPVALGenericCmd_OneSelThenOperation(
    const KEPString& name, const KEPString& initialStateName, const char* typeName,
    KEPDlgEngBehavior agentBehavior, KEPDlgEngBehavior behavior, KEPCommandMode mode)
    : KEPStateCommand(name, behavior, mode),
      _pAgent(nullptr),
      _initialStateName(initialStateName),
      // Interned now rather than borrowed until BuildGraph: a caller's temporary text would be
      // gone by the time the agent is made.
      _typeName(KEPInternName(typeName)),
      _agentBehavior(agentBehavior) {}

KEPVALGenericCmd_OneSelThenOperation::KEPVALGenericCmd_OneSelThenOperation(
    KEPVALGenericCmd_OneSelThenOperation& other)
    : KEPStateCommand(other),
      // Each holder gives back its own reference in its destructor.
      _pAgent(kep_valgeneric::Share(other._pAgent)),
      _initialStateName(other._initialStateName),
      _typeName(other._typeName),
      _agentBehavior(other._agentBehavior) {}

KEPVALGenericCmd_OneSelThenOperation::~KEPVALGenericCmd_OneSelThenOperation() {
  kep_valgeneric::GiveBack(_pAgent);
}

// Sets _pAgent as well as returning the state, so it must be called before a condition on the
// agent is made. A null return means no state was obtained; the new agent is still held and is
// given back by the destructor.
KEPDialogState* KEPVALGenericCmd_OneSelThenOperation::CreateInitialStateWithAgent() {
  kep_valgeneric::GiveBackInheritedAgent(*this, _pAgent);
  _pAgent = new KEPPathElementAgent("VALNavCmdAgent", _typeName, _agentBehavior);
  AddCSOClient(_pAgent);
  KEPDialogState* state = GetInitialState(_initialStateName);
  if (state != nullptr) state->AddDialogAgent(_pAgent);
  return state;
}

void KEPVALGenericCmd_OneSelThenOperation::BuildGraph() {
  KEPDialogState* initial = CreateInitialStateWithAgent();
  if (initial == nullptr) return;
  KEPAction* done =
      Action(static_cast<KEPActionMethod>(&Self::SelectionDone), nullptr, nullptr, nullptr);
  KEPStateCondition* valid =
      Condition(static_cast<KEPConditionMethod>(&Self::IsSelectionValid), nullptr);
  KEPStateCondition* guard = AndCondition(IsOutputSetCondition(_pAgent), valid);
  AddTransition(initial, nullptr, guard, done);
}

unsigned char KEPVALGenericCmd_OneSelThenOperation::SelectionDone(void* /*data*/) {
  if (_pAgent == nullptr) return 0;
  KEPPathElement* path = _pAgent->GetValue();

  KEPFrmEditor* editor = KEPFrmEditor::GetCurrentEditor();
  KEPCSO* cso = editor != nullptr ? editor->GetCSO() : nullptr;
  if (cso != nullptr && path != nullptr) cso->AddElement(path, 1);

  unsigned char treated = 1;
  if (KEPBaseUnknown* object = kep_valgeneric::PickedObject(path)) {
    KEPUnicodeString message;
    treated = TreatASelection(object) >= 0 ? 1 : 0;
    if (!kep_valgeneric::CancelledMeanwhile(*this)) {
      Finalize(message);  // its status changes nothing: the command ends the same way
      if (!kep_valgeneric::CancelledMeanwhile(*this))
        KEPVALGenericCmdServices::DisplayMessage(message);
    }
  }
  _pAgent->InitializeAcquisition();
  return treated;
}

unsigned char KEPVALGenericCmd_OneSelThenOperation::IsSelectionValid(void* /*data*/) { return 1; }

HRESULT KEPVALGenericCmd_OneSelThenOperation::TreatASelection(KEPBaseUnknown* /*object*/) {
  return S_OK;
}

HRESULT KEPVALGenericCmd_OneSelThenOperation::Finalize(KEPUnicodeString& /*message*/) {
  return E_NOTIMPL;
}
