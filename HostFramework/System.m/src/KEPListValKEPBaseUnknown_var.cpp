/*
 * A list of handles with positions from 1 that writes its use to the journal. Default
 * construction, destruction, Append, Size and operator[] each leave a line, while copying and
 * assigning leave none of their own.
 */
#include "KEPListValKEPBaseUnknown_var.h"

#include "KEPJournal.h"

#include <cassert>

namespace {
constexpr const char* kSubject = "KEPListValKEPBaseUnknown_var";
}  // namespace

KEPListValKEPBaseUnknown_var::KEPListValKEPBaseUnknown_var() {
  KEPJournalCall(kSubject, "KEPListValKEPBaseUnknown_var");
}

KEPListValKEPBaseUnknown_var::KEPListValKEPBaseUnknown_var(
    const KEPListValKEPBaseUnknown_var& other)
    : _handles(other._handles) {}

KEPListValKEPBaseUnknown_var& KEPListValKEPBaseUnknown_var::operator=(
    const KEPListValKEPBaseUnknown_var& other) = default;

KEPListValKEPBaseUnknown_var::~KEPListValKEPBaseUnknown_var() {
  // The members are destroyed after this body, so the line gives the count before the handles go.
  KEPJournalCall(kSubject, "~KEPListValKEPBaseUnknown_var", static_cast<int>(_handles.size()));
}

void KEPListValKEPBaseUnknown_var::Append(const KEPBaseUnknown_var& handle) {
  KEPJournalCall(kSubject, "Append", handle.Get());
  _handles.push_back(handle);
}

int KEPListValKEPBaseUnknown_var::Size() const {
  const int size = static_cast<int>(_handles.size());
  KEPJournalCall(kSubject, "Size").Returns(size);
  return size;
}

const KEPBaseUnknown_var& KEPListValKEPBaseUnknown_var::operator[](int position) const {
  // Static, because a reference is returned: it must outlive the call.
  static const KEPBaseUnknown_var none;
  const int size = static_cast<int>(_handles.size());
  assert(position >= 1 && position <= size && "positions run from 1 to Size()");
  // Where assert is compiled out, a bad position yields the null handle; otherwise position 3
  // reads index 2.
  const KEPBaseUnknown_var& handle =
      position >= 1 && position <= size ? _handles[static_cast<std::size_t>(position - 1)] : none;
  KEPJournalCall(kSubject, "operator[]", position).Returns(handle.Get());
  return handle;
}
