// KEPKeptBlocks: the blocks of destroyed objects of one class, kept for the next objects made of
// it, so that a steady run of events that make and destroy such objects (a pick's path, a dialog's
// notifications) allocates nothing. Plain storage with constant initialisation (a platform class
// keeps one instance in its source); what is left at exit stays reachable from it. Sanitized
// builds keep none, so that an object used after its destruction is caught there.
#pragma once

#include <cstddef>
#include <new>

class KEPKeptBlocks {
 public:
  /// Keeps blocks of `size` bytes.
  constexpr explicit KEPKeptBlocks(std::size_t size) : _size(size) {}
  KEPKeptBlocks(const KEPKeptBlocks&) = delete;
  KEPKeptBlocks& operator=(const KEPKeptBlocks&) = delete;

  /// A kept block, or a new one from the global allocator (which throws when it has none).
  void* Take() { return _count > 0 ? _blocks[--_count] : ::operator new(_size); }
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
#if defined(__SANITIZE_ADDRESS__)
  static constexpr int kKept = 0;
#else
  static constexpr int kKept = 8;
#endif
  std::size_t _size;
  void* _blocks[kKept > 0 ? kKept : 1] = {};
  int _count = 0;
};
