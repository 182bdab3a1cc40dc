// libFuzzer target: the data-file loader of kepnav on any input, and what it takes loaded into a
// session.
#include "InputInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kepnav_invariants::Verdict verdict = kepnav_invariants::CheckData(text);
  if (!verdict.empty()) {
    std::fprintf(stderr, "data file: %s\n", verdict.c_str());
    std::abort();
  }
  return 0;
}
