// Client code that kills kepnav loses nothing of the transcript: at each hook of each pattern's
// sample command in turn (copies of them that ask first), a plugin dereferences null, aborts or
// throws out of a destructor, in `run`, `run --json`, on a terminal, in the shell and inside a job
// of `run --jobs`. Every line played before is there, then the line that was running, named as the
// one that crashed, with the signal or the reason of std::terminate, on both streams; a job so
// killed is reported with its signal. And a run of jobs stopped by a signal passes it on, waits for
// them, reports each and removes its folder.
#include "KEPScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#if !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// A kepnav process of the test's, its streams into files of the folder.
class KepnavProcess {
 public:
  /// With `terminal`, its standard output is a pseudo-terminal, as when a person watches it.
  /// With `input`, its standard input is that file.
  KepnavProcess(const fs::path& folder, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, bool terminal = false,
                const std::string& input = {})
      : _out(folder / "stdout"), _err(folder / "stderr") {
    if (terminal) {
      _terminal = posix_openpt(O_RDWR | O_NOCTTY);
      if (_terminal < 0 || grantpt(_terminal) != 0 || unlockpt(_terminal) != 0) return;
      _out = ptsname(_terminal);
    }
    std::vector<std::string> words{KEPNAV_EXECUTABLE, "--plugin", KEPNAV_CRASHING_PLUGIN};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    for (char** v = environ; *v; ++v) variables.emplace_back(*v);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!input.empty())
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, _out.c_str(),
                                     terminal ? O_RDWR | O_NOCTTY : O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&_pid, words[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
      _pid = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  KepnavProcess(const KepnavProcess&) = delete;
  KepnavProcess& operator=(const KepnavProcess&) = delete;
  ~KepnavProcess() {
    if (_pid > 0 && !_waited) {
      kill(_pid, SIGKILL);
      Wait();
    }
    if (_terminal >= 0) close(_terminal);
  }

  pid_t Pid() const { return _pid; }
  /// Waits for it to end; its status as a shell would tell it (128 + the signal that killed it).
  int Wait() {
    int status = 0;
    if (_pid <= 0 || waitpid(_pid, &status, 0) != _pid) return -1;
    _waited = true;
    // What the terminal shows, its line ends as written (the terminal makes "\n" "\r\n").
    for (char c; _terminal >= 0 && read(_terminal, &c, 1) == 1;)
      if (c != '\r') _shown += c;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
  std::string Out() const { return _terminal >= 0 ? _shown : Read(_out); }
  std::string Err() const { return Read(_err); }

 private:
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path _out;
  fs::path _err;
  pid_t _pid = 0;
  bool _waited = false;
  int _terminal = -1;  // the pseudo-terminal's side of the test, when there is one
  std::string _shown;
};

enum class Form { Plain, Json, Job, JsonJob, Terminal, Shell };
enum class Way { Null, Abort, Destructor };

struct CrashCase {
  const char* name;
  const char* at;     // Command::Hook
  const char* lines;  // after the two lines every script starts with
  int line;           // the line that crashes
  Way way;
  Form form;
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

/// Two lines that play before anything of the pattern: the transcript holds them, whatever comes.
constexpr const char* kFirstLines = "select Bike/Saddle\nselect\n";

const char* SignalText(Way way) {
  switch (way) {
    case Way::Null:
      return "signal SIGSEGV (an invalid memory access)";
    case Way::Abort:
      return "signal SIGABRT (an abort: a failed assertion or std::abort)";
    case Way::Destructor:
      return "std::terminate (an exception where none may be thrown, as out of a destructor: the "
             "part cache is corrupt)";
  }
  return "";
}

int DeathStatus(Way way) { return 128 + (way == Way::Null ? SIGSEGV : SIGABRT); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CrashSweep : public testing::TestWithParam<CrashCase> {
 protected:
  KEPScratchFolder _folder{"kepnav-crash"};
};

TEST_P(CrashSweep, KeepsTheTranscriptAndNamesTheLineThatCrashed) {
  const CrashCase& c = GetParam();
  const std::string script = (_folder.Path() / "s.kepsession").string();
  const std::string text = std::string(kFirstLines) + c.lines + "\nexpect ended\n";
  std::ofstream(script, std::ios::binary) << text;
  const std::string crashed = Lines(text)[static_cast<std::size_t>(c.line - 1)];

  std::vector<std::string> args = {c.form == Form::Shell ? "shell" : "run"};
  if (c.form == Form::Json || c.form == Form::JsonJob) args.push_back("--json");
  std::string other;
  if (c.form == Form::Job || c.form == Form::JsonJob) {
    other = (_folder.Path() / "a.kepsession").string();
    std::ofstream(other) << "select\n";
    args.insert(args.end(), {"--jobs", "2", other});
  }
  if (c.form != Form::Shell) args.push_back(script);
  const char* way = c.way == Way::Null ? "null" : c.way == Way::Abort ? "abort" : "destructor";
  KepnavProcess kepnav(
      _folder.Path(), args,
      {std::string("KEPNAV_TEST_CRASH_AT=") + c.at, std::string("KEPNAV_TEST_CRASH_BY=") + way,
       "TMPDIR=" + _folder.Path().string()},
      c.form == Form::Terminal, c.form == Form::Shell ? script : std::string());
  const int status = kepnav.Wait();
  const std::string out = kepnav.Out();
  const std::string err = kepnav.Err();
  // The shell reads the same lines typed, as lines of its own.
  const std::string file = c.form == Form::Shell ? "<shell>" : script;
  const std::string where = file + ":" + std::to_string(c.line) + ": ";
  const std::string reason = SignalText(c.way);

  // On the error stream, the line and the reason, whatever the form.
  EXPECT_NE(err.find("kepnav: " + where + "the line \"" + crashed + "\" crashed kepnav: " + reason),
            std::string::npos)
      << err;
  const auto crashEvent = nlohmann::json{{"event", "crash"},
                                         {"file", script},
                                         {"line", c.line},
                                         {"text", crashed},
                                         {"reason", reason}};
  if (c.form == Form::JsonJob) {
    // The job's crash event, then the run's error event that tells the job's signal.
    EXPECT_EQ(status, 2) << err;
    const std::vector<std::string> lines = Lines(out);
    const auto crash = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return nlohmann::json::parse(line) == crashEvent;
    });
    ASSERT_NE(crash, lines.end()) << out;
    ASSERT_NE(crash + 1, lines.end()) << out;
    const auto told = nlohmann::json::parse(*(crash + 1));
    EXPECT_EQ(told["event"], "error");
    EXPECT_NE(told["text"].get<std::string>().find("the job that played " + script +
                                                   ": the process that played it was killed by " +
                                                   (c.way == Way::Null ? "SIGSEGV" : "SIGABRT")),
              std::string::npos)
        << out;
    return;
  }
  if (c.form == Form::Json) {
    EXPECT_EQ(status, DeathStatus(c.way)) << err;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_GE(lines.size(), 3u) << out;
    EXPECT_EQ(nlohmann::json::parse(lines.back()), crashEvent);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["text"], "select") << out;
    return;
  }
  // The plain transcript: the lines played before, the crashed one last.
  const std::string last = where + crashed + "  CRASHED: " + reason + "\n";
  if (c.form == Form::Shell) {
    EXPECT_EQ(status, DeathStatus(c.way)) << err;
    // The shell does not repeat what is typed: a prompt a line, every one shown before the crash.
    std::size_t prompts = 0;
    for (std::size_t at = out.find("kepnav> "); at != std::string::npos;
         at = out.find("kepnav> ", at + 1))
      ++prompts;
    EXPECT_EQ(prompts, static_cast<std::size_t>(c.line)) << out;
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
    return;
  }
  EXPECT_NE(out.find(script + ":2: select\n"), std::string::npos) << out;
  if (c.form == Form::Plain || c.form == Form::Terminal) {
    EXPECT_EQ(status, DeathStatus(c.way)) << err;
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
    return;
  }
  // A job so killed is reported with its signal; the other job's transcript comes before.
  EXPECT_EQ(status, 2) << err;
  EXPECT_NE(out.find(other + ":1: select\n"), std::string::npos) << out;
  EXPECT_NE(out.find(last), std::string::npos) << out;
  EXPECT_NE(
      err.find("the job that played " + script + ": the process that played it was killed by " +
               (c.way == Way::Null ? "SIGSEGV" : "SIGABRT")),
      std::string::npos)
      << err;
}

// Each hook of each pattern's sample once; the ways and the forms in turn.
INSTANTIATE_TEST_SUITE_P(
    Hooks, CrashSweep,
    testing::Values(
        CrashCase{"OnlyOperationFinalize", "CountParts::Finalize", "start CrashCountPartsHdr", 3,
                  Way::Null, Form::Terminal},
        CrashCase{"DlgBuildDialog", "Settings::BuildDialog", "start CrashSettingsHdr", 3,
                  Way::Abort, Form::Json},
        CrashCase{"DlgFinalize", "Settings::Finalize", "start CrashSettingsHdr\nok", 4,
                  Way::Destructor, Form::JsonJob},
        CrashCase{"DlgCancel", "Settings::Cancel", "start CrashSettingsHdr\ncancel", 4, Way::Null,
                  Form::Json},
        CrashCase{"OneSelTreatASelection", "ShowProperties::TreatASelection",
                  "start CrashShowPropertiesHdr\npick Bike/Saddle", 4, Way::Abort, Form::Plain},
        CrashCase{"OneSelFinalize", "ShowProperties::Finalize",
                  "start CrashShowPropertiesHdr\npick Bike/Saddle", 4, Way::Destructor, Form::Json},
        CrashCase{"OneSelAndDlgBuildDialog", "CollectParts::BuildDialog",
                  "start CrashCollectPartsHdr", 3, Way::Null, Form::Job},
        CrashCase{"OneSelAndDlgTreatASelection", "CollectParts::TreatASelection",
                  "start CrashCollectPartsHdr\npick Bike/Fork/Crown", 4, Way::Destructor,
                  Form::Terminal},
        CrashCase{"OneSelAndDlgFinalize", "CollectParts::Finalize",
                  "start CrashCollectPartsHdr\npick Bike/Fork/Crown\nok", 5, Way::Abort, Form::Job},
        CrashCase{"OneSelAndDlgCancel", "CollectParts::Cancel",
                  "start CrashCollectPartsHdr\npick Bike/Fork/Crown\ncancel", 5, Way::Abort,
                  Form::Shell},
        CrashCase{"TwoSelTreatASelection", "MeasureDistance::TreatASelection",
                  "start CrashMeasureDistanceHdr\npick Bike/Frame/TopTube", 4, Way::Destructor,
                  Form::Job},
        CrashCase{"TwoSelTreatASecondSelection", "MeasureDistance::TreatASecondSelection",
                  "start CrashMeasureDistanceHdr\npick Bike/Frame/TopTube\npick "
                  "Bike/FrontWheel/FrontTire",
                  5, Way::Null, Form::Json},
        CrashCase{"TwoSelFinalize", "MeasureDistance::Finalize",
                  "start CrashMeasureDistanceHdr\npick Bike/Frame/TopTube\npick "
                  "Bike/FrontWheel/FrontTire",
                  5, Way::Abort, Form::Plain},
        CrashCase{"MultipleSelTreatASelection", "HideSelection::TreatASelection",
                  "select Bike/Saddle\nstart CrashHideSelectionHdr", 4, Way::Abort, Form::Json},
        CrashCase{"MultipleSelFinalize", "HideSelection::Finalize",
                  "select Bike/Saddle\nstart CrashHideSelectionHdr", 4, Way::Null, Form::JsonJob},
        CrashCase{"MultipleSelAndDlgTreatASelection", "RenameParts::TreatASelection",
                  "select Bike/Frame/TopTube\nstart CrashRenamePartsHdr", 4, Way::Null,
                  Form::Shell},
        CrashCase{"MultipleSelAndDlgBuildDialog", "RenameParts::BuildDialog",
                  "select Bike/Frame/TopTube\nstart CrashRenamePartsHdr", 4, Way::Destructor,
                  Form::Json},
        CrashCase{"MultipleSelAndDlgFinalize", "RenameParts::Finalize",
                  "select Bike/Frame/TopTube\nstart CrashRenamePartsHdr\nset Suffix -V2\nclick Ok",
                  6, Way::Abort, Form::Job},
        CrashCase{"MultipleSelAndDlgCancel", "RenameParts::Cancel",
                  "select Bike/Frame/TopTube\nstart CrashRenamePartsHdr\nclick Cancel", 5,
                  Way::Destructor, Form::Plain},
        CrashCase{"DocChooserGetTitle", "OpenDocuments::GetTitle", "start CrashOpenDocumentsHdr", 3,
                  Way::Null, Form::Json},
        CrashCase{"DocChooserGetComponentInfo", "OpenDocuments::GetComponentInfo",
                  "start CrashOpenDocumentsHdr", 3, Way::Abort, Form::Terminal},
        CrashCase{"DocChooserFinalize", "OpenDocuments::Finalize",
                  "start CrashOpenDocumentsHdr\nchoose Frame-Drawing\nchooser ok", 5, Way::Null,
                  Form::Job},
        CrashCase{"FilteredPickIsSelectionValid", "ReviewPart::IsSelectionValid",
                  "start CrashReviewPartHdr\npick BikeRevB/Frame/TopTube", 4, Way::Destructor,
                  Form::Plain}),
    [](const auto& i) { return std::string(i.param.name); });

// A plugin that dies in its registration is named, on both streams, before any line ran.
TEST(CrashInRegistration, NamesThePlugin) {
  KEPScratchFolder folder("kepnav-crash");
  const std::string script = (folder.Path() / "s.kepsession").string();
  std::ofstream(script) << "select\n";
  for (const char* form : {"", "--json"}) {
    std::vector<std::string> args = {"run", script};
    if (*form) args.insert(args.begin() + 1, form);
    KepnavProcess kepnav(folder.Path(), args, {"KEPNAV_TEST_CRASH_AT=registration"});
    EXPECT_EQ(kepnav.Wait(), 128 + SIGSEGV);
    const std::string named = std::string("the plugin ") + KEPNAV_CRASHING_PLUGIN +
                              " crashed kepnav in its registration: signal SIGSEGV";
    EXPECT_NE(kepnav.Err().find("kepnav: " + named), std::string::npos) << kepnav.Err();
    if (*form)
      EXPECT_EQ(nlohmann::json::parse(kepnav.Out())["text"], "the plugin's registration");
    else
      EXPECT_EQ(kepnav.Out().find("kepnav: " + named), 0u) << kepnav.Out();
  }
}

// SIGTERM or SIGINT to `run --jobs` while its jobs run: passed on to each, each waited for and
// reported with its signal and its transcript so far, the jobs' folder removed, and kepnav then
// ends as that signal ends a program.
class StoppedJobs : public testing::TestWithParam<int> {};

TEST_P(StoppedJobs, AreStoppedWaitedForReportedAndTidiedUp) {
  const int stop = GetParam();
  KEPScratchFolder folder("kepnav-crash");
  const fs::path marks = folder.Path() / "marks";
  const fs::path temporary = folder.Path() / "tmp";
  fs::create_directories(marks);
  fs::create_directories(temporary);
  std::vector<std::string> args = {"run", "--jobs", "2"};
  for (const char* name : {"a.kepsession", "b.kepsession"}) {
    args.push_back((folder.Path() / name).string());
    std::ofstream(args.back()) << "select\nstart CrashCountPartsHdr\n";
  }
  KepnavProcess kepnav(
      folder.Path(), args,
      {"KEPNAV_TEST_CRASH_AT=CountParts::Finalize", "KEPNAV_TEST_CRASH_BY=hang",
       "KEPNAV_TEST_HANG_MARKS=" + marks.string(), "TMPDIR=" + temporary.string()});
  // Both jobs hang inside the command's hook.
  std::vector<pid_t> jobs;
  for (int waited = 0; jobs.size() < 2 && waited < 1000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    jobs.clear();
    for (const auto& mark : fs::directory_iterator(marks))
      jobs.push_back(std::stoi(mark.path().filename().string().substr(8)));
  }
  ASSERT_EQ(jobs.size(), 2u) << "the jobs never reached the hook";
  ASSERT_EQ(kill(kepnav.Pid(), stop), 0);
  EXPECT_EQ(kepnav.Wait(), 128 + stop);
  const std::string name = stop == SIGTERM ? "SIGTERM" : "SIGINT";
  const std::string err = kepnav.Err();
  for (const char* script : {"a.kepsession", "b.kepsession"}) {
    const std::string path = (folder.Path() / script).string();
    EXPECT_NE(err.find("the job that played " + path +
                       ": the process that played it was killed by " + name),
              std::string::npos)
        << err;
    EXPECT_NE(kepnav.Out().find(path + ":1: select\n"), std::string::npos) << kepnav.Out();
  }
  EXPECT_NE(err.find("kepnav: stopped by " + name), std::string::npos) << err;
  for (pid_t job : jobs) EXPECT_NE(kill(job, 0), 0) << "job " << job << " left running";
  EXPECT_TRUE(fs::is_empty(temporary)) << "the jobs' folder was left behind";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedJobs, testing::Values(SIGTERM, SIGINT),
                         [](const auto& i) { return i.param == SIGTERM ? "Term" : "Int"; });

}  // namespace
#endif
