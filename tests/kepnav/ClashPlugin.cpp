// A plugin that registers a header name already taken: a header of its own, then
// KEPNAV_CLASH_HEADER (another plugin's, or its own again). It ignores what the registrar answers,
// as a careless plugin would: kepnav must refuse it all the same, naming both plugins.
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "KepnavPlugin.h"

namespace {

class ClashCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  ClashCmd() : KEPVALGenericCmd_OnlyOperation("Clash", KEPCommandModeExclusive) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    message = KEPUnicodeString("the clashing plugin's command ran");
    return S_OK;
  }
};

}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  (void)KepnavRegister<ClashCmd>(registrar, "ClashOwnHdr");
  (void)KepnavRegister<ClashCmd>(registrar, KEPNAV_CLASH_HEADER);
  return 0;
}
