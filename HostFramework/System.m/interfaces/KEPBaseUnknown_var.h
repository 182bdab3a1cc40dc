// KEPBaseUnknown_var: a handle that holds one reference of its own on the object it designates.
#pragma once

#include "KEPBaseUnknown.h"

#include <utility>

class KEPHOST_API KEPBaseUnknown_var {
 public:
  KEPBaseUnknown_var() = default;
  /// Takes a reference of its own; the caller keeps its reference.
  KEPBaseUnknown_var(KEPBaseUnknown* object);  // NOLINT(google-explicit-constructor)
  KEPBaseUnknown_var(const KEPBaseUnknown_var& other);
  KEPBaseUnknown_var(KEPBaseUnknown_var&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
  KEPBaseUnknown_var& operator=(const KEPBaseUnknown_var& other);
  KEPBaseUnknown_var& operator=(KEPBaseUnknown_var&& other) noexcept;
  ~KEPBaseUnknown_var();

  KEPBaseUnknown* operator->() const { return _p; }
  KEPBaseUnknown* Get() const { return _p; }
  explicit operator bool() const { return _p != nullptr; }
  bool operator==(const KEPBaseUnknown* p) const { return _p == p; }

 private:
  KEPBaseUnknown* _p = nullptr;
};
