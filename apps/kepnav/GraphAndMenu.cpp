/*
 * Carries out the graph and menu requests: each opens a session host, writes its result to out or
 * its error to err, and returns 0 or 2.
 */
#include "GraphDot.h"
#include "Programs.h"
#include "SessionHost.h"

#include <ostream>

namespace kepnav {

int PrintGraph(const std::string& header, const std::string& svgFile, const ProgramOptions& options,
               std::ostream& out, std::ostream& err) {
  // Kept outside the block so that the text outlives the host, which is gone before Graphviz runs.
  std::string dot;
  {
    SessionHost host(options.Plugins());
    std::optional<std::string> problem = host.Open(options.data);
    if (!problem) problem = HeaderGraph(host, header, dot);
    if (problem) {
      err << "kepnav: " << *problem << "\n";
      return 2;
    }
  }
  if (svgFile.empty()) {
    out << dot;
    return 0;
  }
  if (auto problem = RenderSvg(dot, svgFile)) {
    err << "kepnav: " << *problem << "\n";
    return 2;
  }
  return 0;
}

int PrintMenu(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
  SessionHost host(options.Plugins());
  if (auto problem = host.Open(options.data)) {
    err << "kepnav: " << *problem << "\n";
    return 2;
  }
  out << host.Menu();
  return 0;
}

}  // namespace kepnav
