// The journal's own records (releases with their counts, destructions, lengths, handlers) and the
// one fault mechanism: the k-th call of an operation from now fails, named as the journal names
// it, with a status and a result; the named switches are shorthands of it; internal steps of the
// stand-in are neither journalled nor failed.
#include "KEPCommand.h"
#include "KEPEditedHook.h"
#include "KEPFaults.h"
#include "KEPFrmEditor.h"
#include "KEPISACManager.h"
#include "KEPInternalStep.h"
#include "KEPNotification.h"
#include "KEPSACServices.h"
#include "KEPSessionTest.h"
#include "KEPTQVPersistencyServices.h"
#include "KEPUnicodeString.h"

#include <gtest/gtest.h>

namespace {

class JournalRecords : public KEPSessionTest {};

TEST_F(JournalRecords, AReleaseShowsTheCountItLeavesAndTheDestructionFollowsTheLastOne) {
  auto* note = ::new KEPNotification("Note");
  // Taken while the object is alive: the expected lines are built after the last Release, when it
  // can no longer be asked for its name.
  const std::string id = Id(note);
  note->AddRef();
  note->Release();
  note->Release();
  // The count goes 1, 2 with AddRef, then 1 and 0. The list is compared whole, so it also shows
  // that neither the making nor the AddRef leaves a record.
  EXPECT_EQ(Journal(), (std::vector<std::string>{id + "::Release() -> 1", id + "::Release() -> 0",
                                                 "destroy(" + id + ")"}));
}

TEST_F(JournalRecords, ALengthInCharactersIsRecordedWithItsText) {
  // The text has five characters but six bytes in UTF-8, so a count of bytes would show here as 6.
  EXPECT_EQ(KEPUnicodeString("Pièce").GetLengthInChar(), 5);
  EXPECT_EQ(Journal(),
            std::vector<std::string>{"KEPUnicodeString::GetLengthInChar(\"Pièce\") -> 5"});
}

// Handlers are named by the order in which the subscriber first gives each: a method given again
// keeps its name, so the journal tells which notifications share a handler.
class Subscriber : public KEPCommand {
 public:
  Subscriber() : KEPCommand("Subscriber") {}
  void One(KEPCommand*, KEPNotification*, void*) {}
  void Two(KEPCommand*, KEPNotification*, void*) {}
};

TEST_F(JournalRecords, EachSubscriptionNamesItsHandler) {
  auto* sender = new KEPCommand("Sender");
  auto* subscriber = new Subscriber;
  auto* a = ::new KEPNotification("A");
  auto* b = ::new KEPNotification("B");
  auto* c = ::new KEPNotification("C");
  Session().ClearJournal();
  // C++ does not convert a pointer to a derived class's member to the base's type implicitly,
  // hence the cast.
  const auto one = static_cast<KEPCommandMethod>(&Subscriber::One);
  const auto two = static_cast<KEPCommandMethod>(&Subscriber::Two);
  subscriber->AddAnalyseNotificationCB(sender, a, one, nullptr);
  subscriber->AddAnalyseNotificationCB(sender, b, two, nullptr);
  subscriber->AddAnalyseNotificationCB(sender, c, one, nullptr);
  subscriber->AddAnalyseNotificationCB(sender, c, nullptr, nullptr);
  const std::string head = Id(subscriber) + "::AddAnalyseNotificationCB(" + Id(sender) + ", ";
  // A and the first C pass the same method and share Handler1, while B's is the second one seen. A
  // null method is written as null and takes no number.
  EXPECT_EQ(LinesWith(Journal(), "AddAnalyseNotificationCB"),
            (std::vector<std::string>{
                head + Id(a) + ", Handler1, null)", head + Id(b) + ", Handler2, null)",
                head + Id(c) + ", Handler1, null)", head + Id(c) + ", null, null)"}));
  for (KEPBaseUnknown* object : std::initializer_list<KEPBaseUnknown*>{a, b, c, subscriber, sender})
    object->Release();
}

class FaultMechanism : public KEPSessionTest {
 protected:
  KEPFrmEditor* Editor() { return Session().Editor(); }
};

TEST_F(FaultMechanism, OnlyTheKthCallFromNowFailsAndOnlyOnce) {
  Editor()->GetCSO();  // before the switch: not counted
  Session().Faults().FailCall("KEPFrmEditor::GetCSO", 2);
  EXPECT_NE(Editor()->GetCSO(), nullptr);
  EXPECT_EQ(Session().Faults().PendingFailures(), 1u);
  EXPECT_EQ(Editor()->GetCSO(), nullptr) << "the second call from the switch on";
  EXPECT_EQ(Session().Faults().PendingFailures(), 0u);
  EXPECT_NE(Editor()->GetCSO(), nullptr) << "a failure is used up by its call";
  EXPECT_EQ(LinesWith(Journal(), "GetCSO")[2], Id(Editor()) + "::GetCSO() -> null");
}

TEST_F(FaultMechanism, TheOperationAloneNamesItForEveryClassAndOtherOperationsAreUntouched) {
  Session().Faults().FailCall("GetCSO", 1);
  // With a count of 1, either of these two calls would use up the failure if it were matched, and
  // the GetCSO below would then succeed.
  EXPECT_NE(Editor()->GetHSO(), nullptr);
  EXPECT_NE(KEPFrmEditor::GetCurrentEditor(), nullptr);
  EXPECT_EQ(Editor()->GetCSO(), nullptr);
}

TEST_F(FaultMechanism, AFailingServiceGivesItsStatusWithNothingOrWithTheObjectAndItsReference) {
  KEPBaseUnknown* hook = Session().Compare().EditedHook();
  struct Case {
    KEPFailure failure;
    bool handsOut;
  };
  // S_FALSE is a success code, so the second case is a call that succeeds and still hands out
  // nothing; the third fails and hands out an object all the same.
  for (const Case& c : {Case{{E_FAIL, KEPFailure::Result::Null}, false},
                        Case{{S_FALSE, KEPFailure::Result::Null}, false},
                        Case{{E_FAIL, KEPFailure::Result::Object}, true}}) {
    SCOPED_TRACE(c.handsOut ? "object" : "null");
    Session().ClearJournal();
    Session().Faults().FailCall("KEPSACServices::GetManager", 1, c.failure);
    KEPISACManager* manager = nullptr;
    EXPECT_EQ(KEPSACServices::GetManager(hook, &manager), c.failure.status);
    EXPECT_EQ(manager != nullptr, c.handsOut);
    char status[16];
    std::snprintf(status, sizeof status, "0x%x", static_cast<unsigned>(c.failure.status));
    // The journal names a result only after a success: S_FALSE reads "0x1, null", E_FAIL only
    // "0x80004005", even when an object was handed out.
    const std::string given = SUCCEEDED(c.failure.status) ? ", null" : "";
    EXPECT_EQ(Journal().front(),
              "KEPSACServices::GetManager(" + Id(hook) + ") -> " + status + given);
    if (manager != nullptr) manager->Release();  // handed out with the caller's reference
  }
}

TEST_F(FaultMechanism, ANamedSwitchIsAShorthandThatHoldsForEveryCall) {
  Session().Faults().sacManagerFault = 2;  // succeeds without a result
  // Two rounds, because a failure armed with FailCall would be spent after the first.
  for (int call = 0; call < 2; ++call) {
    KEPISACManager* manager = nullptr;
    EXPECT_EQ(KEPSACServices::GetManager(Session().Compare().EditedHook(), &manager), S_FALSE);
    EXPECT_EQ(manager, nullptr);
  }
}

TEST_F(FaultMechanism, AnInternalStepIsNeitherListedNorFailedNorJournalled) {
  Session().Faults().ListFailableCalls(true);
  Session().Faults().FailCall("KEPFrmEditor::GetCSO", 1);
  {
    // Calls count as internal for as long as this object lives, so the block must close before the
    // call that is meant to fail.
    KEPInternalStep internal;
    EXPECT_NE(Editor()->GetCSO(), nullptr);
  }
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(Session().Faults().FailableCalls().empty());
  EXPECT_EQ(Editor()->GetCSO(), nullptr) << "the armed failure waits for a call of the code";
  EXPECT_EQ(Session().Faults().FailableCalls(), std::vector<std::string>{"KEPFrmEditor::GetCSO"});
}

}  // namespace
