// What kepnav knows of the library's eight patterns, to tell them in graphs: the pattern's name,
// for each transition the library adds (in the order it adds them) the guard method and the action
// behind the engine's numbered labels, and what the command does outside any transition.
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

/// The guide of the library class the command derives from, or null for another command.
const PatternGuide* GuideFor(const KEPBaseUnknown& command);

}  // namespace kepnav
