/*
 * Creates a client project by renaming a pattern's sample sources and filling in shared template
 * texts. MakeProjectFiles checks the pattern and the name and builds each text in memory;
 * NewProject then checks the target folder, writes the files and takes them back if one fails. A
 * wrong pattern or name is therefore refused before the disk is touched.
 */
#include "NewProject.h"

#include "Platform.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

namespace kepnav {

// The project files that are the same for every pattern (generated with the templates).
extern const char* const kProjectCMakeLists;
extern const char* const kProjectPlugin;
extern const char* const kProjectTest;
extern const char* const kProjectData;

namespace {

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty string is found at each position and the loop would
// not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

bool IsProjectName(const std::string& name) {
  // The casts matter: the <cctype> functions are undefined for negative values, which a plain char
  // can hold for non-ASCII bytes.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

/// "where-used" and "where_used" give "WhereUsed"; "WhereUsed" stays; "MyCmd" gives "My", since the
/// files and the class add "Cmd" themselves (no MyCmdCmd).
std::string ClassStem(const std::string& name) {
  std::string stem;
  bool upper = true;
  for (const char c : name) {
    if (c == '-' || c == '_') {
      upper = true;
      continue;
    }
    stem += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  // The size test keeps a project called "cmd" from ending up with an empty stem; it stays "Cmd".
  if (stem.size() > 3 && stem.ends_with("Cmd")) stem.resize(stem.size() - 3);
  return stem;
}

/// "where-used" and "WhereUsed" give "where_used" and "where_used": a target and file name.
std::string TargetName(const std::string& name) {
  std::string target;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (name[i] == '-' || name[i] == '_') {
      // Runs of separators collapse and leading ones vanish: "a--b" gives "a_b".
      if (!target.empty() && target.back() != '_') target += '_';
    } else if (std::isupper(c)) {
      // Only a step from lower to upper case starts a new word, so "HTTPServer" gives
      // "httpserver". In "a-B" the character before 'B' is '-', so no second underscore is added.
      if (i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]))) target += '_';
      target += static_cast<char>(std::tolower(c));
    } else {
      target += name[i];
    }
  }
  return target;
}

std::string PatternNames() {
  std::string names;
  for (const ProjectTemplate& t : ProjectTemplates()) names += std::string("\n  ") + t.page;
  return names;
}

}  // namespace

std::string MakeProjectFiles(const std::string& pattern, const std::string& name,
                             std::vector<ProjectFile>& files) {
  const ProjectTemplate* chosen = nullptr;
  for (const ProjectTemplate& t : ProjectTemplates())
    if (pattern == t.page) chosen = &t;
  if (chosen == nullptr)
    return "no pattern \"" + pattern + "\"; the patterns (docs/patterns/):" + PatternNames();
  if (!IsProjectName(name))
    return "\"" + name +
           "\" is no project name: expected a letter, then letters, digits, '-' or "
           "'_' (where-used, WhereUsed)";
  const std::string stem = ClassStem(name);
  const std::string target = TargetName(name);
  // The sample's names become the project's: its class, header file, command and header names.
  auto own = [&](const char* text) {
    // The sample's stem must go first, while the text holds nothing of the project's name yet.
    // With stem "CountParts" and project "CountPartsFast", filling @NAME@ first would let this
    // step turn it into "CountPartsFastFast".
    std::string out = ReplaceAll(text, chosen->sampleStem, stem);
    out = ReplaceAll(out, "@NAME@", stem);
    out = ReplaceAll(out, "@TARGET@", target);
    out = ReplaceAll(out, "@PATTERN@", chosen->pattern);
    out = ReplaceAll(out, "@PAGE@", chosen->page);
    return ReplaceAll(out, "@CLASS@", chosen->libraryClass);
  };
  // Reached only when both checks passed, so on an error `files` keeps what the caller had in it.
  // The name "where-used" gives WhereUsedCmd.h but where_used.kepsession; data.json goes in
  // unchanged.
  files = {
      {"CMakeLists.txt", own(kProjectCMakeLists)},   {stem + "Cmd.h", own(chosen->header)},
      {stem + "Cmd.cpp", own(chosen->source)},       {stem + "Plugin.cpp", own(kProjectPlugin)},
      {stem + "Test.cpp", own(kProjectTest)},        {"data.json", kProjectData},
      {target + ".kepsession", own(chosen->script)},
  };
  return {};
}

int NewProject(const std::string& pattern, const std::string& name, const std::string& folder,
               std::ostream& out, std::ostream& err) {
  std::vector<ProjectFile> files;
  if (const std::string error = MakeProjectFiles(pattern, name, files); !error.empty()) {
    err << "kepnav new: " << error << "\n";
    return 2;
  }
  // The folder is UTF-8 as every word of the command line: the system's wide name on Windows.
  const std::filesystem::path dir = PathFromUtf8(folder.empty() ? name : folder);
  const std::string shown = Utf8FromPath(dir);
  std::error_code ec;
  // Remembered before the folder is created, because the cleanup below may remove only a folder
  // that this call made.
  const bool existed = std::filesystem::exists(dir, ec);
  if (existed && !std::filesystem::is_empty(dir, ec)) {
    err << "kepnav new: " << shown << " exists and is not empty: nothing written\n";
    return 2;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    err << "kepnav new: cannot make " << shown << ": " << ec.message() << "\n";
    return 2;
  }
  for (const ProjectFile& file : files) {
    const std::filesystem::path path = dir / file.path;
    // Binary mode keeps the line ends as they are in the templates, on Windows too.
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << file.text;
    // Closing flushes what is still buffered, so a full disk shows in the stream's state before it
    // is tested.
    stream.close();
    if (!stream) {
      // The cleanup walks the whole list, including files not reached yet: removing a missing file
      // is no error. The folder was empty at the check above, so these names are the project's
      // own.
      err << "kepnav new: cannot write " << Utf8FromPath(path) << ": nothing written\n";
      // No half project: what was written goes (the folder too, when it was made here).
      for (const ProjectFile& written : files) std::filesystem::remove(dir / written.path, ec);
      if (!existed) std::filesystem::remove(dir, ec);
      return 2;
    }
  }
  out << "kepnav new: " << shown << ": a " << pattern << " command, " << files.size() << " files\n"
      << "  cmake -S " << shown << " -B build -G Ninja -DCMAKE_PREFIX_PATH=<the package's prefix>\n"
      << "  cmake --build build && ctest --test-dir build --output-on-failure\n";
  return 0;
}

}  // namespace kepnav
