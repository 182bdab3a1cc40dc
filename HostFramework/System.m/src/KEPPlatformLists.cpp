// The platform's value lists: positions from 1.
#include "KEPListPtrKEPBaseUnknown.h"
#include "KEPListValKEPIType_var.h"
#include "KEPRawCollint.h"

#include <cassert>

namespace {
bool InRange(int position, std::size_t size) {
  // The lower bound is tested first: a negative position would turn into a huge unsigned value in
  // the cast.
  return position >= 1 && static_cast<std::size_t>(position) <= size;
}
}  // namespace

const KEPIType_var& KEPListValKEPIType_var::operator[](int position) const {
  static const KEPIType_var none;  // constant-initialised: a null handle needs no constructor code
  assert(InRange(position, _entries.size()) && "positions run from 1 to Size()");
  return InRange(position, _entries.size()) ? _entries[static_cast<std::size_t>(position - 1)]
                                            : none;
}

KEPRawCollint::KEPRawCollint(int capacity) {
  // Reserves room only: the list starts empty whatever the capacity, and zero or less reserves
  // nothing.
  if (capacity > 0) _values.reserve(static_cast<std::size_t>(capacity));
}

int& KEPRawCollint::operator[](int position) {
  assert(InRange(position, _values.size()) && "positions run from 1 to Size()");
  // The caller needs something to write to even for a bad position. The spare is set to 0 on each
  // such access, so what was written through an earlier one is not read back.
  if (!InRange(position, _values.size())) return _spare = 0;
  return _values[static_cast<std::size_t>(position - 1)];
}

int KEPRawCollint::operator[](int position) const {
  assert(InRange(position, _values.size()) && "positions run from 1 to Size()");
  // Returns by value, so a bad position can give a plain 0 and needs no spare.
  return InRange(position, _values.size()) ? _values[static_cast<std::size_t>(position - 1)] : 0;
}

KEPListPtrKEPBaseUnknown::KEPListPtrKEPBaseUnknown(int capacity) {
  if (capacity > 0) _entries.reserve(static_cast<std::size_t>(capacity));
}

KEPBaseUnknown*& KEPListPtrKEPBaseUnknown::operator[](int position) {
  assert(InRange(position, _entries.size()) && "positions run from 1 to Size()");
  // Same arrangement as in KEPRawCollint: the spare slot is nulled on each bad access, and no
  // entry of the list is touched.
  if (!InRange(position, _entries.size())) return _spare = nullptr;
  return _entries[static_cast<std::size_t>(position - 1)];
}
