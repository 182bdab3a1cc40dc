// One session at a time in the whole process: the platform's state is process-wide, so a session
// asked for while one lives, in another thread or in this one, is refused with a status and
// nothing made; once the session has ended, the next one opens, from any thread.
#include "KEPHostSession.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

/// Steps of two threads taken in turn, each waiting for the other's.
class Turns {
 public:
  void Reach(int step) {
    const std::lock_guard<std::mutex> lock(_lock);
    _step = step;
    _changed.notify_all();
  }
  void AwaitStep(int step) {
    std::unique_lock<std::mutex> lock(_lock);
    _changed.wait(lock, [&] { return _step >= step; });
  }

 private:
  std::mutex _lock;
  std::condition_variable _changed;
  int _step = 0;
};

TEST(SessionThreads, ASecondSessionIsRefusedWhileOneLivesInAnyThread) {
  const long live = KEPHostSession::LiveObjects();
  Turns turns;
  KEPSessionClaim::Status fromOther = KEPSessionClaim::Status::Claimed;
  bool otherGotOne = true, otherOpensLater = false;
  {
    auto first = KEPHostSession::Open();
    ASSERT_NE(first, nullptr);
    first->Model().AddObject("Bike", "Product");

    KEPSessionClaim::Status fromThis = KEPSessionClaim::Status::Claimed;
    EXPECT_EQ(KEPHostSession::Open(&fromThis), nullptr);
    EXPECT_EQ(fromThis, KEPSessionClaim::Status::OpenInThisThread);

    std::thread other([&] {
      otherGotOne = KEPHostSession::Open(&fromOther) != nullptr;
      turns.Reach(1);
      turns.AwaitStep(2);  // the first session has ended
      auto later = KEPHostSession::Open();
      otherOpensLater = later != nullptr && later->Model().AddObject("Bike", "Product") != nullptr;
    });
    turns.AwaitStep(1);
    EXPECT_FALSE(otherGotOne);
    EXPECT_EQ(fromOther, KEPSessionClaim::Status::OpenInAnotherThread);
    EXPECT_STRNE(KEPSessionClaim::Describe(fromOther), KEPSessionClaim::Describe(fromThis));
    EXPECT_NE(first->Model().FindObject("Bike"), nullptr) << "the refusals changed nothing";
    first.reset();
    turns.Reach(2);
    other.join();
  }
  EXPECT_TRUE(otherOpensLater) << "the claim went with the first session";
  EXPECT_EQ(KEPHostSession::LiveObjects(), live);
}

}  // namespace
