// KEPPathElementAgent: an agent valued by picks of objects of one type.
//
// A pick is accepted when an element of the picked path, searched from the leaf towards the root,
// is a kind of the agent's type; the accepted path is cut after that element (a pick on a face of a
// part gives the path to the part). An empty path is accepted as it is: it is how the session
// offers "no object". Then the agent's filter, if any, is asked; a refusal restores the earlier
// value. An accepted pick is highlighted (it joins the editor's HSO).
#pragma once

#include "KEPDialogAgent.h"
#include "KEPHostFramework_export.h"

class KEPPathElement;
class KEPSO;
class KEPAcquisitionFilter;

class KEPHOST_API KEPPathElementAgent : public KEPDialogAgent {
  KEPDeclareClass;

 public:
  /// The type name is copied.
  KEPPathElementAgent(const KEPString& name, const char* typeName, KEPDlgEngBehavior behavior = 0);
  KEPPathElementAgent(const KEPPathElementAgent&) = delete;
  KEPPathElementAgent& operator=(const KEPPathElementAgent&) = delete;
  ~KEPPathElementAgent() override;

  /// The last accepted path, or null. The agent keeps it. Inline while nobody watches
  /// (KEPFastPath): the journal writes the call and a fault may make it give null.
  KEPPathElement* GetValue() { return KEPFastPath::On() ? _pValue : GetValueWatched(); }
  /// Every path the agent holds, or null when it holds none. The agent keeps the set.
  KEPSO* GetListOfValues() {
    if (!KEPFastPath::On()) return GetListOfValuesWatched();
    return _pValue != nullptr ? _pValues : nullptr;
  }
  /// Removes the highlight of the agent's paths.
  void RemoveFromHSO();
  void InitializeAcquisition() override;

  /// The filter asked about each candidate pick; the agent does not own it. A filter that ends
  /// while set here is forgotten (picks are then taken unfiltered); null removes the filter.
  void SetFilter(KEPAcquisitionFilter* filter);
  KEPAcquisitionFilter* GetFilter() const { return _pFilter; }
  const KEPString& GetElementType() const { return _type; }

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
  /// Sets the filter and keeps the filter's note of the agent that asks it.
  void SetFilterQuietly(KEPAcquisitionFilter* filter);
  KEPPathElement* GetValueWatched();
  KEPSO* GetListOfValuesWatched();
  bool Offer(const KEPPathElement& candidate, bool highlight);
  /// The accepted part of `candidate`, as a new path of the agent's own, or null.
  KEPPathElement* Accept(const KEPPathElement& candidate) const;

  KEPString _type;
  const char* _pType;  // the type name interned, so that kinds interned alike match by pointer
  KEPPathElement* _pValue = nullptr;  // one reference, shared with _pValues
  KEPSO* _pValues = nullptr;          // owned; made at the first acquisition, emptied by a re-arm
  KEPAcquisitionFilter* _pFilter = nullptr;
};
