// A second plugin beside the sample commands: one command of its own under a header of its own,
// on a toolbar of its own. Built with KEPNAV_EXTRA_LEAKS, its command makes a notification that
// nothing gives back, so that kepnav has a leak to name.
#include "KEPNotification.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "KepnavPlugin.h"

namespace {

class EchoCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  EchoCmd() : KEPVALGenericCmd_OnlyOperation("Echo", KEPCommandModeExclusive) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    KepnavNoteHook(this, "Finalize");
#if KEPNAV_EXTRA_LEAKS
    (void)new KEPNotification("EchoLeak");
#endif
    message = KEPUnicodeString("echo");
    return S_OK;
  }
};

}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
  if (!KepnavRegister<EchoCmd>(session, "EchoHdr")) return static_cast<int>(E_FAIL);
  return static_cast<int>(KepnavAddToolbar(session, "Extra", {"EchoHdr"}));
}
