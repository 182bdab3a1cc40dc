/// @file
/// Test support: a fixture that runs each test in a fresh session with the journal on, and checks
/// that the live-object count is back where it began once the session has ended; and matchers of
/// the journal as ordered subsequences. Client projects link it as KEP::SessionTest.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPCommand.h"
#include "KEPHostSession.h"
#include "KEPJournal.h"
#include "KEPStateCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// Base fixture of session tests: derive a test class from it (`class MyCmd : public
/// KEPSessionTest {};`) and use TEST_F. A fixture that overrides SetUp or TearDown calls this
/// class's first (`void SetUp() override { KEPSessionTest::SetUp(); ... }`): without it there is
/// no session, and Session() throws a std::logic_error that says so, which fails the test.
class KEPSessionTest : public ::testing::Test {
 protected:
  /// Fails the test when a SetUp() ran without TearDown(): its count was never checked.
  ~KEPSessionTest() override;
  /// Notes the live-object count, then starts a session with the journal on.
  void SetUp() override;
  /// Ends the session, and fails the test if the count is not back where it was, naming the
  /// objects that the session left.
  void TearDown() override;

  /// The test's session. Throws std::logic_error when there is none (SetUp not called, or
  /// EndSession called), saying which.
  KEPHostSession& Session() { return Current(); }
  /// Every platform call of the session so far, one line each.
  const std::vector<std::string>& Journal() const { return Current().Journal(); }
  /// Ends the session early (to look at what its end did); TearDown still checks the count.
  void EndSession() { _session.reset(); }
  /// Reads a model from `text` in its format (chosen by its content and by the name `file`, as
  /// kepnav's --data and load choose it) and adds it to the session; fails, adding nothing, with
  /// the reader's or the loader's error.
  ::testing::AssertionResult LoadModel(const std::string& text, const std::string& file);

 private:
  KEPHostSession& Current() const;

  long _liveBefore = 0;
  unsigned long _firstSerial = 0;
  bool _setUp = false;                // SetUp ran
  bool _checked = false;              // TearDown ran
  mutable bool _toldNoSetUp = false;  // the missing SetUp was told once already
  std::unique_ptr<KEPHostSession> _session;
};

/// Succeeds when `expected` occurs in `lines` in this order, other lines allowed between.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected);
/// Where the next fragment may be found: only in a later line, or in the same line as well.
enum class FragmentLines { Later, SameOrLater };
/// The same, each line matched by a fragment it contains: for lines whose serials a test cannot
/// know in advance.
::testing::AssertionResult FragmentsInOrder(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& fragments,
                                            FragmentLines where = FragmentLines::Later);
/// Number of lines that contain `fragment`.
int CountLines(const std::vector<std::string>& lines, const std::string& fragment);
/// The lines that contain `fragment`, in order.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines,
                                   const std::string& fragment);
/// "Name#serial" of an object, as the journal writes it.
std::string Id(const KEPBaseUnknown* object);
/// The same of an object of a graph's description ("null" for none).
std::string Id(const KEPGraphDescription::Object& object);
/// Prints an object of a graph's description as its Id, for GoogleTest's messages.
void PrintTo(const KEPGraphDescription::Object& object, std::ostream* os);
/// Notes a hook call of a client command (KEPCommandEngine::NoteHook), so the journal has
/// "Subject::Hook(args)"; `args` is the list as written, one argument for the session's observers.
/// Under ThrowInHook, the chosen call throws once it is noted.
void NoteHook(const KEPCommand* self, const std::string& hook, const std::string& args = "");
/// A session for a test that makes its own (KEPHostSession::Open): a refusal throws, so that the
/// test fails with the reason instead of crashing on a null session.
std::unique_ptr<KEPHostSession> OpenSession();
/// Makes the `occurrence`-th NoteHook of `hook` from now on throw, after noting the call: a client
/// hook that throws, for the exception sweeps. A std::runtime_error "<hook> threw", or, with
/// `standard` false, an int. An empty name switches it off; every test starts with it off.
void ThrowInHook(const std::string& hook, int occurrence = 1, bool standard = true);
