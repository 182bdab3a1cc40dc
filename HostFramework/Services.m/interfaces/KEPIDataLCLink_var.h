// KEPIDataLCLink_var: a handle on an object as a data link. Made from any object, it is null when
// the object is not a data link; otherwise it holds one reference of its own, given up when the
// handle is destroyed or reassigned.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPIDataLCLink.h"

class KEPHOST_API KEPIDataLCLink_var {
 public:
  KEPIDataLCLink_var() = default;
  /// The cast: the handle designates `object` when it is a data link, and is null otherwise.
  KEPIDataLCLink_var(KEPBaseUnknown* object);  // NOLINT(google-explicit-constructor): a cast
  KEPIDataLCLink_var(const KEPIDataLCLink_var& other);
  KEPIDataLCLink_var& operator=(const KEPIDataLCLink_var& other);
  ~KEPIDataLCLink_var();

  KEPIDataLCLink* operator->() const { return _p; }
  KEPIDataLCLink* Get() const { return _p; }
  explicit operator bool() const { return _p != nullptr; }
  bool operator==(std::nullptr_t) const { return _p == nullptr; }

 private:
  KEPIDataLCLink* _p = nullptr;  // one reference
};
