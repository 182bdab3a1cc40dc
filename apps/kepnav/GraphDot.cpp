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
#include <sstream>

namespace kepnav {
namespace {

/// The text for a picture: journal serials ("#12") left out, quotes and backslashes escaped.
std::string ForPicture(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
      continue;
    }
    out += c;
  }
  return Escaped(out);
}

/// `label` with each "CondN" replaced by `method`.
std::string NamedGuard(std::string label, const std::string& method) {
  if (method.empty()) return label;
  for (std::size_t at = label.find("Cond"); at != std::string::npos; at = label.find("Cond", at)) {
    std::size_t end = at + 4;
    while (end < label.size() && std::isdigit(static_cast<unsigned char>(label[end]))) ++end;
    if (end == at + 4) {
      at = end;
      continue;
    }
    label.replace(at, end - at, method);
    at += method.size();
  }
  return label;
}

}  // namespace

std::string GraphToDot(const std::string& title, const KEPGraphDescription& graph,
                       const PatternGuide* guide) {
  std::ostringstream dot;
  dot << "digraph \"" << ForPicture(title) << "\" {\n"
      << "  rankdir=LR;\n"
      << "  labelloc=t;\n  label=\"" << ForPicture(title) << "\";\n"
      << "  node [shape=box, style=rounded, fontname=\"Helvetica\"];\n"
      << "  edge [fontname=\"Helvetica\", fontsize=10];\n"
      << "  start [shape=point, width=0.15];\n";
  // The end point only where something leads to it.
  const bool ends =
      graph.states.empty() || std::any_of(graph.transitions.begin(), graph.transitions.end(),
                                          [](const auto& t) { return t.to.empty(); });
  if (ends) dot << "  end [shape=doublecircle, label=\"\", width=0.15];\n";
  std::string initial;
  for (std::size_t i = 0; i < graph.states.size(); ++i) {
    const auto& s = graph.states[i];
    std::string label = s.name;
    if (!s.agents.empty()) {
      label += "\\n";
      for (std::size_t a = 0; a < s.agents.size(); ++a)
        label += (a ? ", " : "agents: ") + ForPicture(s.agents[a]);
    }
    dot << "  \"" << ForPicture(s.name) << "\" [label=\"" << ForPicture(s.name)
        << label.substr(s.name.size()) << "\"];\n";
    if (s.initial) initial = s.name;
  }
  if (!initial.empty()) dot << "  start -> \"" << ForPicture(initial) << "\";\n";
  for (std::size_t i = 0; i < graph.transitions.size(); ++i) {
    const auto& t = graph.transitions[i];
    const PatternGuide::Step* step =
        guide && i < guide->transitions.size() ? &guide->transitions[i] : nullptr;
    std::string guard = t.guard.empty() ? "always" : t.guard;
    if (step) guard = NamedGuard(guard, step->guard);
    std::string label = std::to_string(i + 1) + ". " + guard;
    if (step)
      label += " / " + step->action;
    else if (!t.action.empty())
      label += " / " + t.action;
    dot << "  \"" << ForPicture(t.from) << "\" -> ";
    if (t.to.empty())
      dot << "end";
    else
      dot << '"' << ForPicture(t.to) << '"';
    dot << " [label=\"" << ForPicture(label) << "\"];\n";
  }
  if (!graph.csoClients.empty()) {
    std::string clients;
    for (const auto& c : graph.csoClients) clients += (clients.empty() ? "" : ", ") + c;
    dot << "  cso [shape=note, label=\"clients of the current selection:\\n"
        << ForPicture(clients) << "\"];\n";
  }
  if (guide && !guide->outside.empty()) {
    // One line of the note a line of the text, left-aligned ("\l" ends a line in DOT).
    std::string note;
    std::istringstream lines(guide->outside);
    for (std::string line; std::getline(lines, line);) note += ForPicture(line) + "\\l";
    dot << "  note [shape=note, label=\"" << ForPicture(guide->pattern) << "\\n\\n"
        << note << "\"];\n";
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
  host.Session().RunEvent([&] {
    KEPCommand* command = found->CreateCommand();
    if (!command) {
      problem = "the header " + Quoted(header) + " made no command";
      return;
    }
    // A plain command has no graph: its whole interaction runs from Activate, as the note says.
    KEPGraphDescription graph;
    if (auto* state = dynamic_cast<KEPStateCommand*>(command)) {
      state->BuildGraph();
      graph = state->DescribeGraph();
    }
    dot = GraphToDot(header + " (" + command->Name().Text() + ")", graph, GuideFor(*command));
    command->Release();
  });
  return problem;
}

std::optional<std::string> RenderSvg(const std::string& dot, const std::string& file) {
  const ChildResult dotRun = RunWithInput("dot", {"-Tsvg", "-o" + file}, dot);
  if (!dotRun.started)
    return "Graphviz's dot was not found: install graphviz, or render the DOT yourself "
           "(kepnav graph HEADER | dot -Tsvg -o FILE)";
  if (dotRun.status != 0) return "Graphviz's dot could not write " + file;
  return std::nullopt;
}

}  // namespace kepnav
