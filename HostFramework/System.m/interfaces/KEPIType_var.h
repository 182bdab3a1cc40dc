// KEPIType_var: a handle that holds one reference of its own on the type it designates.
#pragma once

#include "KEPHostFramework_export.h"

#include <utility>

class KEPIType;

class KEPHOST_API KEPIType_var {
 public:
  KEPIType_var() = default;
  /// Takes a reference of its own; the caller keeps its reference.
  KEPIType_var(KEPIType* type);  // NOLINT(google-explicit-constructor)
  KEPIType_var(const KEPIType_var& other);
  KEPIType_var(KEPIType_var&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
  KEPIType_var& operator=(const KEPIType_var& other);
  KEPIType_var& operator=(KEPIType_var&& other) noexcept;
  ~KEPIType_var();

  KEPIType* operator->() const { return _p; }
  KEPIType* Get() const { return _p; }
  explicit operator bool() const { return _p != nullptr; }

 private:
  KEPIType* _p = nullptr;
};
