// The state graph of a command as Graphviz DOT: states with their agents, the initial state
// entered from a start point, transitions in the order they are tried, each labelled with its
// rank, guard and action; a transition to no state ends at a stop point.
#pragma once

#include <optional>
#include <string>

struct KEPGraphDescription;

namespace kepnav {

class SessionHost;
struct PatternGuide;

/// `guide` (may be null) names the guards and actions behind the engine's numbered labels and adds
/// a note of what runs outside the transitions.
std::string GraphToDot(const std::string& title, const KEPGraphDescription& graph,
                       const PatternGuide* guide);

/// Makes the command of `header` without starting it, builds its graph and gives its DOT. A
/// command that is no state command gets a start point, a note of what its activation does and
/// the end. An error text when the header is not registered or makes no command.
std::optional<std::string> HeaderGraph(SessionHost& host, const std::string& header,
                                       std::string& dot);

/// Renders DOT into an SVG file with Graphviz's `dot`; an error text when it cannot.
std::optional<std::string> RenderSvg(const std::string& dot, const std::string& file);

}  // namespace kepnav
