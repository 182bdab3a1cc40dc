/*
 * Turns a command's state graph into DOT text and, on request, into an SVG file. HeaderGraph makes
 * the command inside a session event, takes a description of its graph and passes it to GraphToDot
 * with the guide for that command. GraphToDot settles a unique node name for each state, then
 * writes states, transitions and notes. States are matched by serial, not by name, and serial 0
 * stands for no state. RenderSvg works on the finished text alone and needs no session.
 */
#include "GraphDot.h"

#include "KEPCommandHeader.h"
#include "KEPHostSession.h"
#include "KEPStateCommand.h"
#include "PatternGuide.h"
#include "Platform.h"
#include "Quoting.h"
#include "SessionHost.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace kepnav {
namespace {

/// The node of each state: its name, unless another state has the same name; then the name with
/// the state's serial, made unique against every other node. Only the labels are shown.
std::map<unsigned long, std::string> StateNodes(const KEPGraphDescription& graph) {
  std::map<std::string, int> named;
  for (const auto& s : graph.states) ++named[s.name];
  // Names held by a single state are reserved first. Two states "Pick" with serials 3 and 7 become
  // "Pick#3" and "Pick#7", but if another state is really called "Pick#3", that one keeps it and
  // the first becomes "Pick#3'".
  std::set<std::string> used;
  for (const auto& s : graph.states)
    if (named[s.name] == 1) used.insert(s.name);
  std::map<unsigned long, std::string> nodes;
  for (const auto& s : graph.states) {
    std::string node = s.name;
    if (named[s.name] > 1) {
      node += "#" + std::to_string(s.serial);
      while (!used.insert(node).second) node += "'";
    }
    nodes.emplace(s.serial, node);
  }
  return nodes;
}

/// `label` with each "CondN" replaced by `method`.
std::string NamedGuard(std::string label, const std::string& method) {
  if (method.empty()) return label;
  for (std::size_t at = label.find("Cond"); at != std::string::npos; at = label.find("Cond", at)) {
    std::size_t end = at + 4;
    while (end < label.size() && std::isdigit(static_cast<unsigned char>(label[end]))) ++end;
    // "Cond" with no digit after it, as in "Condition", is ordinary text and stays.
    if (end == at + 4) {
      at = end;
      continue;
    }
    label.replace(at, end - at, method);
    // Goes on after the inserted text: a method whose own name contains "Cond" would otherwise be
    // found again, and one named "Cond1" would keep the loop running forever.
    at += method.size();
  }
  return label;
}

}  // namespace

std::string GraphToDot(const std::string& title, const KEPGraphDescription& graph,
                       const PatternGuide* guide) {
  std::ostringstream dot;
  dot << "digraph \"" << Escaped(title) << "\" {\n"
      << "  rankdir=LR;\n"
      << "  labelloc=t;\n  label=\"" << Escaped(title) << "\";\n"
      << "  node [shape=box, style=rounded, fontname=\"Helvetica\"];\n"
      << "  edge [fontname=\"Helvetica\", fontsize=10];\n"
      << "  start [shape=point, width=0.15];\n";
  // The end point only where something leads to it.
  const bool ends =
      graph.states.empty() || std::any_of(graph.transitions.begin(), graph.transitions.end(),
                                          [](const auto& t) { return t.to.serial == 0; });
  if (ends) dot << "  end [shape=doublecircle, label=\"\", width=0.15];\n";
  const std::map<unsigned long, std::string> nodes = StateNodes(graph);
  // A transition from or to a state of no graph (or from none) is drawn under its name.
  const auto node = [&](const KEPGraphDescription::Object& state) {
    if (state.serial == 0) return Escaped("null");
    const auto found = nodes.find(state.serial);
    return Escaped(found != nodes.end() ? found->second : state.name);
  };
  const KEPGraphDescription::State* initial = nullptr;
  for (const auto& s : graph.states) {
    // Names are escaped one by one, so that the \n put between them stays a DOT line break.
    std::string label = Escaped(s.name);
    for (std::size_t a = 0; a < s.agents.size(); ++a)
      label += (a ? ", " : "\\nagents: ") + Escaped(s.agents[a].name);
    dot << "  \"" << node(s) << "\" [label=\"" << label << "\"];\n";
    if (s.initial) initial = &s;
  }
  if (initial) dot << "  start -> \"" << node(*initial) << "\";\n";
  for (std::size_t i = 0; i < graph.transitions.size(); ++i) {
    const auto& t = graph.transitions[i];
    // Guide steps are matched to transitions by position, so both must be in the same order.
    // Transitions beyond the guide's last step keep the engine's labels.
    const PatternGuide::Step* step =
        guide && i < guide->transitions.size() ? &guide->transitions[i] : nullptr;
    std::string guard = t.guard.empty() ? "always" : t.guard;
    if (step) guard = NamedGuard(guard, step->guard);
    // Ranks count from 1: a first transition with no guard, no action and no guide step reads "1.
    // always".
    std::string label = std::to_string(i + 1) + ". " + guard;
    if (step)
      label += " / " + step->action;
    else if (!t.action.empty())
      label += " / " + t.action;
    dot << "  \"" << node(t.from) << "\" -> ";
    if (t.to.serial == 0)
      dot << "end";
    else
      dot << '"' << node(t.to) << '"';
    dot << " [label=\"" << Escaped(label) << "\"];\n";
  }
  if (!graph.csoClients.empty()) {
    std::string clients;
    for (const auto& c : graph.csoClients) clients += (clients.empty() ? "" : ", ") + c.name;
    dot << "  cso [shape=note, label=\"clients of the current selection:\\n"
        << Escaped(clients) << "\"];\n";
  }
  if (guide && !guide->outside.empty()) {
    // One line of the note a line of the text, left-aligned ("\l" ends a line in DOT).
    std::string note;
    std::istringstream lines(guide->outside);
    for (std::string line; std::getline(lines, line);) note += Escaped(line) + "\\l";
    dot << "  note [shape=note, label=\"" << Escaped(guide->pattern) << "\\n\\n"
        << note << "\"];\n";
    // With no states there is nothing else to link the start to the end, so the note itself stands
    // between them.
    if (graph.states.empty()) dot << "  start -> note -> end [style=dashed];\n";
  }
  dot << "}\n";
  return dot.str();
}

std::optional<std::string> HeaderGraph(SessionHost& host, const std::string& header,
                                       std::string& dot) {
  KEPCommandHeader* found = KEPCommandHeader::Find(header);
  if (!found) return "no command header " + Quoted(header) + " is registered";
  std::optional<std::string> problem;
  // The lambda fills problem and dot by reference, and both are used once RunEvent returns, so the
  // event has to run within this call.
  host.Session().RunEvent([&] {
    KEPCommand* command = found->CreateCommand();
    if (!command) {
      problem = "the header " + Quoted(header) + " made no command";
      return;
    }
    // A plain command has no graph: its whole interaction runs from Activate, as the note says.
    KEPGraphDescription graph;
    if (auto* state = dynamic_cast<KEPStateCommand*>(command)) {
      // The command is never started, so its graph is built here, before it is described.
      state->BuildGraph();
      graph = state->DescribeGraph();
    }
    // The name and the guide are taken from the command, so this has to come before the Release.
    dot = GraphToDot(header + " (" + command->Name().Text() + ")", graph, GuideFor(*command));
    command->Release();
  });
  return problem;
}

std::optional<std::string> RenderSvg(const std::string& dot, const std::string& file) {
  // The file name is joined to -o in one argument, so a name that begins with a dash is not read
  // as an option.
  const ChildResult dotRun = RunWithInput("dot", {"-Tsvg", "-o" + file}, dot);
  if (!dotRun.started)
    return "Graphviz's dot was not found: install graphviz, or render the DOT yourself "
           "(kepnav graph HEADER | dot -Tsvg -o FILE)";
  if (dotRun.status != 0) return "Graphviz's dot could not write " + file;
  return std::nullopt;
}

}  // namespace kepnav
