// kepnav: runs sessions of client commands headless, interactively, or shows their graphs and
// menus. See docs/session-language.md.
#include "DefaultPlugin.h"
#include "Programs.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

/// The first word of the command line that is neither an option, nor an option's value, nor a
/// subcommand of `app`; empty when there is none.
std::string FirstUnknownSubcommand(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.rfind("-", 0) == 0) {
      // --plugin PATH and --data PATH take the next word, unless given as --plugin=PATH.
      if (word.find('=') == std::string::npos && (word == "--plugin" || word == "--data")) ++i;
      continue;
    }
    for (const CLI::App* sub : app.get_subcommands({}))
      if (sub->get_name() == word) return {};
    return word;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kepnav;
  // Graphviz may end before it has read all of the DOT; its status tells the outcome.
  std::signal(SIGPIPE, SIG_IGN);

  CLI::App app{"kepnav: run, explore and test interactive commands in a headless session"};
  app.require_subcommand(1);
  app.fallthrough();  // the common options may also follow the subcommand
  std::string pluginPath = DefaultPluginPath();
  std::string dataPath;
  bool journal = false;
  bool json = false;
  bool keepGoing = false;
  app.add_option("--plugin", pluginPath, "shared library of client commands")
      ->capture_default_str();
  app.add_option("--data", dataPath,
                 "JSON file of product structures and documents (default: the sample bike)");
  app.add_flag("--journal", journal, "also print the platform journal of each action");

  std::vector<std::string> scripts;
  CLI::App* run = app.add_subcommand("run", "run session scripts and check their expectations");
  run->add_option("SESSION", scripts, "session script files")->required();
  run->add_flag("--json", json, "print the transcript as JSON lines");
  run->add_flag("--keep-going", keepGoing, "go on after a failed expectation");
  int jobs = 1;
  run->add_option("--jobs", jobs, "play the scripts in up to N processes at once")
      ->check(CLI::PositiveNumber);
  std::string jobReport;
  run->add_option("--job-report", jobReport, "(internal) a job's counts go to this file")
      ->group("");

  CLI::App* shell = app.add_subcommand("shell", "type the session language at a prompt");

  std::string header;
  std::string svg;
  CLI::App* graph = app.add_subcommand("graph", "print the state graph of a command as DOT");
  graph->add_option("HEADER", header, "command header name")->required();
  graph->add_option("--svg", svg, "render it into this SVG file with Graphviz");

  CLI::App* menu = app.add_subcommand("menu", "print the menu and toolbar tree of the commands");

  CLI::App* help = app.add_subcommand("help", "print this list of subcommands and options");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (const std::string word = FirstUnknownSubcommand(app, argc, argv); !word.empty()) {
      std::cerr << "kepnav: unknown subcommand \"" << word << "\"\n\n" << app.help();
      return 2;
    }
    // Bad arguments are an input error: status 2, as for a bad script.
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  if (*help) {
    std::cout << app.get_formatter()->make_help(&app, "kepnav", CLI::AppFormatMode::Normal);
    return 0;
  }

  ProgramOptions options;
  options.journal = journal;
  options.json = json;
  options.keepGoing = keepGoing;
  options.jobs = jobs;
  options.jobReport = jobReport;
  options.pluginPath = pluginPath;
  options.dataPath = dataPath;
  std::error_code noLink;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", noLink);
  options.self = noLink ? std::string(argv[0]) : self.string();
  if (!pluginPath.empty()) {
    PluginResult plugin = LoadPlugin(pluginPath);
    if (plugin.error) {
      std::cerr << "kepnav: " << *plugin.error << "\n";
      return 2;
    }
    options.plugin = *plugin.plugin;
  }
  ProductData data;
  if (dataPath.empty()) {
    options.data = &DefaultProductData();
  } else {
    DataResult loaded = LoadProductDataFile(dataPath);
    if (loaded.error) {
      std::cerr << "kepnav: " << loaded.error->Describe() << "\n";
      return 2;
    }
    data = std::move(*loaded.data);
    options.data = &data;
  }

  if (*run) {
    // A transcript is written through the streams alone: they need not keep step with C's stdio.
    std::ios::sync_with_stdio(false);
    return RunScripts(scripts, options, std::cout, std::cerr);
  }
  if (*shell) return RunShell(options);
  if (*graph) return PrintGraph(header, svg, options, std::cout, std::cerr);
  if (*menu) return PrintMenu(options, std::cout, std::cerr);
  return 2;
}
