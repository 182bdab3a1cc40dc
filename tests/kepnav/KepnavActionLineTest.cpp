// The lines that the window builds from typed references to the rows: each shape is held to a row
// (here against rows of the test's own, to show what is refused), and every built line reads back
// as a line of its row.
#include "ActionLine.h"
#include "SessionScript.h"

#include <gtest/gtest.h>

using namespace kepnav;

namespace {

constexpr ActionCode kNothing = [](ActionRun&) { return Outcome::Passed; };

constexpr SessionAction kRows[] = {
    {.usage = "wave", .what = "waves", .run = kNothing},
    {.usage = "say TEXT", .words = {{WordKind::Text}}, .what = "says", .run = kNothing},
    {.usage = "toggle on|off", .words = {{WordKind::Choice}}, .what = "toggles", .run = kNothing},
    {.usage = "name PATH...",
     .words = {{WordKind::Path, Times::Many}},
     .what = "names",
     .run = kNothing},
    {.usage = "expect seen PATH [yes|no]",
     .words = {{WordKind::Path}, {WordKind::Choice, Times::Optional}},
     .what = "expects",
     .run = kNothing},
};

struct ShapeCase {
  const char* name;
  std::string_view shape;
  bool fits;
};
// By name: GoogleTest would print the struct's bytes, padding and all, which valgrind reads as
// uninitialised.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeOfRow : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeOfRow, FitsOnlyALineOfItsRow) {
  const LineShape shape{BuiltLine::Undo, GetParam().shape};
  EXPECT_EQ(ShapeFitsRows(shape, kRows), GetParam().fits) << GetParam().shape;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOfRow,
    testing::Values(ShapeCase{"NameAlone", "wave", true}, ShapeCase{"UnknownName", "waive", false},
                    ShapeCase{"GroupWordAlone", "expect", false},
                    ShapeCase{"WordTooMany", "wave _", false},
                    ShapeCase{"WordTooFew", "say", false}, ShapeCase{"GivenWord", "say _", true},
                    ShapeCase{"FixedChoice", "toggle on", true},
                    ShapeCase{"ChoiceNotOffered", "toggle maybe", false},
                    ShapeCase{"FixedWordThatIsNoChoice", "say hello", false},
                    ShapeCase{"ListWhereTheRowRepeats", "name ...", true},
                    ShapeCase{"ListWhereItDoesNot", "say ...", false},
                    ShapeCase{"WordAfterTheList", "name ... _", false},
                    ShapeCase{"GroupNameOptionalLeftOut", "expect seen _", true},
                    ShapeCase{"GroupNameOptionalFixed", "expect seen _ yes", true},
                    ShapeCase{"BeyondTheLastWord", "expect seen _ no _", false}),
    [](const auto& i) { return std::string(i.param.name); });

// Fill is what every Words<> call comes down to: for each shape, the words given and the list
// (where it takes one) go where its tokens say, and the line reads back as a line of its row.
TEST(BuiltLines, EachReadsBackAsALineOfItsRow) {
  const std::vector<std::string_view> given = {"a b", "#c", ""};  // only a value may be empty
  const std::vector<std::string> list = {"Hook", "x y"};
  for (const LineShape& shape : kLineShapes) {
    const std::vector<std::string> words =
        line_detail::Fill(shape, std::span(given).first(shape.Given()),
                          shape.TakesList() ? std::span(list) : std::span<const std::string>());
    const std::string line = ScriptLine(words);
    const InputResult<SessionLine> parsed = ParseSessionLine(line, "window", 1);
    ASSERT_FALSE(parsed.error) << line << ": " << parsed.error->Describe();
    ASSERT_TRUE(parsed.value) << line;
    const SessionStep& step = parsed.value->step;
    EXPECT_TRUE(shape.shape.starts_with(step.action->Name())) << line;
    EXPECT_EQ(step.ArgStrings(),
              std::vector<std::string>(words.end() - static_cast<std::ptrdiff_t>(step.args.size()),
                                       words.end()))
        << line;
  }
}

TEST(BuiltLines, WordsPutsTheCallersWordsInPlace) {
  EXPECT_EQ(Words<BuiltLine::Set>("Length", ""), (std::vector<std::string>{"set", "Length", ""}));
  EXPECT_EQ(Words<BuiltLine::ExpectVisible>("Bike/Frame"),
            (std::vector<std::string>{"expect", "visible", "Bike/Frame", "yes"}));
  EXPECT_EQ(Words<BuiltLine::ExpectHook>(std::vector<std::string>{"Hook", "1"}),
            (std::vector<std::string>{"expect", "hook", "Hook", "1"}));
  EXPECT_EQ(Words<BuiltLine::Select>({}), (std::vector<std::string>{"select"}));
}

}  // namespace
