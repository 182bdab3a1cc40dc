// KEPListPtrKEPBaseUnknown: a list of plain pointers to platform objects, positions from 1. The
// list holds no references: whoever fills it says who owns what its entries designate.
#pragma once

#include "KEPHostFramework_export.h"

#include <vector>

class KEPBaseUnknown;

class KEPHOST_API KEPListPtrKEPBaseUnknown {
 public:
  /// An empty list with room reserved for `capacity` entries (0: none).
  explicit KEPListPtrKEPBaseUnknown(int capacity = 0);

  int Size() const { return static_cast<int>(_entries.size()); }
  void Append(KEPBaseUnknown* entry) { _entries.push_back(entry); }
  /// The entry at `position`, from 1 to Size(), which may be written (set to null once released).
  /// Out of range: asserts, then gives a spare slot.
  KEPBaseUnknown*& operator[](int position);

 private:
  std::vector<KEPBaseUnknown*> _entries;
  KEPBaseUnknown* _spare = nullptr;
};
