// KEPIDataLCLink_var: a handle on an object as a data link (KEPIntrusivePtr on KEPIDataLCLink).
// Made from any object, it is null when the object is not a data link; otherwise it holds one
// reference of its own, given up when the handle is destroyed or reassigned.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPIDataLCLink.h"
#include "KEPIntrusivePtr.h"

class KEPIDataLCLink_var : public KEPIntrusivePtr<KEPIDataLCLink> {
 public:
  KEPIDataLCLink_var() = default;
  /// The cast: the handle designates `object` when it is a data link, and is null otherwise.
  KEPHOST_API KEPIDataLCLink_var(KEPBaseUnknown* object);  // NOLINT(google-explicit-constructor)
};
