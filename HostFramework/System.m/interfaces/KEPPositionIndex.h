// KEPPositionIndex: finds an item of a sequence that its owner keeps (positions 0, 1, ...) by its
// key in constant time, for sequences of up to millions of items that are often filled at once (the
// children of a product object, the objects of a data file). It is the stand-in's one index of
// names: the children, the session's kinds and products, the catalogue's documents and the
// loader's types and documents all use it.
//
// An index whose slot kept the item itself (16 bytes) stood beside it; a benchmark of both over
// those collections (bench/KEPBenchNameIndexes.cpp; docs/benchmarks.md, the notes) showed this
// one takes half the memory, fills a million names at once 3-4 times faster (28 against 100 ns a
// child) and as fast one at a time, and misses faster (48 against 61 ns at a million). The other
// was faster only on a hit (under 2 ns at a thousand names; 185 against 230 ns a child at a
// million), since a hit here reads the name through the owner's sequence: no user looks names up
// at a rate where that tells.
//
// A slot is 8 bytes: a 32-bit tag taken from the key's hash and the position, so that a search
// reads one cache line and looks at an item's key only when the tags agree. Build indexes a whole
// sequence at once: it sizes the table once and fills it region by region, in the order of the
// slots, so that a table larger than the caches is written as a stream rather than at random; it
// also finds the items whose key an earlier item has, which is how a loader checks that the keys
// of a million items are unique without a random access for each.
//
// The owner gives its keys to each call that adds positions: `keys.Hash(position)` is the hash of
// the key at a position (the same function of the key as the hash given to Find, KEPNameHash for
// names) and `keys.Same(a, b)` tells whether two positions have the same key. A key must not
// change while its position is indexed.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

/// The hash that indexes of names use, for a Keys' Hash and for Find alike.
inline std::uint64_t KEPNameHash(std::string_view name) {
  return static_cast<std::uint64_t>(std::hash<std::string_view>()(name));
}

class KEPPositionIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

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
  template <class Keys>
  bool Insert(std::uint32_t position, const Keys& keys) {
    assert(position == _extent && "positions are indexed in the order of the sequence");
    if (2 * (std::size_t{_size} + 1) > _slots.size()) {
      const auto ignore = [](std::uint32_t, std::uint32_t) {};
      Build(_extent, Capacity(std::size_t{_extent} + 1), keys, ignore);
    }
    if (!Place(keys.Hash(position), position, keys)) return false;
    _extent = position + 1;
    return true;
  }

  /// Indexes positions [0, count) afresh. Gives the first position whose key an earlier position
  /// has (such positions are left out of the index), or kNone when every key is unique.
  template <class Keys>
  std::uint32_t Build(std::uint32_t count, const Keys& keys) {
    std::uint32_t first = kNone;
    Build(count, Capacity(count), keys,
          [&](std::uint32_t position, std::uint32_t) { first = std::min(first, position); });
    return first;
  }
  /// The same, telling `repeats(position, earlier)` of each position left out and of the indexed
  /// position that has its key (in no particular order).
  template <class Keys, class Repeats>
  void Build(std::uint32_t count, const Keys& keys, Repeats&& repeats) {
    Build(count, Capacity(count), keys, repeats);
  }

  /// Finds many keys at once: `found[q]` becomes the position that has the key of query q, or
  /// kNone, for each q in [0, count). `queries.Hash(q)` is the hash of the key of query q and
  /// `queries.IsIt(q, position)` tells whether a position has it. The table is searched region by
  /// region and the candidates are checked in the order of the queries, so that a million
  /// queries into a table larger than the caches read it as a stream; the keys are read at
  /// random only when the positions found are.
  template <class Queries>
  void FindAll(std::uint32_t count, const Queries& queries,
               std::vector<std::uint32_t>& found) const {
    found.assign(count, kNone);
    if (_slots.empty()) return;
    if (_slots.size() <= kRegionSlots) {
      for (std::uint32_t q = 0; q < count; ++q)
        found[q] = Find(queries.Hash(q), [&](std::uint32_t p) { return queries.IsIt(q, p); });
      return;
    }
    // The first slot of a matching tag is the candidate: another key of the same tag before it
    // is rare, and found by the check, which then searches that query alone.
    for (const Entry& e : SortedByRegion(count, queries)) {
      for (std::size_t at = e.home;; at = (at + 1) & Mask()) {
        const Slot& slot = _slots[at];
        if (slot.tag == 0) break;
        if (slot.tag == e.tag) {
          found[e.position] = slot.position;
          break;
        }
      }
    }
    for (std::uint32_t q = 0; q < count; ++q)
      if (found[q] != kNone && !queries.IsIt(q, found[q]))
        found[q] = Find(queries.Hash(q), [&](std::uint32_t p) { return queries.IsIt(q, p); });
  }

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
  /// A table of at most this many slots (32 KB) is filled in the order of the positions: it stays
  /// in the first-level cache however it is written.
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

  /// Puts `position` in its slot, searched from `home`, unless a position of the same key is
  /// there: that position then (and nothing is put), else kNone.
  template <class Keys>
  std::uint32_t Place(std::size_t home, std::uint32_t tag, std::uint32_t position,
                      const Keys& keys) {
    std::size_t at = home;
    for (; _slots[at].tag != 0; at = (at + 1) & Mask())
      if (_slots[at].tag == tag && keys.Same(_slots[at].position, position))
        return _slots[at].position;
    _slots[at] = {tag, position};
    ++_size;
    return kNone;
  }
  template <class Keys>
  bool Place(std::uint64_t hash, std::uint32_t position, const Keys& keys) {
    return Place(hash & Mask(), Tag(hash), position, keys) == kNone;
  }

  struct Entry {
    std::uint32_t home;
    std::uint32_t tag;
    std::uint32_t position;  // or the query
  };
  /// Every position (or query) of [0, count) with its home slot and tag, sorted by the region of
  /// the home slot, stably: within a region they keep their order. Each key is hashed once, in
  /// order: the keys are read as a stream, and only the entries are sorted.
  template <class Keys>
  std::vector<Entry> SortedByRegion(std::uint32_t count, const Keys& keys) const {
    const std::size_t regions = _slots.size() / kRegionSlots;
    std::vector<std::uint32_t> starts(regions + 1, 0);
    std::vector<Entry> hashed(count);
    for (std::uint32_t p = 0; p < count; ++p) {
      const std::uint64_t hash = keys.Hash(p);
      hashed[p] = {static_cast<std::uint32_t>(hash & Mask()), Tag(hash), p};
      ++starts[hashed[p].home / kRegionSlots + 1];
    }
    for (std::size_t r = 0; r < regions; ++r) starts[r + 1] += starts[r];
    std::vector<Entry> sorted(count);
    for (const Entry& e : hashed) sorted[starts[e.home / kRegionSlots]++] = e;
    return sorted;
  }

  template <class Keys, class Repeats>
  void Build(std::uint32_t count, std::size_t slotCount, const Keys& keys, const Repeats& repeats) {
    _slots.assign(slotCount, Slot{});
    _size = 0;
    _extent = count;
    const auto place = [&](std::size_t home, std::uint32_t tag, std::uint32_t position) {
      const std::uint32_t earlier = Place(home, tag, position, keys);
      if (earlier != kNone) repeats(position, earlier);
    };
    if (slotCount <= kRegionSlots) {
      for (std::uint32_t p = 0; p < count; ++p) {
        const std::uint64_t hash = keys.Hash(p);
        place(hash & Mask(), Tag(hash), p);
      }
      return;
    }
    // Placed region by region; within a region in the order of the positions, so that the first
    // of equal keys is the one placed.
    for (const Entry& e : SortedByRegion(count, keys)) place(e.home, e.tag, e.position);
  }

  std::vector<Slot> _slots;  // a power of two in size, at most half full
  std::uint32_t _size = 0;
  std::uint32_t _extent = 0;
};
