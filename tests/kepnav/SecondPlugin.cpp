// A second plugin beside the samples: one command in a toolbar of its own, to show that kepnav
// registers every --plugin, in order, into one session. Its command is registered with a factory of
// its own, so kepnav does not note its hooks: it notes the one it has itself.
#include "KEPCmdContainer.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmdServices.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "KepnavPlugin.h"

namespace {

class GreetCmd : public KEPVALGenericCmd_OnlyOperation {
 public:
  GreetCmd() : KEPVALGenericCmd_OnlyOperation("Greet", KEPCommandModeExclusive) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    KepnavNoteHook(this, "Finalize");
    message = KEPUnicodeString("Hello from the second plugin");
    return S_OK;
  }
};

}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  if (FAILED(registrar.RegisterHeader("GreetHdr", [] { return new GreetCmd; }))) return E_FAIL;
  auto* toolbar = new KEPCmdContainer("Second", KEPCmdAccess::PersistenceSettings);
  if (toolbar == nullptr) return E_FAIL;
  if (FAILED(registrar.MenuRoot()->AddChild(toolbar, nullptr))) {
    toolbar->Release();
    return E_FAIL;
  }
  KEPCmdAccess* end = toolbar;
  return static_cast<int>(KEPVALGenericCmdServices::AddStarter("GreetHdr", end, toolbar));
}
