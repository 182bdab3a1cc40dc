// The accounting that names a leak: while tracking is on, the objects made and not yet destroyed
// are listed, oldest first, with their class and journal name; made while it is off, or destroyed,
// they are not.
#include "KEPHostSession.h"
#include "KEPNotification.h"
#include "KEPSessionTest.h"

#include <gtest/gtest-spi.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class LiveObjectTracking : public testing::Test {
 protected:
  void SetUp() override { _liveBefore = KEPBaseUnknown::LiveObjects(); }
  void TearDown() override {
    KEPHostSession::TrackLiveObjects(false);
    EXPECT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore);
  }
  long _liveBefore = 0;
};

TEST_F(LiveObjectTracking, ListsWhatIsAliveOfWhatWasMadeWhileOn) {
  auto* before = ::new KEPNotification("Before");  // made while off: never listed
  KEPHostSession::TrackLiveObjects(true);
  const unsigned long from = KEPHostSession::NextSerial();
  auto* a = ::new KEPNotification("A");
  auto* b = ::new KEPNotification("B");
  auto* c = ::new KEPNotification("C");
  const auto name = [](const KEPBaseUnknown* o) {
    return "KEPNotification " + o->JournalName() + "#" + std::to_string(o->Serial());
  };
  EXPECT_EQ(KEPHostSession::TrackedLiveObjects(from),
            (std::vector<std::string>{name(a), name(b), name(c)}));
  // The first leaves: the last takes its place, and the list still reads oldest first.
  a->Release();
  EXPECT_EQ(KEPHostSession::TrackedLiveObjects(from), (std::vector<std::string>{name(b), name(c)}));
  EXPECT_EQ(KEPHostSession::TrackedLiveObjects(c->Serial()), (std::vector<std::string>{name(c)}));
  KEPHostSession::TrackLiveObjects(false);
  EXPECT_TRUE(KEPHostSession::TrackedLiveObjects().empty());
  // Forgotten objects leave quietly when tracking is on again.
  KEPHostSession::TrackLiveObjects(true);
  auto* d = ::new KEPNotification("D");
  b->Release();
  c->Release();
  EXPECT_EQ(KEPHostSession::TrackedLiveObjects(), (std::vector<std::string>{name(d)}));
  d->Release();
  before->Release();
  EXPECT_TRUE(KEPHostSession::TrackedLiveObjects().empty());
}

// The session fixture of client tests names what a session left, not only how many.
class LeakingSession : public KEPSessionTest {
 public:
  void EndAndCheck() { TearDown(); }
};

TEST_F(LeakingSession, TheFixtureNamesTheObjectsLeft) {
  auto* forgotten = ::new KEPNotification("Forgotten");
  static LeakingSession* self = nullptr;
  self = this;
  EXPECT_NONFATAL_FAILURE(self->EndAndCheck(), "; alive:\n  KEPNotification Forgotten#");
  forgotten->Release();  // the count is back for the fixture's own check
}

// A fixture that overrides SetUp or TearDown without calling the session fixture's gets a failure
// that says so, not a crash on a session that was never made, nor a count never checked.
class Forgetful : public KEPSessionTest {
 public:
  void TestBody() override {}
  void BaseSetUp() { KEPSessionTest::SetUp(); }
  void BaseTearDown() { KEPSessionTest::TearDown(); }
  using KEPSessionTest::EndSession;
  using KEPSessionTest::Journal;
  using KEPSessionTest::Session;
};

std::string ThrownBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "nothing thrown";
}

TEST_F(LiveObjectTracking, ASessionFixtureMisusedSaysHow) {
  static Forgetful* fixture = nullptr;
  fixture = new Forgetful;  // its SetUp never called
  const std::string noSetUp =
      "SetUp() did not call KEPSessionTest::SetUp(), so there is no session";
  EXPECT_NE(ThrownBy([] { fixture->Session(); }).find(noSetUp), std::string::npos);
  EXPECT_NE(ThrownBy([] { fixture->Journal(); }).find(noSetUp), std::string::npos);
  fixture->BaseTearDown();  // already told by Session(): no second failure
  delete fixture;

  fixture = new Forgetful;
  EXPECT_NONFATAL_FAILURE(fixture->BaseTearDown(), noSetUp);
  delete fixture;

  fixture = new Forgetful;
  fixture->BaseSetUp();
  fixture->EndSession();
  EXPECT_EQ(ThrownBy([] { fixture->Session(); }),
            "KEPSessionTest: no session: EndSession() has ended it");
  EXPECT_NONFATAL_FAILURE(delete fixture, "TearDown() did not call KEPSessionTest::TearDown()");
}

}  // namespace
