// A plugin whose commands throw: a pick hook that throws a standard exception, and a factory that
// throws. kepnav must report each one (naming the command, or the header, and the exception), end
// the command, give back what the session made, and go on.
#include "KEPHostSession.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"
#include "KepnavPlugin.h"

#include <stdexcept>

namespace {
class InspectAssembly : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  InspectAssembly()
      : KEPVALGenericCmd_OneSelThenOperation("InspectAssembly", "PickAssembly", "Assembly", 0, 0,
                                             KEPCommandModeExclusive) {}

 protected:
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    KepnavNoteHook(this, "TreatASelection", {KepnavName(object)});
    throw std::runtime_error("the part database is offline");
  }
};
}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
  session.Menu().RegisterHeader("InspectAssemblyHdr",
                                []() -> KEPCommand* { return new InspectAssembly; });
  session.Menu().RegisterHeader("BrokenFactoryHdr", []() -> KEPCommand* {
    throw std::runtime_error("no licence for this command");
  });
  return 0;
}
