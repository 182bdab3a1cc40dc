// Lifetime under the engine's calls: an object whose last reference goes while a call into it is
// on the stack lives until that call has returned and the event has ended, even when a flush is
// asked for meanwhile (as a host's modal loop may do); and no call is made into an object whose
// destruction has begun.
#include "KEPBaseUnknown_var.h"
#include "KEPCommand.h"
#include "KEPEventLoop.h"
#include "KEPNotification.h"
#include "SweepClients.h"

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;

// A plain command that listens to a notification of another command.
class Listener : public KEPCommand {
 public:
  Listener(KEPCommand* sender, KEPNotification* notification, std::function<void(Listener*)> onNote)
      : KEPCommand("Listener"), _onNote(std::move(onNote)) {
    AddAnalyseNotificationCB(sender, notification, static_cast<KEPCommandMethod>(&Listener::OnNote),
                             nullptr);
  }
  ~Listener() override { ++g_destroyed; }
  int notes = 0;

 private:
  void OnNote(KEPCommand* /*sender*/, KEPNotification* /*notification*/, void* /*data*/) {
    NoteHook(this, "OnNote");
    _onNote(this);
    ++notes;  // the object is still there: this writes into it
  }
  std::function<void(Listener*)> _onNote;
};

// A sender that owns its notification, as dialogs do.
class Sender : public KEPCommand {
 public:
  Sender() : KEPCommand("Sender"), note(::new KEPNotification("Note")) {}
  ~Sender() override { note->Release(); }
  KEPNotification* note;
};

class LifetimeGuard : public KEPSessionTest {
 protected:
  void SetUp() override {
    KEPSessionTest::SetUp();
    g_destroyed = 0;
  }
};

TEST_F(LifetimeGuard, ReleasingTheLastHandleInsideAHandlerKeepsTheObjectUntilTheEventEnds) {
  auto* sender = new Sender;
  int seenInHandler = -1;
  new Listener(sender, sender->note, [&](Listener* self) {
    self->Release();  // the creator's, the only reference
    seenInHandler = g_destroyed;
    EXPECT_FALSE(self->IsBeingDestroyed());
    EXPECT_EQ(self->CallsInProgress(), 1u);
  });
  Session().RunEvent([&] {
    sender->SendNotification(sender->note);
    EXPECT_EQ(g_destroyed, 0) << "alive until the event ends";
  });
  EXPECT_EQ(seenInHandler, 0);
  EXPECT_EQ(g_destroyed, 1) << "destroyed once, when the event ended";
  EXPECT_EQ(CountLines(Journal(), "::OnNote("), 1) << "one call of the handler";
  sender->Release();
}

TEST_F(LifetimeGuard, AFlushInsideTheHandlerHoldsTheObjectBackUntilTheCallHasReturned) {
  auto* sender = new Sender;
  new Listener(sender, sender->note, [&](Listener* self) {
    self->Release();
    KEPEventLoop::Flush();
    EXPECT_EQ(g_destroyed, 0) << "held back: a call into it is on the stack";
    EXPECT_FALSE(self->IsBeingDestroyed());
  });
  Session().RunEvent([&] { sender->SendNotification(sender->note); });
  EXPECT_EQ(g_destroyed, 1);
  sender->Release();
}

TEST_F(LifetimeGuard, AReleaseOutsideAnyEventWaitsForTheOpenCallToReturn) {
  auto* sender = new Sender;
  auto* listener = new Listener(sender, sender->note, [](Listener*) {});
  {
    KEPCallInProgress call{listener};
    ASSERT_TRUE(call);
    listener->Release();
    EXPECT_EQ(g_destroyed, 0) << "not destroyed while the call is open";
  }
  EXPECT_EQ(g_destroyed, 0) << "it waits for the next flush";
  KEPEventLoop::Flush();
  EXPECT_EQ(g_destroyed, 1);
  sender->Release();
}

// A command whose destructor sends a notification that it listens to itself: the engine must
// not deliver it, since the command's destruction has begun.
class SelfListener : public KEPCommand {
 public:
  explicit SelfListener(Sender* sender) : KEPCommand("SelfListener"), _pSender(sender) {
    AddAnalyseNotificationCB(sender, sender->note,
                             static_cast<KEPCommandMethod>(&SelfListener::OnNote), nullptr);
  }
  ~SelfListener() override {
    if (sendsWhenDestroyed) _pSender->SendNotification(_pSender->note);
  }
  static bool sendsWhenDestroyed;
  static int handled;

 private:
  void OnNote(KEPCommand*, KEPNotification*, void*) { ++handled; }
  Sender* _pSender;
};
bool SelfListener::sendsWhenDestroyed = false;
int SelfListener::handled = 0;

TEST_F(LifetimeGuard, NoHandlerReachesAnObjectWhoseDestructionHasBegun) {
  auto* sender = new Sender;
  SelfListener::handled = 0;
  auto* listener = new SelfListener(sender);
#ifndef NDEBUG
  EXPECT_DEATH(
      {
        SelfListener::sendsWhenDestroyed = true;
        listener->Release();
      },
      "destruction has begun");
  listener->Release();  // in this process it goes quietly
#else
  SelfListener::sendsWhenDestroyed = true;
  listener->Release();
  SelfListener::sendsWhenDestroyed = false;
#endif
  EXPECT_EQ(SelfListener::handled, 0) << "the call is never made";
  sender->Release();
}

// The library's commands: the closing hook ends its command, asks for a flush and gives back the
// last handle that the test held; the library carries on after the hook (the message is shown,
// the dialog or chooser hidden) and the command goes once, when the event ends.
class LibraryCommandLifetime : public testing::TestWithParam<sweep::Route> {
 protected:
  void SetUp() override { _liveBefore = KEPBaseUnknown::LiveObjects(); }
  void TearDown() override { EXPECT_EQ(KEPBaseUnknown::LiveObjects(), _liveBefore); }

 private:
  long _liveBefore = 0;
};

TEST_P(LibraryCommandLifetime, TheCommandOutlivesItsLastHandleUntilItsHookHasReturned) {
  const sweep::Route& route = GetParam();
  const auto owned = OpenSession();
  KEPHostSession& session = *owned;
  FurnishBike(session);
  KEPBaseUnknown_var handle;
  long liveInHook = 0;
  int hookCalls = 0;
  sweep::HookPlan plan;
  plan.inClosingHook = [&](KEPCommand* self) {
    ++hookCalls;
    self->RequestDelayedDestruction();
    KEPEventLoop::Flush();  // the engine's reference goes here
    liveInHook = KEPBaseUnknown::LiveObjects();
    handle = KEPBaseUnknown_var();  // and the last one here
    EXPECT_EQ(self->RefCount(), 0u);
    EXPECT_FALSE(self->IsBeingDestroyed());
    EXPECT_GT(self->CallsInProgress(), 0u);
    EXPECT_EQ(KEPBaseUnknown::LiveObjects(), liveInHook) << "nothing destroyed during the call";
  };
  KEPCommand* command = route.make(plan);
  handle = KEPBaseUnknown_var(command);
  sweep::Run(session, route, command);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(session.Running(), nullptr);
  EXPECT_EQ(session.Observers().MessageBoxes().size(), 1u) << "the library went on after the hook";
  EXPECT_LT(KEPBaseUnknown::LiveObjects(), liveInHook) << "the command has gone with its event";
}

std::vector<sweep::Route> ClosingRoutes() {
  std::vector<sweep::Route> routes;
  for (const sweep::Route& route : sweep::Routes())
    for (const char* hook : route.hooks)
      if (std::string(hook) == "Finalize" || std::string(hook) == "Cancel") {
        routes.push_back(route);
        break;
      }
  return routes;
}

INSTANTIATE_TEST_SUITE_P(Routes, LibraryCommandLifetime, testing::ValuesIn(ClosingRoutes()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
