// KEPAcquisitionFilter: a test that a path-element agent makes on each candidate pick. GetStatus
// calls the method given at construction on the agent, with the data; the candidate is then the
// agent's value (GetValue). A filter may be held by value (a member of its command) or made with
// new and given back with Release.
//
// Lifetime: the filter holds a reference of its own on its agent (a copy or an assignment takes
// its own), so that asking it is safe for as long as the filter lives, whatever became of the
// agent's other holders. The agent a filter is set on (KEPPathElementAgent::SetFilter) does not
// own it: when the filter ends first, that agent forgets it and later picks are taken unfiltered.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

class KEPDialogAgent;
class KEPPathElementAgent;

/// A method of the agent: the agent itself and the filter's data; true accepts.
using KEPAcquisitionFilterMethod = unsigned char (KEPDialogAgent::*)(KEPDialogAgent* agent,
                                                                     void* data);

class KEPHOST_API KEPAcquisitionFilter : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  KEPAcquisitionFilter();
  KEPAcquisitionFilter(const KEPAcquisitionFilter& other);
  KEPAcquisitionFilter(KEPDialogAgent* agent, KEPAcquisitionFilterMethod method, void* data);
  KEPAcquisitionFilter& operator=(const KEPAcquisitionFilter& other);
  ~KEPAcquisitionFilter() override;

  /// The filtered agent, or null.
  KEPDialogAgent* GetCommand() const;
  /// True when the candidate is accepted: the method's answer, or true when there is no method.
  virtual unsigned char GetStatus();

  KEPAcquisitionFilterMethod GetMethod() const { return _method; }
  void* GetData() const { return _pData; }

 private:
  friend class KEPPathElementAgent;
  void Hold(KEPDialogAgent* agent);

  KEPDialogAgent* _pAgent = nullptr;       // one reference
  KEPPathElementAgent* _pSetOn = nullptr;  // the agent that asks this filter, told by it; borrowed
  KEPAcquisitionFilterMethod _method = nullptr;
  void* _pData = nullptr;
};
