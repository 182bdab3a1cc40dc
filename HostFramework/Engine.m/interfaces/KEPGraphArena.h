// KEPGraphArena: the storage of one command's guards, actions and transitions, and of its compiled
// graph. They are made one after the other in a block of the command's own (a further, larger
// block when it is full) and destroyed together, the last made first, when the arena ends with its
// command: a graph costs one allocation instead of one per object. What is made here is never given
// back on its own. An object whose destructor does nothing takes no room for its destruction.
#pragma once

#include "KEPHostFramework_export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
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
    static_assert(alignof(T) <= kAlignment, "over-aligned objects are not kept here");
    if constexpr (std::is_trivially_destructible_v<T>) {
      return ::new (Allocate(sizeof(T))) T(std::forward<Args>(args)...);
    } else {
      void* place = Allocate(sizeof(T), &Destroy<T>);
      try {
        return ::new (place) T(std::forward<Args>(args)...);
      } catch (...) {
        // Never made, so never destroyed: its room stays unused until the arena ends.
        Forget();
        throw;
      }
    }
  }
  /// As Make, for an object of a final class whose members are all plain values (pointers,
  /// numbers), so that its destructor, virtual or not, has nothing to do: it takes no room for its
  /// destruction, and its room goes back with the arena's without the destructor being run.
  template <class T, class... Args>
  T* MakeLasting(Args&&... args) {
    static_assert(std::is_final_v<T> && alignof(T) <= kAlignment,
                  "only a final class is known to have nothing more to destroy");
    return ::new (Allocate(sizeof(T))) T(std::forward<Args>(args)...);
  }
  /// Room for `count` values of T, default-initialised (plain values are left as they come),
  /// owned by the arena. Never null.
  template <class T>
  T* MakeArray(std::size_t count) {
    static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= kAlignment,
                  "arrays here are of plain values");
    T* values = static_cast<T*>(Allocate(count * sizeof(T)));
    std::uninitialized_default_construct_n(values, count);
    return values;
  }

 private:
  struct Header;
  template <class T>
  static void Destroy(void* object) {
    static_cast<T*>(object)->~T();
  }
  /// Room for an object of `size` bytes, after a header that will destroy it with `destroy`.
  void* Allocate(std::size_t size, void (*destroy)(void*));
  /// Takes the header made last out of the destructions (its object's constructor threw).
  void Forget();
  /// Room for `size` bytes that need no destruction; inline while the block has room.
  void* Allocate(std::size_t size) {
    const std::size_t need = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (_pBlock == nullptr || _pBlock->size - _pBlock->used < need) return AllocateInNewBlock(need);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(_pBlock + 1) + _pBlock->used;
    _pBlock->used += static_cast<std::uint32_t>(need);
    return bytes;
  }
  /// Room for `need` bytes (rounded) at the start of a new block.
  void* AllocateInNewBlock(std::size_t need);

  /// A block of the arena: the objects follow this header.
  struct Block {
    Block* previous;
    std::uint32_t size;  // bytes after this header
    std::uint32_t used;
  };
  static_assert(sizeof(Block) % kAlignment == 0, "the objects after a block's header are aligned");

  Header* _pLast = nullptr;  // the object made last; each header leads to the one before
  Block* _pBlock = nullptr;  // the block being filled; each leads to the one before
};
