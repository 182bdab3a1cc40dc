// The plugin's entry point: kepnav calls it once per session to register the command's header
// and put its starter ("WhereUsedStr") in a toolbar.
#include "KepnavPlugin.h"
#include "WhereUsedCmd.h"

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
  registrar.Describe({"Where used", "1.0.0", "Shelf Works", "Tells which assemblies use a part"});
  // Registered as KepnavNoted<WhereUsedCmd>: kepnav's transcript shows each hook it runs.
  if (!KepnavRegister<WhereUsedCmd>(registrar, "WhereUsedHdr")) return static_cast<int>(E_FAIL);
  return static_cast<int>(KepnavAddToolbar(registrar, "Parts", {"WhereUsedHdr"}));
}
