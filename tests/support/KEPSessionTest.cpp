/*
 * Gives each test a session of its own and checks that the platform objects alive at its end are
 * as many as before it began. SetUp takes the counts and opens the session, Current hands it out
 * or throws, and TearDown ends it before counting again. Flags set along the way let a fixture
 * that skipped a base call be reported. The free functions search journal lines, and one
 * process-wide plan makes a chosen hook throw.
 */
#include "KEPSessionTest.h"

#include "KEPCommandEngine.h"
#include "KEPModelFormats.h"
#include "KEPSessionLoader.h"

#include <sstream>
#include <stdexcept>

namespace {
constexpr const char* kNoSetUp =
    "KEPSessionTest: the fixture's SetUp() did not call KEPSessionTest::SetUp(), so there is no "
    "session: call it first, as in `void SetUp() override { KEPSessionTest::SetUp(); ... }`";
}  // namespace

KEPSessionTest::~KEPSessionTest() {
  // The session still ends (the handle goes), but nobody looked at what it left.
  if (_setUp && !_checked)
    ADD_FAILURE() << "KEPSessionTest: the fixture's TearDown() did not call "
                     "KEPSessionTest::TearDown(), so the live-object count was not checked";
}

// Remembers when the missing SetUp is what it throws about, so that TearDown does not report the
// same mistake twice.
KEPHostSession& KEPSessionTest::Current() const {
  if (_session) return *_session;
  _toldNoSetUp = !_setUp;
  throw std::logic_error(_setUp ? "KEPSessionTest: no session: EndSession() has ended it"
                                : kNoSetUp);
}

void KEPSessionTest::SetUp() {
  _setUp = true;
  // The plan is static and outlives a fixture, so one that an earlier test armed but never reached
  // is cleared here.
  ThrowInHook("");
  // Counted before the session opens, so that objects the session itself makes and fails to
  // release show up as well.
  _liveBefore = KEPBaseUnknown::LiveObjects();
  KEPHostSession::TrackLiveObjects(true);  // so that a leak is named
  // Taken before opening too: TearDown lists tracked objects from this serial on, which leaves out
  // those of earlier tests.
  _firstSerial = KEPHostSession::NextSerial();
  KEPSessionClaim::Status status{};
  _session = KEPHostSession::Open(&status);
  ASSERT_NE(_session, nullptr) << KEPSessionClaim::Describe(status);
  _session->SetJournal(true);
}

void KEPSessionTest::TearDown() {
  _checked = true;
  if (!_setUp) {
    // A count taken at no start would only add a misleading failure.
    if (!_toldNoSetUp) ADD_FAILURE() << kNoSetUp;
    return;
  }
  // The session has to go before the count, or what it still holds would be taken for leaks.
  _session.reset();
  std::string left;
  for (const std::string& name : KEPHostSession::TrackedLiveObjects(_firstSerial))
    left += "\n  " + name;
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore)
      << "platform objects leaked (positive) or destroyed twice (negative)"
      << (left.empty() ? "" : "; alive:") << left;
}

// Throws on failure instead of asserting, because gtest's fatal assertions cannot be used in a
// function that returns a value.
std::unique_ptr<KEPHostSession> OpenSession() {
  KEPSessionClaim::Status status{};
  auto session = KEPHostSession::Open(&status);
  if (session == nullptr) throw std::logic_error(KEPSessionClaim::Describe(status));
  return session;
}

namespace {
// `severalPerLine`: one line may match several entries in a row.
template <class Matches>
::testing::AssertionResult Subsequence(const std::vector<std::string>& lines,
                                       const std::vector<std::string>& expected, Matches matches,
                                       bool severalPerLine = false) {
  // Index of the first entry not matched yet. It only moves forward, so other lines may lie
  // between matches, and an empty expectation succeeds.
  std::size_t next = 0;
  for (const std::string& line : lines) {
    // With the fragments "a" and "b" and the single line "a b", severalPerLine matches both at
    // once; without it the break leaves "b" to a later line, and the search fails.
    while (next < expected.size() && matches(line, expected[next])) {
      ++next;
      if (!severalPerLine) break;
    }
  }
  if (next == expected.size()) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "missing, in order, from line: " << expected[next] << "\njournal:\n";
  for (const std::string& line : lines) out << "  " << line << "\n";
  return ::testing::AssertionFailure() << out.str();
}
}  // namespace

::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected) {
  return Subsequence(lines, expected,
                     [](const std::string& line, const std::string& want) { return line == want; });
}

::testing::AssertionResult FragmentsInOrder(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& fragments,
                                            FragmentLines where) {
  return Subsequence(
      lines, fragments,
      [](const std::string& line, const std::string& fragment) {
        return line.find(fragment) != std::string::npos;
      },
      where == FragmentLines::SameOrLater);
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int CountLines(const std::vector<std::string>& lines, const std::string& fragment) {
  int count = 0;
  for (const std::string& line : lines)
    if (line.find(fragment) != std::string::npos) ++count;
  return count;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines,
                                   const std::string& fragment) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.find(fragment) != std::string::npos) found.push_back(line);
  return found;
}

std::string Id(const KEPBaseUnknown* object) { return kep_journal::Subject(object); }

// Serial 0 stands for no object and gives the text "null", whatever the name.
std::string Id(const KEPGraphDescription::Object& object) {
  return object.serial == 0 ? "null" : object.name + "#" + std::to_string(object.serial);
}

void PrintTo(const KEPGraphDescription::Object& object, std::ostream* os) { *os << Id(object); }

namespace {
struct ThrowPlan {
  std::string hook;
  int callsLeft = 0;
  bool standard = true;
};
ThrowPlan& Throws() {
  static ThrowPlan plan;
  return plan;
}
}  // namespace

// Replaces any earlier plan, so one hook at a time can be armed. The occurrence counts from 1, and
// zero or less never throws.
void ThrowInHook(const std::string& hook, int occurrence, bool standard) {
  Throws() = {hook, occurrence, standard};
}

// Journals the call first, so a hook that is about to throw is still noted, and does without the
// journal when there is no current engine.
void NoteHook(const KEPCommand* self, const std::string& hook, const std::string& args) {
  if (KEPCommandEngine* engine = KEPCommandEngine::Current())
    engine->NoteHook(self, hook, args.empty() ? std::vector<std::string>{} : std::vector{args});
  ThrowPlan& plan = Throws();
  // The order of the tests matters: the countdown runs only for the armed hook. With occurrence 2
  // the first call lowers it to 1 and returns, the second lowers it to 0 and goes on to throw.
  if (plan.hook != hook || plan.callsLeft <= 0 || --plan.callsLeft > 0) return;
  plan.hook.clear();
  if (plan.standard) throw std::runtime_error(hook + " threw");
  // An int is not a std::exception, so it passes handlers for that type and reaches only a catch
  // of int or a catch-all.
  throw 42;
}

::testing::AssertionResult KEPSessionTest::LoadModel(const std::string& text,
                                                     const std::string& file) {
  // Reading does not touch the session: a file that cannot be read returns here before anything is
  // added. Add can still refuse a model that was read, and its reason is then reported with the
  // file.
  const KEPModelResult read = KEPModelFormats::Read(text, file);
  if (read.error) return ::testing::AssertionFailure() << read.error->Describe();
  if (const std::optional<std::string> refused = KEPSessionLoader::Add(*read.value, Current()))
    return ::testing::AssertionFailure() << file << ": " << *refused;
  return ::testing::AssertionSuccess();
}
