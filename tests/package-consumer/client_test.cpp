/*
 * Runs one small command through a host session and checks that the text its Finalize fills in
 * becomes the only message box the session records.
 */
#include "KEPHostSession.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OnlyOperation.h"

#include <gtest/gtest.h>

namespace {
class HelloCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  HelloCmd() : KEPVALGenericCmd_OnlyOperation("Hello", KEPCommandModeExclusive) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    message = KEPUnicodeString("Hello");
    return S_OK;
  }
};
}  // namespace

TEST(ClientCommand, ShowsItsMessage) {
  KEPHostSession session;
  session.Start(new HelloCmd);
  // Asserted, not just expected: indexing an empty list below would be undefined.
  ASSERT_EQ(session.MessageBoxes().size(), 1U);
  EXPECT_EQ(session.MessageBoxes()[0].text, "Hello");
}
