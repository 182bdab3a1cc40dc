// Included after every header that command code may include (see CMakeLists.txt): none of them
// may bring in the ray or model libraries of the geometry module, which are its sources' alone.
#pragma once

#if defined(RTC_VERSION_MAJOR) || defined(OCC_VERSION_MAJOR)
#error "a header that command code includes brings in Embree or Open CASCADE"
#endif
