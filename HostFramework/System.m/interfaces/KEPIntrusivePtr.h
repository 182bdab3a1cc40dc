// KEPIntrusivePtr: a handle on a reference-counted platform object that holds one reference of its
// own, taken when it is given the object and given back (Release) when it is destroyed, reset or
// reassigned. Every path out of a scope, an unwinding one included, thus gives back what the
// handle held. The named handles of the platform (KEPBaseUnknown_var, KEPIType_var,
// KEPIDataLCLink_var) are this template with their own names.
//
// T is any class with AddRef and Release (KEPBaseUnknown and its kinds). Made from a pointer, the
// handle takes a reference and the caller keeps its own; Adopt takes over a reference the caller
// already owns (an out-parameter of a platform service that comes with one), without a further
// AddRef.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class KEPIntrusivePtr {
 public:
  KEPIntrusivePtr() = default;
  KEPIntrusivePtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  /// Takes a reference of its own; the caller keeps its reference.
  KEPIntrusivePtr(T* object) : _p(object) {  // NOLINT(google-explicit-constructor)
    if (_p != nullptr) _p->AddRef();
  }
  KEPIntrusivePtr(const KEPIntrusivePtr& other) : KEPIntrusivePtr(other._p) {}
  KEPIntrusivePtr(KEPIntrusivePtr&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
  /// From a handle on a kind of T.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  KEPIntrusivePtr(const KEPIntrusivePtr<U>& other)  // NOLINT(google-explicit-constructor)
      : KEPIntrusivePtr(other.Get()) {}

  /// Takes over the caller's reference on `object`: no AddRef now, one Release at the end.
  static KEPIntrusivePtr Adopt(T* object) {
    KEPIntrusivePtr handle;
    handle._p = object;
    return handle;
  }

  KEPIntrusivePtr& operator=(const KEPIntrusivePtr& other) {
    // The new reference is taken before the old one is given back: self-assignment is harmless.
    KEPIntrusivePtr(other).Swap(*this);
    return *this;
  }
  KEPIntrusivePtr& operator=(KEPIntrusivePtr&& other) noexcept {
    KEPIntrusivePtr(std::move(other)).Swap(*this);
    return *this;
  }
  ~KEPIntrusivePtr() {
    if (_p != nullptr) _p->Release();
  }

  T* Get() const { return _p; }
  T* operator->() const { return _p; }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }
  bool operator==(const T* p) const { return _p == p; }
  bool operator==(std::nullptr_t) const { return _p == nullptr; }

  /// Gives back the reference now; the handle is null afterwards.
  void Reset() { KEPIntrusivePtr().Swap(*this); }
  /// Hands the reference over to the caller, who gives it back; the handle is null afterwards.
  [[nodiscard]] T* Detach() { return std::exchange(_p, nullptr); }
  void Swap(KEPIntrusivePtr& other) noexcept { std::swap(_p, other._p); }

 private:
  T* _p = nullptr;  // one reference, or null
};
