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
#if KEPNAV_EXTRA_LEAKS
    (void)new KEPNotification("EchoLeak");
#endif
    message = KEPUnicodeString("echo");
    return S_OK;
  }
};

}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  registrar.Describe({"Extra", "2.1", "Test Works", "An echo beside the sample commands"});
  if (!KepnavRegister<EchoCmd>(registrar, "EchoHdr")) return static_cast<int>(E_FAIL);
  return static_cast<int>(KepnavAddToolbar(registrar, "Extra", {"EchoHdr"}));
}
