/*
 * Turns a session script into steps and loaded data that are ready to run. PrepareScript reads the
 * text, parses it, then walks the steps in script order, passing commands and loaded data to one
 * ScriptCheck, and stops at the first problem. The data is kept by the line of its step, which is
 * how Lookup finds it again when the script runs.
 */
#include "PreparedScript.h"

#include "InputFile.h"
#include "Platform.h"
#include "Quoting.h"
#include "ScriptCheck.h"

#include <algorithm>
#include <filesystem>

namespace kepnav {
std::string ResolveLoad(const std::string& script, const std::string& path) {
  // Both are UTF-8 texts, whatever the system's names are made of.
  const std::filesystem::path p = PathFromUtf8(path);
  if (p.is_absolute()) return path;
  // The script "tests/a.txt" loading "../data/b.json" gives "data/b.json"; the ".." is folded in
  // the text alone, without asking the file system.
  return Utf8FromPath((PathFromUtf8(script).parent_path() / p).lexically_normal());
}

// The returned function holds this object's address, so the PreparedScript must outlive it and
// stay where it is. A line with no loaded data makes at() throw.
SessionRunner::DataLookup PreparedScript::Lookup() const {
  // The data as it was read and checked, not a copy: a large product is held once by the script
  // and once by the session it is added to.
  return
      [this](const SessionStep& step, std::string_view) { return StepData(loads.at(step.line)); };
}

std::optional<ScriptProblem> PrepareScript(const std::string& file, const ProgramOptions& options,
                                           PreparedScript& prepared) {
  const InputLimits& limits = options.limits;
  InputResult<std::string> text =
      ReadInputFile(file, limits.scriptBytes, {"session script", "--max-script-size"});
  if (text.error) return ScriptProblem{text.error->line, text.error->Describe()};
  InputResult<SessionScript> parsed = ParseSession(std::move(*text.value), file, limits);
  if (parsed.error) return ScriptProblem{parsed.error->line, parsed.error->Describe()};
  prepared.script = std::move(*parsed.value);
  // Settled before the check is built, because a script with any load step is checked without the
  // default data.
  prepared.loadsData = std::any_of(prepared.script.steps.begin(), prepared.script.steps.end(),
                                   [](const SessionStep& s) { return s.action->LoadsData(); });
  ScriptCheck check(options.plugins, prepared.loadsData ? nullptr : options.data);
  if (check.OpenError()) return ScriptProblem{0, *check.OpenError()};
  for (const SessionStep& step : prepared.script.steps) {
    const auto problem = [&](const std::string& message) {
      return ScriptProblem{step.line, file + ":" + std::to_string(step.line) + ": " + message};
    };
    if (!step.action->LoadsData()) {
      if (auto unknown = check.Check(step)) return problem(*unknown);
      continue;
    }
    DataResult data = LoadProductDataFile(ResolveLoad(file, std::string(step.args[0])), limits);
    if (data.error)
      return problem("cannot load " + Quoted(step.args[0]) + ": " + data.error->Describe());
    // This must come before the move below, which takes the contents of data.
    if (auto clash = check.Load(*data.value)) return problem(*clash);
    prepared.loads.emplace(step.line, std::move(*data.value));
  }
  return std::nullopt;
}

}  // namespace kepnav
