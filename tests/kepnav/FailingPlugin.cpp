// A plugin whose registration fails: kepnav must stop with its status.
#include "KEPSystemTypes.h"
#include "KepnavPlugin.h"

KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar&) {
  return static_cast<int>(E_FAIL);
}
