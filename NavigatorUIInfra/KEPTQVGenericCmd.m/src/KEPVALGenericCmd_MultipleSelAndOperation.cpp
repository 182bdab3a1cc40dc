#include "KEPVALGenericCmd_MultipleSelAndOperation.h"

#include "KEPBaseUnknown_var.h"
#include "KEPDialogState.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPSO.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdSharing.h"

KEPImplementClass(KEPVALGenericCmd_MultipleSelAndOperation, TypeOfClass_Implementation,
                  KEPStateCommand, "KEPNull", "NavigatorUIInfra")

KEPVALGenericCmd_MultipleSelAndOperation::KEPVALGenericCmd_MultipleSelAndOperation(
    const KEPString& name, const KEPString& initialStateName, const char* typeName,
    KEPDlgEngBehavior agentBehavior, KEPDlgEngBehavior behavior, KEPCommandMode mode)
    : KEPStateCommand(name, behavior, mode),
      _pAgent(nullptr),
      _pInitialState(nullptr),
      _pSelectionOKState(nullptr),
      _initialStateName(initialStateName),
      _typeName(typeName),
      _agentBehavior(agentBehavior) {
  _pInitialState = kep_valgeneric::Share(CreateInitialStateWithAgent());
  if (_pInitialState) _pSelectionOKState = kep_valgeneric::Share(AddDialogState("SelectionOK"));
}

KEPVALGenericCmd_MultipleSelAndOperation::KEPVALGenericCmd_MultipleSelAndOperation(
    KEPVALGenericCmd_MultipleSelAndOperation& other)
    : KEPStateCommand(other),
      // Both commands will give these back: the copy holds references of its own.
      _pAgent(kep_valgeneric::Share(other._pAgent)),
      _pInitialState(kep_valgeneric::Share(other._pInitialState)),
      _pSelectionOKState(kep_valgeneric::Share(other._pSelectionOKState)),
      _initialStateName(other._initialStateName),
      _typeName(other._typeName),
      _agentBehavior(other._agentBehavior) {}

KEPVALGenericCmd_MultipleSelAndOperation::~KEPVALGenericCmd_MultipleSelAndOperation() {
  kep_valgeneric::GiveBack(_pAgent);
  kep_valgeneric::Release(_pInitialState);
  kep_valgeneric::Release(_pSelectionOKState);
  // The object is being destroyed already: the engine ignores this request, and the command is
  // destroyed once.
  RequestDelayedDestruction();
}

KEPStatusChangeRC KEPVALGenericCmd_MultipleSelAndOperation::Activate(
    KEPCommand* /*fromClient*/, KEPNotification* /*notification*/) {
  SelectionDone(nullptr);  // a failed treatment still ends through Finalize
  if (kep_valgeneric::CancelledMeanwhile(*this)) return static_cast<KEPStatusChangeRC>(0);
  KEPUnicodeString message;
  Finalize(message);  // its status changes nothing: the command ends the same way
  kep_valgeneric::CloseWithMessage(*this, message);
  return static_cast<KEPStatusChangeRC>(0);
}

KEPDialogState* KEPVALGenericCmd_MultipleSelAndOperation::CreateInitialStateWithAgent() {
  _pAgent = new KEPPathElementAgent("VALNavCmdAgent", _typeName, _agentBehavior);
  // A null agent (failed allocation) is ignored by both registrations.
  AddCSOClient(_pAgent);
  KEPDialogState* state = GetInitialState(_initialStateName);
  if (state) state->AddDialogAgent(_pAgent);
  return state;
}

unsigned char KEPVALGenericCmd_MultipleSelAndOperation::IsSelectionValid(void* /*data*/) {
  return 0;
}

unsigned char KEPVALGenericCmd_MultipleSelAndOperation::SelectionDone(void* /*data*/) {
  if (_pAgent == nullptr) return 0;
  KEPSO* paths = _pAgent->GetListOfValues();
  KEPListValKEPBaseUnknown_var objects;
  // The size is read again before every index: the set is the agent's, not ours.
  for (int i = 0; paths != nullptr && i < paths->GetSize(); ++i) {
    auto* path = dynamic_cast<KEPPathElement*>((*paths)[i]);
    if (path == nullptr) continue;
    KEPBaseUnknown* object = path->CurrentElement();
    if (object == nullptr) continue;
    // The handle's own reference keeps the object alive until the list is destroyed, after
    // TreatASelection has returned; no further reference is taken, so none is left behind.
    objects.Append(KEPBaseUnknown_var(object));
  }
  const HRESULT status = TreatASelection(&objects);
  _pAgent->InitializeAcquisition();
  return SUCCEEDED(status) ? 1 : 0;
}

HRESULT KEPVALGenericCmd_MultipleSelAndOperation::TreatASelection(
    KEPListValKEPBaseUnknown_var* /*objects*/) {
  return E_NOTIMPL;
}

HRESULT KEPVALGenericCmd_MultipleSelAndOperation::Finalize(KEPUnicodeString& /*message*/) {
  return E_NOTIMPL;
}
