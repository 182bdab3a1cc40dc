// `kepnav run --junit FILE`: the outcome of each script as a test case of a JUnit XML report, the
// form that CI systems read to show which tests failed, where and why. One test case a script; a
// failed expectation, an exception from client code or a leak is its failure (file, line, what was
// expected, what happened), a script or data error its error; a script that the run did not reach
// is skipped. The report is valid XML whatever bytes the scripts and commands wrote.
#pragma once

#include "Transcript.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kepnav {

struct ScriptReport {
  enum class Status { Passed, Failed, Error, Skipped };
  /// One failure or error: `message` is its first line ("FILE:LINE: the line"), `detail` all of
  /// it as the transcript tells it.
  struct Problem {
    std::string type;  // "expectation", "exception", "leak" or "error"
    std::string message;
    std::string detail;
  };

  std::string file{};  // the script, as named on the command line
  Status status = Status::Skipped;
  double seconds = 0;
  // Every field has an initialiser, so that named-field initialisers may leave any of them out.
  std::vector<Problem> problems{};
  std::string skipped{};     // why it did not run
  std::string transcript{};  // what the run printed for it, in the plain form
};

/// Builds the report of one script from the events of its run, as they are printed.
class ScriptReporter {
 public:
  explicit ScriptReporter(std::string file);
  ScriptReporter(const ScriptReporter&) = delete;
  ScriptReporter& operator=(const ScriptReporter&) = delete;
  ~ScriptReporter();

  void Take(const Event& event);
  /// The report, with the status that the events gave and the time taken.
  ScriptReport Finish(double seconds);

 private:
  struct Printer;
  ScriptReport _report;
  std::unique_ptr<Printer> _printer;  // the plain transcript, errors included
};

/// The JUnit XML document of `scripts`, in their order.
std::string JunitXml(const std::vector<ScriptReport>& scripts);
/// Writes it to `path`; the reason when it cannot.
std::optional<std::string> WriteJunit(const std::string& path,
                                      const std::vector<ScriptReport>& scripts);

/// `text` as XML character data (`attribute`: as the value of an attribute in double quotes):
/// markup characters as entities, and every byte that XML 1.0 cannot hold (a control character
/// other than tab, line feed and carriage return, a byte that is not part of well-formed UTF-8,
/// U+FFFE and U+FFFF) written as the four characters `\xNN`.
std::string XmlEscaped(std::string_view text, bool attribute);

/// A report as one line of JSON, and back (a job of `run --jobs` tells its parent so); nullopt for
/// a line that is not one.
std::string ReportToJson(const ScriptReport& report);
std::optional<ScriptReport> ReportFromJson(std::string_view line);

}  // namespace kepnav
