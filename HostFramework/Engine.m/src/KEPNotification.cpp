/*
 * Notifications are built in kept blocks, which deletion gives back for reuse.
 */
#include "KEPNotification.h"

#include "KEPKeptBlocks.h"

#include <new>

namespace {
constinit KEPKeptBlocks g_keptBlocks{sizeof(KEPNotification)};
}  // namespace

KEPNotification* KEPNotification::Make(const char* name) {
  return ::new (g_keptBlocks.Take()) KEPNotification(name);
}

// A block of another size is freed, not kept.
void KEPNotification::operator delete(void* p, std::size_t size) noexcept {
  g_keptBlocks.Give(p, size);
}
