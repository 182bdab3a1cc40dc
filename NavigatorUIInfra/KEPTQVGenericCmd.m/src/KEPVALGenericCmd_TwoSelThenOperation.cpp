#include "KEPVALGenericCmd_TwoSelThenOperation.h"

#include "KEPDialogState.h"
#include "KEPMetaClass.h"
#include "KEPPathElement.h"
#include "KEPPathElementAgent.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmdSharing.h"

KEPImplementClass(KEPVALGenericCmd_TwoSelThenOperation, TypeOfClass_Implementation,
                  KEPVALGenericCmd_OneSelThenOperation, "KEPNull", "NavigatorUIInfra")

using Self = KEPVALGenericCmd_TwoSelThenOperation;

KEPVALGenericCmd_TwoSelThenOperation::KEPVALGenericCmd_TwoSelThenOperation(
    const KEPString& name, const KEPString& firstStateName, const KEPString& secondStateName,
    const char* firstTypeName, const char* secondTypeName, KEPDlgEngBehavior firstAgentBehavior,
    KEPDlgEngBehavior secondAgentBehavior, KEPDlgEngBehavior behavior, KEPCommandMode mode)
    : KEPVALGenericCmd_OneSelThenOperation(name, firstStateName, firstTypeName, firstAgentBehavior,
                                           behavior, mode),
      _pSecondAgent(nullptr),
      _secondStateName(secondStateName),
      _secondTypeName(KEPInternName(secondTypeName)),  // as the first: see the base's constructor
      _secondAgentBehavior(secondAgentBehavior) {}

KEPVALGenericCmd_TwoSelThenOperation::KEPVALGenericCmd_TwoSelThenOperation(
    KEPVALGenericCmd_TwoSelThenOperation& other)
    : KEPVALGenericCmd_OneSelThenOperation(other),
      // Each holder gives back its own reference in its destructor.
      _pSecondAgent(kep_valgeneric::Share(other._pSecondAgent)),
      _secondStateName(other._secondStateName),
      _secondTypeName(other._secondTypeName),
      _secondAgentBehavior(other._secondAgentBehavior) {}

KEPVALGenericCmd_TwoSelThenOperation::~KEPVALGenericCmd_TwoSelThenOperation() {
  kep_valgeneric::GiveBack(_pSecondAgent);
}

KEPDialogState* KEPVALGenericCmd_TwoSelThenOperation::CreateSecondStateWithAgent() {
  // In a copy the pointer already holds the agent shared with the source, so that reference must
  // be dealt with before the next line overwrites it.
  kep_valgeneric::GiveBackInheritedAgent(*this, _pSecondAgent);
  _pSecondAgent = new KEPPathElementAgent("VALNavCmdAgent", _secondTypeName, _secondAgentBehavior);
  // The constant alone: the second agent waits for a pick instead of taking the selection that
  // exists when the command starts. Set before the agent is registered with the selection.
  if (_pSecondAgent != nullptr) _pSecondAgent->SetBehavior(KEPDlgEngNoPrevaluation);
  AddCSOClient(_pSecondAgent);
  // A request under a second name yields a further state, distinct from the first.
  KEPDialogState* state = GetInitialState(_secondStateName);
  if (state != nullptr) state->AddDialogAgent(_pSecondAgent);
  return state;
}

void KEPVALGenericCmd_TwoSelThenOperation::BuildGraph() {
  KEPDialogState* first = CreateInitialStateWithAgent();
  KEPDialogState* second = CreateSecondStateWithAgent();
  // Agents made before this return stay in their fields, and the destructors give them back.
  if (first == nullptr || second == nullptr) return;

  KEPAction* firstDone =
      Action(static_cast<KEPActionMethod>(&Self::FirstSelectionDone), nullptr, nullptr, nullptr);
  KEPStateCondition* firstValid =
      Condition(static_cast<KEPConditionMethod>(&Self::IsSelectionValid), nullptr);
  // The target is the second state, so a valid first pick moves the command on instead of ending
  // it.
  AddTransition(first, second, AndCondition(IsOutputSetCondition(_pAgent), firstValid), firstDone);

  KEPAction* secondDone =
      Action(static_cast<KEPActionMethod>(&Self::SecondSelectionDone), nullptr, nullptr, nullptr);
  KEPStateCondition* secondValid =
      Condition(static_cast<KEPConditionMethod>(&Self::IsSecondSelectionValid), nullptr);
  // A null target ends the command once the second pick has been accepted.
  AddTransition(second, nullptr, AndCondition(IsOutputSetCondition(_pSecondAgent), secondValid),
                secondDone);

  SetRepeatMode(0);
}

// Any non-negative status counts as success: S_OK (0) gives 1, E_FAIL (negative) gives 0. A path
// that leads to no object skips the hook and still gives 1.
unsigned char KEPVALGenericCmd_TwoSelThenOperation::FirstSelectionDone(void* /*data*/) {
  if (_pAgent == nullptr) return 0;
  KEPPathElement* path = _pAgent->GetValue();
  unsigned char treated = 1;
  if (KEPBaseUnknown* object = kep_valgeneric::PickedObject(path))
    treated = TreatASelection(object) >= 0 ? 1 : 0;
  // Comes after the hook because the object was reached through the agent's current value.
  _pAgent->InitializeAcquisition();
  return treated;
}

unsigned char KEPVALGenericCmd_TwoSelThenOperation::SecondSelectionDone(void* /*data*/) {
  if (_pSecondAgent == nullptr) return 0;
  unsigned char treated = 1;
  // The value, its highlight removed, then its leaf.
  if (KEPBaseUnknown* object = _pSecondAgent->TakePickedObject(true)) {
    treated = TreatASecondSelection(object) >= 0 ? 1 : 0;
    KEPUnicodeString message;
    if (!kep_valgeneric::CancelledMeanwhile(*this)) {
      Finalize(message);  // its status changes nothing: the command ends the same way
      if (!kep_valgeneric::CancelledMeanwhile(*this))
        KEPVALGenericCmdServices::DisplayMessage(message);
    }
  }
  _pSecondAgent->InitializeAcquisition();
  return treated;
}

unsigned char KEPVALGenericCmd_TwoSelThenOperation::IsSecondSelectionValid(void* /*data*/) {
  return 1;
}

HRESULT KEPVALGenericCmd_TwoSelThenOperation::TreatASecondSelection(KEPBaseUnknown* /*object*/) {
  return S_OK;
}
