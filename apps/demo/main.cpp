// A first look at the library: an operation-only command in a headless session, with what the
// session saw printed as a transcript.
#include "KEPHostSession.h"
#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OnlyOperation.h"

#include <iostream>

namespace {
// An operation-only command whose whole work is in Finalize: it walks the product tree and hands
// its count back as the message text.
class CountPartsCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  CountPartsCmd() : KEPVALGenericCmd_OnlyOperation("CountParts", KEPCommandModeExclusive) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    std::cout << "  hook    Finalize: counting the parts of the context\n";
    int parts = 0;
    // The lambda takes itself as its first parameter because an `auto` lambda cannot name itself
    // while it recurses. The root is tested as well, but the bike has type "Product", so only its
    // six children raise the count to 6.
    const auto count = [&](auto&& self, const KEPProductObject* o) -> void {
      if (o->Type() == "Part") ++parts;
      for (const KEPProductObject* child : o->Children()) self(self, child);
    };
    // `front()` needs at least one product, so the model must be filled before the command starts.
    count(count, KEPHostSession::Current()->Model().Products().front());
    message = KEPUnicodeString(std::to_string(parts) + " parts in the bike");
    return S_OK;
  }
};
}  // namespace

int main() {
  // Taken before the session opens, so that the difference at the end covers only what this
  // session left behind.
  const long liveBefore = KEPHostSession::LiveObjects();
  {
    KEPSessionClaim::Status status{};
    const auto owned = KEPHostSession::Open(&status);
    if (owned == nullptr) {
      std::cerr << "demo: " << KEPSessionClaim::Describe(status) << "\n";
      return 1;
    }
    KEPHostSession& session = *owned;
    session.Model().AddObject("Bike", "Product");
    for (const char* part : {"Frame", "Fork", "FrontWheel", "RearWheel", "Saddle", "Handlebar"})
      session.Model().AddObject(std::string("Bike/") + part, "Part");

    std::cout << "session: a bike with 6 parts\n";
    std::cout << "  start   CountParts (operation only)\n";
    session.SetJournal(true);
    // No pointer to the command is kept; its result is read back from the session's message boxes,
    // `Running()` and the journal.
    session.Start(new CountPartsCmd);
    for (const auto& box : session.Observers().MessageBoxes())
      std::cout << "  box     [" << box.title << "] " << box.text << "\n";
    std::cout << "  end     "
              << (session.Running() == nullptr ? "the command has ended" : "still running")
              << "\n\nplatform journal:\n";
    for (const auto& line : session.Journal()) std::cout << "  " << line << "\n";
  }
  // Counted after the inner block has ended and `owned` is gone; inside it, objects the session
  // still held would count too.
  const long leaked = KEPHostSession::LiveObjects() - liveBefore;
  std::cout << "\nlive platform objects after the session: " << leaked << "\n";
  return leaked == 0 ? 0 : 1;
}
