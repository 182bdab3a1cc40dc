#include "PreparedScript.h"

#include "Quoting.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kepnav {
std::string ResolveLoad(const std::string& script, const std::string& path) {
  const std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  return (std::filesystem::path(script).parent_path() / p).lexically_normal().string();
}

SessionRunner::DataLookup PreparedScript::Lookup() const {
  return [this](const SessionStep& step, const std::string&) {
    return DataResult{loads.at(step.line), std::nullopt};
  };
}

std::optional<ScriptProblem> PrepareScript(const std::string& file, PreparedScript& prepared) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return ScriptProblem{0, file + ": cannot open the session script"};
  std::ostringstream text;
  text << in.rdbuf();
  ParseResult parsed = ParseSession(text.str(), file);
  if (parsed.error) return ScriptProblem{parsed.error->line, parsed.error->Describe()};
  prepared.script = std::move(*parsed.script);
  for (const SessionStep& step : prepared.script.steps) {
    if (step.action != Action::Load) continue;
    prepared.loadsData = true;
    DataResult data = LoadProductDataFile(ResolveLoad(file, step.args[0]));
    if (data.error)
      return ScriptProblem{step.line, file + ":" + std::to_string(step.line) + ": cannot load " +
                                          Quoted(step.args[0]) + ": " + data.error->Describe()};
    prepared.loads.emplace(step.line, std::move(*data.data));
  }
  return std::nullopt;
}

}  // namespace kepnav
