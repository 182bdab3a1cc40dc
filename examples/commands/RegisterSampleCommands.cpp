// The plugin's entry point: registers the sample commands under their headers and builds their
// toolbars in the session's menu tree.
#include "CollectPartsCmd.h"
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KepnavPlugin.h"
#include "MeasureDistanceCmd.h"
#include "OpenDocumentsCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"
#include "ShowPropertiesCmd.h"

// Gives back a status as an int: E_FAIL when a registration fails, otherwise the status of the
// last toolbar call made.
KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
  // The && chain registers in this order and stops at the first failure, so later commands are
  // then not registered.
  const bool registered = KepnavRegister<CountPartsCmd>(session, "CountPartsHdr") &&
                          KepnavRegister<SettingsCmd>(session, "SettingsHdr") &&
                          KepnavRegister<ShowPropertiesCmd>(session, "ShowPropertiesHdr") &&
                          KepnavRegister<CollectPartsCmd>(session, "CollectPartsHdr") &&
                          KepnavRegister<MeasureDistanceCmd>(session, "MeasureDistanceHdr") &&
                          KepnavRegister<HideSelectionCmd>(session, "HideSelectionHdr") &&
                          KepnavRegister<RenamePartsCmd>(session, "RenamePartsHdr") &&
                          KepnavRegister<OpenDocumentsCmd>(session, "OpenDocumentsHdr") &&
                          KepnavRegister<ReviewPartCmd>(session, "ReviewPartHdr");
  if (!registered) return E_FAIL;
  // Toolbars refer to commands by the header names registered above, so a header renamed there
  // must be renamed here too. They are built only once every registration has succeeded.
  HRESULT status = KepnavAddToolbar(
      session, "Inspect",
      {"ShowPropertiesHdr", "MeasureDistanceHdr", "ReviewPartHdr", "-", "CountPartsHdr"});
  if (SUCCEEDED(status))
    status = KepnavAddToolbar(session, "Edit",
                              {"HideSelectionHdr", "RenamePartsHdr", "-", "CollectPartsHdr"});
  // A failed toolbar skips those after it, and its status is the one returned.
  if (SUCCEEDED(status))
    status = KepnavAddToolbar(session, "Tools", {"OpenDocumentsHdr", "-", "SettingsHdr"});
  return static_cast<int>(status);
}
