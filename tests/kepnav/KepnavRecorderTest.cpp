// What a recording writes: words the parser reads back exactly, and after each action the
// expectations of what it did.
#include "SessionRecorder.h"
#include "SessionScript.h"

#include <gtest/gtest.h>

using namespace kepnav;

namespace {

class WordRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(WordRoundTrip, ParsesBackToTheSameWord) {
  const std::string line = ScriptLine({"expect", "message", GetParam()});
  const InputResult<SessionLine> parsed = ParseSessionLine(line, "r.kepsession", 1);
  ASSERT_FALSE(parsed.error) << line << ": " << parsed.error->Describe();
  ASSERT_TRUE(parsed.value);
  EXPECT_EQ(parsed.value->step.ArgStrings(), std::vector<std::string>{GetParam()}) << line;
}

INSTANTIATE_TEST_SUITE_P(Words, WordRoundTrip,
                         testing::Values("plain", "", "two words", "tab\there", "a\"quote",
                                         "back\\slash", "#not-a-comment", "end\\", "\"", "x#y"));

Event Hook(std::string name, std::vector<std::string> args) {
  return {
      .kind = EventKind::Hook, .subject = "Cmd", .name = std::move(name), .args = std::move(args)};
}

TEST(SessionRecorder, WritesEachActionWithWhatItDid) {
  SessionRecorder recorder;
  // The line owns what its step views: each lives until the end of the statement that adds it.
  const auto step = [](const std::string& line) {
    return std::move(*ParseSessionLine(line, "<window>", 1).value);
  };
  recorder.Add(step("click-starter ShowPropertiesStr").step, {}, true);
  recorder.Add(
      step("pick Bike/Saddle/SaddleTop").step,
      {Hook("TreatASelection", {"Saddle"}),
       Hook("Finalize", {}),
       {.kind = EventKind::Box, .name = "Information", .text = "Saddle: Part, in \"Bike\""}},
      false);
  // Expectations and the menu judge or print: they are not what the person did.
  recorder.Add(step("expect ended").step, {}, false);
  recorder.Add(step("menu").step, {}, false);
  EXPECT_EQ(recorder.Text(),
            "click-starter ShowPropertiesStr\n"
            "expect no-message\n"
            "expect waiting\n"
            "pick Bike/Saddle/SaddleTop\n"
            "expect hook TreatASelection Saddle\n"
            "expect hook Finalize\n"
            "expect message \"Saddle: Part, in \\\"Bike\\\"\"\n"
            "expect ended\n");
  // And the whole of it is a script the parser takes.
  EXPECT_FALSE(ParseSession(recorder.Text(), "r.kepsession").error);
}

}  // namespace
