// A plugin built against another kepnav: its registration function is there, but it gives another
// interface version (or, built with KEPNAV_NO_VERSION, none at all, as plugins did before
// versions). It does not include KepnavPlugin.h, whose version stamp it would otherwise carry.
class KepnavRegistrar;

#if !KEPNAV_NO_VERSION
extern "C" __attribute__((visibility("default"))) int KepnavPluginInterfaceVersion() { return 4; }
#endif

extern "C" __attribute__((visibility("default"))) int KepnavRegisterCommands(KepnavRegistrar&) {
  return 0;
}
