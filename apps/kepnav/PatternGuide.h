// What kepnav knows of the library's patterns, to tell them in graphs: the pattern's name, for each
// transition the library adds (in the order it adds them) the guard method and the action behind
// the engine's numbered labels, and what the command does outside any transition. It is read from
// the one list of the patterns, docs/patterns/patterns.json, embedded at build time.
#pragma once

#include <string>
#include <vector>

class KEPBaseUnknown;

namespace kepnav {

struct PatternGuide {
  struct Step {
    std::string guard;   // the method behind the label "CondN" of that transition, or empty
    std::string action;  // the action that the transition runs
  };
  std::string className;
  std::string pattern;
  std::vector<Step> transitions;
  std::string outside;  // what happens without a transition, or empty
};

/// The guide of the library class nearest to the command's own class among those it derives
/// from (a one-selection-and-dialog command is also a one-selection command), or null for a
/// command of no library class.
const PatternGuide* GuideFor(const KEPBaseUnknown& command);

/// The text of docs/patterns/patterns.json as it was at build time (generated: PatternList.cpp.in).
const char* PatternListJson();

}  // namespace kepnav
