// kepnav: runs sessions of client commands headless, interactively, or shows their graphs and
// menus. See docs/session-language.md.
#include "CrashReport.h"
#include "DefaultPlugin.h"
#include "ModelInfo.h"
#include "NewProject.h"
#include "OptionValues.h"
#include "Platform.h"
#include "PluginSearch.h"
#include "Programs.h"
#include "Shard.h"
#include "Version.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <variant>

namespace {

/// More processes than any machine runs well at once would only cost their starts.
constexpr int kMostJobs = 1024;

/// True when `word` names an option of `app` that takes a value and does not hold it
/// (--plugin PATH, not --plugin=PATH): the next word is then its value.
bool ValueFollows(const CLI::App& app, const std::string& word) {
  if (word.find('=') != std::string::npos) return false;
  const CLI::Option* option = app.get_option_no_throw(word);
  return option != nullptr && option->get_expected_min() > 0;
}

/// The first word of the command line that is neither an option, nor an option's value, nor a
/// subcommand of `app`; empty when there is none.
std::string FirstUnknownSubcommand(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("-", 0) == 0) {
      if (ValueFollows(app, word)) ++i;
      continue;
    }
    for (const CLI::App* sub : app.get_subcommands({}))
      if (sub->get_name() == word) return {};
    return word;
  }
  return {};
}

/// The first option before the subcommand that kepnav does not know, or "" (the parser would
/// report it only as a missing subcommand).
std::string FirstUnknownOption(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("-", 0) != 0) return {};
    if (app.get_option_no_throw(word.substr(0, word.find('='))) == nullptr) return word;
    if (ValueFollows(app, word)) ++i;
  }
  return {};
}

/// True when `paths[i]` names the same file as one of the paths before it.
bool IsNamedBefore(const std::vector<std::string>& paths, std::size_t i) {
  for (std::size_t j = 0; j < i; ++j) {
    std::error_code ec;
    if (std::filesystem::equivalent(kepnav::PathFromUtf8(paths[j]), kepnav::PathFromUtf8(paths[i]),
                                    ec))
      return true;
  }
  return false;
}

int Main(int argc, char** argv) {
  using namespace kepnav;
  // Graphviz may end before it has read all of the DOT; its status tells the outcome.
  IgnoreBrokenPipes();

  CLI::App app{"kepnav: run, explore and test interactive commands, headless or in a window"};
  app.require_subcommand(1);
  app.fallthrough();  // the common options may also follow the subcommand
  // Options are "--name" on every system; on Windows a word starting with "/" is a path too.
  app.allow_windows_style_options(false);
  // Before any plugin is loaded: the answer must come even when the samples cannot be.
  app.set_version_flag("--version", VersionText(),
                       "print kepnav's version and the plugin interface version it takes");
  std::vector<std::string> pluginPaths;
  bool noSamples = false;
  std::string dataPath;
  bool journal = false;
  bool json = false;
  bool keepGoing = false;
  // One library a --plugin, so that a word after it is never taken for a second one.
  app.add_option("--plugin", pluginPaths,
                 "shared library of client commands; may be given several times, loaded in order "
                 "after the sample commands")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  bool noPluginPath = false;
  app.add_flag("--no-plugin-path", noPluginPath,
               "load none of the plugins of kepnav's plugin folder and of KEPNAV_PLUGIN_PATH "
               "(a --plugin name is still looked up there)");
  app.add_flag("--no-samples", noSamples,
               "leave the sample commands out (" + DefaultPluginPath() + ")");
  app.add_option("--data", dataPath,
                 "model file of product structures: JSON of boxes, STEP, IGES, glTF, OBJ or STL "
                 "(default: the sample bike)");
  app.add_flag("--journal", journal, "also print the platform journal of each action");
  // Sizes are given in bytes or with a unit: 512KiB, 64MiB, 1GiB (powers of 1024), read once the
  // command line is parsed (OptionValues.h), so that a bad one is refused with what it takes.
  InputLimits limits;
  struct SizeOption {
    const char* name;
    std::size_t* value;
    std::string text;
  };
  SizeOption sizes[] = {{"--max-data-size", &limits.dataBytes, {}},
                        {"--max-script-size", &limits.scriptBytes, {}},
                        {"--max-line-length", &limits.lineBytes, {}}};
  app.add_option(sizes[0].name, sizes[0].text, "largest data file read (default 256MiB)");
  app.add_option(sizes[1].name, sizes[1].text, "largest session script read (default 64MiB)");
  app.add_option(sizes[2].name, sizes[2].text, "longest line of a session script (default 1MiB)");
  std::string trianglesText, depthText, deflectionText;
  app.add_option(
      "--max-triangles", trianglesText,
      "most triangles a model of STEP, IGES, glTF, OBJ or STL may hold (default 50000000)");
  app.add_option("--max-depth", depthText, "deepest nesting of a model's assemblies (default 256)");
  app.add_option(
      "--deflection", deflectionText,
      "how far a B-rep face's triangles may lie from it, in the model's unit (default: a "
      "thousandth of each part's size)");

  std::vector<std::string> scripts;
  CLI::App* run = app.add_subcommand("run", "run session scripts and check their expectations");
  run->add_option("SESSION", scripts, "session script files")->required();
  run->add_flag("--json", json, "print the transcript as JSON lines");
  run->add_flag("--keep-going", keepGoing, "go on after a failed expectation");
  std::string jobsText;
  run->add_option(
      "--jobs", jobsText,
      "play the scripts in up to N processes at once (1 to " + std::to_string(kMostJobs) + ")");
  std::string shardText;
  run->add_option("--shard", shardText,
                  "play only the share INDEX/COUNT of the scripts (the i-th, from 0, when i modulo "
                  "COUNT is INDEX); without it, GTEST_SHARD_INDEX and GTEST_TOTAL_SHARDS, or "
                  "TEST_SHARD_INDEX and TEST_TOTAL_SHARDS, tell the share");
  std::string junitFile;
  run->add_option("--junit", junitFile,
                  "also write the outcome of each script as a JUnit XML report to FILE");
  bool jobJunit = false;
  run->add_flag("--job-junit", jobJunit, "(internal) a job's report tells each script")->group("");
  std::string jobReport;
  run->add_option("--job-report", jobReport, "(internal) a job's counts go to this file")
      ->group("");
  std::string jobOut;
  std::string jobErr;
  run->add_option("--job-out", jobOut, "(internal) a job's transcript goes to this file")
      ->group("");
  run->add_option("--job-err", jobErr, "(internal) a job's errors go to this file")->group("");
  std::string jobPrepared;
  run->add_option("--job-prepared", jobPrepared,
                  "(internal) a job tells here how its check went, then waits for its word")
      ->group("");

  CLI::App* shell = app.add_subcommand("shell", "type the session language at a prompt");
  bool shellPython = false;
  shell->add_flag("--python", shellPython,
                  "a Python console instead, the session at hand as `session` (docs/python.md)");

  std::string header;
  std::string svg;
  CLI::App* graph = app.add_subcommand("graph", "print the state graph of a command as DOT");
  graph->add_option("HEADER", header, "command header name")->required();
  graph->add_option("--svg", svg, "render it into this SVG file with Graphviz");

  CLI::App* menu = app.add_subcommand("menu", "print the menu and toolbar tree of the commands");

  CLI::App* plugins =
      app.add_subcommand("plugins", "list the plugins: who they are and the headers they register");
  plugins->add_flag("--json", json, "print one JSON object a plugin");

  std::string guiScript;
  std::string guiReview;
  CLI::App* gui =
      app.add_subcommand("gui", "open the desktop navigator (optionally playing SESSION)");
  CLI::Option* guiStepped =
      gui->add_option("SESSION", guiScript, "a session script to play step by step in the window");
  std::string playScript;
  GuiPlay guiPlay;
  CLI::Option* play = gui->add_option(
      "--play", playScript,
      "play this session script whole in the window, as the person's actions (boxes not drawn)");
  play->excludes(guiStepped);
  gui->add_flag("--quit", guiPlay.quit, "end the window once played, with the run's exit status")
      ->needs(play);
  gui->add_flag("--timings", guiPlay.timings,
                "write each action's cost on standard error: FILE:LINE: N ms, drawing M ms")
      ->needs(play);
  gui->add_option("--review", guiReview,
                  "a review file (File > Save Review) to open on top of the products");

  RenderRequest render;
  CLI::App* renderCmd = app.add_subcommand(
      "render", "draw the 3D view of the products into a PNG picture, with no display needed");
  renderCmd->add_option("DATA", dataPath, "model file of product structures (as --data)");
  renderCmd->add_option("--view", render.view,
                        "iso, front, back, left, right, top or bottom (default: the script's "
                        "view, else iso)");
  renderCmd->add_option("--size", render.size, "WIDTHxHEIGHT in pixels (default 1280x800)");
  renderCmd->add_option("--select", render.select, "select these objects (by path) first")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  renderCmd->add_option("--section", render.section,
                        "cut away what lies before OFFSET along AXIS (x:120; -z:50 keeps below)");
  renderCmd->add_option("--script", render.script, "play this session script first");
  renderCmd->add_option("--out", render.out, "the PNG file to write")->required();

  std::string newPattern;
  std::string newName;
  std::string newFolder;
  CLI::App* newProject = app.add_subcommand(
      "new", "write a client project of one command of a pattern, with its plugin and tests");
  newProject
      ->add_option("--pattern", newPattern, "the pattern: the name of its page of docs/patterns/")
      ->required();
  newProject->add_option("NAME", newName, "the project's name (where-used, WhereUsed)")->required();
  newProject->add_option("--dir", newFolder, "the folder to write it into (default: NAME)");

  std::string infoFile;
  CLI::App* info = app.add_subcommand(
      "info", "print what a model file holds: counts, triangles, bounds, unit and load time");
  info->add_option("FILE", infoFile, "a model file of any format kepnav reads")->required();

  CLI::App* help = app.add_subcommand("help", "print this list of subcommands and options");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (const std::string word = FirstUnknownSubcommand(app, argc, argv); !word.empty()) {
      std::cerr << "kepnav: unknown subcommand \"" << word << "\"\n\n" << app.help();
      return 2;
    }
    if (const std::string word = FirstUnknownOption(app, argc, argv); !word.empty()) {
      std::cerr << "kepnav: unknown option \"" << word << "\"\n\n" << app.help();
      return 2;
    }
    // Bad arguments are an input error: status 2, as for a bad script.
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  for (const SizeOption& size : sizes) {
    if (app.count(size.name) == 0) continue;
    const auto value = ParseSize(size.text);
    if (const auto* problem = std::get_if<std::string>(&value)) {
      std::cerr << "kepnav: " << size.name << ": " << *problem << "\n";
      return 2;
    }
    *size.value = std::get<std::size_t>(value);
  }
  struct CountOption {
    const char* name;
    const std::string& text;
    int least;
    int most;
    int* value;
  };
  for (const CountOption& count :
       {CountOption{"--max-triangles", trianglesText, 1, 2'000'000'000, &limits.modelTriangles},
        CountOption{"--max-depth", depthText, 1, 100'000, &limits.modelDepth}}) {
    if (app.count(count.name) == 0) continue;
    const auto value = ParseCount(count.text, count.least, count.most);
    if (const auto* problem = std::get_if<std::string>(&value)) {
      std::cerr << "kepnav: " << count.name << ": " << *problem << "\n";
      return 2;
    }
    *count.value = std::get<int>(value);
  }
  if (app.count("--deflection") > 0) {
    char* end = nullptr;
    const double value = std::strtod(deflectionText.c_str(), &end);
    if (deflectionText.empty() || *end != '\0' || !std::isfinite(value) || !(value > 0)) {
      std::cerr << "kepnav: --deflection: expected a length greater than 0, found \""
                << deflectionText << "\"\n";
      return 2;
    }
    limits.deflection = value;
  }
  int jobs = 1;
  if (run->count("--jobs") > 0) {
    const auto value = ParseCount(jobsText, 1, kMostJobs);
    if (const auto* problem = std::get_if<std::string>(&value)) {
      std::cerr << "kepnav: --jobs: " << *problem << "\n";
      return 2;
    }
    jobs = std::get<int>(value);
  }

  if (*help) {
    std::cout << app.get_formatter()->make_help(&app, "kepnav", CLI::AppFormatMode::Normal);
    return 0;
  }

  // It loads no plugin and no --data: the model named is all it reads.
  if (*info) return PrintModelInfo(infoFile, limits, std::cout, std::cerr);

  // It loads no plugin and no data: a project is written from the templates alone.
  if (*newProject) return NewProject(newPattern, newName, newFolder, std::cout, std::cerr);

  if (*run) {
    // A test runner that shards asks for the status file first: it tells that we shard as told.
    if (auto problem = TouchShardStatusFiles(ProcessEnvironment)) {
      std::cerr << "kepnav: " << *problem << "\n";
      return 2;
    }
    const ShardChoice shard = ChooseShard(
        run->count("--shard") ? std::optional(shardText) : std::nullopt, ProcessEnvironment);
    if (shard.error) {
      std::cerr << "kepnav: " << *shard.error << "\n";
      return 2;
    }
    scripts = ScriptsOfShard(scripts, shard.shard);
  }

  // From here on client code runs (plugins' registrations, commands): should it kill the
  // program, what ran is told.
  InstallCrashReport(json && *run ? CrashForm::Json : CrashForm::Plain);

  ProgramOptions options;
  options.python = shellPython;
  options.journal = journal;
  options.json = json;
  options.keepGoing = keepGoing;
  options.limits = limits;
  options.jobs = jobs;
  options.jobReport = jobReport;
  options.jobPrepared = jobPrepared;
  options.junitFile = junitFile;
  options.jobJunit = jobJunit;
  options.dataPath = dataPath;
  options.reviewFile = guiReview;
  options.self = Utf8FromPath(RunningProgram());
  // The samples, then every plugin of the plugin folders, then those named, in that order; a name
  // without a folder is looked up in the plugin folders.
  const std::vector<std::filesystem::path> folders =
      PluginFolders(OwnPluginFolder(), ProcessEnvironment("KEPNAV_PLUGIN_PATH"));
  for (std::string& word : pluginPaths) word = ResolvePlugin(word, folders);
  std::vector<std::string> found;
  if (!noPluginPath)
    for (const std::filesystem::path& folder : folders)
      for (std::string& plugin : PluginsIn(folder)) found.push_back(std::move(plugin));
  pluginPaths.insert(pluginPaths.begin(), found.begin(), found.end());
  if (!noSamples) pluginPaths.insert(pluginPaths.begin(), DefaultPluginPath());
  for (std::size_t i = 0; i < pluginPaths.size(); ++i) {
    // A library named twice (the samples named by their path, say) is registered once.
    if (pluginPaths[i].empty() || IsNamedBefore(pluginPaths, i)) continue;  // --plugin "": none
    PluginResult plugin = LoadPlugin(pluginPaths[i]);
    const bool samples = !noSamples && i == 0;
    const std::size_t firstNamed = found.size() + (noSamples ? 0 : 1);
    if (plugin.error) {
      std::cerr << "kepnav: " << *plugin.error
                << (samples          ? " (the sample commands; --no-samples leaves them out)"
                    : i < firstNamed ? " (found in a plugin folder: kepnav's own, or one of "
                                       "KEPNAV_PLUGIN_PATH; --no-plugin-path leaves them out)"
                                     : "")
                << "\n";
      return 2;
    }
    plugin.plugin->samples = samples;
    options.plugins.push_back(*plugin.plugin);
    options.pluginPaths.push_back(pluginPaths[i]);  // a job loads exactly these, in this order
  }
  ProductData data;
  if (dataPath.empty()) {
    options.data = &DefaultProductData();
  } else {
    DataResult loaded = LoadProductDataFile(dataPath, limits);
    if (loaded.error) {
      std::cerr << "kepnav: " << loaded.error->Describe() << "\n";
      return 2;
    }
    data = std::move(*loaded.value);
    options.data = &data;
    options.dataFile = dataPath;
  }

  int status = 2;
  if (*run) {
    // A transcript is written through the streams alone: they need not keep step with C's stdio.
    std::ios::sync_with_stdio(false);
    // A job writes into files of its own (it is started without a shell to redirect it): its
    // standard streams become them, so that what client code writes and what a crash report
    // writes land there too, in order.
    if (!jobOut.empty() && !RedirectStandardStreams(jobOut, jobErr)) {
      std::cerr << "kepnav: cannot write the job's files " << jobOut << ", " << jobErr << "\n";
      return 2;
    }
    status = RunScripts(scripts, options, std::cout, std::cerr);
  }
  if (*shell) status = RunShell(options);
  if (*graph) status = PrintGraph(header, svg, options, std::cout, std::cerr);
  if (*menu) status = PrintMenu(options, std::cout, std::cerr);
  if (*plugins) status = PrintPlugins(options, std::cout, std::cerr);
  if (*renderCmd) {
#ifdef KEPNAV_WITH_GUI
    status = RenderPicture(options, render, std::cout, std::cerr);
#else
    std::cerr << "kepnav: this kepnav was built without Qt 6, so it cannot render; run "
                 "scripts/install-deps and build again\n";
    return 2;
#endif
  }
  if (*gui) {
#ifdef KEPNAV_WITH_GUI
    guiPlay.play = play->count() > 0;
    if (guiPlay.play && playScript.empty()) {
      std::cerr << "kepnav: gui --play needs a session script\n";
      return 2;
    }
    status = RunGui(options, guiPlay.play ? playScript : guiScript, guiPlay);
#else
    std::cerr << "kepnav: this kepnav was built without Qt 6, so it has no window; run "
                 "scripts/install-deps and build again\n";
    return 2;
#endif
  }
  // A transcript that could not be written (a full disk, a closed pipe) is no outcome to trust,
  // whatever the expectations said.
  std::cout.flush();
  if (!std::cout || std::ferror(stdout)) {
    // The stream keeps no reason; one more byte asks the system for it again.
    const int error = ::write(STDOUT_FILENO, "\n", 1) < 0 ? errno : 0;
    std::cerr << "kepnav: cannot write to standard output"
              << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return 2;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The size limits keep a reasonable machine from running out; on a smaller one, a clear end.
  try {
    // Every word as UTF-8, as paths in scripts are, and what kepnav writes shown as UTF-8.
    std::vector<std::string> words = kepnav::CommandLineWords(argc, argv);
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    kepnav::ShowUtf8OnTheConsole();
    return Main(static_cast<int>(words.size()), pointers.data());
  } catch (const std::bad_alloc&) {
    std::cerr
        << "kepnav: out of memory (smaller --max-data-size or --max-script-size limits refuse "
           "such inputs before reading them)\n";
    return 2;
  }
}
