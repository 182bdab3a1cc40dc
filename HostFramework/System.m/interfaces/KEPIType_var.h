// KEPIType_var: a handle that holds one reference of its own on the type it designates
// (KEPIntrusivePtr on KEPIType).
#pragma once

#include "KEPIType.h"
#include "KEPIntrusivePtr.h"

class KEPIType_var : public KEPIntrusivePtr<KEPIType> {
 public:
  using KEPIntrusivePtr<KEPIType>::KEPIntrusivePtr;
  KEPIType_var(KEPIntrusivePtr<KEPIType> handle)  // NOLINT(google-explicit-constructor)
      : KEPIntrusivePtr<KEPIType>(std::move(handle)) {}
};
