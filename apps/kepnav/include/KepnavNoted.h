/// @file
/// KepnavNoted<Command>: a client command as kepnav registers it, telling the session of each hook
/// call so that the transcript shows it and `expect hook` can compare it.
///
/// The library calls a command's hooks directly, so no engine sees them; the note is made by a
/// class derived from the client's command that overrides every hook of the command's pattern,
/// notes the call and then calls the client's own. Only the hooks the client's classes define are
/// noted (a pattern's default is no code of the client's), each as:
///
/// - `Finalize`, `Cancel`, `GetTitle`, `GetComponentInfo`, `BuildDialog()`: as `Hook()`;
/// - `BuildDialog(parent)`: with the parent's name;
/// - `TreatASelection(object)`, `TreatASecondSelection(object)`, the chooser's
///   `Finalize(object, ...)`: with the object's name;
/// - `TreatASelection(objects)`: with the objects' names, in list order (none for an empty list);
/// - `IsSelectionValid`, `IsSecondSelectionValid`: with `accepted` or `refused`, once the hook has
///   answered.
///
/// Every other hook is noted before the client's code runs, so a hook that throws is still seen.
///
/// A command that notes a hook itself (with KepnavNoteHook, to show other arguments) names the hook
/// in a constant that the registration then leaves to it, public or protected:
/// @code
/// #include "KEPVALGenericCmd_OneSelThenOperation.h"
/// #include "KepnavPlugin.h"
///
/// class PickAnythingCmd : public KEPVALGenericCmd_OneSelThenOperation {
///  public:
///   static constexpr KepnavHookSet kKepnavOwnNotes = KepnavHook::IsSelectionValid;
///   PickAnythingCmd()
///       : KEPVALGenericCmd_OneSelThenOperation("PickAnything", "Pick", "Part", 0, 0,
///                                              KEPCommandModeExclusive) {}
///
///  protected:
///   unsigned char IsSelectionValid(void* data) override {
///     KepnavNoteHook(this, "IsSelectionValid", {data ? "data" : "no data"});
///     return 1;
///   }
/// };
/// @endcode
/// A command registered with a factory of its own (KepnavRegistrar::RegisterHeader) is not noted at
/// all.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPBaseUnknown_var.h"
#include "KEPCommandEngine.h"
#include "KEPDialog.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPVALGenericCmd_DlgThenOperation.h"
#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_MultipleSelAndOperation.h"
#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "KEPVALGenericCmd_PLMDocChooser.h"
#include "KEPVALGenericCmd_TwoSelThenOperation.h"

#include <string>
#include <type_traits>
#include <vector>

/// Tells the session that a hook ran, with what it received (each argument exactly as given): the
/// transcript shows it and `expect hook` compares its arguments one by one. The journal records it
/// too, as `Command#serial::Hook(arg, ...)`. Registered commands need not call it (KepnavNoted).
inline void KepnavNoteHook(const KEPCommand* self, const char* hook,
                           const std::vector<std::string>& args = {}) {
  if (KEPCommandEngine* engine = KEPCommandEngine::Current()) engine->NoteHook(self, hook, args);
}

/// The journal name of an object ("Frame"), or "null".
inline std::string KepnavName(const KEPBaseUnknown* object) {
  return object ? object->JournalName() : std::string("null");
}

/// The hooks of the eight patterns (a pattern's two Finalize hooks are one name).
enum class KepnavHook : unsigned {
  Finalize = 1u << 0,
  Cancel = 1u << 1,
  BuildDialog = 1u << 2,
  IsSelectionValid = 1u << 3,
  TreatASelection = 1u << 4,
  IsSecondSelectionValid = 1u << 5,
  TreatASecondSelection = 1u << 6,
  GetTitle = 1u << 7,
  GetComponentInfo = 1u << 8,
};

/// A set of hooks: `KepnavHook::Cancel | KepnavHook::Finalize`.
struct KepnavHookSet {
  constexpr KepnavHookSet() = default;
  /// Implicit: one hook is a set of one.
  constexpr KepnavHookSet(KepnavHook hook) : bits(static_cast<unsigned>(hook)) {}
  constexpr bool Has(KepnavHook hook) const { return (bits & static_cast<unsigned>(hook)) != 0; }
  unsigned bits = 0;
};
constexpr KepnavHookSet operator|(KepnavHookSet a, KepnavHookSet b) {
  KepnavHookSet both;
  both.bits = a.bits | b.bits;
  return both;
}
constexpr KepnavHookSet operator|(KepnavHook a, KepnavHook b) {
  return KepnavHookSet(a) | KepnavHookSet(b);
}

namespace kepnav_detail {

/// The library's pattern that `Command` is built on: the most derived of the eight.
template <class Command>
consteval auto PatternOf() {
  if constexpr (std::is_base_of_v<KEPVALGenericCmd_MultipleSelAndDlgThenOperation, Command>)
    return static_cast<KEPVALGenericCmd_MultipleSelAndDlgThenOperation*>(nullptr);
  else if constexpr (std::is_base_of_v<KEPVALGenericCmd_MultipleSelAndOperation, Command>)
    return static_cast<KEPVALGenericCmd_MultipleSelAndOperation*>(nullptr);
  else if constexpr (std::is_base_of_v<KEPVALGenericCmd_TwoSelThenOperation, Command>)
    return static_cast<KEPVALGenericCmd_TwoSelThenOperation*>(nullptr);
  else if constexpr (std::is_base_of_v<KEPVALGenericCmd_OneSelAndDlgThenOperation, Command>)
    return static_cast<KEPVALGenericCmd_OneSelAndDlgThenOperation*>(nullptr);
  else if constexpr (std::is_base_of_v<KEPVALGenericCmd_OneSelThenOperation, Command>)
    return static_cast<KEPVALGenericCmd_OneSelThenOperation*>(nullptr);
  else if constexpr (std::is_base_of_v<KEPVALGenericCmd_DlgThenOperation, Command>)
    return static_cast<KEPVALGenericCmd_DlgThenOperation*>(nullptr);
  else if constexpr (std::is_base_of_v<KEPVALGenericCmd_OnlyOperation, Command>)
    return static_cast<KEPVALGenericCmd_OnlyOperation*>(nullptr);
  else if constexpr (std::is_base_of_v<KEPVALGenericCmd_PLMDocChooser, Command>)
    return static_cast<KEPVALGenericCmd_PLMDocChooser*>(nullptr);
  else
    return static_cast<void*>(nullptr);
}
template <class Command>
using Pattern = std::remove_pointer_t<decltype(PatternOf<Command>())>;

/// Gives the class that declares a member function of this signature, from its pointer's type
/// (of an overload set, the one member of this signature).
template <class R, class... A>
struct Signature {
  template <class Owner>
  static Owner* DeclaredBy(R (Owner::*)(A...));
};

/// Looks each hook up as the command sees it: the class found declares it, either the library's
/// pattern (its default) or one of the client's (an override). Each lookup is a template so that
/// only the hooks of the command's pattern are looked up, and named apart from the hook so as not
/// to hide it; none is ever called or made.
template <class Command>
struct HookLookup : Command {
  template <class P = HookLookup>
  static auto OwnerOfFinalize()
      -> decltype(Signature<HRESULT, KEPUnicodeString&>::DeclaredBy(&P::Finalize));
  template <class P = HookLookup>
  static auto OwnerOfChooserFinalize()
      -> decltype(Signature<HRESULT, KEPBaseUnknown*, KEPUnicodeString&>::DeclaredBy(&P::Finalize));
  template <class P = HookLookup>
  static auto OwnerOfCancel()
      -> decltype(Signature<HRESULT, KEPUnicodeString&>::DeclaredBy(&P::Cancel));
  template <class P = HookLookup>
  static auto OwnerOfBuildDialogUnder()
      -> decltype(Signature<KEPDlgDialog*, KEPDialog*>::DeclaredBy(&P::BuildDialog));
  template <class P = HookLookup>
  static auto OwnerOfBuildDialog()
      -> decltype(Signature<KEPVidFraDialog*>::DeclaredBy(&P::BuildDialog));
  template <class P = HookLookup>
  static auto OwnerOfIsSelectionValid()
      -> decltype(Signature<unsigned char, void*>::DeclaredBy(&P::IsSelectionValid));
  template <class P = HookLookup>
  static auto OwnerOfTreatASelection()
      -> decltype(Signature<HRESULT, KEPBaseUnknown*>::DeclaredBy(&P::TreatASelection));
  template <class P = HookLookup>
  static auto OwnerOfTreatTheSelection()
      -> decltype(Signature<HRESULT, KEPListValKEPBaseUnknown_var*>::DeclaredBy(
          &P::TreatASelection));
  template <class P = HookLookup>
  static auto OwnerOfIsSecondSelectionValid()
      -> decltype(Signature<unsigned char, void*>::DeclaredBy(&P::IsSecondSelectionValid));
  template <class P = HookLookup>
  static auto OwnerOfTreatASecondSelection()
      -> decltype(Signature<HRESULT, KEPBaseUnknown*>::DeclaredBy(&P::TreatASecondSelection));
  template <class P = HookLookup>
  static auto OwnerOfGetTitle()
      -> decltype(Signature<HRESULT, KEPUnicodeString&>::DeclaredBy(&P::GetTitle));
  template <class P = HookLookup>
  static auto OwnerOfGetComponentInfo()
      -> decltype(Signature<HRESULT, KEPListValKEPIType_var&>::DeclaredBy(&P::GetComponentInfo));
};

/// The hooks the command notes itself (its kKepnavOwnNotes), none when it names none.
template <class Command>
struct OwnNotes : Command {
  static constexpr KepnavHookSet Get() {
    if constexpr (requires { KepnavHookSet(Command::kKepnavOwnNotes); })
      return KepnavHookSet(Command::kKepnavOwnNotes);
    else
      return {};
  }
};

/// True when a class of the client's declares the hook (`Owner*` from HookLookup) and the command
/// leaves its note to kepnav.
template <class Command, class OwnerPointer>
constexpr bool Noted(KepnavHook hook) {
  using Owner = std::remove_pointer_t<OwnerPointer>;
  return !std::is_base_of_v<Owner, Pattern<Command>> && !OwnNotes<Command>::Get().Has(hook);
}

inline void Note(const KEPCommand* self, const char* hook, std::vector<std::string> args = {}) {
  KepnavNoteHook(self, hook, args);
}

// Each layer notes the hooks that one pattern adds and derives from the layer of the pattern it
// extends; `Base` is that layer, the client's command at the bottom.

/// Finalize(message): the operation patterns.
template <class Command, class Base>
class NotesFinalize : public Base {
 public:
  using Base::Base;

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfFinalize())>(
                      KepnavHook::Finalize))
      Note(this, "Finalize");
    return Base::Finalize(message);
  }
};

/// Cancel(message): the patterns with a dialog. The engine's Cancel of the same name stays public.
template <class Command, class Base>
class NotesCancel : public Base {
 public:
  using Base::Base;
  using Base::Cancel;

 protected:
  HRESULT Cancel(KEPUnicodeString& message) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfCancel())>(
                      KepnavHook::Cancel))
      Note(this, "Cancel");
    return Base::Cancel(message);
  }
};

/// BuildDialog(parent): the classic dialog of two patterns.
template <class Command, class Base>
class NotesDialogUnder : public Base {
 public:
  using Base::Base;

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfBuildDialogUnder())>(
                      KepnavHook::BuildDialog))
      Note(this, "BuildDialog", {KepnavName(parent)});
    return Base::BuildDialog(parent);
  }
};

/// BuildDialog(): the frame of the multiple selection's dialog.
template <class Command, class Base>
class NotesFrameDialog : public Base {
 public:
  using Base::Base;

 protected:
  KEPVidFraDialog* BuildDialog() override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfBuildDialog())>(
                      KepnavHook::BuildDialog))
      Note(this, "BuildDialog");
    return Base::BuildDialog();
  }
};

/// The pick of one object: its guard, then the object.
template <class Command, class Base>
class NotesPick : public Base {
 public:
  using Base::Base;

 protected:
  unsigned char IsSelectionValid(void* data) override {
    const unsigned char accepted = Base::IsSelectionValid(data);
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfIsSelectionValid())>(
                      KepnavHook::IsSelectionValid))
      Note(this, "IsSelectionValid", {accepted ? "accepted" : "refused"});
    return accepted;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfTreatASelection())>(
                      KepnavHook::TreatASelection))
      Note(this, "TreatASelection", {KepnavName(object)});
    return Base::TreatASelection(object);
  }
};

/// The second pick of the two-selection pattern.
template <class Command, class Base>
class NotesSecondPick : public Base {
 public:
  using Base::Base;

 protected:
  unsigned char IsSecondSelectionValid(void* data) override {
    const unsigned char accepted = Base::IsSecondSelectionValid(data);
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfIsSecondSelectionValid())>(
                      KepnavHook::IsSecondSelectionValid))
      Note(this, "IsSecondSelectionValid", {accepted ? "accepted" : "refused"});
    return accepted;
  }
  HRESULT TreatASecondSelection(KEPBaseUnknown* object) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfTreatASecondSelection())>(
                      KepnavHook::TreatASecondSelection))
      Note(this, "TreatASecondSelection", {KepnavName(object)});
    return Base::TreatASecondSelection(object);
  }
};

/// The objects of a multiple selection. Read through the list's own calls, as the command reads
/// them, so that the journal shows what was read for the note.
template <class Command, class Base>
class NotesSelection : public Base {
 public:
  using Base::Base;

 protected:
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfTreatTheSelection())>(
                      KepnavHook::TreatASelection)) {
      std::vector<std::string> names;
      // Positions of platform lists start at 1.
      for (int i = 1; objects && i <= objects->Size(); ++i)
        names.push_back(KepnavName((*objects)[i].Get()));
      Note(this, "TreatASelection", std::move(names));
    }
    return Base::TreatASelection(objects);
  }
};

/// The chooser's three hooks.
template <class Command, class Base>
class NotesChooser : public Base {
 public:
  using Base::Base;

 protected:
  HRESULT GetTitle(KEPUnicodeString& title) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfGetTitle())>(
                      KepnavHook::GetTitle))
      Note(this, "GetTitle");
    return Base::GetTitle(title);
  }
  HRESULT GetComponentInfo(KEPListValKEPIType_var& types) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfGetComponentInfo())>(
                      KepnavHook::GetComponentInfo))
      Note(this, "GetComponentInfo");
    return Base::GetComponentInfo(types);
  }
  HRESULT Finalize(KEPBaseUnknown* object, KEPUnicodeString& message) override {
    if constexpr (Noted<Command, decltype(HookLookup<Command>::OwnerOfChooserFinalize())>(
                      KepnavHook::Finalize))
      Note(this, "Finalize", {KepnavName(object)});
    return Base::Finalize(object, message);
  }
};

/// The layers of each pattern, from the client's command up.
template <class Command, class P = Pattern<Command>>
struct Layers;
template <class Command>
struct Layers<Command, KEPVALGenericCmd_OnlyOperation> {
  using Type = NotesFinalize<Command, Command>;
};
template <class Command>
struct Layers<Command, KEPVALGenericCmd_DlgThenOperation> {
  using Type = NotesDialogUnder<Command, NotesCancel<Command, NotesFinalize<Command, Command>>>;
};
template <class Command>
struct Layers<Command, KEPVALGenericCmd_OneSelThenOperation> {
  using Type = NotesPick<Command, NotesFinalize<Command, Command>>;
};
template <class Command>
struct Layers<Command, KEPVALGenericCmd_OneSelAndDlgThenOperation> {
  using Type =
      NotesDialogUnder<Command,
                       NotesCancel<Command, NotesPick<Command, NotesFinalize<Command, Command>>>>;
};
template <class Command>
struct Layers<Command, KEPVALGenericCmd_TwoSelThenOperation> {
  using Type = NotesSecondPick<Command, NotesPick<Command, NotesFinalize<Command, Command>>>;
};
template <class Command>
struct Layers<Command, KEPVALGenericCmd_MultipleSelAndOperation> {
  using Type = NotesSelection<Command, NotesFinalize<Command, Command>>;
};
template <class Command>
struct Layers<Command, KEPVALGenericCmd_MultipleSelAndDlgThenOperation> {
  using Type = NotesFrameDialog<
      Command, NotesCancel<Command, NotesSelection<Command, NotesFinalize<Command, Command>>>>;
};
template <class Command>
struct Layers<Command, KEPVALGenericCmd_PLMDocChooser> {
  using Type = NotesChooser<Command, Command>;
};

/// Checked before anything derives from the command, so that these are the first errors given.
template <class Command>
consteval bool CanBeNoted() {
  static_assert(!std::is_void_v<Pattern<Command>>,
                "KepnavNoted: the command must derive from one of the library's eight command "
                "classes (KEPVALGenericCmd_...)");
  static_assert(!std::is_final_v<Command>,
                "KepnavNoted: the command class must not be final: kepnav registers a class "
                "derived from it that notes its hooks (remove `final`, or register it with a "
                "factory of your own, KepnavRegistrar::RegisterHeader, to go without notes)");
  return true;
}

}  // namespace kepnav_detail

/// `Command`, noting each hook call that one of its own classes defines (see the file comment).
/// Made with the command's constructors; the engine owns it as it owns the command.
template <class Command, bool = kepnav_detail::CanBeNoted<Command>()>
class KepnavNoted : public kepnav_detail::Layers<Command>::Type {
 public:
  using kepnav_detail::Layers<Command>::Type::Type;
};
