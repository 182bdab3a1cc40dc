/// @file
/// What a shared library of client commands gives kepnav, and what kepnav gives it.
///
/// A plugin exports one function, KepnavRegisterCommands. kepnav calls it once at the start of
/// each session, after the session exists and before the script's first action, with a
/// KepnavRegistrar: the plugin describes itself (KepnavRegistrar::Describe), registers its command
/// headers (KepnavRegister, or KepnavRegistrar::RegisterHeader with a factory of the command) and
/// builds its toolbars (KepnavAddToolbar, or KEPVALGenericCmdServices::AddFirstStarter, AddStarter
/// and AddSeparator under KepnavRegistrar::MenuRoot). It returns 0 when it registered everything;
/// any other value makes kepnav stop and show that status. A header name that another plugin, or
/// this one, registered already is refused, and kepnav stops whatever the function returns.
///
/// Including this header also stamps the plugin with the version of the plugin interface it was
/// compiled against (KEPNAV_PLUGIN_INTERFACE_VERSION); kepnav refuses a plugin built for another
/// version, or one that carries no version, before calling anything in it.
///
/// What command code may include: the library's headers (the eight command classes, the selection
/// filter, KEPVALGenericCmdServices), the platform's headers of its System, Engine, Toolkit and
/// Services modules (among them KEPProductServices.h, through which commands read and change the
/// product structures, and KEPDialogField.h for the fields of their dialogs) and this header.
/// Never the session's headers: the session is the host's and the tests'; no application offers
/// it, and the build of command code cannot see them.
///
/// The transcript shows each hook of a registered command with what it received: KepnavRegister
/// registers the command as KepnavNoted<Command>, which notes every hook the command defines
/// (KepnavNoted.h). A whole plugin of one command (the tests compile every example of this header):
/// @code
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
///     _name = KepnavName(object);
///     return S_OK;
///   }
///   HRESULT Finalize(KEPUnicodeString& message) override {
///     message = KEPUnicodeString(_name);
///     return S_OK;
///   }
///
///  private:
///   std::string _name;
/// };
///
/// KEPNAV_PLUGIN_EXPORT int KepnavRegisterCommands(KepnavRegistrar& registrar) {
///   registrar.Describe({"Names", "1.0.0", "Example Works", "Tells the name of a picked part"});
///   if (!KepnavRegister<NameCmd>(registrar, "NameHdr")) return static_cast<int>(E_FAIL);
///   return static_cast<int>(KepnavAddToolbar(registrar, "Names", {"NameHdr"}));
/// }
/// @endcode
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPCmdContainer.h"
#include "KEPCommand.h"
#include "KEPCommandEngine.h"
#include "KEPVALGenericCmdServices.h"
#include "KepnavNoted.h"

#include <functional>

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

/// What a plugin tells of itself (KepnavRegistrar::Describe): shown by `kepnav plugins` and the
/// window's About. Each text is copied; null or empty is "not given".
struct KepnavPluginInfo {
  const char* name = nullptr;         ///< as users call the plugin ("Shelf tools")
  const char* version = nullptr;      ///< the plugin's own version ("1.2.0")
  const char* vendor = nullptr;       ///< who makes it
  const char* description = nullptr;  ///< one sentence: what its commands are for
};

/// What kepnav hands a plugin's registration function: the one way a plugin adds to a session.
/// kepnav implements it over its session, one for each plugin, so that it knows which plugin
/// registered what; a loader of plugins written in another language hands its plugins the same
/// object. Only plain types cross it: texts, a factory, the menu tree's root. Valid during the
/// registration function only.
class KepnavRegistrar {
 public:
  /// Registers the command header `name`: each start of the header calls `factory` and starts the
  /// command it gives (the engine takes over its reference). S_OK; E_INVALIDARG when the name or
  /// the factory is empty; E_FAIL when a plugin registered the name already (this one or another:
  /// kepnav then refuses the plugin, naming both, whatever the registration function returns).
  virtual HRESULT RegisterHeader(const char* name, std::function<KEPCommand*()> factory) = 0;
  /// The root container of the menu and toolbar tree ("Menu"), where a plugin places its toolbars
  /// (AddChild). The tree owns what is placed in it; an access made and never placed stays the
  /// plugin's to release.
  virtual KEPCmdContainer* MenuRoot() = 0;
  /// Tells who the plugin is; a later call replaces what an earlier one told.
  virtual void Describe(const KepnavPluginInfo& info) = 0;

 protected:
  ~KepnavRegistrar() = default;  // kepnav's to destroy, never the plugin's
};

/// The name kepnav looks the registration function up under.
#define KEPNAV_REGISTER_FUNCTION "KepnavRegisterCommands"
/// The registration function: 0 when everything was registered, else a failing status.
using KepnavRegisterFunction = int (*)(KepnavRegistrar& registrar);

/// The version of this interface: the registration function's signature, what kepnav gives it,
/// and the layout of the headers shared with kepnav. Raised whenever a plugin built against the
/// previous one could misbehave in a kepnav built against this one. Version 1 was the interface
/// before plugins carried a version; version 2 noted hooks as journal lines, which kepnav no longer
/// reads (3: through the session's events); 4 changed the layout of product objects and of the
/// session (their indexes of children and of types); 5 hands the registration function a
/// KepnavRegistrar instead of the session, carries the plugin's description, and notes the hooks
/// of registered commands for them (docs/plugin-migration.md).
#define KEPNAV_PLUGIN_INTERFACE_VERSION 5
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

/// Registers `Command` under the command header `header`: each start of the header makes a new
/// KepnavNoted<Command> with its default constructor, so that the transcript shows the command's
/// hooks. False when the name is empty or already taken.
template <class Command>
bool KepnavRegister(KepnavRegistrar& registrar, const char* header) {
  static_assert(kepnav_detail::CanBeNoted<Command>());
  return SUCCEEDED(registrar.RegisterHeader(header, [] { return new KepnavNoted<Command>; }));
}

/// Adds a toolbar `name` under the menu root holding a starter of each header in turn;
/// "-" puts a separator (named `<name>Sep<n>`). A starter is named after its header, `Hdr`
/// becoming `Str`. The first failing status is returned; what was placed before it stays in the
/// tree, which the session releases when it ends.
inline HRESULT KepnavAddToolbar(KepnavRegistrar& registrar, const char* name,
                                std::initializer_list<const char*> headers) {
  KEPCmdContainer* toolbar = new KEPCmdContainer(name, KEPCmdAccess::PersistenceSettings);
  if (toolbar == nullptr) return E_FAIL;
  if (FAILED(registrar.MenuRoot()->AddChild(toolbar, nullptr))) {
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
