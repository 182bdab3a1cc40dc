// KEPBenchItemIndex: the baseline of the name-index benchmark, an index of names that keeps the
// items themselves: a slot holds the full hash of a name and the item (16 bytes for a pointer), one
// flat table probed in order, filled one item at a time. The stand-in had it beside
// KEPPositionIndex (a slot of a 32-bit tag and a position in the owner's sequence, 8 bytes) until
// the benchmark showed it earned no place of its own there; it stays here so that the figures can
// be taken again.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

template <class Item, class NameOf>
class KEPBenchItemIndex {
 public:
  explicit KEPBenchItemIndex(NameOf nameOf = NameOf()) : _nameOf(std::move(nameOf)) {}

  /// The item of that name, or null when there is none.
  const Item* Find(std::string_view name) const {
    if (_slots.empty()) return nullptr;
    const std::size_t hash = Hash(name);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      const Slot& slot = _slots[at];
      if (slot.hash == 0) return nullptr;
      if (slot.hash == hash && _nameOf(slot.item) == name) return &slot.item;
    }
  }

  /// Adds `item` unless an item of the same name is there already; false then (nothing added).
  bool Insert(Item item) {
    if (2 * (_size + 1) > _slots.size()) Grow();
    const std::size_t hash = Hash(_nameOf(item));
    std::size_t at = hash & Mask();
    for (; _slots[at].hash != 0; at = (at + 1) & Mask())
      if (_slots[at].hash == hash && _nameOf(_slots[at].item) == _nameOf(item)) return false;
    _slots[at] = {hash, std::move(item)};
    ++_size;
    return true;
  }

  std::size_t Size() const { return _size; }

 private:
  struct Slot {
    std::size_t hash = 0;  // 0: an empty slot
    Item item{};
  };

  static std::size_t Hash(std::string_view name) {
    const std::size_t hash = std::hash<std::string_view>()(name);
    return hash == 0 ? 1 : hash;
  }
  std::size_t Mask() const { return _slots.size() - 1; }
  void Grow() {
    std::vector<Slot> old(_slots.empty() ? 16 : 2 * _slots.size());
    old.swap(_slots);
    for (Slot& slot : old) {
      if (slot.hash == 0) continue;
      std::size_t at = slot.hash & Mask();
      while (_slots[at].hash != 0) at = (at + 1) & Mask();
      _slots[at] = std::move(slot);
    }
  }

  std::vector<Slot> _slots;  // a power of two in size, at most half full
  std::size_t _size = 0;
  NameOf _nameOf;
};
