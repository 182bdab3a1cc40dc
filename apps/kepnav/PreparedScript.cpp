#include "PreparedScript.h"

#include "InputFile.h"
#include "Quoting.h"

#include <filesystem>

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

std::optional<ScriptProblem> PrepareScript(const std::string& file, const InputLimits& limits,
                                           PreparedScript& prepared) {
  InputResult<std::string> text =
      ReadInputFile(file, limits.scriptBytes, {"session script", "--max-script-size"});
  if (text.error) return ScriptProblem{text.error->line, text.error->Describe()};
  InputResult<SessionScript> parsed = ParseSession(*text.value, file, limits);
  if (parsed.error) return ScriptProblem{parsed.error->line, parsed.error->Describe()};
  prepared.script = std::move(*parsed.value);
  for (const SessionStep& step : prepared.script.steps) {
    if (step.action != Action::Load) continue;
    prepared.loadsData = true;
    DataResult data = LoadProductDataFile(ResolveLoad(file, step.args[0]), limits);
    if (data.error)
      return ScriptProblem{step.line, file + ":" + std::to_string(step.line) + ": cannot load " +
                                          Quoted(step.args[0]) + ": " + data.error->Describe()};
    prepared.loads.emplace(step.line, std::move(*data.value));
  }
  return std::nullopt;
}

}  // namespace kepnav
