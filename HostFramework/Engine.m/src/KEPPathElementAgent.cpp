#include "KEPPathElementAgent.h"

#include "KEPAcquisitionFilter.h"
#include "KEPFaults.h"
#include "KEPFrmEditor.h"
#include "KEPJournal.h"
#include "KEPMetaClass.h"
#include "KEPPathElement.h"
#include "KEPSO.h"

#include "KEPEventLoop.h"

#include <cassert>
#include <utility>

KEPImplementPlatformClass(KEPPathElementAgent, KEPDialogAgent)

KEPPathElementAgent::KeptPick KEPPathElementAgent::_kept = {};

namespace {
/// The death owed for a kept pick let go without its path made, until the end of its event.
struct OwedPath : KEPOwedDeath {
  const KEPPathElement* candidate = nullptr;  // borrowed, as the kept pick's
  std::uint32_t serial = 0;
  std::uint32_t length = 0;
  bool stepped = false;
  bool used = false;
};
// A few a event at most: a pick from inside a hook owes one more. When all are in use, a pick
// let go takes the long route.
constexpr int kOwedPaths = 8;
constinit OwedPath g_owed[kOwedPaths] = {};
constinit int g_owedInUse = 0;

void PayOwed(KEPOwedDeath& death) {
  auto& owed = static_cast<OwedPath&>(death);
  if (owed.made != nullptr) {
    KEPEventLoop::DestroyMade(std::exchange(owed.made, nullptr));
  } else {
    KEPBaseUnknown::ForgetReserved();
  }
  owed.used = false;
  --g_owedInUse;
}

/// The path of an owed death, made because somebody started watching: dead, destroyed where the
/// death waits in the queue.
void MakeOwed(OwedPath& owed) {
  owed.made = KEPPathElement::MakeReserved(
      owed.serial, owed.candidate->Elements().first(owed.length), owed.stepped);
  KEPEventLoop::MakeDead(owed.made);
}
}  // namespace

KEPPathElementAgent::KEPPathElementAgent(const KEPString& name, const char* typeName,
                                         KEPDlgEngBehavior behavior)
    : KEPDialogAgent(QuietConstruction{}, name, behavior, KEPCommandModeUndefined),
      _pType(KEPInternName(typeName)) {
  KEPJournalCall(this, "KEPPathElementAgent", name, typeName, KEPHex{behavior});
  KEPFastPath::SetSettler(&KEPPathElementAgent::Settle);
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
  // Null while there is no value, even though _pValues may still exist, emptied by a reset.
  KEPSO* values =
      _pValue != nullptr && !KEPFaults::GivesNull("KEPPathElementAgent::GetListOfValues") ? _pValues
                                                                                          : nullptr;
  KEPJournalCall(this, "GetListOfValues").Returns(values);
  return values;
}

void KEPPathElementAgent::RemoveFromHSO() {
  KEPJournalCall(this, "RemoveFromHSO");
  if (_kept.agent == this) {
    if (_kept.highlighted) DropKeptHighlight();
    return;
  }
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

// Searches from the leaf up, so the deepest element of the type wins: in A/B/C with only B
// matching, i stops at 1 and first(2) gives A/B. An empty candidate gives an empty path, not null.
// The caller owns the reference on the result.
KEPPathElement* KEPPathElementAgent::Accept(const KEPPathElement& candidate) const {
  const auto elements = candidate.Elements();
  if (elements.empty()) return KEPPathElement::Make();
  for (auto i = elements.size(); i-- > 0;)
    if (elements[i]->IsAKindOf(_pType) != 0) return KEPPathElement::Make(elements.first(i + 1));
  return nullptr;
}

void KEPPathElementAgent::Settle(bool all) {
  if (KEPFastPath::ValueKept()) {
    const KeptPick kept = std::exchange(_kept, {});
    KEPFastPath::NoteValueKept(false);
    kept.agent->MakeKept(kept);
  }
  if (!all || g_owedInUse == 0) return;
  for (OwedPath& owed : g_owed)
    if (owed.used && owed.made == nullptr) MakeOwed(owed);
  KEPFastPath::NoteDeathOwed(false);
}

void KEPPathElementAgent::MakeKept(const KeptPick& kept) {
  // Where the long route put it: the creation reference as the value, one in the set, one in the
  // highlight.
  KEPPathElement* path = KEPPathElement::MakeReserved(
      kept.serial, kept.candidate->Elements().first(kept.length), kept.stepped);
  _pValue = path;
  _pValues->Append(path);
  if (kept.highlighted) {
    KEPFrmEditor* editor = KEPFrmEditor::Installed();
    assert(editor != nullptr && "the editor that holds the kept highlight");
    if (editor != nullptr) editor->HSO()->FillKept(path);
  }
}

bool KEPPathElementAgent::OfferAsValue(const KEPPathElement& candidate) {
  const auto elements = candidate.Elements();
  std::size_t length = 0;
  for (auto i = elements.size(); i-- > 0;)
    if (elements[i]->IsAKindOf(_pType) != 0) {
      length = i + 1;
      break;
    }
  if (length == 0 && !elements.empty()) return false;
  const std::uint32_t serial = KEPBaseUnknown::ReserveSerial();  // where Accept makes the path
  if (_pValues == nullptr) _pValues = KEPSO::Make();
  KEPFrmEditor::Installed()->HSO()->AppendKept(this);
  _kept = {this,
           &candidate,
           length > 0 ? elements[length - 1] : nullptr,
           serial,
           static_cast<std::uint32_t>(length),
           true,
           false};
  KEPFastPath::NoteValueKept(true);
  SetValued(true);
  return true;
}

bool KEPPathElementAgent::LetKeptGo() {
  // A highlighted pick stays in the HSO: its path is made, and the long route lets the agent's
  // references go. Outside an event the long route destroys at once. A candidate given back
  // already (a pick from inside a hook, taken once the hook returned) may be destroyed before the
  // death would be paid: the path, which a watcher may want made, is made while it can be.
  if (_kept.highlighted || !KEPEventLoop::InEvent() || g_owedInUse == kOwedPaths ||
      _kept.candidate->RefCount() == 0) {
    KEPFastPath::Settle();
    return false;
  }
  OwedPath* owed = g_owed;
  while (owed->used) ++owed;
  owed->pay = &PayOwed;
  owed->made = nullptr;
  owed->candidate = _kept.candidate;
  owed->serial = _kept.serial;
  owed->length = _kept.length;
  owed->stepped = _kept.stepped;
  owed->used = true;
  ++g_owedInUse;
  _kept.agent = nullptr;
  KEPFastPath::NoteValueKept(false);
  KEPFastPath::NoteDeathOwed(true);
  KEPEventLoop::OweDeath(owed);
  return true;
}

void KEPPathElementAgent::DropKeptHighlight() {
  KEPFrmEditor::Installed()->HSO()->DropKept();
  _kept.highlighted = false;
}

KEPBaseUnknown* KEPPathElementAgent::TakePickedObjectByCalls(bool removeHighlight) {
  KEPPathElement* path = GetValue();
  if (removeHighlight) RemoveFromHSO();
  if (path == nullptr) return nullptr;
  path->InitToLeafElement();
  return path->NextFatherElement();
}

bool KEPPathElementAgent::Offer(const KEPPathElement& candidate, bool highlight) {
  // The value route, while nobody watches: a pick the agent takes as it is (no filter asks, no
  // value held before, a highlight to make), inside an event whose end settles it. One pick is
  // kept at a time: one kept before (this agent's too) is made first.
  KEPFastPath::Settle();
  if (highlight && KEPFastPath::On() && _pFilter == nullptr && _pValue == nullptr &&
      KEPEventLoop::InEvent() && KEPFrmEditor::Installed() != nullptr &&
      !KEPFaults::Get().nullEntryInSets)
    return OfferAsValue(candidate);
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
  // A kept pick was all the agent held: once its death is owed there is nothing more to let go.
  if (_kept.agent == this && LetKeptGo()) return KEPDialogAgent::ResetAcquisition();
  KEPDialogAgent::ResetAcquisition();
  if (_pValue) std::exchange(_pValue, nullptr)->Release();
  if (_pValues) _pValues->Empty();  // kept for the next acquisition: a pick allocates no set
}

std::string KEPPathElementAgent::JournalName() const { return KEPCommand::JournalName(); }
