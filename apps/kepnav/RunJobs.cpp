#include "RunJobs.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <thread>

namespace kepnav {
namespace {

namespace fs = std::filesystem;

/// A word of a command line for the system's shell.
std::string Quoted(const std::string& word) {
#if defined(_WIN32)
  return "\"" + word + "\"";
#else
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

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

std::string CommandOf(const ProgramOptions& options, const std::vector<std::string>& scripts,
                      const fs::path& files) {
  std::string command = Quoted(options.self) + " run";
  if (options.json) command += " --json";
  if (options.journal) command += " --journal";
  if (options.keepGoing) command += " --keep-going";
  for (const std::string& plugin : options.pluginPaths) command += " --plugin " + Quoted(plugin);
  if (!options.dataPath.empty()) command += " --data " + Quoted(options.dataPath);
  // The job reads again what this run has read and checked: with the same limits.
  command += " --max-data-size " + std::to_string(options.limits.dataBytes);
  command += " --max-script-size " + std::to_string(options.limits.scriptBytes);
  command += " --max-line-length " + std::to_string(options.limits.lineBytes);
  command += " --job-report " + Quoted((files / "report").string());
  for (const std::string& script : scripts) command += " " + Quoted(script);
  command += " >" + Quoted((files / "out").string()) + " 2>" + Quoted((files / "err").string());
#if defined(_WIN32)
  command = "\"" + command + "\"";  // cmd /c takes the whole line in quotes
#endif
  return command;
}

void CopyFile(const fs::path& file, std::ostream& to) {
  std::ifstream in(file, std::ios::binary);
  if (in && in.peek() != std::ifstream::traits_type::eof()) to << in.rdbuf();
}

}  // namespace

bool WriteJobReport(const std::string& path, int held, int failed, Outcome outcome) {
  std::ofstream report(path, std::ios::trunc);
  report << held << " " << failed << " " << static_cast<int>(outcome) << "\n";
  return static_cast<bool>(report);
}

Outcome PlayInJobs(const std::vector<std::string>& files, const ProgramOptions& options,
                   std::ostream& out, std::ostream& err, int& held, int& failed) {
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
  std::vector<std::thread> threads;
  for (std::size_t j = 0; j < jobs; ++j)
    threads.emplace_back(
        [&, j] { (void)std::system(CommandOf(options, shares[j], jobFiles[j]).c_str()); });
  for (std::thread& t : threads) t.join();

  Outcome outcome = Outcome::Passed;
  for (std::size_t j = 0; j < jobs; ++j) {
    out.flush();
    CopyFile(jobFiles[j] / "out", out);
    out.flush();
    CopyFile(jobFiles[j] / "err", err);
    int jobHeld = 0;
    int jobFailed = 0;
    int status = -1;
    std::ifstream report(jobFiles[j] / "report");
    if (!(report >> jobHeld >> jobFailed >> status) || status < 0 || status > 2) {
      err << shares[j].front()
          << ": the process that played it ended without telling its outcome\n";
      status = static_cast<int>(Outcome::Error);
    }
    held += jobHeld;
    failed += jobFailed;
    const auto one = static_cast<Outcome>(status);
    outcome = Worse(outcome, one);
    // A job stops where one process would have stopped; the jobs after it tell nothing.
    if (one == Outcome::Error || (one == Outcome::Failed && !options.keepGoing)) break;
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return outcome;
}

}  // namespace kepnav
