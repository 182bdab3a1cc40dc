// `kepnav run --jobs N`: scripts played in N processes at once, each a `kepnav run` of a run of
// consecutive scripts (each script in a session of its own, as always), their transcripts told in
// the order the scripts were given.
//
// Each script is read and checked once, by the job that plays it, and the jobs check their shares
// at once: each tells its parent how its check went (the job-prepared file) and waits for the
// parent's word on its input. Once every job has told (or ended), the parent says go to all, or,
// when a check found a problem, stop: then nothing has run, and the run tells the first problem
// as it does without jobs.
#pragma once

#include "JunitReport.h"
#include "PreparedScript.h"
#include "Programs.h"
#include "SessionRunner.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kepnav {

/// A problem that a job's check found, by the index of its script among all the run's.
struct IndexedProblem {
  std::size_t script;
  ScriptProblem problem;
};

/// Reads, checks and plays `files` in up to options.jobs processes at once and copies their
/// transcripts to `out` and `err` in order, up to the script that stops the run as the sequential
/// run stops (an error, or a failure without --keep-going). Adds their counts. With `reports`,
/// also gives each script's report, in the order of `files` (those after the stop skipped, as the
/// sequential run gives them). When a check found a problem, nothing ran and nothing was told:
/// `unprepared` has the first and the outcome is an error.
Outcome PlayInJobs(const std::vector<std::string>& files, const ProgramOptions& options,
                   std::ostream& out, std::ostream& err, int& held, int& failed,
                   std::optional<IndexedProblem>& unprepared,
                   std::vector<ScriptReport>* reports = nullptr);

/// In a job: tells the parent how the check went (`problem`, by the index of its script in the
/// job's share, or none); false when the file cannot be written.
bool WriteJobPrepared(const std::string& path, const std::optional<IndexedProblem>& problem);
/// In a job whose check went well: waits for the parent's word; true when it is to play.
bool WaitForTheWordToPlay();

/// What a job tells its parent, written by the job (options.jobReport) in place of its summary:
/// its counts and outcome, then with `reports` one line of JSON for each script it reports.
bool WriteJobReport(const std::string& path, int held, int failed, Outcome outcome,
                    const std::vector<ScriptReport>* reports = nullptr);

}  // namespace kepnav
