// What a shared library of client commands gives kepnav, and what kepnav gives it.
//
// A plugin exports one function, KepnavRegisterCommands. kepnav calls it once at the start of each
// session, after the session exists and before the script's first action. The function registers
// the plugin's command headers (KEPHostSession::RegisterCommandHeader, each with a factory of its
// command) and builds its toolbar with KEPVALGenericCmdServices::AddFirstStarter, AddStarter and
// AddSeparator, placed under the session's KEPHostSession::MenuRoot. It returns 0 when it
// registered everything; any other value makes kepnav stop and show that status.
//
// What command code may include: the library's headers (the eight command classes, the selection
// filter, KEPVALGenericCmdServices), the platform's headers of its System, Engine, Toolkit and
// Services modules (among them KEPProductServices.h, through which commands read and change the
// product structures, and KEPDialogField.h for the fields of their dialogs) and this header. Never
// KEPHostSession.h: the session is the host's and the tests'; no application offers it. Only the
// registration function above receives it, to register headers and build the toolbar.
//
// So that the transcript can show each hook with what it received, a command notes its hooks:
//
//   HRESULT TreatASelection(KEPBaseUnknown* object) override {
//     KepnavNoteHook(this, "TreatASelection", KepnavName(object));
//     ...
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPJournal.h"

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

/// Records a hook call in the journal as `Command#serial::Hook(arg, ...)`; the transcript shows it
/// and `expect hook` compares its arguments one by one. Free when the journal is off.
inline void KepnavNoteHook(const KEPBaseUnknown* self, const char* hook,
                           const std::vector<std::string>& args = {}) {
  if (!KEPJournal::IsOn()) return;
  std::string line = kep_journal::Subject(self) + "::" + hook + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
  KEPJournal::Add(line + ")");
}

/// The journal name of an object ("Frame"), or "null".
inline std::string KepnavName(const KEPBaseUnknown* object) {
  return object ? object->JournalName() : std::string("null");
}
