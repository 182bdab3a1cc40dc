// `kepnav run --jobs N`: scripts played in N processes at once, each a `kepnav run` of a run of
// consecutive scripts (each script in a session of its own, as always), their transcripts told in
// the order the scripts were given.
#pragma once

#include "JunitReport.h"
#include "Programs.h"
#include "SessionRunner.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kepnav {

/// Plays `files` (already read and checked) in up to options.jobs processes at once and copies
/// their transcripts to `out` and `err` in order, up to the script that stops the run as the
/// sequential run stops (an error, or a failure without --keep-going). Adds their counts.
/// With `reports`, also gives each script's report, in the order of `files` (those after the stop
/// skipped, as the sequential run gives them).
Outcome PlayInJobs(const std::vector<std::string>& files, const ProgramOptions& options,
                   std::ostream& out, std::ostream& err, int& held, int& failed,
                   std::vector<ScriptReport>* reports = nullptr);

/// What a job tells its parent, written by the job (options.jobReport) in place of its summary:
/// its counts and outcome, then with `reports` one line of JSON for each script it reports.
bool WriteJobReport(const std::string& path, int held, int failed, Outcome outcome,
                    const std::vector<ScriptReport>* reports = nullptr);

}  // namespace kepnav
