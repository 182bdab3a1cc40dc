// The sizes past which kepnav refuses its input instead of reading on: a data file, a session
// script and one line of a script. The defaults are far beyond any real structure or session, and
// keep a mistaken input (a disk image, a log) from taking the machine's memory; the command line
// sets them (--max-data-size, --max-script-size, --max-line-length).
#pragma once

#include <cstddef>
#include <string>

namespace kepnav {

struct InputLimits {
  std::size_t dataBytes = std::size_t{256} << 20;   // 256 MiB: some four million objects
  std::size_t scriptBytes = std::size_t{64} << 20;  // 64 MiB
  std::size_t lineBytes = std::size_t{1} << 20;     // 1 MiB: a `select` of some 30,000 paths
  /// What a model of the model-format library may hold, and how finely its B-rep is meshed
  /// (--max-triangles, --max-depth, --deflection; KEPModelReadOptions has the defaults).
  int modelTriangles = 50'000'000;
  int modelDepth = 256;
  double deflection = 0;  // 0: a thousandth of each part's size
};

/// "256 MiB", "64 KiB", "100 bytes": a limit as errors tell it.
std::string DescribeSize(std::size_t bytes);

}  // namespace kepnav
