// The accounting that names a leak: while tracking is on, the objects made and not yet destroyed
// are listed, oldest first, with their class and journal name; made while it is off, or destroyed,
// they are not.
#include "KEPHostSession.h"
#include "KEPNotification.h"
#include "KEPSessionTest.h"

#include <gtest/gtest-spi.h>

#include <gtest/gtest.h>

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

}  // namespace
