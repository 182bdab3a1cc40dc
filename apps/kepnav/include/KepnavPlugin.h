/// @file
/// What a shared library of client commands gives kepnav, and what kepnav gives it.
///
/// A plugin exports one function, KepnavRegisterCommands. kepnav calls it once at the start of
/// each session, after the session exists and before the script's first action. The function
/// registers the plugin's command headers (KepnavRegister, or KEPSessionMenu::RegisterHeader
/// with a factory of the command) and builds its toolbars (KepnavAddToolbar, or
/// KEPVALGenericCmdServices::AddFirstStarter, AddStarter and AddSeparator under the session's
/// KEPSessionMenu::Root). It returns 0 when it registered everything; any other value makes
/// kepnav stop and show that status.
///
/// Including this header also stamps the plugin with the version of the plugin interface it was
/// compiled against (KEPNAV_PLUGIN_INTERFACE_VERSION); kepnav refuses a plugin built for another
/// version, or one that carries no version, before calling anything in it.
///
/// What command code may include: the library's headers (the eight command classes, the selection
/// filter, KEPVALGenericCmdServices), the platform's headers of its System, Engine, Toolkit and
/// Services modules (among them KEPProductServices.h, through which commands read and change the
/// product structures, and KEPDialogField.h for the fields of their dialogs) and this header.
/// Never KEPHostSession.h: the session is the host's and the tests'; no application offers it.
/// Only the registration function receives it, to register headers and build the toolbars.
///
/// So that the transcript can show each hook with what it received, a command notes its hooks.
/// A whole plugin of one command (the tests compile every example of this header):
/// @code
/// #include "KEPHostSession.h"
/// #include "KEPUnicodeString.h"
/// #include "KEPVALGenericCmd_OneSelThenOperation.h"
/// #include "KepnavPlugin.h"
///
/// class NameCmd : public KEPVALGenericCmd_OneSelThenOperation {
///  public:
///   NameCmd()
///       : KEPVALGenericCmd_OneSelThenOperation("Name", "PickPart", "Part", 0, 0,
///                                              KEPCommandModeExclusive) {}
///
///  protected:
///   HRESULT TreatASelection(KEPBaseUnknown* object) override {
///     KepnavNoteHook(this, "TreatASelection", {KepnavName(object)});
///     _name = KepnavName(object);
///     return S_OK;
///   }
///   HRESULT Finalize(KEPUnicodeString& message) override {
///     KepnavNoteHook(this, "Finalize");
///     message = KEPUnicodeString(_name);
///     return S_OK;
///   }
///
///  private:
///   std::string _name;
/// };
///
/// KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KEPHostSession& session) {
///   if (!KepnavRegister<NameCmd>(session, "NameHdr")) return static_cast<int>(E_FAIL);
///   return static_cast<int>(KepnavAddToolbar(session, "Names", {"NameHdr"}));
/// }
/// @endcode
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPCmdContainer.h"
#include "KEPCommand.h"
#include "KEPCommandEngine.h"
#include "KEPHostSession.h"
#include "KEPVALGenericCmdServices.h"

#include <initializer_list>
#include <string>
#include <vector>

/// Exports a symbol of the plugin.
#if defined(_WIN32)
#define KEPNAV_VISIBLE __declspec(dllexport)
#else
#define KEPNAV_VISIBLE __attribute__((visibility("default")))
#endif
/// Declares a plugin entry point: unmangled and exported.
#define KEPNAV_PLUGIN_EXPORT extern "C" KEPNAV_VISIBLE

/// The name kepnav looks the registration function up under.
#define KEPNAV_REGISTER_FUNCTION "KepnavRegisterCommands"
/// The registration function: 0 when everything was registered, else a failing status.
using KepnavRegisterFunction = int (*)(KEPHostSession& session);

/// The version of this interface: the registration function's signature, what kepnav gives the
/// session before calling it, and the layout of the headers shared with kepnav. Raised whenever a
/// plugin built against the previous one could misbehave in a kepnav built against this one.
/// Version 1 was the interface before plugins carried a version; version 2 noted hooks as journal
/// lines, which kepnav no longer reads (3: through the session's events); 4 changed the layout of
/// product objects and of the session (their indexes of children and of types).
#define KEPNAV_PLUGIN_INTERFACE_VERSION 4
/// The name under which a plugin gives the version it was built for.
#define KEPNAV_VERSION_FUNCTION "KepnavPluginInterfaceVersion"
/// The version function: KEPNAV_PLUGIN_INTERFACE_VERSION of the header it was compiled with.
using KepnavVersionFunction = int (*)();

/// The version stamp: defined in every plugin that includes this header (one definition however
/// many of its files include it), kept and exported even though nothing in the plugin calls it.
#if defined(_WIN32) && defined(__GNUC__)
// MinGW's g++ ignores dllexport on an inline function; the export is asked of the linker directly,
// as dllexport would (repeated in every file that includes this header, which the linker merges).
extern "C" __attribute__((used)) inline int KepnavPluginInterfaceVersion() {
  return KEPNAV_PLUGIN_INTERFACE_VERSION;
}
__asm__(".section .drectve\n\t.ascii \" -export:KepnavPluginInterfaceVersion\"\n\t.text");
#elif defined(_WIN32)
// An inline dllexport function is emitted and exported wherever it is defined.
extern "C" inline KEPNAV_VISIBLE int KepnavPluginInterfaceVersion() {
  return KEPNAV_PLUGIN_INTERFACE_VERSION;
}
#else
extern "C" __attribute__((visibility("default"), used)) inline int KepnavPluginInterfaceVersion() {
  return KEPNAV_PLUGIN_INTERFACE_VERSION;
}
#endif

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

/// Registers `Command` under the command header `header`: each start of the header makes a new
/// command with its default constructor. False when the name is empty or already taken.
template <class Command>
bool KepnavRegister(KEPHostSession& session, const char* header) {
  return session.Menu().RegisterHeader(header, [] { return new Command; }) != nullptr;
}

/// Adds a toolbar `name` under the session's menu root holding a starter of each header in turn;
/// "-" puts a separator (named `<name>Sep<n>`). A starter is named after its header, `Hdr`
/// becoming `Str`. The first failing status is returned; what was placed before it stays in the
/// tree, which the session releases when it ends.
inline HRESULT KepnavAddToolbar(KEPHostSession& session, const char* name,
                                std::initializer_list<const char*> headers) {
  KEPCmdContainer* toolbar = new KEPCmdContainer(name, KEPCmdAccess::PersistenceSettings);
  if (toolbar == nullptr) return E_FAIL;
  if (FAILED(session.Menu().Root()->AddChild(toolbar, nullptr))) {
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
      if (SUCCEEDED(status)) {
        status = toolbar->AddChild(first, nullptr);
        if (FAILED(status)) first->Release();  // never placed: still ours
      }
    } else {
      status = KEPVALGenericCmdServices::AddStarter(header, end, nullptr);
    }
    if (FAILED(status)) return status;
  }
  return S_OK;
}
