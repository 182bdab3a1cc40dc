// KEPBaseUnknown_var: a handle that holds one reference of its own on the object it designates
// (KEPIntrusivePtr on the root class).
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPIntrusivePtr.h"

class KEPBaseUnknown_var : public KEPIntrusivePtr<KEPBaseUnknown> {
 public:
  using KEPIntrusivePtr<KEPBaseUnknown>::KEPIntrusivePtr;
  KEPBaseUnknown_var(KEPIntrusivePtr<KEPBaseUnknown> handle)  // NOLINT(google-explicit-constructor)
      : KEPIntrusivePtr<KEPBaseUnknown>(std::move(handle)) {}
};
