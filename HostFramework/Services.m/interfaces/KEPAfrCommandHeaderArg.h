// KEPAfrCommandHeaderArg: an argument of a command header, a value carried as a platform object
// (a text is carried boxed, see KEPBoxingOfKEPUnicodeString). A plain value: copies share the
// value, each holding a reference of its own.
#pragma once

#include "KEPBaseUnknown_var.h"
#include "KEPHostFramework_export.h"

class KEPHOST_API KEPAfrCommandHeaderArg {
 public:
  /// An argument without a value.
  KEPAfrCommandHeaderArg() = default;
  /// The argument takes a reference of its own on `value`; the caller keeps its own.
  explicit KEPAfrCommandHeaderArg(KEPBaseUnknown* value) : _value(value) {}

  /// The value, in a handle that holds a reference of its own; a null handle when there is none.
  KEPBaseUnknown_var GetValue() const;

 private:
  KEPBaseUnknown_var _value;
};
