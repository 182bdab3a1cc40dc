// A second plugin beside the samples: one command in a toolbar of its own, to show that kepnav
// registers every --plugin, in order, into one session.
#include "KEPCmdContainer.h"
#include "KEPHostSession.h"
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

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
  if (!session.Menu().RegisterHeader("GreetHdr", [] { return new GreetCmd; })) return E_FAIL;
  auto* toolbar = new KEPCmdContainer("Second", KEPCmdAccess::PersistenceSettings);
  if (toolbar == nullptr) return E_FAIL;
  if (FAILED(session.Menu().Root()->AddChild(toolbar, nullptr))) {
    toolbar->Release();
    return E_FAIL;
  }
  KEPCmdAccess* end = toolbar;
  return static_cast<int>(KEPVALGenericCmdServices::AddStarter("GreetHdr", end, toolbar));
}
