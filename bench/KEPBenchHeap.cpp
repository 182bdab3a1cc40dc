// Replaced global allocation operators. Each block carries a header with its size, so that the
// live byte count is exact whatever form of operator delete gives the block back. The process is
// single-threaded while it measures; the counters are plain.
#include "KEPBenchHeap.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// Keeps the operators visible outside the binary even under hidden visibility, so that shared
// libraries can bind to them too.
#define KEP_BENCH_EXPORTED __attribute__((visibility("default")))

namespace {
// Constant-initialised, so allocations made by static constructors before main are counted as
// well.
KEPBenchHeapCounts g_counts;

// Two words: the size asked for and the distance back to the start of the raw block.
constexpr std::size_t kHeader = 2 * sizeof(std::size_t);
static_assert(kHeader % alignof(std::max_align_t) == 0, "the header keeps blocks aligned");

// Returns null on failure and leaves the counters alone. A size of zero still gives a distinct
// non-null pointer, since the header is always allocated.
void* Allocate(std::size_t size, std::size_t alignment) noexcept {
  // The user pointer lies `head` bytes into the block, so a larger alignment needs a head of that
  // whole alignment to stay aligned. The total is rounded up to a multiple of the alignment, as
  // aligned_alloc may demand: alignment 64 and size 100 give head 64 and (64 + 100 + 63) / 64 * 64
  // = 192 bytes.
  const std::size_t head = alignment > kHeader ? alignment : kHeader;
  void* raw =
      alignment > kHeader
          ? std::aligned_alloc(alignment, (head + size + alignment - 1) / alignment * alignment)
          : std::malloc(head + size);
  if (raw == nullptr) return nullptr;
  auto* user = static_cast<char*>(raw) + head;
  // Stored directly below the user pointer whatever the head is, so Free finds both values without
  // knowing the alignment.
  reinterpret_cast<std::size_t*>(user)[-1] = size;
  reinterpret_cast<std::size_t*>(user)[-2] = head;
  ++g_counts.allocations;
  // Counts the bytes the caller asked for, without header or rounding.
  g_counts.bytes += static_cast<std::int64_t>(size);
  g_counts.liveBytes += static_cast<std::int64_t>(size);
  if (g_counts.liveBytes > g_counts.peakLiveBytes) g_counts.peakLiveBytes = g_counts.liveBytes;
  return user;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  auto* user = static_cast<char*>(p);
  // Both values must be read before the block is freed, as they lie inside it.
  const std::size_t size = reinterpret_cast<std::size_t*>(user)[-1];
  const std::size_t head = reinterpret_cast<std::size_t*>(user)[-2];
  // Only the live count falls; allocations and bytes are running totals, which callers compare by
  // difference.
  g_counts.liveBytes -= static_cast<std::int64_t>(size);
  std::free(user - head);
}
}  // namespace

KEPBenchHeapCounts KEPBenchHeapNow() { return g_counts; }
void KEPBenchHeapResetPeak() { g_counts.peakLiveBytes = g_counts.liveBytes; }

// clang-format off
KEP_BENCH_EXPORTED void* operator new(std::size_t n) { return AllocateOrThrow(n, kHeader); }
KEP_BENCH_EXPORTED void* operator new[](std::size_t n) { return AllocateOrThrow(n, kHeader); }
// The nothrow forms hand the null on to the caller instead of throwing.
KEP_BENCH_EXPORTED void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, kHeader); }
KEP_BENCH_EXPORTED void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, kHeader); }
// An alignment up to kHeader takes the malloc path; only a larger one reaches aligned_alloc.
KEP_BENCH_EXPORTED void* operator new(std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
KEP_BENCH_EXPORTED void* operator new[](std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
KEP_BENCH_EXPORTED void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, static_cast<std::size_t>(a)); }
KEP_BENCH_EXPORTED void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, static_cast<std::size_t>(a)); }
// Every form of delete ends in Free; the size and alignment arguments are ignored because the
// header holds what is needed.
KEP_BENCH_EXPORTED void operator delete(void* p) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete[](void* p) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete(void* p, std::size_t) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete[](void* p, std::size_t) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
KEP_BENCH_EXPORTED void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
// clang-format on
