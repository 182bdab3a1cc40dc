// A command class declared final: kepnav cannot derive the class that notes its hooks, so its
// registration must stop the build with a message that says so.
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "KepnavPlugin.h"

class FinalCmd final : public KEPVALGenericCmd_OnlyOperation {
 public:
  FinalCmd() : KEPVALGenericCmd_OnlyOperation("Final", KEPCommandModeExclusive) {}
};

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  return KepnavRegister<FinalCmd>(registrar, "FinalHdr") ? 0 : 1;
}
