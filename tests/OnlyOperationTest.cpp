/*
 * Checks only that these headers compile; its single test always succeeds.
 */
#include "KEPSessionTest.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
TEST(Placeholder, Builds) { SUCCEED(); }
