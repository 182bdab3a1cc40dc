// Compiled within the Geometry module: the product services lie below it, in reach.
#include "KEPModelFormats.h"
#include "KEPProductServices.h"
