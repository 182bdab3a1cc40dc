// KEPString in both of its forms, the text inside the string (up to 15 bytes) and in a block of its
// own (longer), and across them: a copy, a move or an assignment from one form to the other, and a
// replacement that moves a name from one form to the other, keep the text and its terminator.
#include "KEPString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {
struct StringCase {
  const char* name;
  std::size_t length;
};
std::string TextOf(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}
void ExpectText(const KEPString& s, const std::string& text) {
  EXPECT_EQ(s.Text(), text);
  EXPECT_EQ(s.GetLengthInChar(), static_cast<int>(text.size()));
  EXPECT_STREQ(s.ConvertToChar(), text.c_str()) << "the text ends on its terminator";
  EXPECT_TRUE(s == text.c_str());
}

class StringForms : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringForms, KeepTheirTextThroughCopiesMovesAndAssignmentsFromTheOtherForm) {
  const std::string text = TextOf(GetParam().length);
  const KEPString made(text.c_str());
  ExpectText(made, text);
  ExpectText(KEPString(text), text);

  KEPString copy(made);
  ExpectText(copy, text);
  KEPString moved(std::move(copy));
  ExpectText(moved, text);
  ExpectText(copy, "");  // NOLINT(bugprone-use-after-move): a moved-from name is empty

  // Assigned over a name of each form, and back.
  for (const std::size_t other : {std::size_t{3}, std::size_t{40}}) {
    KEPString target(TextOf(other));
    target = made;
    ExpectText(target, text);
    KEPString source(TextOf(other));
    target = std::move(source);
    ExpectText(target, TextOf(other));
    const KEPString& same = target;
    target = same;  // assigned to itself: the text stays
    ExpectText(target, TextOf(other));
  }
  EXPECT_TRUE(made == KEPString(text));
  EXPECT_FALSE(made == KEPString(text + "z"));
  EXPECT_TRUE(made < KEPString(text + "z"));
  EXPECT_FALSE(KEPString(text + "z") < made);
}

INSTANTIATE_TEST_SUITE_P(Lengths, StringForms,
                         ::testing::Values(StringCase{"Empty", 0}, StringCase{"One", 1},
                                           StringCase{"InsideButOne", 14},
                                           StringCase{"InsideFull", 15},
                                           StringCase{"BlockSmallest", 16},
                                           StringCase{"BlockLong", 40}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(StringTest, AReplacementMovesTheNameFromOneFormToTheOther) {
  KEPString name("CmdHdr");
  EXPECT_EQ(name.ReplaceSubString("Hdr", "HeaderOfALongName"), 3);
  ExpectText(name, "CmdHeaderOfALongName");
  EXPECT_EQ(name.ReplaceSubString("HeaderOfALongName", "Str"), 3);
  ExpectText(name, "CmdStr");
  EXPECT_EQ(name.ReplaceSubString("Absent", "X"), -1);
  EXPECT_EQ(name.ReplaceSubString("", "X"), -1);
  ExpectText(name, "CmdStr");
  ExpectText(KEPString(static_cast<const char*>(nullptr)), "");
}
}  // namespace
