// The operation-only command: Finalize, the message, the destruction request, all within Activate.
#include "KEPSessionTest.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OnlyOperation.h"

#include <gmock/gmock.h>

namespace {
// Runs a command that needs no selection: starting it calls Finalize, shows the message if there
// is one and requests the destruction, all before Activate returns. Bare keeps the library's
// Finalize, while Reporting supplies a text and a status and journals when Activate returns. The
// tests compare the order of those lines, then cover cancellation and copies, which do not take
// the same path.
class Bare : public KEPVALGenericCmd_OnlyOperation {
 public:
  Bare() : KEPVALGenericCmd_OnlyOperation("Bare", KEPCommandModeExclusive) {}
};

class Reporting : public KEPVALGenericCmd_OnlyOperation {
 public:
  Reporting(const char* text, HRESULT status)
      : KEPVALGenericCmd_OnlyOperation("Reporting", KEPCommandModeExclusive),
        _text(text),
        _status(status) {}
  KEPStatusChangeRC Activate(KEPCommand* from, KEPNotification* notification) override {
    // The base does all the work first, so the line written after it proves what happened inside
    // Activate. Using this object afterwards works because its destruction is only requested here
    // and carried out later.
    const KEPStatusChangeRC rc = KEPVALGenericCmd_OnlyOperation::Activate(from, notification);
    NoteHook(this, "ActivateReturned", std::to_string(rc));
    return rc;
  }

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    NoteHook(this, "Finalize");
    message = KEPUnicodeString(_text);
    return _status;
  }

 private:
  // Not copied, so the text must live as long as the command.
  const char* _text;
  HRESULT _status;
};

using OnlyOperationTest = KEPSessionTest;

struct EndCase {
  const char* name;
  const char* text;
  HRESULT status;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class OnlyOperationEnd : public KEPSessionTest, public ::testing::WithParamInterface<EndCase> {};
}  // namespace

TEST_F(OnlyOperationTest, AClientThatOverridesNothingShowsNoBoxAndEnds) {
  auto* command = new Bare;
  const std::string id = Id(command);
  Session().Start(command);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_EQ(Session().Running(), nullptr);
  EXPECT_TRUE(
      InOrder(Journal(), {id + "::Activate(null, null)", id + "::RequestDelayedDestruction()",
                          "KEPCommandEngine::End(" + id + ")"}));
  EXPECT_EQ(CountLines(Journal(), "GetFrame"), 0) << "the empty message looks up no frame";
}

TEST_P(OnlyOperationEnd, FinalizeThenMessageThenDestructionWithinActivate) {
  auto* command = new Reporting(GetParam().text, GetParam().status);
  const std::string id = Id(command);
  // Serials are handed out in order, so a command with serial 7 expects its box to be Notif#8.
  // This holds only while nothing else is created between here and the box.
  const unsigned long boxSerial = command->Serial() + 1;  // the next object made is the box
  Session().Start(command);

  // The text alone decides whether a box is expected; the status plays no part, so E_FAIL with a
  // text still shows one.
  const bool shown = *GetParam().text != '\0';
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), shown ? 1U : 0U);
  if (shown) {
    EXPECT_EQ(Session().Observers().MessageBoxes()[0].text, GetParam().text);
  }
  std::vector<std::string> order = {id + "::Activate(null, null)", id + "::Finalize()"};
  if (shown) {
    order.push_back("Notif#" + std::to_string(boxSerial) + "::DisplayBlocked(\"" + GetParam().text +
                    "\", \"Information\")");
  }
  order.push_back(id + "::RequestDelayedDestruction()");
  order.push_back(id + "::ActivateReturned(0)");
  EXPECT_TRUE(InOrder(Journal(), order));
  // InOrder would accept a second call, so the single run of Finalize is counted.
  EXPECT_EQ(CountLines(Journal(), "::Finalize()"), 1);
  EXPECT_EQ(Session().Running(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, OnlyOperationEnd,
    ::testing::Values(EndCase{"SuccessWithText", "3 parts hidden", S_OK},
                      EndCase{"FailureWithText", "could not hide", E_FAIL},
                      EndCase{"NotImplementedWithText", "partly done", E_NOTIMPL},
                      EndCase{"SuccessWithoutText", "", S_OK},
                      EndCase{"FailureWithoutText", "", E_FAIL}),
    [](const ::testing::TestParamInfo<EndCase>& c) { return std::string(c.param.name); });

TEST_F(OnlyOperationTest, CancelOnlyRequestsTheDestruction) {
  auto* command = new Reporting("never", S_OK);
  // Counted after the command was made, so its destruction must bring the number down by one.
  const long before = KEPHostSession::LiveObjects();
  KEPStatusChangeRC rc = KEPStatusChangeRCAborted;
  Session().RunEvent([&] { rc = command->Cancel(nullptr, nullptr); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(CountLines(Journal(), "::Finalize()"), 0);
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  EXPECT_EQ(KEPHostSession::LiveObjects(), before - 1) << "destroyed at the end of the event";
}

TEST_F(OnlyOperationTest, CopiesAndAssignmentsAreCommandsOfTheirOwn) {
  auto* source = new Reporting("done", S_OK);
  // Copies only the library part: the new object is not a Reporting, so it has the name but
  // neither the Finalize override nor the text.
  auto* copy = new KEPVALGenericCmd_OnlyOperation(*source);
  auto* assigned = new Bare;
  // The cast selects the base assignment, as Bare's own does not accept a Reporting.
  static_cast<KEPVALGenericCmd_OnlyOperation&>(*assigned) = *source;
  EXPECT_EQ(copy->Name(), KEPString("Reporting"));
  EXPECT_EQ(assigned->Name(), KEPString("Reporting"));
  EXPECT_NE(copy->Serial(), source->Serial());
  Session().Start(copy);  // a copy runs like any command: the class's own Finalize shows nothing
  EXPECT_TRUE(Session().Observers().MessageBoxes().empty());
  // Only the copy was started and ended by the engine; the other two must be released here.
  source->Release();
  assigned->Release();
}
