// `kepnav new --pattern PATTERN NAME`: writes a client project of one command of that pattern (its
// command, plugin, data, session script, GoogleTest and CMakeLists.txt with the session tests)
// that builds against the installed package and passes at once.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kepnav {

/// One pattern a project can start from: the name of its page in docs/patterns/, its library
/// class, and the sample command whose sources the project's command starts as.
struct ProjectTemplate {
  const char* page;
  const char* libraryClass;
  const char* pattern;     // in words
  const char* sampleStem;  // the sample's class without "Cmd": renamed to the project's name
  const char* header;      // the sample's header file
  const char* source;      // and its source
  const char* script;      // the session script of the pattern's route, on the sample bike
};

/// Every pattern, in the order of docs/patterns/patterns.json (generated: NewProjectTemplates.cpp).
const std::vector<ProjectTemplate>& ProjectTemplates();

/// The files of the project: CMakeLists.txt, <Name>Cmd.h/.cpp, <Name>Plugin.cpp, <Name>Test.cpp,
/// data.json and <name>.kepsession, with their texts.
struct ProjectFile {
  std::string path;
  std::string text;
};
/// The project NAME of that pattern (NAME: a letter, then letters, digits, '-' or '_'); an error
/// text (with the patterns there are) for an unknown pattern or a bad name.
std::string MakeProjectFiles(const std::string& pattern, const std::string& name,
                             std::vector<ProjectFile>& files);

/// Writes the project into `folder` (NAME when empty), which must not exist or be empty, so that
/// nothing of the user's is overwritten. Returns the exit status: 0, or 2 with the reason on `err`.
int NewProject(const std::string& pattern, const std::string& name, const std::string& folder,
               std::ostream& out, std::ostream& err);

}  // namespace kepnav
