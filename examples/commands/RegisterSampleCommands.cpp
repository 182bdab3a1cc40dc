// The plugin's entry point: registers the sample commands under their headers and builds their
// toolbars in the session's menu tree.
#include "CollectPartsCmd.h"
#include "CountPartsCmd.h"
#include "HideSelectionCmd.h"
#include "KepnavPlugin.h"
#include "MassPropertiesCmd.h"
#include "MeasureDistanceCmd.h"
#include "OpenDocumentsCmd.h"
#include "RenamePartsCmd.h"
#include "ReviewPartCmd.h"
#include "SettingsCmd.h"
#include "ShowPropertiesCmd.h"

// Works in three steps whose order matters: describe the plugin, register the commands, then build
// toolbars that refer to those commands by header name. A header string must therefore read the
// same in both places. The result is the status as an int, E_FAIL when a registration fails.
KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  registrar.Describe({"Sample commands", KEPNAV_SAMPLES_VERSION, "KEPTQVGenericCmd",
                      "One command or more for each pattern of the library, on the sample bike"});
  // The && chain stops at the first registration that fails, so later commands are not tried and
  // no toolbar is built.
  const bool registered = KepnavRegister<CountPartsCmd>(registrar, "CountPartsHdr") &&
                          KepnavRegister<SettingsCmd>(registrar, "SettingsHdr") &&
                          KepnavRegister<ShowPropertiesCmd>(registrar, "ShowPropertiesHdr") &&
                          KepnavRegister<CollectPartsCmd>(registrar, "CollectPartsHdr") &&
                          KepnavRegister<MeasureDistanceCmd>(registrar, "MeasureDistanceHdr") &&
                          KepnavRegister<HideSelectionCmd>(registrar, "HideSelectionHdr") &&
                          KepnavRegister<MassPropertiesCmd>(registrar, "MassPropertiesHdr") &&
                          KepnavRegister<RenamePartsCmd>(registrar, "RenamePartsHdr") &&
                          KepnavRegister<OpenDocumentsCmd>(registrar, "OpenDocumentsHdr") &&
                          KepnavRegister<ReviewPartCmd>(registrar, "ReviewPartHdr");
  if (!registered) return E_FAIL;
  // The "-" entries name no registered command; they sit between groups of headers.
  HRESULT status = KepnavAddToolbar(registrar, "Inspect",
                                    {"ShowPropertiesHdr", "MeasureDistanceHdr", "MassPropertiesHdr",
                                     "ReviewPartHdr", "-", "CountPartsHdr"});
  // A further toolbar is added only while the status is good, so the first failure is the one
  // returned.
  if (SUCCEEDED(status))
    status = KepnavAddToolbar(registrar, "Edit",
                              {"HideSelectionHdr", "RenamePartsHdr", "-", "CollectPartsHdr"});
  if (SUCCEEDED(status))
    status = KepnavAddToolbar(registrar, "Tools", {"OpenDocumentsHdr", "-", "SettingsHdr"});
  return static_cast<int>(status);
}
