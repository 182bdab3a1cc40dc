/*
 * Defines one function with C linkage that returns 1.
 */
#include "KEPTQVGenericCmdModule.h"

extern "C" int BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd() { return 1; }
