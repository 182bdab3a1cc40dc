#include "KEPPathElementAgent.h"

#include "KEPAcquisitionFilter.h"
#include "KEPFaults.h"
#include "KEPFrmEditor.h"
#include "KEPJournal.h"
#include "KEPMetaClass.h"
#include "KEPPathElement.h"
#include "KEPSO.h"

#include <utility>

KEPImplementPlatformClass(KEPPathElementAgent, KEPDialogAgent)

KEPPathElementAgent::KEPPathElementAgent(const KEPString& name, const char* typeName,
                                         KEPDlgEngBehavior behavior)
    : KEPDialogAgent(QuietConstruction{}, name, behavior, KEPCommandModeUndefined),
      _pType(KEPInternName(typeName)) {
  KEPJournalCall(this, "KEPPathElementAgent", name, typeName, KEPHex{behavior});
}

KEPPathElementAgent::~KEPPathElementAgent() {
  SetFilterQuietly(nullptr);
  ResetAcquisition();
  if (_pValues) _pValues->Release();
  // What the agent highlighted goes with it, whether its command finished, was cancelled or was
  // ended by an exception: a highlight nobody can take back would stay on the screen for good.
  if (KEPFrmEditor* editor = KEPFrmEditor::Installed()) editor->HSO()->RemoveOwnedBy(this);
}

KEPPathElement* KEPPathElementAgent::GetValueWatched() {
  auto* given = KEPFaults::GivesNull("KEPPathElementAgent::GetValue") ? nullptr : _pValue;
  KEPJournalCall(this, "GetValue").Returns(given);
  return given;
}

KEPSO* KEPPathElementAgent::GetListOfValuesWatched() {
  KEPSO* values =
      _pValue != nullptr && !KEPFaults::GivesNull("KEPPathElementAgent::GetListOfValues") ? _pValues
                                                                                          : nullptr;
  KEPJournalCall(this, "GetListOfValues").Returns(values);
  return values;
}

void KEPPathElementAgent::RemoveFromHSO() {
  KEPJournalCall(this, "RemoveFromHSO");
  KEPFrmEditor* editor = KEPFrmEditor::Installed();
  if (editor == nullptr || _pValues == nullptr) return;
  for (KEPBaseUnknown* path : _pValues->Entries())
    if (path) editor->HSO()->Remove(path);
}

void KEPPathElementAgent::InitializeAcquisition() {
  KEPJournalCall(this, "InitializeAcquisition");
  ResetAcquisition();
}

void KEPPathElementAgent::SetFilter(KEPAcquisitionFilter* filter) {
  KEPJournalCall(this, "SetFilter", filter);
  SetFilterQuietly(filter);
}

void KEPPathElementAgent::SetFilterQuietly(KEPAcquisitionFilter* filter) {
  if (_pFilter != nullptr && _pFilter->_pSetOn == this) _pFilter->_pSetOn = nullptr;
  _pFilter = filter;
  if (_pFilter != nullptr) {
    // A filter asked by another agent before is now asked by this one only.
    if (_pFilter->_pSetOn != nullptr && _pFilter->_pSetOn != this)
      _pFilter->_pSetOn->_pFilter = nullptr;
    _pFilter->_pSetOn = this;
  }
}

void KEPPathElementAgent::ForgetFilter(const KEPAcquisitionFilter* filter) {
  if (_pFilter == filter) _pFilter = nullptr;
}

KEPPathElement* KEPPathElementAgent::Accept(const KEPPathElement& candidate) const {
  const auto elements = candidate.Elements();
  if (elements.empty()) return KEPPathElement::Make();
  for (auto i = elements.size(); i-- > 0;)
    if (elements[i]->IsAKindOf(_pType) != 0) return KEPPathElement::Make(elements.first(i + 1));
  return nullptr;
}

bool KEPPathElementAgent::Offer(const KEPPathElement& candidate, bool highlight) {
  KEPPathElement* accepted = Accept(candidate);
  if (accepted == nullptr) return false;
  if (_pFilter != nullptr) {
    // The filter reads the candidate through GetValue. Its method is client code: when it throws,
    // the earlier value comes back and the candidate is given back all the same.
    struct Trial {
      KEPPathElement*& value;
      KEPPathElement* earlier;
      KEPPathElement* candidate;
      bool passes = false;
      ~Trial() {
        value = earlier;
        if (!passes) candidate->Release();
      }
    } trial{_pValue, _pValue, accepted};
    _pValue = accepted;
    trial.passes = _pFilter->GetStatus() != 0;
    if (!trial.passes) return false;
  }
  if (_pValues == nullptr) _pValues = KEPSO::Make();
  if (_pValues->Entries().empty() && KEPFaults::Get().nullEntryInSets) _pValues->Append(nullptr);
  if (_pValue) _pValue->Release();
  _pValue = accepted;  // the creation reference
  _pValues->Append(accepted);
  if (highlight)
    if (KEPFrmEditor* editor = KEPFrmEditor::Installed()) editor->HSO()->Append(accepted, this);
  SetValued(true);
  return true;
}

void KEPPathElementAgent::ResetAcquisition() {
  KEPDialogAgent::ResetAcquisition();
  if (_pValue) std::exchange(_pValue, nullptr)->Release();
  if (_pValues) _pValues->Empty();  // kept for the next acquisition: a pick allocates no set
}

std::string KEPPathElementAgent::JournalName() const { return KEPCommand::JournalName(); }
