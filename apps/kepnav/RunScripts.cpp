#include "CrashReport.h"
#include "InputFile.h"
#include "JunitReport.h"
#include "KEPHostSession.h"
#include "PreparedScript.h"
#include "Programs.h"
#include "Quoting.h"
#include "RunJobs.h"
#include "SessionHost.h"
#include "SessionRunner.h"
#include "SessionScript.h"
#include "Transcript.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ostream>

namespace kepnav {
namespace {

/// What the run tells of a script goes to the printer and, for a JUnit report, to its reporter.
struct Tellers {
  TranscriptPrinter& printer;
  ScriptReporter* reporter;  // null without a report

  void Print(const Event& e) {
    printer.Print(e);
    if (reporter) reporter->Take(e);
  }
  void WriteOut() { printer.WriteOut(); }
};

Outcome RunOne(const PreparedScript& prepared, const ProgramOptions& options,
               TranscriptPrinter& transcript, ScriptReporter* reporter, int& held, int& failed) {
  Tellers printer{transcript, reporter};
  const std::string& file = prepared.script.file;
  Outcome outcome = Outcome::Passed;
  std::vector<Event> events;
  long liveAtStart = 0;
  unsigned long firstSerial = 0;
  // Client code (a plugin's registration, an action, a destructor) may write to the stream that
  // the transcript goes to, or kill the program: what the printer holds is written out before
  // any of it runs.
  printer.WriteOut();
  {
    // Outside the lines, what runs is the session's start or end (the destructors of what it made).
    const RunningNow session(RunningNow::Kind::Session, file);
    SessionHost host(options.plugins, options.journal);
    liveAtStart = host.LiveAtStart();
    firstSerial = host.Session().FirstSerial();
    if (auto problem = host.Open(prepared.loadsData ? nullptr : options.data)) {
      printer.Print({.kind = EventKind::Error, .file = file, .text = *problem});
      printer.WriteOut();  // before the host, client code too, goes
      return Outcome::Error;
    }
    SessionRunner runner(host, prepared.Lookup(), options.journal);
    for (const SessionStep& step : prepared.script.steps) {
      if (!step.action->IsExpectation()) printer.WriteOut();
      events.clear();
      const Outcome step_outcome = runner.Run(step, file, events);
      for (const Event& e : events) {
        printer.Print(e);
        if (e.kind == EventKind::Passed) ++held;
        if (e.kind == EventKind::Failed || e.kind == EventKind::Exception) ++failed;
      }
      outcome = Worse(outcome, step_outcome);
      if (step_outcome == Outcome::Error || (step_outcome == Outcome::Failed && !options.keepGoing))
        break;
    }
    printer.WriteOut();
  }
  // Every session must give back what it made: commands, agents, dialogs, boxes, documents.
  if (auto leak = LeakReport(liveAtStart, firstSerial)) {
    ++failed;
    printer.Print({.kind = EventKind::Failed,
                   .file = file,
                   .name = "no platform object left once the session ended",
                   .text = "end of session",
                   .args = {*leak}});
    outcome = Worse(outcome, Outcome::Failed);
  }
  return outcome;
}

/// Writes the JUnit report when one was asked for; false (told on `err`) when it cannot be.
bool WriteReport(const ProgramOptions& options, const std::vector<ScriptReport>& reports,
                 std::ostream& err) {
  if (options.junitFile.empty()) return true;
  if (auto problem = WriteJunit(options.junitFile, reports)) {
    err << "kepnav: " << *problem << "\n";
    return false;
  }
  return true;
}

/// Reports of scripts that did not run, for why.
std::vector<ScriptReport> NotRun(const std::vector<std::string>& files, const std::string& why) {
  std::vector<ScriptReport> reports(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    reports[i].file = files[i];
    reports[i].skipped = why;
  }
  return reports;
}

/// Tells the problem that stops the run before any script ran (that of files[i]), as the run tells
/// it however it was to play them: its error, and for tools the last line and the report.
int TellUnprepared(const std::vector<std::string>& files, std::size_t i,
                   const ScriptProblem& problem, const ProgramOptions& options,
                   TranscriptPrinter& printer, std::ostream& out, std::ostream& err) {
  const Event error{
      .kind = EventKind::Error, .file = files[i], .line = problem.line, .text = problem.text};
  printer.Print(error);
  printer.Flush();
  // Nothing ran; a tool still gets its last line.
  if (options.json)
    out << R"({"event":"summary","held":0,"failed":0,"status":2})"
        << "\n";
  if (!options.junitFile.empty() || options.jobJunit) {
    std::vector<ScriptReport> reports =
        NotRun(files, "not run: " + files[i] + " has an error, found before any script ran");
    ScriptReporter reporter(files[i]);
    reporter.Take(error);
    reports[i] = reporter.Finish(0);
    (void)WriteReport(options, reports, err);
  }
  return static_cast<int>(Outcome::Error);
}

}  // namespace

int RunScripts(const std::vector<std::string>& files, const ProgramOptions& options,
               std::ostream& out, std::ostream& err) {
  TranscriptPrinter printer(out, err, options.json);
  printer.SetHolding(true);
  const bool reporting = !options.junitFile.empty() || options.jobJunit;
  // With jobs, each job reads and checks its own share (RunJobs.h).
  const bool inJobs = options.jobs > 1 && files.size() > 1 && options.jobReport.empty();
  std::vector<PreparedScript> prepared(inJobs ? 0 : files.size());
  for (std::size_t i = 0; i < prepared.size(); ++i)
    if (auto problem = PrepareScript(files[i], options, prepared[i])) {
      // A job tells its parent, which tells the first problem of all the jobs.
      if (!options.jobPrepared.empty()) {
        (void)WriteJobPrepared(options.jobPrepared, IndexedProblem{i, *problem});
        return static_cast<int>(Outcome::Error);
      }
      return TellUnprepared(files, i, *problem, options, printer, out, err);
    }
  if (!options.jobPrepared.empty()) {
    // Every script of this share is ready: it plays once every other share is, and none stopped.
    if (!WriteJobPrepared(options.jobPrepared, std::nullopt) || !WaitForTheWordToPlay()) return 2;
  }
  Outcome outcome = Outcome::Passed;
  int held = 0;
  int failed = 0;
  std::vector<ScriptReport> reports;
  printer.Flush();
  if (inJobs) {
    std::optional<IndexedProblem> unprepared;
    outcome = PlayInJobs(files, options, out, err, held, failed, unprepared,
                         reporting ? &reports : nullptr);
    if (unprepared)
      return TellUnprepared(files, unprepared->script, unprepared->problem, options, printer, out,
                            err);
  } else {
    for (std::size_t i = 0; i < prepared.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      std::optional<ScriptReporter> reporter;
      if (reporting) reporter.emplace(files[i]);
      const Outcome one =
          RunOne(prepared[i], options, printer, reporter ? &*reporter : nullptr, held, failed);
      if (reporter)
        reports.push_back(reporter->Finish(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
      outcome = Worse(outcome, one);
      if (one == Outcome::Error || (one == Outcome::Failed && !options.keepGoing)) {
        if (reporting)
          for (ScriptReport& r : NotRun({files.begin() + static_cast<long>(i) + 1, files.end()},
                                        "not run: the run stopped at " + files[i]))
            reports.push_back(std::move(r));
        break;
      }
    }
  }
  printer.Flush();
  if (!options.jobReport.empty()) {
    if (!WriteJobReport(options.jobReport, held, failed, outcome,
                        options.jobJunit ? &reports : nullptr))
      return 2;
    return static_cast<int>(outcome);
  }
  if (!WriteReport(options, reports, err)) return static_cast<int>(Outcome::Error);
  if (options.json)
    out << nlohmann::ordered_json{{"event", "summary"},
                                  {"held", held},
                                  {"failed", failed},
                                  {"status", static_cast<int>(outcome)}}
               .dump()
        << "\n";
  else
    out << "\nexpectations: " << held << " held, " << failed << " failed"
        << (outcome == Outcome::Error ? " (stopped by an error)" : "") << "\n";
  return static_cast<int>(outcome);
}

}  // namespace kepnav
