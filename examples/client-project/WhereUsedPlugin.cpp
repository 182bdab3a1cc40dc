// The plugin's entry point: kepnav calls it once per session to register the command's header
// and put its starter ("WhereUsedStr") in a toolbar.
#include "KepnavPlugin.h"
#include "WhereUsedCmd.h"

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
  if (!KepnavRegister<WhereUsedCmd>(session, "WhereUsedHdr")) return static_cast<int>(E_FAIL);
  return static_cast<int>(KepnavAddToolbar(session, "Parts", {"WhereUsedHdr"}));
}
