/*
 * Makes notifications from a store of kept blocks and offers each block back to it on deletion,
 * for a later one to reuse.
 */
#include "KEPNotification.h"

#include "KEPKeptBlocks.h"

namespace {
constinit KEPKeptBlocks g_keptBlocks{sizeof(KEPNotification)};
}  // namespace

KEPNotification* KEPNotification::Make(const char* name) {
  return g_keptBlocks.Make<KEPNotification>(name);
}

void* KEPNotification::operator new(std::size_t size) noexcept {
  return KEPBaseUnknown::operator new(size);
}

void KEPNotification::operator delete(void* p, std::size_t size) noexcept {
  g_keptBlocks.Give(p, size);
}
