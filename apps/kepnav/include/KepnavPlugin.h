// What a shared library of client commands gives kepnav, and what kepnav gives it.
//
// A plugin exports one function, KepnavRegisterCommands. kepnav calls it once at the start of each
// session, after the session exists and before the script's first action. The function registers
// the plugin's command headers (KEPHostSession::RegisterCommandHeader, each with a factory of its
// command) and builds its toolbar with KEPVALGenericCmdServices::AddFirstStarter, AddStarter and
// AddSeparator, placed under the session's KEPHostSession::MenuRoot. It returns 0 when it
// registered everything; any other value makes kepnav stop and show that status.
//
// So that the transcript can show each hook with what it received, a command notes its hooks:
//
//   HRESULT TreatASelection(KEPBaseUnknown* object) override {
//     KepnavNoteHook(this, "TreatASelection", KepnavName(object));
//     ...
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPCommand.h"
#include "KEPCommandEngine.h"

#include <string>
#include <vector>

class KEPHostSession;

#if defined(_WIN32)
#define KEPNAV_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define KEPNAV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

/// The name kepnav looks the registration function up under.
#define KEPNAV_REGISTER_FUNCTION "KepnavRegisterCommands"
using KepnavRegisterFunction = int (*)(KEPHostSession& session);

/// Tells the session that a hook ran, with what it received (each argument exactly as given): the
/// transcript shows it and `expect hook` compares its arguments one by one. The journal records it
/// too, as `Command#serial::Hook(arg, ...)`.
inline void KepnavNoteHook(const KEPCommand* self, const char* hook,
                           const std::vector<std::string>& args = {}) {
  if (KEPCommandEngine* engine = KEPCommandEngine::Current()) engine->NoteHook(self, hook, args);
}

/// The journal name of an object ("Frame"), or "null".
inline std::string KepnavName(const KEPBaseUnknown* object) {
  return object ? object->JournalName() : std::string("null");
}
