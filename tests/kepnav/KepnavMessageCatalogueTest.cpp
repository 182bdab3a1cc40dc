// The message catalogue's reader: what a catalogue gives, every error with its file, its line and
// what was expected there, the file beside a plugin and the languages looked for.
#include "MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using kepnav::MessageCatalogue;
using Kind = MessageCatalogue::Kind;

// One text is parsed and then asked both for what it holds and for what it lacks. Each lookup goes
// by kind, by the section's names and by attribute, and the checks after the texts change one of
// these at a time.
TEST(KepnavMessageCatalogue, GivesEachKindsTextsAndNothingItDoesNotName) {
  // Parse gets the text itself, so no file of this path has to exist; the path serves for Folder()
  // and for naming the source in errors. The three bytes at the start are the UTF-8 byte order
  // mark, which must not keep the comment behind it from being seen as one. The '#' also ends the
  // last hex escape, which would swallow a following hex digit.
  const auto read = MessageCatalogue::Parse(
      "\xEF\xBB\xBF# The samples, in German.\n"
      "[header CountPartsHdr]\n"
      "name        = Teile zählen\n"
      "description = Zählt die Teile = alle\n"
      "  shortcut = Ctrl+Shift+C  \r\n"
      "\n"
      "[container Inspect]\n"
      "name = Prüfen\n"
      "[dialog SettingsDialog]\n"
      "title = Einstellungen\n"
      "[field SettingsDialog ShowFasteners]\n"
      "label = Befestigungen zeigen\n"
      "[button RenameDialog Ok]\n"
      "text = OK\n",
      "/plugins/samples.de.messages");
  // Stops here on an error, since the value is dereferenced next; the message then says which line
  // was refused.
  ASSERT_FALSE(read.error) << read.error->Describe();
  const MessageCatalogue& c = *read.value;
  // Counts texts, not sections: three of the header and one each of the container, dialog, field
  // and button make 7.
  EXPECT_EQ(c.Size(), 7u);
  // Find gives a pointer to the text, hence the star; null means that the catalogue has no such
  // text.
  EXPECT_EQ(*c.Find(Kind::Header, {"CountPartsHdr"}, "name"), "Teile zählen");
  // Only the first '=' divides; spaces around the text and a CR go.
  EXPECT_EQ(*c.Find(Kind::Header, {"CountPartsHdr"}, "description"), "Zählt die Teile = alle");
  // This line is indented by two blanks and ends in two more and a CR, so it shows the trimming of
  // both the attribute and its text.
  EXPECT_EQ(*c.Find(Kind::Header, {"CountPartsHdr"}, "shortcut"), "Ctrl+Shift+C");
  EXPECT_EQ(*c.Find(Kind::Container, {"Inspect"}, "name"), "Prüfen");
  EXPECT_EQ(*c.Find(Kind::Dialog, {"SettingsDialog"}, "title"), "Einstellungen");
  // A field is found by two names, its dialog's and its own, in the order the section gives them.
  EXPECT_EQ(*c.Find(Kind::Field, {"SettingsDialog", "ShowFasteners"}, "label"),
            "Befestigungen zeigen");
  EXPECT_EQ(*c.Find(Kind::Button, {"RenameDialog", "Ok"}, "text"), "OK");
  // What it does not give: the identifier is shown instead.
  EXPECT_EQ(c.Find(Kind::Header, {"CountPartsHdr"}, "icon"), nullptr);
  // The header of this name does have a "name"; asked for as a dialog it is not found, so the kind
  // is part of the key.
  EXPECT_EQ(c.Find(Kind::Dialog, {"CountPartsHdr"}, "name"), nullptr);
  // The same field name under another dialog is another field.
  EXPECT_EQ(c.Find(Kind::Field, {"OtherDialog", "ShowFasteners"}, "label"), nullptr);
  // The folder keeps its closing slash, so a file name can be appended as it is.
  EXPECT_EQ(c.Folder(), "/plugins/");
}

// A catalogue with one mistake, and the error it must give.
struct BadCase {
  const char* name;
  const char* text;
  int line;
  // The whole message after "FILE:LINE: ", compared exactly, so rewording an error means changing
  // its case here.
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadCatalogue : public testing::TestWithParam<BadCase> {};

// A refused catalogue gives an error and no value, not even the texts read before the mistake.
TEST_P(BadCatalogue, IsRefusedWithItsLineAndWhatWasExpected) {
  const auto read = MessageCatalogue::Parse(GetParam().text, "x.de.messages");
  ASSERT_TRUE(read.error);
  EXPECT_FALSE(read.value);
  EXPECT_EQ(read.error->Describe(),
            "x.de.messages:" + std::to_string(GetParam().line) + ": " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadCatalogue,
    testing::Values(
        BadCase{"TextBeforeAnySection", "# texts\nname = Count\n", 2,
                "expected a section \"[KIND NAME]\" before the first text"},
        BadCase{"UnknownKind", "[command CountParts]\n", 1,
                "expected a section of [header], [container], [dialog], [field], [button], not "
                "\"[command CountParts]\""},
        BadCase{"UnclosedSection", "[header CountPartsHdr\n", 1,
                "expected a section \"[KIND NAME]\" closed by ']'"},
        BadCase{"FieldWithoutItsDialog", "[field ShowFasteners]\n", 1,
                "expected [field DIALOG FIELD]"},
        BadCase{"HeaderWithTwoNames", "[header A B]\n", 1, "expected [header HEADER]"},
        BadCase{"AttributeOfAnotherKind", "[dialog SettingsDialog]\nlabel = Settings\n", 2,
                "expected an attribute of [dialog] (title), not \"label\""},
        BadCase{"NoEquals", "[header H]\n\nname Count\n", 3,
                "expected ATTRIBUTE = TEXT, a section \"[KIND NAME]\" or a comment"},
        BadCase{"NoText", "[header H]\nname =   \n", 2, "expected a text after \"name =\""},
        BadCase{"GivenTwice", "[header H]\nname = A\n[header H]\nname = B\n", 4,
                "\"name\" of [header] given twice"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(KepnavMessageCatalogue, AFileIsReadOrItsProblemNamed) {
  const std::filesystem::path folder = testing::TempDir();
  const std::string file = (folder / "kepnav-catalogue.de.messages").string();
  {
    // The block closes the stream, which writes out its buffer, before the file is read.
    std::ofstream out(file);
    out << "[dialog D]\ntitle = Titel\n";
  }
  const auto read = MessageCatalogue::Read(file);
  ASSERT_FALSE(read.error) << read.error->Describe();
  EXPECT_EQ(*read.value->Find(Kind::Dialog, {"D"}, "title"), "Titel");
  // The expected folder is cut after the last slash of either kind, as the temporary folder's path
  // may hold both on Windows.
  EXPECT_EQ(read.value->Folder(), file.substr(0, file.find_last_of("/\\") + 1));
  // With the file removed, the same path now serves as the missing one.
  std::remove(file.c_str());
  const auto missing = MessageCatalogue::Read(file);
  ASSERT_TRUE(missing.error);
  // Named as the errors quote it: on Windows its backslashes come doubled.
  EXPECT_NE(missing.error->Describe().find("kepnav-catalogue.de.messages"), std::string::npos)
      << missing.error->Describe();
}

TEST(KepnavMessageCatalogue, LiesBesideThePluginOneFileALanguage) {
  // The plugin's "lib" and its extension go, and the language comes before ".messages"; the folder
  // stays.
  EXPECT_EQ(MessageCatalogue::FileFor("/opt/kepnav/libkepnav_samples.so", "de"),
            "/opt/kepnav/kepnav_samples.de.messages");
  EXPECT_EQ(MessageCatalogue::FileFor("C:\\kepnav\\mine.dll", "en"),
            "C:\\kepnav\\mine.en.messages");
  // A plugin named without a folder gives a file name without one.
  EXPECT_EQ(MessageCatalogue::FileFor("libx.so", "fr"), "x.fr.messages");
  using Languages = std::vector<std::string>;
  // From the most specific to the most general: the encoding after the '.' is dropped, then the
  // region, and English comes last as the fallback.
  EXPECT_EQ(MessageCatalogue::LanguagesFor("de_DE.UTF-8"), (Languages{"de_DE", "de", "en"}));
  EXPECT_EQ(MessageCatalogue::LanguagesFor("pt-BR"), (Languages{"pt-BR", "pt", "en"}));
  // English is already the language here, so it is not listed a second time.
  EXPECT_EQ(MessageCatalogue::LanguagesFor("en_GB"), (Languages{"en_GB", "en"}));
  // The "C" locale names no language, and neither does an empty one: only the fallback is left.
  EXPECT_EQ(MessageCatalogue::LanguagesFor("C"), (Languages{"en"}));
  EXPECT_EQ(MessageCatalogue::LanguagesFor(""), (Languages{"en"}));
}

}  // namespace
