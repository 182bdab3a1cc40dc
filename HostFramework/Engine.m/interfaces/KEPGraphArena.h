// KEPGraphArena: the storage of one command's guards, actions and transitions. They are made one
// after the other in a block of the command's own (a further, larger block when it is full) and
// destroyed together, the last made first, when the arena ends with its command: a graph costs one
// allocation instead of one per object. What is made here is never given back on its own.
#pragma once

#include "KEPHostFramework_export.h"

#include <cstddef>
#include <new>
#include <utility>

class KEPHOST_API KEPGraphArena {
 public:
  KEPGraphArena() = default;
  KEPGraphArena(const KEPGraphArena&) = delete;
  KEPGraphArena& operator=(const KEPGraphArena&) = delete;
  ~KEPGraphArena();

  /// Objects made here are aligned to this (pointers, member-function pointers, integers).
  static constexpr std::size_t kAlignment = alignof(void*);

  /// A new T made from `args`, owned by the arena. Never null (a failed allocation throws, as the
  /// engine's own bookkeeping does: it never becomes a null guard).
  template <class T, class... Args>
  T* Make(Args&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t),
                  "over-aligned objects are not kept here");
    void* place = Allocate(sizeof(T), &Destroy<T>);
    return ::new (place) T(std::forward<Args>(args)...);
  }

 private:
  struct Header;
  struct Block;
  template <class T>
  static void Destroy(void* object) {
    static_cast<T*>(object)->~T();
  }
  /// Room for an object of `size` bytes, after a header that will destroy it with `destroy`.
  void* Allocate(std::size_t size, void (*destroy)(void*));

  Header* _pLast = nullptr;  // the object made last; each header leads to the one before
  Block* _pBlock = nullptr;  // the block being filled; each leads to the one before
};
