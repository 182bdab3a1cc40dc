// The session-language parser on its own: what it accepts, and the error each malformed line gets.
#include "SessionScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

// One accepted line and what it must parse to. The name becomes part of the test's name, so it
// must be unique and made of letters and digits. The args are the words after quotes and escapes
// have been resolved.
struct GoodLine {
  const char* name;
  const char* text;
  const char* action;  // the name of its row
  std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.name; }

class ParsesLine : public testing::TestWithParam<GoodLine> {};

TEST_P(ParsesLine, ToItsActionAndWords) {
  // The file name and the 4 are handed in by the caller; a single line cannot know its own number,
  // so the step must carry back the one it was given.
  const auto result = kepnav::ParseSessionLine(GetParam().text, "s.kepsession", 4);
  // Error and value are checked before anything is dereferenced. The streamed Describe() runs on
  // failure alone, when there is an error to describe.
  ASSERT_FALSE(result.error) << result.error->Describe();
  ASSERT_TRUE(result.value);
  ASSERT_NE(result.value->step.action, nullptr);
  EXPECT_EQ(result.value->step.action->Name(), GetParam().action);
  EXPECT_EQ(result.value->step.ArgStrings(), GetParam().args);
  EXPECT_EQ(result.value->step.line, 4);
}

// The cases pin the word rules. Two blanks or a tab separate words without making empty ones, so
// "A/B  A/C\tA/D" gives three. A # starts a comment outside quotes and is plain text inside them.
// "" is one empty argument, not none. Numbers stay as typed: 3e2 is not rewritten as 300.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsesLine,
    testing::Values(
        GoodLine{"Pick", "pick Bike/Frame", "pick", {"Bike/Frame"}},
        GoodLine{"SelectNone", "select", "select", {}},
        GoodLine{"SelectMany", "select A/B  A/C\tA/D", "select", {"A/B", "A/C", "A/D"}},
        GoodLine{"QuotedWithBlanks",
                 "expect message \"2 parts: A, B\"",
                 "expect message",
                 {"2 parts: A, B"}},
        GoodLine{"EscapesInQuotes",
                 R"(expect message "say \"hi\" \\ bye")",
                 "expect message",
                 {R"(say "hi" \ bye)"}},
        GoodLine{"EmptyQuotedMessage", "expect message \"\"", "expect message", {""}},
        GoodLine{"HashInQuotes",
                 "expect message \"part #3\" # a comment",
                 "expect message",
                 {"part #3"}},
        GoodLine{"TrailingComment", "ok # press it", "ok", {}},
        GoodLine{"CarriageReturn", "cancel\r", "cancel", {}},
        GoodLine{"HookWithArgs",
                 "expect hook TreatASelection A B",
                 "expect hook",
                 {"TreatASelection", "A", "B"}},
        GoodLine{"ChooserOk", "chooser ok", "chooser", {"ok"}},
        GoodLine{"SetEmptyText", "set NewName \"\"", "set", {"NewName", ""}},
        GoodLine{"ExpectField", "expect field Units cm", "expect field", {"Units", "cm"}},
        GoodLine{"PickAtNumbers",
                 "pick-at 1 -2.5 3e2 0 0 -1",
                 "pick-at",
                 {"1", "-2.5", "3e2", "0", "0", "-1"}},
        GoodLine{"CompareOff", "compare off", "compare", {"off"}},
        GoodLine{"Escape", "escape", "escape", {}},
        GoodLine{
            "Starter", "click-starter ShowPropertiesStr", "click-starter", {"ShowPropertiesStr"}},
        GoodLine{"NoDialogAtAll", "expect no-dialog", "expect no-dialog", {}},
        GoodLine{"NoDialogNamed", "expect no-dialog D", "expect no-dialog", {"D"}}),
    [](const auto& i) { return std::string(i.param.name); });

// One refused line. The message is a fragment, so the wording around it may change without
// breaking the case.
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
  // An error and a value must not come together, or a caller that looks at the value alone would
  // run a refused line.
  EXPECT_FALSE(result.value);
  const std::string described = result.error->Describe();
  // rfind with position 0 can match at the very start alone, so this is a prefix test: the
  // description must open with file and line.
  EXPECT_EQ(described.rfind("s.kepsession:7: ", 0), 0u) << described;
  EXPECT_NE(described.find(GetParam().message), std::string::npos) << described;
}

// Words are counted after the action's name, so "expect no-dialog A B" got 2. In "expected expect
// message TEXT" the second "expect" belongs to the action. An empty word is refused as a path or a
// field name, though the accepted cases allow it as a message or a value. "inf" is refused
// although common number parsers read it.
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
                "expected expect visible PATH [yes|no], got \"maybe\""},
        BadLine{"NoDialogOfTwoNames", "expect no-dialog A B",
                "expected expect no-dialog [NAME], got 2 words"},
        BadLine{"NoPropertyWithAValue", "expect no-property Bike Units cm",
                "expected expect no-property PATH NAME, got 3 words"},
        BadLine{"NoObjectEmpty", "expect no-object \"\"", "expected a non-empty word"}),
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
  // Destroys the source of the move, so a view still pointing into it would dangle instead of
  // passing by luck.
  parsed.value.reset();
  ASSERT_EQ(moved->steps.size(), 2u);
  EXPECT_EQ(moved->steps[0].text, "pick A");
  EXPECT_EQ(moved->steps[0].ArgStrings(), std::vector<std::string>{"A"});
  // The text holds a \"b\" with its backslashes, so the word a "b" is no stretch of it and cannot
  // be a view of it. Its separate storage has to move along with the steps.
  EXPECT_EQ(moved->steps[1].ArgStrings(), std::vector<std::string>{"a \"b\""});

  // These 12 characters fit the buffer that common std::string implementations keep inside the
  // object, so a move changes their address. A longer text on the heap would not show that.
  auto line = kepnav::ParseSessionLine("set F \"x\\\\y\"", "f", 1);
  ASSERT_TRUE(line.value);
  const kepnav::SessionLine kept = std::move(*line.value);
  line.value.reset();
  EXPECT_EQ(kept.step.text, "set F \"x\\\\y\"");
  EXPECT_EQ(kept.step.ArgStrings(), (std::vector<std::string>{"F", "x\\y"}));
}

// The lines before "fly" are valid, yet no partial script comes back: the caller gets all the
// steps or an error.
TEST(ParseSession, GivesNothingBackWhenOneLineIsWrong) {
  const auto result = kepnav::ParseSession("start A\nok\nfly\nok\n", "f.kepsession");
  EXPECT_FALSE(result.value);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 3);
}

TEST(ParseSession, RejectsBinaryInputAtTheLineOfTheFirstNul) {
  // The length is needed because a constructor taking a plain C string would stop at the NUL. Two
  // lines of 3 bytes and one of 6 make 12; change the text and the length must follow.
  const std::string text("ok\nok\nab\0cd\n", 12);
  const auto result = kepnav::ParseSession(text, "f");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 3);
  EXPECT_NE(result.error->message.find("NUL"), std::string::npos);
}

TEST(ParseSession, AcceptsAnEmptyScriptAndNoFinalNewline) {
  // An empty text is a script without steps, not an error.
  EXPECT_TRUE(kepnav::ParseSession("", "f").value);
  const auto result = kepnav::ParseSession("ok", "f");
  ASSERT_TRUE(result.value);
  EXPECT_EQ(result.value->steps.size(), 1u);
}

TEST(SessionActions, EachUsageParsesAsItsOwnRow) {
  for (const kepnav::SessionAction& row : kepnav::SessionActions()) {
    // Compares addresses, not names: a second row with the same name would be found as the first
    // one and fail here. The loop variable must stay a reference for this to hold.
    EXPECT_EQ(kepnav::FindAction(row.Name()), &row) << row.usage;
    // Each word given as its kind takes it ("1" is a fit name and number alike, a choice its first
    // sub-word); an optional one is left out, then given too.
    std::string line(row.Name());
    // Two lines grow side by side: line takes the required words, withOptional takes one of every
    // word.
    std::string withOptional = line;
    for (std::size_t i = 0; i < row.words.size(); ++i) {
      std::string word = "1";
      if (row.words[i].kind == kepnav::WordKind::Choice)
        row.EachChoice(i, [&](std::string_view c) { word = word == "1" ? std::string(c) : word; });
      // The lambda keeps the first choice, as word stops being "1" once it is set. For on|off it
      // becomes "on", and "off" leaves it alone.
      withOptional += " " + word;
      // Many is left out as well as Optional, since it accepts no word at all. So select is tried
      // as "select" and "select 1", and expect visible as "expect visible 1" and "expect visible 1
      // yes".
      if (row.words[i].times != kepnav::Times::Optional &&
          row.words[i].times != kepnav::Times::Many)
        line += " " + word;
    }
    // Where a row has no optional word the two texts are equal and the same line is simply parsed
    // twice.
    for (const std::string& text : {line, withOptional}) {
      const auto parsed = kepnav::ParseSessionLine(text, "f", 1);
      ASSERT_FALSE(parsed.error) << text << ": " << parsed.error->Describe();
      EXPECT_EQ(parsed.value->step.action, &row) << text;
    }
  }
}

// The language page documents each row once, by its usage as `help` shows it, in the first cell of
// a table row of its sections on actions and expectations, and names no action the table lacks.
TEST(SessionActions, AreEachDocumentedOnceOnTheLanguagePage) {
  std::ifstream page(KEPNAV_LANGUAGE_PAGE);
  // Stops here on a page that cannot be opened; otherwise each action would be reported as
  // undocumented and bury the real cause.
  ASSERT_TRUE(page) << KEPNAV_LANGUAGE_PAGE;
  std::map<std::string, int> documented;  // usage -> table rows naming it
  std::string section;
  for (std::string line; std::getline(page, line);) {
    // A "### " heading does not start with "## ", so subsections stay within their section.
    if (line.starts_with("## ")) section = line.substr(3);
    // A usage row opens with a code span, which leaves out the tables' plain header and dashed
    // separator rows.
    if ((section != "Actions" && section != "Expectations") || !line.starts_with("| `")) continue;
    // The first cell, its `\|` read as the `|` that it writes; each of its code spans is a usage.
    std::string cell;
    // Starts behind the leading "| " and ends at the first bare pipe. For `compare on\|off` the
    // backslash is skipped and the pipe behind it is appended in the same pass, so the loop
    // condition does not take it for the end of the cell.
    for (std::size_t i = 2; i < line.size() && line[i] != '|'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') ++i;
      cell += line[i];
    }
    for (std::size_t open = cell.find('`'); open != std::string::npos;) {
      const std::size_t close = cell.find('`', open + 1);
      // Backquotes have to come in pairs. An unpaired one would make the substring below run to
      // the end of the cell.
      ASSERT_NE(close, std::string::npos) << line;
      ++documented[cell.substr(open + 1, close - open - 1)];
      open = cell.find('`', close + 1);
    }
  }
  for (const kepnav::SessionAction& row : kepnav::SessionActions()) {
    const std::string usage(row.usage);
    // operator[] inserts a 0 for an absent usage, so a missing row shows as 0 and a repeated one
    // as 2 or more.
    EXPECT_EQ(documented[usage], 1) << "the language page's tables should name `" << usage
                                    << "` once, in the first cell of its row";
    // Takes the known usage off the map, so what is left for the loop below is what the page names
    // and the table lacks.
    documented.erase(usage);
  }
  for (const auto& [usage, rows] : documented)
    ADD_FAILURE() << "the language page names `" << usage << "`, which no action's usage is";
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
  // Also proves that no carriage return is left at the end of the step's text.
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
  // The message has to name the option that raises the limit, so renaming the option means
  // changing the message as well.
  EXPECT_NE(result.error->message.find("--max-line-length"), std::string::npos);
  // The other side of the boundary: 100 bytes pass, and the newline is not counted among them.
  EXPECT_TRUE(kepnav::ParseSession("ok\n" + fits + "\n", "f", limits).value);
}

}  // namespace
