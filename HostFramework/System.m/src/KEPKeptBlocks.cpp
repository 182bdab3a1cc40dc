/*
 * Keeps up to kKept returned blocks of _size bytes for reuse, the last one returned going out
 * first.
 */
#include "KEPKeptBlocks.h"

#include <new>

void* KEPKeptBlocks::Take() { return _count > 0 ? _blocks[--_count] : ::operator new(_size); }

void KEPKeptBlocks::Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size == _size && _count < kKept) {
    _blocks[_count++] = block;
    return;
  }
  ::operator delete(block);
}
