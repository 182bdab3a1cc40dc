/*
 * Writes a size in the largest listed unit that divides it exactly: 65536 gives "64 KiB", 1536
 * stays "1536 bytes".
 */
#include "InputLimits.h"

#include <iterator>

namespace kepnav {

std::string DescribeSize(std::size_t bytes) {
  constexpr const char* kUnits[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
  std::size_t unit = 0;
  // Without the 1024 test, 0 would climb to "0 TiB".
  while (unit + 1 < std::size(kUnits) && bytes >= 1024 && bytes % 1024 == 0) {
    bytes /= 1024;
    ++unit;
  }
  return std::to_string(bytes) + " " + kUnits[unit];
}

}  // namespace kepnav
