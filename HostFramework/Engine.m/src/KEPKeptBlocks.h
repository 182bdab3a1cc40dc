// KEPKeptBlocks: the blocks of a few destroyed objects of one size, kept for the next objects of
// that size that the platform makes itself, so that a steady run of picks, and of commands that
// end, allocates nothing for them. Plain storage with constant initialisation: declared constinit
// at namespace scope, it costs no static constructor, and what is left at exit stays reachable
// from it. Sanitized builds keep none, so that an object used after its destruction is caught
// there.
#pragma once

#include <cstddef>
#include <new>

template <std::size_t BlockSize>
class KEPKeptBlocks {
 public:
  constexpr KEPKeptBlocks() = default;

  /// A kept block of BlockSize bytes, or a new one. Throws only as `::operator new` does.
  void* Take() {
    if (_count > 0) return _blocks[--_count];
    return ::operator new(BlockSize);
  }
  /// Gives back a block of `size` bytes: kept when it is of this size and there is room, else
  /// freed. Matches every allocation of such an object (Take, `::new`, a class operator new).
  void Give(void* p, std::size_t size) noexcept {
    if (p != nullptr && size == BlockSize && _count < kKept) {
      _blocks[_count++] = p;
      return;
    }
    ::operator delete(p);
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr int kKept = 0;
#else
  static constexpr int kKept = 8;
#endif
  void* _blocks[kKept > 0 ? kKept : 1] = {};
  int _count = 0;
};
