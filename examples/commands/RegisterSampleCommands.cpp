// The plugin's entry point: registers the sample commands under their headers and builds their
// toolbars in the session's menu tree.
#include "CollectPartsCmd.h"
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KEPCmdContainer.h"
#include "KEPHostSession.h"
#include "KEPVALGenericCmdServices.h"
#include "KepnavPlugin.h"
#include "MeasureDistanceCmd.h"
#include "OpenDocumentsCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"
#include "ShowPropertiesCmd.h"

#include <initializer_list>

namespace {

template <class Command>
bool Register(KEPHostSession& session, const char* header) {
  return session.RegisterCommandHeader(header, [] { return new Command; }) != nullptr;
}

/// A toolbar under the root: its starters in order; "-" puts a separator.
HRESULT AddToolbar(KEPHostSession& session, const char* name,
                   std::initializer_list<const char*> headers) {
  KEPCmdContainer* toolbar = new KEPCmdContainer(name, KEPCmdAccess::PersistenceSettings);
  if (toolbar == nullptr) return E_FAIL;
  if (FAILED(session.MenuRoot()->AddChild(toolbar, nullptr))) {
    toolbar->Release();
    return E_FAIL;
  }
  // The first starter opens the chain; each further one is linked after the end of the chain,
  // and a separator becomes the new end so that what follows comes after it.
  KEPCmdAccess* end = nullptr;
  int separators = 0;
  for (const char* header : headers) {
    HRESULT status = S_OK;
    if (header[0] == '-') {
      KEPCmdAccess* separator = nullptr;
      status = KEPVALGenericCmdServices::AddSeparator(
          toolbar, std::string(name) + "Sep" + std::to_string(++separators), separator);
      if (SUCCEEDED(status)) end = separator;
    } else if (end == nullptr) {
      KEPCmdAccess* first = nullptr;
      status = KEPVALGenericCmdServices::AddFirstStarter(header, first, end);
      if (SUCCEEDED(status)) status = toolbar->AddChild(first, nullptr);
    } else {
      status = KEPVALGenericCmdServices::AddStarter(header, end, nullptr);
    }
    if (FAILED(status)) return status;
  }
  return S_OK;
}

}  // namespace

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
  const bool registered = Register<CountPartsCmd>(session, "CountPartsHdr") &&
                          Register<SettingsCmd>(session, "SettingsHdr") &&
                          Register<ShowPropertiesCmd>(session, "ShowPropertiesHdr") &&
                          Register<CollectPartsCmd>(session, "CollectPartsHdr") &&
                          Register<MeasureDistanceCmd>(session, "MeasureDistanceHdr") &&
                          Register<HideSelectionCmd>(session, "HideSelectionHdr") &&
                          Register<RenamePartsCmd>(session, "RenamePartsHdr") &&
                          Register<OpenDocumentsCmd>(session, "OpenDocumentsHdr") &&
                          Register<ReviewPartCmd>(session, "ReviewPartHdr");
  if (!registered) return E_FAIL;
  HRESULT status = AddToolbar(
      session, "Inspect",
      {"ShowPropertiesHdr", "MeasureDistanceHdr", "ReviewPartHdr", "-", "CountPartsHdr"});
  if (SUCCEEDED(status))
    status =
        AddToolbar(session, "Edit", {"HideSelectionHdr", "RenamePartsHdr", "-", "CollectPartsHdr"});
  if (SUCCEEDED(status))
    status = AddToolbar(session, "Tools", {"OpenDocumentsHdr", "-", "SettingsHdr"});
  return static_cast<int>(status);
}
