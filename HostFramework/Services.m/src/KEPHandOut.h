// Internal to the services: the tail of a service that hands out an object through an
// out-parameter.
#pragma once

#include "KEPJournal.h"

/// Hands `given` out through `out` with a reference for the caller (nothing when `given` is null),
/// ends the call's journal line with the status and the object given, and gives the status back.
template <class T>
HRESULT KEPHandOut(KEPJournalCall& line, HRESULT status, T* given, T** out) {
  if (given != nullptr) {
    given->AddRef();
    *out = given;
  }
  line.ReturnsStatus(status, given);
  return status;
}
