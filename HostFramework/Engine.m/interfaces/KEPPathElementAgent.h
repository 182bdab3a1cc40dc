// KEPPathElementAgent: an agent valued by picks of objects of one type.
//
// A pick is accepted when an element of the picked path, searched from the leaf towards the root,
// is a kind of the agent's type; the accepted path is cut after that element (a pick on a face of a
// part gives the path to the part). An empty path is accepted as it is: it is how the session
// offers "no object". Then the agent's filter, if any, is asked; a refusal restores the earlier
// value. An accepted pick is highlighted (it joins the editor's HSO).
//
// While nobody watches (KEPFastPath) a pick is kept as a value: the candidate, the length of the
// part accepted and a serial reserved for the path (the serial and the live count move as making
// it would), and a place in the HSO. Its path is made, with that serial, where the long route
// would have it, as soon as somebody could tell: a getter, a read of the HSO, a watcher, the end
// of the event. Let go without having been made, it owes its death to the end of the event, in
// the order of the destruction queue. One pick is kept at a time, in the whole process.
#pragma once

#include "KEPDialogAgent.h"
#include "KEPHostFramework_export.h"

#include <cstdint>

class KEPPathElement;
class KEPSO;
class KEPAcquisitionFilter;

class KEPHOST_API KEPPathElementAgent : public KEPDialogAgent {
  KEPDeclareClass;

 public:
  /// The type name is interned: the caller's text may end after the call.
  KEPPathElementAgent(const KEPString& name, const char* typeName, KEPDlgEngBehavior behavior = 0);
  KEPPathElementAgent(const KEPPathElementAgent&) = delete;
  KEPPathElementAgent& operator=(const KEPPathElementAgent&) = delete;
  ~KEPPathElementAgent() override;

  /// The last accepted path, or null. The agent keeps it. Inline while nobody watches
  /// (KEPFastPath): the journal writes the call and a fault may make it give null.
  KEPPathElement* GetValue() {
    if (!KEPFastPath::On()) return GetValueWatched();
    KEPFastPath::Settle();
    return _pValue;
  }
  /// Every path the agent holds, or null when it holds none. The agent keeps the set.
  KEPSO* GetListOfValues() {
    if (!KEPFastPath::On()) return GetListOfValuesWatched();
    KEPFastPath::Settle();
    return _pValue != nullptr ? _pValues : nullptr;
  }
  /// What a selection action reads of the last accepted pick, in one call: the value (GetValue),
  /// its highlight removed when `removeHighlight` (RemoveFromHSO), then the object at its leaf
  /// (InitToLeafElement, then NextFatherElement); null when there is no value or it is empty.
  /// Watched, it makes those calls in that order; while nobody watches, a kept pick is read as
  /// it is, without making its path.
  KEPBaseUnknown* TakePickedObject(bool removeHighlight) {
    if (!KEPFastPath::On() || _kept.agent != this) return TakePickedObjectByCalls(removeHighlight);
    _kept.stepped = true;
    if (removeHighlight && _kept.highlighted) DropKeptHighlight();
    return _kept.leaf;
  }
  /// Removes the highlight of the agent's paths.
  void RemoveFromHSO();
  void InitializeAcquisition() override;

  /// The filter asked about each candidate pick; the agent does not own it. A filter that ends
  /// while set here is forgotten (picks are then taken unfiltered); null removes the filter.
  void SetFilter(KEPAcquisitionFilter* filter);
  KEPAcquisitionFilter* GetFilter() const { return _pFilter; }
  /// The type name, as given (made from the interned copy the agent keeps).
  KEPString GetElementType() const { return KEPString(_pType); }

  // --- Engine side -----------------------------------------------------------------------------
  /// Offers a picked path; true when the agent took it (see the class comment).
  bool OfferPick(const KEPPathElement& picked) { return Offer(picked, true); }
  /// Offers a path of the current selection: as a pick, but without highlight.
  bool OfferSelected(const KEPPathElement& selected) { return Offer(selected, false); }
  void ResetAcquisition() override;
  KEPPathElementAgent* AsPathElementAgent() override { return this; }
  /// Called by a filter set on this agent when it ends.
  void ForgetFilter(const KEPAcquisitionFilter* filter);
  std::string JournalName() const override;

 private:
  /// The one pick kept as a value (see the class comment), while `agent` is not null.
  struct KeptPick {
    KEPPathElementAgent* agent;
    const KEPPathElement* candidate;  // borrowed: alive until the end of the event that offered it
    KEPBaseUnknown* leaf;             // the element at the end of the accepted part, or null
    std::uint32_t serial;             // reserved for the path
    std::uint32_t length;             // of the accepted part
    bool highlighted;                 // it has its place in the HSO
    bool stepped;                     // its cursor was stepped from the leaf (TakePickedObject)
  };
  static KeptPick _kept;
  /// Makes the kept pick's path, or, with `all`, also the paths of the deaths owed.
  static void Settle(bool all);
  void MakeKept(const KeptPick& kept);
  bool OfferAsValue(const KEPPathElement& candidate);
  /// Lets the kept pick of this agent go: its death owed (true), or, where that cannot be, its
  /// path made (false), for the long route to let go.
  bool LetKeptGo();
  void DropKeptHighlight();
  KEPBaseUnknown* TakePickedObjectByCalls(bool removeHighlight);

  /// Sets the filter and keeps the filter's note of the agent that asks it.
  void SetFilterQuietly(KEPAcquisitionFilter* filter);
  KEPPathElement* GetValueWatched();
  KEPSO* GetListOfValuesWatched();
  bool Offer(const KEPPathElement& candidate, bool highlight);
  /// The accepted part of `candidate`, as a new path of the agent's own, or null.
  KEPPathElement* Accept(const KEPPathElement& candidate) const;

  // The type name interned (null when none was given), so that kinds interned alike match by
  // pointer; the agent keeps no copy of its own.
  const char* _pType;
  KEPPathElement* _pValue = nullptr;  // one reference, shared with _pValues
  KEPSO* _pValues = nullptr;          // owned; made at the first acquisition, emptied by a re-arm
  KEPAcquisitionFilter* _pFilter = nullptr;
};
