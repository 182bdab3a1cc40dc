// Test helper: ordered subsequences of the journal matched by fragment, for lines whose serials a
// test cannot know in advance (objects the command makes inside an event).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

/// Succeeds when every fragment occurs in `lines`, each in a later line than the one before.
inline ::testing::AssertionResult FragmentsInOrder(const std::vector<std::string>& lines,
                                                   const std::vector<std::string>& fragments) {
  std::size_t next = 0;
  for (const std::string& line : lines)
    if (next < fragments.size() && line.find(fragments[next]) != std::string::npos) ++next;
  if (next == fragments.size()) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "missing, in order, from fragment: " << fragments[next] << "\njournal:\n";
  for (const std::string& line : lines) out << "  " << line << "\n";
  return ::testing::AssertionFailure() << out.str();
}
