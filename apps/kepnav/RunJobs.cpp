#include "RunJobs.h"

#include "Platform.h"
#include "Quoting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace kepnav {
namespace {

namespace fs = std::filesystem;

/// A folder of its own for the jobs' files, in the system's temporary folder.
fs::path MakeJobFolder() {
  std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::error_code ignored;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path folder =
        fs::temp_directory_path(ignored) / ("kepnav-jobs-" + std::to_string(random()));
    if (fs::create_directory(folder, ignored)) return folder;
  }
  return {};
}

// The job's words, handed to it as they are (no shell reads them, so no name in a path can
// change what runs).
std::vector<std::string> JobArguments(const ProgramOptions& options,
                                      const std::vector<std::string>& scripts,
                                      const fs::path& files) {
  std::vector<std::string> args{"run"};
  if (options.json) args.push_back("--json");
  if (options.journal) args.push_back("--journal");
  if (options.keepGoing) args.push_back("--keep-going");
  if (!options.junitFile.empty()) args.push_back("--job-junit");
  // Its scripts are a share already: the shard that the environment may name is not taken again.
  args.insert(args.end(), {"--shard", "0/1"});
  // Exactly the plugins this run loaded (the samples among them, when they were), in its order.
  args.insert(args.end(), {"--no-samples", "--no-plugin-path"});
  for (const std::string& plugin : options.pluginPaths) {
    args.push_back("--plugin");
    args.push_back(plugin);
  }
  if (!options.dataPath.empty()) {
    args.push_back("--data");
    args.push_back(options.dataPath);
  }
  // The job reads again what this run has read and checked: with the same limits.
  args.insert(args.end(), {"--max-data-size", std::to_string(options.limits.dataBytes),
                           "--max-script-size", std::to_string(options.limits.scriptBytes),
                           "--max-line-length", std::to_string(options.limits.lineBytes)});
  args.insert(args.end(), {"--max-triangles", std::to_string(options.limits.modelTriangles),
                           "--max-depth", std::to_string(options.limits.modelDepth)});
  if (options.limits.deflection > 0) {
    std::ostringstream deflection;
    deflection.precision(17);
    deflection << options.limits.deflection;
    args.insert(args.end(), {"--deflection", deflection.str()});
  }
  args.insert(args.end(), {"--job-report", Utf8FromPath(files / "report"), "--job-out",
                           Utf8FromPath(files / "out"), "--job-err", Utf8FromPath(files / "err"),
                           "--job-prepared", Utf8FromPath(files / "prepared")});
  // After "--", a script named like an option is still a script.
  args.push_back("--");
  args.insert(args.end(), scripts.begin(), scripts.end());
  return args;
}

/// The scripts of a job, as its report names them.
std::string JobNaming(const std::vector<std::string>& scripts) {
  if (scripts.size() == 1) return "the job that played " + Printable(scripts.front());
  return "the job that played " + Printable(scripts.front()) + " to " + Printable(scripts.back());
}

/// Why a job told no outcome; `self` is the program it was to run.
std::string HowItEnded(const ChildResult& ended, const std::string& self) {
  // Some systems (and valgrind) tell a program that could not be run by the status 127 of its
  // process, as shells do; kepnav itself never ends with it.
  if (!ended.started || ended.status == 127)
    return "the process to play it could not be started (" + Printable(self) + ")";
  if (ended.signal != 0)
    return std::string("the process that played it was killed by ") + SignalName(ended.signal) +
           " (" + SignalMeaning(ended.signal) + "); its transcript above ends where it was";
  return "the process that played it ended with status " + std::to_string(ended.status) +
         " without telling its outcome";
}

/// An error of the run of jobs, as the transcript tells errors: on the error stream, or with
/// --json as an error event among the others, which is what tools read.
void TellError(const ProgramOptions& options, std::ostream& out, std::ostream& err,
               const std::string& text) {
  if (!options.json) {
    err << "kepnav: " << text << "\n";
    return;
  }
  out << nlohmann::ordered_json{{"event", "error"}, {"file", ""}, {"line", 0}, {"text", text}}.dump(
             -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
      << "\n";
}

/// The script where the run stopped: the last one reported that did run.
std::string StoppedAt(const std::vector<ScriptReport>& reports) {
  for (auto r = reports.rbegin(); r != reports.rend(); ++r)
    if (r->status != ScriptReport::Status::Skipped) return r->file;
  return "an earlier script";
}

void CopyFile(const fs::path& file, std::ostream& to) {
  std::ifstream in(file, std::ios::binary);
  if (in && in.peek() != std::ifstream::traits_type::eof()) to << in.rdbuf();
}

/// The reports of a job's scripts, in order, from the rest of its report: those it did not tell
/// are skipped where it stopped (its last report names the script), or errors when the job told
/// nothing at all (`untold`: how its process ended).
void TakeJobReports(std::istream& report, bool told, const std::string& untold,
                    const std::vector<std::string>& share, std::vector<ScriptReport>& reports) {
  std::size_t taken = 0;
  std::string line;
  if (told) std::getline(report, line);  // the end of the line of counts
  while (told && taken < share.size() && std::getline(report, line)) {
    std::optional<ScriptReport> one = ReportFromJson(line);
    if (!one) break;
    one->file = share[taken++];  // as this run names it
    reports.push_back(std::move(*one));
  }
  for (; taken < share.size(); ++taken) {
    ScriptReport missing{.file = share[taken]};
    if (told) {
      missing.skipped = "not run: the run stopped at " + StoppedAt(reports);
    } else {
      missing.status = ScriptReport::Status::Error;
      const std::string why = share[taken] + ": " + untold;
      missing.problems.push_back({"error", why, why});
    }
    reports.push_back(std::move(missing));
  }
}

/// A job's prepared file: "ok", or "problem", the script's index in the share, its line, then the
/// text to the end.
std::optional<IndexedProblem> ReadJobPrepared(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string word;
  IndexedProblem problem{};
  if (!(in >> word) || word != "problem" || !(in >> problem.script >> problem.problem.line))
    return std::nullopt;
  in.get();  // the line end before the text
  std::ostringstream text;
  text << in.rdbuf();
  problem.problem.text = text.str();
  return problem;
}

/// A job in a copy of this program: as `kepnav run` started with JobArguments would play its share,
/// into its files.
int PlayShare(const ProgramOptions& options, const std::vector<std::string>& share,
              const fs::path& files) {
  ProgramOptions job = options;
  job.jobs = 1;
  job.jobReport = Utf8FromPath(files / "report");
  job.jobPrepared = Utf8FromPath(files / "prepared");
  job.jobJunit = !options.junitFile.empty();
  job.junitFile.clear();
  if (!RedirectStandardStreams(Utf8FromPath(files / "out"), Utf8FromPath(files / "err"))) return 2;
  const int status = RunScripts(share, job, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return std::cout ? status : 2;  // a transcript not written is no outcome to trust
}

}  // namespace

bool WriteJobPrepared(const std::string& path, const std::optional<IndexedProblem>& problem) {
  // Written whole, then put in place: the parent never reads half of it.
  const fs::path file = PathFromUtf8(path);
  fs::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (problem)
      out << "problem " << problem->script << " " << problem->problem.line << "\n"
          << problem->problem.text;
    else
      out << "ok\n";
    if (!out) return false;
  }
  std::error_code failed;
  fs::rename(part, file, failed);
  return !failed;
}

bool WaitForTheWordToPlay() { return std::fgetc(stdin) == 'g'; }

bool WriteJobReport(const std::string& path, int held, int failed, Outcome outcome,
                    const std::vector<ScriptReport>* reports) {
  std::ofstream report(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  report << held << " " << failed << " " << static_cast<int>(outcome) << "\n";
  if (reports)
    for (const ScriptReport& r : *reports) report << ReportToJson(r) << "\n";
  return static_cast<bool>(report);
}

Outcome PlayInJobs(const std::vector<std::string>& files, const ProgramOptions& options,
                   std::ostream& out, std::ostream& err, int& held, int& failed,
                   std::optional<IndexedProblem>& unprepared, std::vector<ScriptReport>* reports) {
  const fs::path folder = MakeJobFolder();
  if (folder.empty()) {
    err << "kepnav: cannot make a folder for the jobs in the temporary folder\n";
    return Outcome::Error;
  }
  // Consecutive shares of the scripts, one a job, so that each process pays its start once for
  // many scripts and the transcripts, put end to end, are in the order given.
  const std::size_t jobs =
      std::min<std::size_t>(static_cast<std::size_t>(options.jobs), files.size());
  std::vector<std::vector<std::string>> shares(jobs);
  for (std::size_t i = 0; i < files.size(); ++i)
    shares[i * jobs / files.size()].push_back(files[i]);
  std::vector<fs::path> jobFiles;
  for (std::size_t j = 0; j < jobs; ++j) {
    jobFiles.push_back(folder / std::to_string(j));
    fs::create_directory(jobFiles.back());
  }
  std::vector<std::vector<std::string>> arguments;
  for (std::size_t j = 0; j < jobs; ++j)
    arguments.push_back(JobArguments(options, shares[j], jobFiles[j]));
  // Once every job has told how its check went, or ended without telling (its outcome is told
  // below), each is given its word: go, or stop when a check found a problem.
  std::vector<bool> checked(jobs, false);
  bool decided = false;
  std::optional<std::size_t> stopper;  // the first job whose check found a problem
  const ChildWatch watch = [&](const std::vector<bool>& ended, const ChildSay& say) {
    if (decided) return;
    // A job that had ended when `ended` was taken had written its file, if it did, before.
    for (std::size_t j = 0; j < jobs; ++j) {
      if (!checked[j]) checked[j] = fs::exists(jobFiles[j] / "prepared");
      if (!checked[j] && !ended[j]) return;
    }
    decided = true;
    for (std::size_t j = 0; j < jobs && !stopper; ++j)
      if (checked[j] && ReadJobPrepared(jobFiles[j] / "prepared")) stopper = j;
    for (std::size_t j = 0; j < jobs; ++j) say(j, stopper ? 's' : 'g');
  };
  int stopSignal = 0;
  // Where the system can copy this program, each job is a copy of it as it is, its plugins and
  // data loaded: a started program loads them again, which costs more than a share of scripts,
  // and more still when many start at once. What this program's streams hold is written first,
  // or every copy would write it again.
  const bool copies = CanRunCopies() && options.self == Utf8FromPath(RunningProgram());
  out.flush();
  err.flush();
  std::cout.flush();
  std::cerr.flush();
  const std::vector<ChildResult> ended =
      copies ? RunAllCopies(
                   jobs, [&](std::size_t j) { return PlayShare(options, shares[j], jobFiles[j]); },
                   stopSignal, watch)
             : RunAllAtOnce(options.self, arguments, stopSignal, watch);
  if (stopper && stopSignal == 0) {
    std::optional<IndexedProblem> problem = ReadJobPrepared(jobFiles[*stopper] / "prepared");
    std::size_t before = 0;  // the scripts of the jobs before it
    for (std::size_t j = 0; j < *stopper; ++j) before += shares[j].size();
    problem->script += before;
    unprepared = std::move(problem);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return Outcome::Error;
  }

  Outcome outcome = Outcome::Passed;
  for (std::size_t j = 0; j < jobs; ++j) {
    out.flush();
    CopyFile(jobFiles[j] / "out", out);
    out.flush();
    CopyFile(jobFiles[j] / "err", err);
    int jobHeld = 0;
    int jobFailed = 0;
    int status = -1;
    std::ifstream report(jobFiles[j] / "report", std::ios::binary);
    const bool told =
        static_cast<bool>(report >> jobHeld >> jobFailed >> status) && status >= 0 && status <= 2;
    const std::string untold = told ? std::string() : HowItEnded(ended[j], options.self);
    if (!told) {
      TellError(options, out, err, JobNaming(shares[j]) + ": " + untold);
      status = static_cast<int>(Outcome::Error);
    }
    held += jobHeld;
    failed += jobFailed;
    const auto one = static_cast<Outcome>(status);
    outcome = Worse(outcome, one);
    if (reports) TakeJobReports(report, told, untold, shares[j], *reports);
    // A job stops where one process would have stopped; the jobs after it tell nothing. Stopped
    // by a signal, every job tells how far it came.
    if (stopSignal == 0 &&
        (one == Outcome::Error || (one == Outcome::Failed && !options.keepGoing))) {
      if (reports)
        for (std::size_t later = j + 1; later < jobs; ++later)
          for (const std::string& file : shares[later])
            reports->push_back(
                {.file = file, .skipped = "not run: the run stopped at " + StoppedAt(*reports)});
      break;
    }
  }
  if (stopSignal != 0) {
    TellError(options, out, err,
              std::string("stopped by ") + SignalName(stopSignal) + " (" +
                  SignalMeaning(stopSignal) + "), which every job was given");
    out.flush();
    err.flush();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    EndBySignal(stopSignal);  // ends as the signal would have ended it, having tidied up
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return outcome;
}

}  // namespace kepnav
