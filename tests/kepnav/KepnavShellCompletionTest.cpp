// What Tab offers in the shell, word by word: only what may stand there, so that the common prefix
// the line editor completes is always the beginning of such a word (after `start`, a header, never
// the start of a header and of a starter at once).
#include "KEPHostSession.h"
#include "PluginLoader.h"
#include "ProductData.h"
#include "SessionHost.h"
#include "ShellCompletion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Not;

class ShellCompletion : public testing::Test {
 protected:
  void SetUp() override {
    _liveBefore = KEPHostSession::LiveObjects();
    auto samples = kepnav::LoadPlugin(KEPNAV_SAMPLES_PLUGIN);
    ASSERT_TRUE(samples.plugin) << *samples.error;
    _host = std::make_unique<kepnav::SessionHost>(std::vector{*samples.plugin});
    ASSERT_FALSE(_host->Open(&kepnav::DefaultProductData()));
  }
  void TearDown() override {
    _host.reset();
    EXPECT_EQ(KEPHostSession::LiveObjects(), _liveBefore);
  }
  std::vector<std::string> After(const char* before) {
    auto offered = kepnav::CompletionCandidates(before, *_host);
    return offered ? *offered : std::vector<std::string>{"<file names>"};
  }

  std::unique_ptr<kepnav::SessionHost> _host;
  long _liveBefore = 0;
};

TEST_F(ShellCompletion, OffersOnlyWhatMayStandAtTheCursor) {
  EXPECT_THAT(After(""), AllOf(Contains("start"), Contains("click-starter"), Contains("help"),
                               Not(Contains("CountPartsHdr")), Not(Contains("hook"))));
  EXPECT_THAT(After("expect "),
              AllOf(Contains("hook"), Contains("no-message"), Not(Contains("start"))));
  EXPECT_THAT(After("start "), AllOf(Contains("CountPartsHdr"), Each(EndsWith("Hdr"))));
  EXPECT_THAT(After("  click-starter "), AllOf(Contains("CountPartsStr"), Each(EndsWith("Str"))));
  // An object with children ends in `/`, so that Tab goes on into it; a leaf does not.
  EXPECT_THAT(After("pick "), AllOf(Contains("Bike/Saddle/SaddleTop"), Contains("Bike/Frame/"),
                                    Not(Contains("Bike/Frame")), Not(Contains("start"))));
  EXPECT_THAT(After("select Bike/Saddle "), Contains("Bike/Frame/"));
  EXPECT_THAT(After("choose "), AllOf(Contains("Frame-Drawing"), Not(Contains("Bike"))));
  EXPECT_EQ(After("chooser "), (std::vector<std::string>{"ok", "cancel"}));
  EXPECT_EQ(After("compare "), (std::vector<std::string>{"on", "off"}));
  EXPECT_EQ(After("load "), std::vector<std::string>{"<file names>"});
  for (const char* onAnObject : {"expect hidden ", "expect no-object ", "expect no-property "})
    EXPECT_THAT(After(onAnObject), Contains("Bike/Frame/TopTube")) << onAnObject;
  EXPECT_EQ(After("expect visible Bike "), (std::vector<std::string>{"yes", "no"}));
  // The fields of the dialog shown, and what a field offers.
  ASSERT_FALSE(_host->StartHeader("SettingsHdr"));
  EXPECT_THAT(After("set "), AllOf(Contains("ShowFasteners"), Contains("Units")));
  EXPECT_THAT(After("expect field "), Contains("Units"));
  EXPECT_EQ(After("set Units "), (std::vector<std::string>{"mm", "cm", "in"}));
  EXPECT_EQ(After("expect field Units "), (std::vector<std::string>{"mm", "cm", "in"}));
  EXPECT_THAT(After("set Units mm "), IsEmpty());
  EXPECT_TRUE(_host->Session().Dialogs().PressCancel());
  EXPECT_THAT(After("set "), IsEmpty()) << "no dialog is shown any more";
  // Where nothing more may follow, or nothing is known before the run: nothing.
  for (const char* full : {"start CountPartsHdr ", "pick Bike/Saddle ", "load x.json ", "ok ",
                           "expect hook ", "click ", "chooser ok ", "expect no-dialog ",
                           "expect no-dialog SettingsDialog ", "expect visible Bike yes "})
    EXPECT_THAT(After(full), IsEmpty()) << full;
}

}  // namespace
