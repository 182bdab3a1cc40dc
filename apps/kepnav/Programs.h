// The subcommands of kepnav. Each returns the program's exit status: 0 when every expectation
// held, 1 when one failed, 2 for an error in a script, a data file or the plugin.
#pragma once

#include "InputLimits.h"
#include "PluginLoader.h"
#include "ProductData.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kepnav {

struct ProgramOptions {
  std::vector<Plugin> plugins;        // registered in this order in every session
  const ProductData* data = nullptr;  // used by sessions that load nothing themselves
  std::string dataFile;               // where `data` came from; empty for the sample bike
  bool journal = false;
  bool json = false;
  bool keepGoing = false;
  InputLimits limits;
  /// `run` only: scripts played at once, each in a process of its own, when above 1.
  int jobs = 1;
  /// What a job is started with: this program, and the plugin and data as they were named.
  std::string self;
  std::vector<std::string> pluginPaths;
  std::string dataPath;
  /// Set in a job: the file that takes its counts and outcome, in place of the summary.
  std::string jobReport;
  /// Set in a job: the file that tells its parent how the check of its scripts went; the job then
  /// waits for the parent's word on its input before it plays any (RunJobs.h).
  std::string jobPrepared;
  /// `run` only: the JUnit XML report goes to this file (none when empty).
  std::string junitFile;
  /// Set in a job of a run with a JUnit report: the job report also tells each script's outcome.
  bool jobJunit = false;
  /// `shell` only: a Python console (`shell --python`) in place of the session language.
  bool python = false;
  /// `gui` only: a review file opened on top of the products once the window is up.
  std::string reviewFile;

  /// Every plugin, in the order given.
  const std::vector<Plugin>& Plugins() const { return plugins; }
};

/// `kepnav run`: every script is read and checked, with the data files it loads, before the first
/// runs; each then runs in a fresh session (with options.jobs above 1, in a process of its own).
int RunScripts(const std::vector<std::string>& files, const ProgramOptions& options,
               std::ostream& out, std::ostream& err);
/// `kepnav shell`: the session language at a prompt.
int RunShell(const ProgramOptions& options);
/// `kepnav graph HEADER [--svg FILE]`.
int PrintGraph(const std::string& header, const std::string& svgFile, const ProgramOptions& options,
               std::ostream& out, std::ostream& err);
/// How `kepnav gui` plays its script.
struct GuiPlay {
  bool play = false;     // --play: every step at once, as the person's actions, boxes not drawn
  bool quit = false;     // --quit: the window ends once it is played, with the run's status
  bool timings = false;  // --timings: what each action cost the window, on standard error
};
/// `kepnav gui [SESSION]`: the desktop navigator, playing SESSION (may be empty) step by step;
/// `kepnav gui --play SESSION [--quit] [--timings]`: playing it whole.
int RunGui(const ProgramOptions& options, const std::string& script, const GuiPlay& play = {});
/// What `kepnav render` draws: the products of the data (after `script`, when given, and with the
/// view it left), turned to a standard view, with `select` selected, cut by `section`
/// (AXIS:OFFSET), into `out` (a PNG). An empty view or section: the script's, else iso and none.
struct RenderRequest {
  std::string view;
  std::string size = "1280x800";
  std::vector<std::string> select;
  std::string section;
  std::string script;
  std::string out;
};
/// `kepnav render`: draws with no display at all (OpenGL without a window, else in software).
int RenderPicture(const ProgramOptions& options, const RenderRequest& request, std::ostream& out,
                  std::ostream& err);
/// `kepnav menu`.
int PrintMenu(const ProgramOptions& options, std::ostream& out, std::ostream& err);
/// `kepnav plugins [--json]`: each plugin in the order registered, with what it tells of itself
/// (name, version, vendor, description), the interface version it was built for and its headers.
int PrintPlugins(const ProgramOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kepnav
