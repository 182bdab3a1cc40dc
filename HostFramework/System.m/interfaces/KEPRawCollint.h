// KEPRawCollint: a list of 32-bit integers, positions from 1.
#pragma once

#include "KEPHostFramework_export.h"

#include <vector>

class KEPHOST_API KEPRawCollint {
 public:
  /// An empty list with room reserved for `capacity` integers (0: none).
  explicit KEPRawCollint(int capacity = 0);

  int Size() const { return static_cast<int>(_values.size()); }
  void Append(int value) { _values.push_back(value); }
  /// The integer at `position`, from 1 to Size(). Out of range: asserts, then gives a spare slot.
  int& operator[](int position);
  int operator[](int position) const;
  const std::vector<int>& Values() const { return _values; }

 private:
  std::vector<int> _values;
  int _spare = 0;
};
