// KEPListValKEPBaseUnknown_var: a list of handles, each holding one reference of its own on the
// object it designates (KEPBaseUnknown_var). Destroying the list releases them. Positions run from
// 1, as in the platform's other lists.
#pragma once

#include "KEPBaseUnknown_var.h"
#include "KEPHostFramework_export.h"

#include <vector>

class KEPHOST_API KEPListValKEPBaseUnknown_var {
 public:
  KEPListValKEPBaseUnknown_var();
  KEPListValKEPBaseUnknown_var(const KEPListValKEPBaseUnknown_var& other);
  KEPListValKEPBaseUnknown_var& operator=(const KEPListValKEPBaseUnknown_var& other);
  ~KEPListValKEPBaseUnknown_var();

  /// Adds a copy of the handle at the end: the list takes a reference of its own.
  void Append(const KEPBaseUnknown_var& handle);
  int Size() const;
  /// The handle at a position from 1; a null handle out of range.
  const KEPBaseUnknown_var& operator[](int position) const;

 private:
  std::vector<KEPBaseUnknown_var> _handles;
};
