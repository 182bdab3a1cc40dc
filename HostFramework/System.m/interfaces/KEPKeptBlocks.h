// KEPKeptBlocks: the blocks of destroyed objects of one class, kept for the next objects made of
// it, so that a steady run of events that make and destroy such objects (a pick's path, a dialog's
// notifications) allocates nothing. Plain storage with constant initialisation (a platform class
// keeps one instance in its source); what is left at exit stays reachable from it. Sanitized
// builds keep none, so that an object used after its destruction is caught there.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Whether the address sanitizer is on: GCC tells it with a macro, Clang with a feature test only.
#if defined(__SANITIZE_ADDRESS__)
#define KEP_KEPT_BLOCKS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEP_KEPT_BLOCKS_SANITIZED 1
#endif
#endif

class KEPKeptBlocks {
 public:
  /// Keeps blocks of `size` bytes.
  constexpr explicit KEPKeptBlocks(std::size_t size) : _size(size) {}
  KEPKeptBlocks(const KEPKeptBlocks&) = delete;
  KEPKeptBlocks& operator=(const KEPKeptBlocks&) = delete;

  /// A kept block, or a new one from the global allocator (which throws when it has none).
  void* Take() { return _count > 0 ? _blocks[--_count] : ::operator new(_size); }
  /// A new T in a kept block or a new one; when T's constructor throws (an allocation of its own
  /// failing), the block is given back before the exception goes on, so that nothing is lost.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    void* block = Take();
    try {
      return ::new (block) T(std::forward<Args>(args)...);
    } catch (...) {
      Give(block, sizeof(T));
      throw;
    }
  }
  /// Keeps `block` (of `size` bytes: a subclass's larger block is freed) when there is room, else
  /// frees it. A null block is ignored.
  void Give(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size == _size && _count < kKept) {
      _blocks[_count++] = block;
      return;
    }
    ::operator delete(block);
  }

 private:
#if defined(KEP_KEPT_BLOCKS_SANITIZED)
  static constexpr int kKept = 0;
#else
  static constexpr int kKept = 8;
#endif
  std::size_t _size;
  void* _blocks[kKept > 0 ? kKept : 1] = {};
  int _count = 0;
};

#undef KEP_KEPT_BLOCKS_SANITIZED
