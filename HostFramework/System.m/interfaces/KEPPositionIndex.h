// KEPPositionIndex: finds an item of a sequence that its owner keeps (positions 0, 1, ...) by its
// key in constant time, for sequences of up to millions of items that are often filled at once (the
// children of a product object, the types and objects of a data file).
//
// A slot is 8 bytes: a 32-bit tag taken from the key's hash and the position, so that a search
// reads one cache line and looks at an item's key only when the tags agree. Build indexes a whole
// sequence at once: it sizes the table once and fills it region by region, in the order of the
// slots, so that a table larger than the caches is written as a stream rather than at random;
// it also finds the items whose key an earlier item has, which is how a loader checks that the keys
// of a million items are unique without a random access for each.
//
// `Keys` gives the hash of the key at a position (`std::uint64_t Hash(std::uint32_t) const`, the
// same function of the key as the hash given to Find) and tells whether two positions have the
// same key (`bool Same(std::uint32_t, std::uint32_t) const`). A key must not change while its
// position is indexed.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

/// The hash that indexes of names use, for a Keys' Hash and for Find alike.
inline std::uint64_t KEPNameHash(std::string_view name) {
  return static_cast<std::uint64_t>(std::hash<std::string_view>()(name));
}

template <class Keys>
class KEPPositionIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  explicit KEPPositionIndex(Keys keys = Keys()) : _keys(std::move(keys)) {}

  /// The position whose key has `hash` and for which `isIt(position)` holds, or kNone.
  template <class IsIt>
  std::uint32_t Find(std::uint64_t hash, IsIt&& isIt) const {
    if (_slots.empty()) return kNone;
    const std::uint32_t tag = Tag(hash);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
      const Slot& slot = _slots[at];
      if (slot.tag == 0) return kNone;
      if (slot.tag == tag && isIt(slot.position)) return slot.position;
    }
  }

  /// Indexes `position`, the next one of the sequence (Extent()), unless an indexed position has
  /// the same key: false then, and the owner does not keep the item.
  bool Insert(std::uint32_t position) {
    assert(position == _extent && "positions are indexed in the order of the sequence");
    if (2 * (_size + 1) > _slots.size()) Build(_extent, Capacity(std::size_t{_extent} + 1));
    if (!Place(_keys.Hash(position), position)) return false;
    _extent = position + 1;
    return true;
  }

  /// Indexes positions [0, count) afresh. Gives the first position whose key an earlier position
  /// has (such positions are left out of the index), or kNone when every key is unique.
  std::uint32_t Build(std::uint32_t count) { return Build(count, Capacity(count)); }

  /// The number of positions indexed.
  std::size_t Size() const { return _size; }
  /// One past the last position the index has looked at (Build's count, or the last Insert).
  std::uint32_t Extent() const { return _extent; }
  void Clear() {
    _slots = {};
    _size = 0;
    _extent = 0;
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;  // 0: an empty slot
    std::uint32_t position = 0;
  };
  /// A table of at most this many slots (32 KB) is filled in the order of the positions: it
  /// stays in the first-level cache however it is written.
  static constexpr std::size_t kRegionSlots = 4096;
  static constexpr std::size_t kSmallest = 16;

  // The home slot comes from the low bits of the hash, the tag from the high ones: independent.
  static std::uint32_t Tag(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 32) | 1;
  }
  std::size_t Mask() const { return _slots.size() - 1; }
  /// A power of two, at least twice the count: at most half full.
  static std::size_t Capacity(std::size_t count) {
    std::size_t slotCount = kSmallest;
    while (slotCount < 2 * count) slotCount *= 2;
    return slotCount;
  }

  /// Puts `position` in its slot; false (nothing put) when a position of the same key is there.
  bool Place(std::uint64_t hash, std::uint32_t position) {
    const std::uint32_t tag = Tag(hash);
    std::size_t at = hash & Mask();
    for (; _slots[at].tag != 0; at = (at + 1) & Mask())
      if (_slots[at].tag == tag && _keys.Same(_slots[at].position, position)) return false;
    _slots[at] = {tag, position};
    ++_size;
    return true;
  }

  std::uint32_t Build(std::uint32_t count, std::size_t slotCount) {
    _slots.assign(slotCount, Slot{});
    _size = 0;
    _extent = count;
    std::uint32_t first = kNone;
    const auto place = [&](std::uint64_t hash, std::uint32_t position) {
      if (!Place(hash, position)) first = std::min(first, position);
    };
    if (slotCount <= kRegionSlots) {
      for (std::uint32_t p = 0; p < count; ++p) place(_keys.Hash(p), p);
      return first;
    }
    // Sorted by region of their home slot (stable, so that within a region the positions keep
    // their order and the first of equal keys is the one placed), then placed region by region.
    struct Entry {
      std::uint64_t hash;
      std::uint32_t position;
    };
    const std::size_t regions = slotCount / kRegionSlots;
    const auto regionOf = [&](std::uint64_t hash) { return (hash & Mask()) / kRegionSlots; };
    std::vector<Entry> hashed(count);
    std::vector<std::uint32_t> starts(regions + 1, 0);
    for (std::uint32_t p = 0; p < count; ++p) {
      hashed[p] = {_keys.Hash(p), p};
      ++starts[regionOf(hashed[p].hash) + 1];
    }
    for (std::size_t r = 0; r < regions; ++r) starts[r + 1] += starts[r];
    std::vector<Entry> sorted(count);
    for (const Entry& e : hashed) sorted[starts[regionOf(e.hash)]++] = e;
    hashed = {};
    for (const Entry& e : sorted) place(e.hash, e.position);
    return first;
  }

  std::vector<Slot> _slots;  // a power of two in size, at most half full
  std::size_t _size = 0;
  std::uint32_t _extent = 0;
  Keys _keys;
};
