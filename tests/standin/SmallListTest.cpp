// The small list, over several inline sizes and value types: values kept across the step from the
// inline room to the heap, in order, through copies, assignments and hand-overs in every
// combination of inline and heap; removal and clearing, which keep the room; alignment of values
// wider than a pointer.
#include "KEPSmallList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

/// A value wider than a pointer and aligned to more, so that the inline room and the heap block
/// must both honour its alignment.
struct alignas(16) Wide {
  std::uint64_t low;
  std::uint64_t high;
  bool operator==(const Wide&) const = default;
};
/// An odd-sized value: the inline array's size is not a multiple of a word.
struct Odd {
  unsigned char bytes[3];
  bool operator==(const Odd&) const = default;
};

template <class T>
T ValueOf(int i) {
  if constexpr (std::is_same_v<T, Wide>)
    return Wide{static_cast<std::uint64_t>(i), ~static_cast<std::uint64_t>(i)};
  else if constexpr (std::is_same_v<T, Odd>)
    return Odd{{static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8), 0x5a}};
  else if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(static_cast<std::uintptr_t>(i + 1) * 16);
  else
    return static_cast<T>(i * 7 + 1);
}

template <class T, std::size_t N>
struct Shape {
  using Value = T;
  static constexpr std::size_t kInline = N;
};

template <class S>
class SmallListTest : public testing::Test {
 protected:
  using T = typename S::Value;
  static constexpr std::size_t N = S::kInline;
  using List = KEPSmallList<T, N>;

  /// Sizes on either side of the inline room and of the first doublings of the heap block.
  static std::vector<std::size_t> Sizes() {
    return {0, 1, N - 1, N, N + 1, 2 * N, 2 * N + 1, 4 * N + 3};
  }
  static void Fill(List& list, std::size_t count, int from = 0) {
    for (std::size_t i = 0; i < count; ++i) list.push_back(ValueOf<T>(from + static_cast<int>(i)));
  }
  static bool IsInline(const List& list) {
    const auto* self = reinterpret_cast<const unsigned char*>(&list);
    const auto* items = reinterpret_cast<const unsigned char*>(list.begin());
    return items >= self && items < self + sizeof(List);
  }
  /// The list holds from, from+1, ... from+count-1, in order, by every accessor.
  static testing::AssertionResult Holds(const List& list, std::size_t count, int from = 0) {
    if (list.size() != count || list.empty() != (count == 0) || list.Items().size() != count ||
        static_cast<std::size_t>(list.end() - list.begin()) != count)
      return testing::AssertionFailure() << "size " << list.size() << ", expected " << count;
    for (std::size_t i = 0; i < count; ++i)
      if (!(list[i] == ValueOf<T>(from + static_cast<int>(i))))
        return testing::AssertionFailure() << "value " << i << " differs";
    return testing::AssertionSuccess();
  }
};

using Shapes = testing::Types<Shape<void*, 1>, Shape<void*, 2>, Shape<unsigned long long, 3>,
                              Shape<Wide, 1>, Shape<Wide, 4>, Shape<Odd, 5>>;
TYPED_TEST_SUITE(SmallListTest, Shapes);

TYPED_TEST(SmallListTest, KeepsEveryValueInOrderAcrossTheInlineRoom) {
  for (std::size_t count : TestFixture::Sizes()) {
    typename TestFixture::List list;
    TestFixture::Fill(list, count);
    EXPECT_TRUE(TestFixture::Holds(list, count)) << "count " << count;
    EXPECT_EQ(TestFixture::IsInline(list), count <= TestFixture::N) << "count " << count;
    if (count > 0) {
      EXPECT_TRUE(list.back() == ValueOf<typename TestFixture::T>(static_cast<int>(count) - 1));
    }
    for (const auto& value : list)
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&value) % alignof(typename TestFixture::T), 0u);
  }
}

TYPED_TEST(SmallListTest, CopiesAndAssignmentsAreIndependentInEveryCombination) {
  for (std::size_t from : TestFixture::Sizes()) {
    for (std::size_t to : TestFixture::Sizes()) {
      typename TestFixture::List source;
      TestFixture::Fill(source, from);
      typename TestFixture::List copy(source);
      typename TestFixture::List assigned;
      TestFixture::Fill(assigned, to, 100);
      assigned = source;
      // The source changes after: neither copy may see it (no shared heap block).
      TestFixture::Fill(source, 3, 500);
      EXPECT_TRUE(TestFixture::Holds(copy, from)) << from;
      EXPECT_TRUE(TestFixture::Holds(assigned, from)) << to << " <- " << from;
      EXPECT_EQ(source.size(), from + 3);
    }
  }
  typename TestFixture::List self;
  TestFixture::Fill(self, TestFixture::N + 2);
  auto& alias = self;
  self = alias;
  EXPECT_TRUE(TestFixture::Holds(self, TestFixture::N + 2)) << "assigned to itself";
}

TYPED_TEST(SmallListTest, TakeFromHandsTheValuesOverAndLeavesTheSourceUsable) {
  for (std::size_t count : TestFixture::Sizes()) {
    for (bool targetOnHeap : {false, true}) {
      typename TestFixture::List source;
      TestFixture::Fill(source, count);
      const auto* block = source.begin();
      typename TestFixture::List target;
      // A target that went to the heap before and was emptied: its own block must not leak.
      TestFixture::Fill(target, targetOnHeap ? 2 * TestFixture::N + 1 : 0, 100);
      target.clear();
      target.TakeFrom(source);
      EXPECT_TRUE(TestFixture::Holds(target, count)) << count;
      if (count > TestFixture::N) {
        EXPECT_EQ(target.begin(), block) << "a heap block changes hands without a copy";
      }
      EXPECT_TRUE(TestFixture::Holds(source, 0));
      EXPECT_TRUE(TestFixture::IsInline(source)) << "the source is back on its inline room";
      TestFixture::Fill(source, count + 1, 300);
      EXPECT_TRUE(TestFixture::Holds(source, count + 1, 300));
      EXPECT_TRUE(TestFixture::Holds(target, count)) << "the two share nothing afterwards";
    }
  }
}

TYPED_TEST(SmallListTest, RemovalAndClearingKeepTheOrderAndTheRoom) {
  using Value = typename TestFixture::T;
  const std::size_t count = 2 * TestFixture::N + 1;
  typename TestFixture::List list;
  TestFixture::Fill(list, count);
  list.push_back(ValueOf<Value>(0));  // a second copy of the first value, at the end
  list.Remove(ValueOf<Value>(0));
  EXPECT_TRUE(TestFixture::Holds(list, count - 1, 1)) << "every copy removed, the rest in order";
  list.Remove(ValueOf<Value>(12345));
  EXPECT_EQ(list.size(), count - 1) << "removing a value not there changes nothing";
  list.pop_back();
  EXPECT_TRUE(TestFixture::Holds(list, count - 2, 1));

  const auto* block = list.begin();
  list.clear();
  EXPECT_TRUE(TestFixture::Holds(list, 0));
  TestFixture::Fill(list, count);
  EXPECT_EQ(list.begin(), block) << "refilled to its old size in the room it kept";
  EXPECT_TRUE(TestFixture::Holds(list, count));
}

}  // namespace
