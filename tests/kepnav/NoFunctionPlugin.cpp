// A shared library that is no plugin: it does not export the registration function.
#include "KepnavPlugin.h"

KEPNAV_PLUGIN_EXPORT int KepnavRegisterSomethingElse() { return 0; }
