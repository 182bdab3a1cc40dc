/*
 * Defines the one process-wide _watchers byte, which starts at zero.
 */
#include "KEPFastPath.h"

unsigned char KEPFastPath::_watchers = 0;
