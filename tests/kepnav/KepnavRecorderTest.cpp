// What a recording writes: words the parser reads back exactly, and after each action the
// expectations of what it did.
#include "SessionRecorder.h"
#include "SessionScript.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

using namespace kepnav;

namespace {

// Any bytes at all: a name of a data file may hold a line end, a NUL byte or a byte that is not
// UTF-8. Words are drawn from bytes that the quoting must mind, more often than from the others.
std::string RandomWord(std::mt19937& random) {
  static constexpr unsigned char kMinded[] = {' ',  '\t', '\r', '\n', '"',  '\\', '#',  '\0',
                                              'x',  '0',  'n',  0x7F, 0xFF, 0xC3, 0xBC, 0xE2,
                                              0x82, 0xAC, 0xED, 0xA0, 0xF4, 0x90, 0x80, 0xEF};
  std::string word(std::uniform_int_distribution<std::size_t>(0, 12)(random), '\0');
  for (char& c : word) {
    const auto pick = random();
    c = static_cast<char>(pick % 2 ? kMinded[(pick >> 1) % std::size(kMinded)] : (pick >> 1) % 256);
  }
  return word;
}

TEST(ScriptWords, EveryWordReadsBackAsItself) {
  std::mt19937 random(20270102);
  for (int round = 0; round < 2000; ++round) {
    const std::vector<std::string> words = {RandomWord(random), RandomWord(random),
                                            RandomWord(random)};
    // As one line of the shell or the window, and as lines of a script, whose line ends the words
    // must not split.
    std::vector<std::string> line = {"expect", "hook"};
    line.insert(line.end(), words.begin(), words.end());
    const std::string written = ScriptLine(line);
    const InputResult<SessionLine> parsed = ParseSessionLine(written, "r.kepsession", 1);
    ASSERT_FALSE(parsed.error) << testing::PrintToString(written) << ": "
                               << parsed.error->Describe();
    ASSERT_TRUE(parsed.value) << testing::PrintToString(written);
    EXPECT_EQ(parsed.value->step.ArgStrings(), words) << testing::PrintToString(written);
    const std::string script = written + "\n" + ScriptLine({"expect", "message", words[1]}) +
                               "\r\n" + ScriptLine({"expect", "hook", words[2]}) + "\r";
    const InputResult<SessionScript> read = ParseSession(script, "r.kepsession");
    ASSERT_TRUE(read.value) << testing::PrintToString(script) << ": " << read.error->Describe();
    ASSERT_EQ(read.value->steps.size(), 3u) << testing::PrintToString(script);
    EXPECT_EQ(read.value->steps[0].ArgStrings(), words);
    EXPECT_EQ(read.value->steps[1].ArgStrings(), std::vector<std::string>{words[1]});
    EXPECT_EQ(read.value->steps[2].ArgStrings(), std::vector<std::string>{words[2]});
  }
}

// The escapes that nothing writes are refused, with what may follow a backslash.
TEST(ScriptWords, AnUnknownEscapeIsRefused) {
  for (const char* line : {R"(set F "a\q")", R"(set F "\x4")", R"(set F "\xG0")"}) {
    const InputResult<SessionLine> parsed = ParseSessionLine(line, "r.kepsession", 1);
    ASSERT_TRUE(parsed.error) << line;
    EXPECT_NE(parsed.error->message.find("\\n, \\r, \\t or \\x and two hex digits"),
              std::string::npos)
        << parsed.error->message;
  }
}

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

// A recording of what random names did reads back as the same hooks and boxes, line for line.
TEST(SessionRecorder, WhatItWritesOfAnyNamesReadsBack) {
  std::mt19937 random(7);
  SessionRecorder recorder;
  const SessionLine pick = std::move(*ParseSessionLine("pick Cart/Wheel", "<window>", 1).value);
  std::vector<std::vector<std::string>> expected;
  for (int round = 0; round < 300; ++round) {
    const std::string name = RandomWord(random);
    const std::string text = RandomWord(random);
    recorder.Add(pick.step,
                 {Hook("TreatASelection", {name, text}),
                  {.kind = EventKind::Box, .name = "Information", .text = text}},
                 false);
    expected.push_back({"TreatASelection", name, text});
    expected.push_back({text});
  }
  const InputResult<SessionScript> read = ParseSession(recorder.Text(), "r.kepsession");
  ASSERT_TRUE(read.value) << read.error->Describe();
  std::vector<std::vector<std::string>> found;
  for (const SessionStep& step : read.value->steps)
    if (step.action == FindAction("expect hook") || step.action == FindAction("expect message"))
      found.push_back(step.ArgStrings());
  EXPECT_EQ(found, expected);
}

}  // namespace
