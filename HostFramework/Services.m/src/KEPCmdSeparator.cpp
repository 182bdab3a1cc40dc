/*
 * Adds a menu entry with no behaviour of its own; its construction is journalled with name and
 * persistence.
 */
#include "KEPCmdSeparator.h"

#include "KEPJournal.h"

KEPImplementPlatformClass(KEPCmdSeparator, KEPCmdAccess)

KEPCmdSeparator::KEPCmdSeparator(const KEPString& name, Persistence persistence)
    : KEPCmdAccess(name, persistence) {
  KEPJournalCall(this, "KEPCmdSeparator", name, static_cast<int>(persistence));
}

KEPCmdSeparator::~KEPCmdSeparator() = default;
