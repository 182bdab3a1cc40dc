// A plugin whose registration fails halfway: a header and a toolbar with its starter are already
// in the session when it gives up, by a failing status or, built with KEPNAV_PARTIAL_THROWS, by
// an exception. kepnav must stop with a clear error and give back what was registered.
#include "KEPCmdContainer.h"
#include "KEPVALGenericCmdServices.h"
#include "KepnavPlugin.h"

#include <stdexcept>

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  (void)registrar.RegisterHeader("PartialHdr", [] { return static_cast<KEPCommand*>(nullptr); });
  auto* toolbar = new KEPCmdContainer("Partial", KEPCmdAccess::PersistenceSettings);
  if (toolbar != nullptr && SUCCEEDED(registrar.MenuRoot()->AddChild(toolbar, nullptr))) {
    KEPCmdAccess* first = nullptr;
    KEPCmdAccess* last = nullptr;
    if (SUCCEEDED(KEPVALGenericCmdServices::AddFirstStarter("PartialHdr", first, last)) &&
        FAILED(toolbar->AddChild(first, nullptr)))
      first->Release();
  } else if (toolbar != nullptr) {
    toolbar->Release();
  }
#if KEPNAV_PARTIAL_THROWS
  throw std::runtime_error("the command catalogue cannot be reached");
#else
  return static_cast<int>(E_FAIL);
#endif
}
