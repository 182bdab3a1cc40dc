// The graph arena: every object made there is destroyed once, the last made first, when the arena
// ends, also one made after a constructor threw; none that never finished its construction is
// destroyed; objects that need no destruction get none; every object is aligned and none overlaps
// another, whether it fits the first block, fills it, or is larger than any block so far.
#include "KEPGraphArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

/// Counts its constructions and destructions, notes the order of destructions, and fills its
/// bytes with a pattern of its own that the test checks before the arena ends.
template <std::size_t Size>
struct Counted {
  static inline int made = 0;
  static inline int destroyed = 0;
  static inline std::vector<int>* order = nullptr;
  explicit Counted(int number, bool fail = false) : id(number) {
    if (fail) throw std::runtime_error("client constructor");
    std::memset(bytes, id & 0xff, sizeof bytes);
    ++made;
  }
  Counted(const Counted&) = delete;
  ~Counted() {
    ++destroyed;
    if (order) order->push_back(id);
  }
  bool Intact() const {
    for (unsigned char b : bytes)
      if (b != (id & 0xff)) return false;
    return true;
  }
  int id;
  unsigned char bytes[Size];
};

/// A value that needs no destruction, of an odd size.
struct Plain {
  unsigned char bytes[13];
};

bool Aligned(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) % KEPGraphArena::kAlignment == 0;
}

struct Sized {
  const char* name;
  std::vector<int> sizes;  // 1: Counted<8>, 2: Counted<100>, 3: Counted<600>, 0: Plain
};

class GraphArenaObjects : public testing::TestWithParam<Sized> {
 protected:
  void SetUp() override { Reset(); }
  static void Reset() {
    Counted<8>::made = Counted<100>::made = Counted<600>::made = 0;
    Counted<8>::destroyed = Counted<100>::destroyed = Counted<600>::destroyed = 0;
  }
  static int Made() { return Counted<8>::made + Counted<100>::made + Counted<600>::made; }
  static int Destroyed() {
    return Counted<8>::destroyed + Counted<100>::destroyed + Counted<600>::destroyed;
  }
};

TEST_P(GraphArenaObjects, DestroysEachOnceLastFirstAndKeepsThemApartAndAligned) {
  std::vector<int> order;
  Counted<8>::order = Counted<100>::order = Counted<600>::order = &order;
  std::vector<int> expected;
  {
    KEPGraphArena arena;
    std::vector<const void*> plain;
    std::vector<std::function<bool()>> intact;
    int id = 1;
    for (int size : GetParam().sizes) {
      const void* made = nullptr;
      switch (size) {
        case 0: {
          auto* p = arena.Make<Plain>();
          std::memset(p->bytes, 0xee, sizeof p->bytes);
          plain.push_back(p);
          made = p;
          break;
        }
        case 1:
          made = arena.Make<Counted<8>>(id);
          break;
        case 2:
          made = arena.Make<Counted<100>>(id);
          break;
        default:
          made = arena.Make<Counted<600>>(id);
          break;
      }
      ASSERT_NE(made, nullptr);
      EXPECT_TRUE(Aligned(made)) << "object " << id;
      if (size != 0) {
        expected.insert(expected.begin(), id);
        intact.push_back([made, size] {
          switch (size) {
            case 1:
              return static_cast<const Counted<8>*>(made)->Intact();
            case 2:
              return static_cast<const Counted<100>*>(made)->Intact();
            default:
              return static_cast<const Counted<600>*>(made)->Intact();
          }
        });
      }
      ++id;
    }
    for (std::size_t i = 0; i < intact.size(); ++i)
      EXPECT_TRUE(intact[i]()) << "object " << i << " was overwritten by a later one";
    for (const void* p : plain)
      for (int b = 0; b < 13; ++b) EXPECT_EQ(static_cast<const unsigned char*>(p)[b], 0xee);
    EXPECT_EQ(Destroyed(), 0) << "nothing is given back before the arena ends";
  }
  EXPECT_EQ(Destroyed(), Made());
  EXPECT_EQ(order, expected) << "the last made is destroyed first";
  Counted<8>::order = Counted<100>::order = Counted<600>::order = nullptr;
}

// The first block holds 264 bytes; a Counted<8> takes 32 with its header, a Counted<100> 120, a
// Counted<600> is larger than the first block and than its first successor.
INSTANTIATE_TEST_SUITE_P(
    Blocks, GraphArenaObjects,
    testing::Values(Sized{"None", {}}, Sized{"OneSmall", {1}}, Sized{"FirstBlockFull", {2, 2}},
                    Sized{"OverflowByOne", {2, 2, 1}},
                    Sized{"ManyBlocks", std::vector<int>(100, 1)},
                    Sized{"LargerThanABlockFirst", {3, 1, 1}},
                    Sized{"LargerThanABlockLater", {1, 3, 2, 3, 1}},
                    Sized{"PlainAndCounted", {0, 1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(GraphArena, AnObjectWhoseConstructorThrowsIsNeverDestroyed) {
  Counted<8>::made = Counted<8>::destroyed = 0;
  {
    KEPGraphArena arena;
    arena.Make<Counted<8>>(1);
    EXPECT_THROW(arena.Make<Counted<8>>(2, true), std::runtime_error);
    auto* after = arena.Make<Counted<8>>(3);
    EXPECT_TRUE(after->Intact());
  }
  EXPECT_EQ(Counted<8>::made, 2);
  EXPECT_EQ(Counted<8>::destroyed, 2) << "only the two that were made";
}

/// A final class of plain members: its destructor has nothing to do, so MakeLasting skips it.
struct Lasting final {
  static inline int destroyed = 0;
  ~Lasting() { ++destroyed; }
  void* pointer;
  int number;
};

TEST(GraphArena, LastingAndPlainObjectsTakeNoRoomForTheirDestruction) {
  Lasting::destroyed = 0;
  {
    KEPGraphArena arena;
    // Packed one after the other in the first block: no header between them.
    auto* a = reinterpret_cast<unsigned char*>(arena.MakeLasting<Lasting>());
    auto* b = reinterpret_cast<unsigned char*>(arena.MakeLasting<Lasting>());
    EXPECT_EQ(b - a, static_cast<std::ptrdiff_t>(sizeof(Lasting)));
    auto* c = reinterpret_cast<unsigned char*>(arena.Make<Plain>());
    auto* d = reinterpret_cast<unsigned char*>(arena.Make<Plain>());
    EXPECT_EQ(c - b, static_cast<std::ptrdiff_t>(sizeof(Lasting)));
    EXPECT_EQ(d - c, 16) << "13 bytes rounded up to the alignment";
    std::uint64_t* values = arena.MakeArray<std::uint64_t>(40);  // more than the first block has
    EXPECT_TRUE(Aligned(values));
    for (std::uint64_t i = 0; i < 40; ++i) values[i] = i;
    EXPECT_EQ(values[39], 39u);
    EXPECT_NE(arena.MakeArray<std::uint32_t>(0), nullptr) << "never null, even for no values";
  }
  EXPECT_EQ(Lasting::destroyed, 0);
}

}  // namespace
