// KEPListValKEPIType_var: a list of type handles, positions from 1. Each entry holds a reference
// of its own on its type; the list gives them back when it is destroyed.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPIType_var.h"

#include <vector>

class KEPHOST_API KEPListValKEPIType_var {
 public:
  KEPListValKEPIType_var() = default;

  int Size() const { return static_cast<int>(_entries.size()); }
  /// Appends a handle (a null one included); the entry takes its own reference.
  void Append(const KEPIType_var& type) { _entries.push_back(type); }
  /// The entry at `position`, from 1 to Size(). Out of range: asserts, then gives a null handle.
  const KEPIType_var& operator[](int position) const;
  void RemoveAll() { _entries.clear(); }

 private:
  std::vector<KEPIType_var> _entries;
};
