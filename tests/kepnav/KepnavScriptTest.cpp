// The session-language parser on its own: what it accepts, and the error each malformed line gets.
#include "SessionScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>

using kepnav::Action;

namespace {

struct GoodLine {
  const char* name;
  const char* text;
  Action action;
  std::vector<std::string> args;
};

void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.name; }

class ParsesLine : public testing::TestWithParam<GoodLine> {};

TEST_P(ParsesLine, ToItsActionAndWords) {
  const auto result = kepnav::ParseSessionLine(GetParam().text, "s.kepsession", 4);
  ASSERT_FALSE(result.error) << result.error->Describe();
  ASSERT_TRUE(result.value);
  EXPECT_EQ(result.value->step.action, GetParam().action);
  EXPECT_EQ(result.value->step.ArgStrings(), GetParam().args);
  EXPECT_EQ(result.value->step.line, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesLine,
    testing::Values(
        GoodLine{"Pick", "pick Bike/Frame", Action::Pick, {"Bike/Frame"}},
        GoodLine{"SelectNone", "select", Action::Select, {}},
        GoodLine{"SelectMany", "select A/B  A/C\tA/D", Action::Select, {"A/B", "A/C", "A/D"}},
        GoodLine{"QuotedWithBlanks",
                 "expect message \"2 parts: A, B\"",
                 Action::ExpectMessage,
                 {"2 parts: A, B"}},
        GoodLine{"EscapesInQuotes",
                 R"(expect message "say \"hi\" \\ bye")",
                 Action::ExpectMessage,
                 {R"(say "hi" \ bye)"}},
        GoodLine{"EmptyQuotedMessage", "expect message \"\"", Action::ExpectMessage, {""}},
        GoodLine{"HashInQuotes",
                 "expect message \"part #3\" # a comment",
                 Action::ExpectMessage,
                 {"part #3"}},
        GoodLine{"TrailingComment", "ok # press it", Action::Ok, {}},
        GoodLine{"CarriageReturn", "cancel\r", Action::Cancel, {}},
        GoodLine{"HookWithArgs",
                 "expect hook TreatASelection A B",
                 Action::ExpectHook,
                 {"TreatASelection", "A", "B"}},
        GoodLine{"ChooserOk", "chooser ok", Action::Chooser, {"ok"}},
        GoodLine{"SetEmptyText", "set NewName \"\"", Action::Set, {"NewName", ""}},
        GoodLine{"ExpectField", "expect field Units cm", Action::ExpectField, {"Units", "cm"}},
        GoodLine{"PickAtNumbers",
                 "pick-at 1 -2.5 3e2 0 0 -1",
                 Action::PickAt,
                 {"1", "-2.5", "3e2", "0", "0", "-1"}},
        GoodLine{"CompareOff", "compare off", Action::Compare, {"off"}},
        GoodLine{"Escape", "escape", Action::Escape, {}},
        GoodLine{"Starter",
                 "click-starter ShowPropertiesStr",
                 Action::ClickStarter,
                 {"ShowPropertiesStr"}}),
    [](const auto& i) { return std::string(i.param.name); });

struct BadLine {
  const char* name;
  const char* text;
  const char* message;  // a fragment of the error
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class RejectsLine : public testing::TestWithParam<BadLine> {};

TEST_P(RejectsLine, WithFileLineAndWhatWasExpected) {
  const auto result = kepnav::ParseSessionLine(GetParam().text, "s.kepsession", 7);
  ASSERT_TRUE(result.error) << "accepted: " << GetParam().text;
  EXPECT_FALSE(result.value);
  const std::string described = result.error->Describe();
  EXPECT_EQ(described.rfind("s.kepsession:7: ", 0), 0u) << described;
  EXPECT_NE(described.find(GetParam().message), std::string::npos) << described;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RejectsLine,
    testing::Values(
        BadLine{"UnknownAction", "jump Bike", "unknown action \"jump\""},
        BadLine{"MissingArgument", "pick", "expected pick PATH, got 0 words"},
        BadLine{"ExtraArgument", "ok now", "expected ok, got 1 word"},
        BadLine{"TwoPaths", "pick A B", "expected pick PATH, got 2 words"},
        BadLine{"BadChoice", "compare maybe", "expected compare on|off, got \"maybe\""},
        BadLine{"ChooserBadChoice", "chooser yes", "expected chooser ok|cancel"},
        BadLine{"ExpectAlone", "expect", "expected what to expect after \"expect\""},
        BadLine{"UnknownExpectation", "expect magic", "unknown expectation \"magic\""},
        BadLine{"UnclosedQuote", "expect message \"abc", "expected a closing double quote"},
        BadLine{"BadEscape", R"(expect message "a\q")", "after a backslash"},
        BadLine{"QuoteGluedAfter", "expect message \"a\"b", "expected a blank after a closing"},
        BadLine{"QuoteGluedBefore", "pick a\"b\"", "expected a blank before an opening"},
        BadLine{"EmptyPath", "pick \"\"", "expected a non-empty word"},
        BadLine{"MessageMissing", "expect message", "expected expect message TEXT"},
        BadLine{"SetWithoutValue", "set Units", "expected set FIELD VALUE, got 1 word"},
        BadLine{"SetEmptyField", "set \"\" x", "expected a non-empty word"},
        BadLine{"RayNotNumbers", "pick-at 1 2 three 0 0 1", "with numbers, got \"three\""},
        BadLine{"RayInfinite", "pick-at 1 2 inf 0 0 1", "with numbers, got \"inf\""},
        BadLine{"RayTooShort", "pick-at 1 2 3 0 0", "expected pick-at X Y Z DX DY DZ, got 5"},
        BadLine{"VisibleNeitherYesNorNo", "expect visible Bike maybe",
                "expected expect visible PATH [yes|no], got \"maybe\""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ParseSession, KeepsLineNumbersAcrossBlankAndCommentLines) {
  const auto result =
      kepnav::ParseSession("# head\n\nstart A\n  # indented comment\npick B/C\n", "f");
  ASSERT_TRUE(result.value);
  ASSERT_EQ(result.value->steps.size(), 2u);
  EXPECT_EQ(result.value->steps[0].line, 3);
  EXPECT_EQ(result.value->steps[1].line, 5);
  EXPECT_EQ(result.value->steps[1].text, "pick B/C");
}

// Steps view the text they were read from: moving the script (a short text lives inside its
// string) or the line, and the escaped words kept apart, must leave every view where it was.
TEST(ParseSession, StepsStayValidWhenTheirOwnerMoves) {
  auto parsed = kepnav::ParseSession("pick A\nexpect message \"a \\\"b\\\"\"\n", "f");
  ASSERT_TRUE(parsed.value);
  std::optional<kepnav::SessionScript> moved;
  moved = std::move(*parsed.value);
  parsed.value.reset();
  ASSERT_EQ(moved->steps.size(), 2u);
  EXPECT_EQ(moved->steps[0].text, "pick A");
  EXPECT_EQ(moved->steps[0].ArgStrings(), std::vector<std::string>{"A"});
  EXPECT_EQ(moved->steps[1].ArgStrings(), std::vector<std::string>{"a \"b\""});

  auto line = kepnav::ParseSessionLine("set F \"x\\\\y\"", "f", 1);
  ASSERT_TRUE(line.value);
  const kepnav::SessionLine kept = std::move(*line.value);
  line.value.reset();
  EXPECT_EQ(kept.step.text, "set F \"x\\\\y\"");
  EXPECT_EQ(kept.step.ArgStrings(), (std::vector<std::string>{"F", "x\\y"}));
}

TEST(ParseSession, GivesNothingBackWhenOneLineIsWrong) {
  const auto result = kepnav::ParseSession("start A\nok\nfly\nok\n", "f.kepsession");
  EXPECT_FALSE(result.value);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 3);
}

TEST(ParseSession, RejectsBinaryInputAtTheLineOfTheFirstNul) {
  const std::string text("ok\nok\nab\0cd\n", 12);
  const auto result = kepnav::ParseSession(text, "f");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 3);
  EXPECT_NE(result.error->message.find("NUL"), std::string::npos);
}

TEST(ParseSession, AcceptsAnEmptyScriptAndNoFinalNewline) {
  EXPECT_TRUE(kepnav::ParseSession("", "f").value);
  const auto result = kepnav::ParseSession("ok", "f");
  ASSERT_TRUE(result.value);
  EXPECT_EQ(result.value->steps.size(), 1u);
}

TEST(ActionUsages, NameEveryActionOnce) {
  std::set<std::string> words;
  for (const auto& u : kepnav::ActionUsages()) EXPECT_TRUE(words.insert(u.words).second) << u.words;
  // Every usage parses as its own action once its placeholders are filled.
  for (const auto& u : kepnav::ActionUsages()) {
    // Each placeholder becomes "1" (a fit name and number alike), a choice its first word; an
    // optional one is left out.
    std::string line = u.words;
    std::istringstream placeholders(std::string(u.usage).substr(line.size()));
    for (std::string word; placeholders >> word;) {
      if (word.front() == '[') continue;
      line += " " + (word.find('|') != std::string::npos ? word.substr(0, word.find('|')) : "1");
    }
    EXPECT_FALSE(kepnav::ParseSessionLine(line, "f", 1).error) << line;
  }
}

struct LineEnds {
  const char* name;
  const char* text;
};

void PrintTo(const LineEnds& c, std::ostream* os) { *os << c.name; }

class ReadsLineEnds : public testing::TestWithParam<LineEnds> {};

TEST_P(ReadsLineEnds, AsTheLinesOfTheScript) {
  const auto result = kepnav::ParseSession(GetParam().text, "f");
  ASSERT_TRUE(result.value) << result.error->Describe();
  ASSERT_EQ(result.value->steps.size(), 2u);
  EXPECT_EQ(result.value->steps[0].line, 1);
  EXPECT_EQ(result.value->steps[0].ArgStrings(), std::vector<std::string>{"A"});
  EXPECT_EQ(result.value->steps[1].line, 3);
  EXPECT_EQ(result.value->steps[1].text, "pick B/C");
}

INSTANTIATE_TEST_SUITE_P(Files, ReadsLineEnds,
                         testing::Values(LineEnds{"Lf", "start A\n\npick B/C\n"},
                                         LineEnds{"CrLf", "start A\r\n\r\npick B/C\r\n"},
                                         LineEnds{"CrOnly", "start A\r\rpick B/C\r"},
                                         LineEnds{"ByteOrderMark",
                                                  "\xEF\xBB\xBFstart A\n# c\npick B/C"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ParseSession, RefusesALineLongerThanTheLimitAtItsLine) {
  kepnav::InputLimits limits;
  limits.lineBytes = 100;
  const std::string fits = "select " + std::string(93, 'a');
  const std::string text = "ok\n" + fits + "\n" + fits + "b\n";
  const auto result = kepnav::ParseSession(text, "f", limits);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 3);
  EXPECT_NE(result.error->message.find("longer than 100 bytes"), std::string::npos)
      << result.error->message;
  EXPECT_NE(result.error->message.find("--max-line-length"), std::string::npos);
  EXPECT_TRUE(kepnav::ParseSession("ok\n" + fits + "\n", "f", limits).value);
}

}  // namespace
