// The blocks that the platform keeps for the objects it makes (paths, sets, notifications): one
// whose constructor throws, because an allocation of its own fails, gives its block back, so that
// nothing is lost however often it happens; a build with the address sanitizer, whichever compiler
// made it, keeps none, so that an object used after its destruction is caught there. Allocations
// are counted by replacing the program's allocation functions; the array allocation of a long
// path's elements can be made to throw.
#include "KEPBaseUnknown.h"
#include "KEPPathElement.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>

namespace {
long g_outstanding = 0;  // blocks allocated and not freed, by the functions below
bool g_failNextArray = false;
bool g_arrayFailed = false;  // the armed failure was reached (a platform library with an allocator
                             // of its own, as a statically linked runtime gives, never reaches it)

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p != nullptr) ++g_outstanding;
  return p;
}
void Free(void* p) {
  if (p == nullptr) return;
  --g_outstanding;
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (g_failNextArray) {
    g_failNextArray = false;
    g_arrayFailed = true;
    throw std::bad_alloc();
  }
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace {

TEST(KeptBlocks, AConstructorThatThrowsGivesItsBlockBack) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  std::array<KEPBaseUnknown*, 7> elements{};  // longer than a path keeps inside itself
  for (KEPBaseUnknown*& e : elements) e = ::new KEPBaseUnknown;
  // Made and destroyed once, so that a block is kept where blocks are kept.
  KEPPathElement::Make(elements)->Release();

  const long before = g_outstanding;
  g_failNextArray = true;
  bool threw = false;
  try {
    // Where the failure is not reached (an allocator replaced from outside, as valgrind's is),
    // the path is made: given back, it leaves nothing behind.
    KEPPathElement::Make(elements)->Release();
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  g_failNextArray = false;
  KEPPathElement::Make(elements)->Release();
  const long after = g_outstanding;

  for (KEPBaseUnknown* e : elements) e->Release();
  if (!g_arrayFailed)
    GTEST_SKIP() << "the platform's library does not use this program's allocator";
  EXPECT_TRUE(threw);
  // The failed path's block is kept or freed again, so the path made next finds what it found
  // before: nothing more is outstanding than the elements' own blocks, which are gone too.
  EXPECT_EQ(after, before);
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

TEST(KeptBlocks, NoneIsKeptUnderTheAddressSanitizer) {
  if (!kAddressSanitizer) GTEST_SKIP() << "blocks are kept in a build without the sanitizer";
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  KEPPathElement* first = KEPPathElement::Make();
  const void* firstBlock = first;
  const long before = g_outstanding;
  first->Release();
  // Freed at once, not kept: the sanitizer holds the block back from reuse and reports a use.
  EXPECT_EQ(g_outstanding, before - 1);
  KEPPathElement* second = KEPPathElement::Make();
  EXPECT_NE(static_cast<const void*>(second), firstBlock);
  second->Release();
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

}  // namespace
