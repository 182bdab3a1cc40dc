/// @class KEPVALGenericSelectionFilter
/// An acquisition filter for the path-element agents of client
/// commands. GetFilterStatus accepts the path that the filtered agent holds whenever a compare
/// viewer is reported active (KEPVALGenericCmdServices::IsCompareActive gives a non-negative
/// status), and otherwise only a path that the navigation services say comes from the context.
///
/// The filter keeps nothing of its own: agent, method and data are the base's. It has no class
/// identity of its own either: IsA, GetMetaObject and IsAKindOf answer as KEPAcquisitionFilter's.
/// Nothing in the library makes a filter or calls GetFilterStatus; client commands do, typically
/// from their IsSelectionValid, or from the agent method they give to the filter.
#pragma once

#include "KEPAcquisitionFilter.h"
#include "KEPTQVGenericCmd_export.h"

class KEPTQVGENERICCMD_EXPORT KEPVALGenericSelectionFilter : public KEPAcquisitionFilter {
 public:
  /// A filter of no agent.
  KEPVALGenericSelectionFilter();
  /// Copies what the base copies: the same agent, method and data.
  KEPVALGenericSelectionFilter(const KEPVALGenericSelectionFilter& other);
  /// A filter of `agent`, whose GetStatus calls `method` on it; the data is always null. The filter
  /// holds a reference of its own on the agent, so that it can answer for as long as it lives.
  KEPVALGenericSelectionFilter(KEPDialogAgent* agent, KEPAcquisitionFilterMethod method);
  /// Assigns what the base assigns: the same agent, method and data.
  KEPVALGenericSelectionFilter& operator=(const KEPVALGenericSelectionFilter& other);
  ~KEPVALGenericSelectionFilter() override;

  /// 1 when the path that the filtered agent holds is acceptable, 0 otherwise: 0 without an agent,
  /// with an agent that is not a path-element agent, or with an agent that holds no path; 1 while
  /// a compare is reported active; otherwise the answer of
  /// KEPNavServices::IsSelectionFromContext for the path, which stays 1 when that call fails
  /// without answering.
  unsigned char GetFilterStatus();
};
