// The escaping of the JUnit report: whatever bytes a script or a command wrote, the report stays
// well-formed XML 1.0 and says what it could not hold, byte by byte.
#include "JunitReport.h"
#include "KEPBaseUnknown.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
  const char* name;
  std::string text;
  const char* asText;       // as character data
  const char* asAttribute;  // as an attribute's value
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class XmlEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(XmlEscaping, KeepsTheReportWellFormed) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  EXPECT_EQ(kepnav::XmlEscaped(GetParam().text, false), GetParam().asText);
  EXPECT_EQ(kepnav::XmlEscaped(GetParam().text, true), GetParam().asAttribute);
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Bytes, XmlEscaping,
    testing::Values(
        EscapeCase{"Markup", "a<b>&\"c'", "a&lt;b&gt;&amp;\"c'", "a&lt;b&gt;&amp;&quot;c'"},
        // A parser would make blanks of these in an attribute, and a line feed of a CR anywhere.
        EscapeCase{"Breaks", "a\tb\nc\rd", "a\tb\nc&#13;d", "a&#9;b&#10;c&#13;d"},
        EscapeCase{"ControlCharacters",
                   "a\x01"s
                   "b\x1f\x7f" +
                       "\0"s,
                   "a\\x01b\\x1F\x7f\\x00", "a\\x01b\\x1F\x7f\\x00"},
        EscapeCase{"WellFormedUtf8", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\xb2",
                   "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\xb2",
                   "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\xb2"},
        EscapeCase{"LoneContinuationAndInvalidLeads", "\x80 \xff \xc0\xaf",
                   "\\x80 \\xFF \\xC0\\xAF", "\\x80 \\xFF \\xC0\\xAF"},
        EscapeCase{"Overlong", "\xe0\x80\xaf", "\\xE0\\x80\\xAF", "\\xE0\\x80\\xAF"},
        EscapeCase{"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
        EscapeCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80",
                   "\\xF4\\x90\\x80\\x80"},
        EscapeCase{"CutShortAtTheEnd", "a\xe2\x82", "a\\xE2\\x82", "a\\xE2\\x82"},
        EscapeCase{"NonCharactersXmlExcludes", "\xef\xbf\xbe\xef\xbf\xbf",
                   "\\xEF\\xBF\\xBE\\xEF\\xBF\\xBF", "\\xEF\\xBF\\xBE\\xEF\\xBF\\xBF"}),
    [](const auto& i) { return std::string(i.param.name); });

// What a job hands its parent comes back as the parent would have built it, odd bytes included.
TEST(JunitJobReport, ComesBackAsItWasEscaped) {
  const long liveBefore = KEPBaseUnknown::LiveObjects();
  kepnav::ScriptReport report{.file = "a.kepsession",
                              .status = kepnav::ScriptReport::Status::Failed,
                              .seconds = 0.25,
                              .problems = {{"expectation", "a:2: x\xff", "a:2: x\xff\n  more"}},
                              .skipped = "",
                              .transcript = "line \x01\xe2\x82\n"};
  const auto back = kepnav::ReportFromJson(kepnav::ReportToJson(report));
  ASSERT_TRUE(back);
  EXPECT_EQ(kepnav::JunitXml({*back}), kepnav::JunitXml({report}));
  EXPECT_FALSE(kepnav::ReportFromJson("not json"));
  EXPECT_FALSE(kepnav::ReportFromJson(R"({"file": 3})"));
  EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveBefore);
}

}  // namespace
