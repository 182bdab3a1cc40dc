// The end message of every command: one modal information box per non-empty text.
#include "KEPApplicationFrame.h"
#include "KEPSessionTest.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"

#include <gmock/gmock.h>

namespace {
// Calls KEPVALGenericCmdServices::DisplayMessage inside a session event and checks the outcome
// from two sides: the box records kept by the session's observers, and the journal, which shows
// the calls made and their order. Display wraps one call in one event, so the box's delayed
// destruction has been carried out by the time it returns. Tests that need two calls in one event,
// or a count taken in the middle of it, use RunEvent themselves. Faults are armed before the call
// they are meant to strike.
class MessageDisplayTest : public KEPSessionTest {
 protected:
  void Display(const char* text) {
    Session().RunEvent([&] { KEPVALGenericCmdServices::DisplayMessage(KEPUnicodeString(text)); });
  }
  const std::vector<KEPMessageBoxRecord>& Boxes() { return Session().Observers().MessageBoxes(); }
};
}  // namespace

TEST_F(MessageDisplayTest, AnEmptyTextShowsNothingAndLooksUpNoFrame) {
  Display("");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(CountLines(Journal(), "GetFrame"), 0);
}

TEST_F(MessageDisplayTest, ABoxHasTheFixedSettingsAndTheTextUnchanged) {
  // The literal is split after \xA8 because a hex escape takes in every hex digit that follows it,
  // and the c and e of "ce" are hex digits.
  Display(
      "Pi\xC3\xA8"
      "ce renamed");
  ASSERT_EQ(Boxes().size(), 1U);
  const KEPMessageBoxRecord& box = Boxes()[0];
  EXPECT_EQ(box.name, "Notif");
  EXPECT_EQ(box.style, 0x4004000U);
  EXPECT_EQ(box.title, "Information");
  EXPECT_EQ(box.text,
            "Pi\xC3\xA8"
            "ce renamed");
  EXPECT_THAT(box.parent, ::testing::StartsWith("Document#"))
      << "the document window is the parent";
  EXPECT_TRUE(
      InOrder(Journal(), {"KEPApplicationFrame::GetFrame() -> " + Id(Session().Frame()),
                          Id(Session().Frame()) + "::GetApplicationDocument() -> " + box.parent}));
}

TEST_F(MessageDisplayTest, ASingleBlankIsShown) {
  Display(" ");
  ASSERT_EQ(Boxes().size(), 1U);
  EXPECT_EQ(Boxes()[0].text, " ");
}

TEST_F(MessageDisplayTest, TheLengthCountsCharactersNotBytes) {
  // Six bytes but five characters: P, i, the two-byte accented e, c and e.
  EXPECT_EQ(KEPUnicodeString("Pi\xC3\xA8"
                             "ce")
                .GetLengthInChar(),
            5);
  EXPECT_EQ(KEPUnicodeString("").GetLengthInChar(), 0);
}

TEST_F(MessageDisplayTest, WithoutAFrameTheMessageIsLost) {
  Session().Faults().noFrame = true;
  Display("lost");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(CountLines(Journal(), "KEPDlgNotify("), 0);
}

TEST_F(MessageDisplayTest, WhenTheBoxCannotBeAllocatedNothingIsShownOrBuilt) {
  // The first allocation counted from here is the box itself. By then the frame has been looked up
  // once, and its document window not yet.
  Session().Faults().failAllocationAt = 1;
  Display("lost");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(CountLines(Journal(), "GetFrame"), 1);
  EXPECT_EQ(CountLines(Journal(), "GetApplicationDocument"), 0)
      << "the parent is taken only for a box that exists";
}

TEST_F(MessageDisplayTest, WithoutADocumentWindowTheBoxIsShownWithoutParent) {
  Session().Faults().noDocumentWindow = true;
  Display("orphan");
  ASSERT_EQ(Boxes().size(), 1U);
  EXPECT_EQ(Boxes()[0].parent, "null");
}

TEST_F(MessageDisplayTest, TwoCallsShowTwoBoxesInTurn) {
  Session().RunEvent([] {
    KEPVALGenericCmdServices::DisplayMessage(KEPUnicodeString("first"));
    KEPVALGenericCmdServices::DisplayMessage(KEPUnicodeString("second"));
  });
  ASSERT_EQ(Boxes().size(), 2U);
  EXPECT_EQ(Boxes()[0].text, "first");
  EXPECT_EQ(Boxes()[1].text, "second");
  const auto shown = LinesWith(Journal(), "::DisplayBlocked(");
  const auto handedBack = LinesWith(Journal(), "Notif#");
  // A box leaves its Notif# lines in the order made, shown, handed back, and is released and
  // destroyed only at the end of the event. Index 2 is therefore the first box being handed back.
  EXPECT_TRUE(InOrder(Journal(), {shown[0], handedBack[2], shown[1]}))
      << "the first box is handed back before the second is made";
}

TEST_F(MessageDisplayTest, TheBoxIsHandedBackAndDestroyedAtTheEndOfTheEvent) {
  long liveDuring = 0;
  const long before = KEPHostSession::LiveObjects();
  Session().RunEvent([&] {
    KEPVALGenericCmdServices::DisplayMessage(KEPUnicodeString("done"));
    liveDuring = KEPHostSession::LiveObjects();
  });
  EXPECT_GT(liveDuring, before) << "the box lives until the end of the event";
  EXPECT_EQ(KEPHostSession::LiveObjects(), before);
  EXPECT_EQ(CountLines(Journal(), "Notif#"), 5);  // made, shown, handed back, released, destroyed
  EXPECT_TRUE(FragmentsInOrder(
      Journal(), {"Notif#", "::RequestDelayedDestruction()", "::Release() -> 0", "destroy(Notif#"},
      FragmentLines::SameOrLater));
}
