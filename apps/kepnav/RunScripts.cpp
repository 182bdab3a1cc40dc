#include "InputFile.h"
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

#include <ostream>

namespace kepnav {
namespace {

Outcome RunOne(const PreparedScript& prepared, const ProgramOptions& options,
               TranscriptPrinter& printer, int& held, int& failed) {
  const std::string& file = prepared.script.file;
  Outcome outcome = Outcome::Passed;
  std::vector<Event> events;
  long liveAtStart = 0;
  unsigned long firstSerial = 0;
  // Client code (a plugin's registration, an action, a destructor) may write to the stream that
  // the transcript goes to: what the printer holds is written before any of it runs.
  printer.Flush();
  {
    SessionHost host(options.plugins, options.journal);
    liveAtStart = host.LiveAtStart();
    firstSerial = host.Session().FirstSerial();
    if (auto problem = host.Open(prepared.loadsData ? nullptr : options.data)) {
      printer.Print({.kind = EventKind::Error, .file = file, .text = *problem});
      printer.Flush();  // before the host, client code too, goes
      return Outcome::Error;
    }
    SessionRunner runner(host, prepared.Lookup(), options.journal);
    for (const SessionStep& step : prepared.script.steps) {
      if (!step.action->IsExpectation()) printer.Flush();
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
    printer.Flush();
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

}  // namespace

int RunScripts(const std::vector<std::string>& files, const ProgramOptions& options,
               std::ostream& out, std::ostream& err) {
  TranscriptPrinter printer(out, err, options.json);
  printer.SetHolding(true);
  std::vector<PreparedScript> prepared(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    if (auto problem = PrepareScript(files[i], options, prepared[i])) {
      printer.Print({.kind = EventKind::Error,
                     .file = files[i],
                     .line = problem->line,
                     .text = problem->text});
      printer.Flush();
      // Nothing ran; a tool still gets its last line.
      if (options.json)
        out << R"({"event":"summary","held":0,"failed":0,"status":2})"
            << "\n";
      return static_cast<int>(Outcome::Error);
    }
  Outcome outcome = Outcome::Passed;
  int held = 0;
  int failed = 0;
  printer.Flush();
  if (options.jobs > 1 && files.size() > 1 && options.jobReport.empty()) {
    prepared.clear();  // each job reads its script again
    outcome = PlayInJobs(files, options, out, err, held, failed);
  } else {
    for (const PreparedScript& p : prepared) {
      const Outcome one = RunOne(p, options, printer, held, failed);
      outcome = Worse(outcome, one);
      if (one == Outcome::Error || (one == Outcome::Failed && !options.keepGoing)) break;
    }
  }
  printer.Flush();
  if (!options.jobReport.empty()) {
    if (!WriteJobReport(options.jobReport, held, failed, outcome)) return 2;
    return static_cast<int>(outcome);
  }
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
