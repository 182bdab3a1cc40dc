// As a header of the stand-in would be if it included Embree: the check must catch it.
#include <embree3/rtcore.h>

#include "NoRayLibrary.h"
