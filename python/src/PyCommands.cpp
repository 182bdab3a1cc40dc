/*
 * Runs commands written in Python on the library's eight generic command patterns. MakeCommand
 * reads the pattern and arguments from the Python object, works out which hooks its class
 * overrides and builds the matching bridge class, most of them stacked from templates that route
 * virtual methods to Python. An overridden hook goes through Run, which calls the Python method
 * under a HookFrame, and a converter turns the result into what the pattern takes; a hook not
 * overridden stays in C++. CommandLink ties the halves: the command holds the Python object, and a
 * shared LinkState tells Python when the command is gone.
 */
#include "PyCommands.h"

#include "KEPBaseUnknown_var.h"
#include "KEPCommandEngine.h"
#include "KEPDialog.h"
#include "KEPDlgDialog.h"
#include "KEPIType.h"
#include "KEPIType_var.h"
#include "KEPListValKEPBaseUnknown_var.h"
#include "KEPListValKEPIType_var.h"
#include "KEPPathElementAgent.h"
#include "KEPUnicodeString.h"
#include "KEPVALGenericCmd_DlgThenOperation.h"
#include "KEPVALGenericCmd_MultipleSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_MultipleSelAndOperation.h"
#include "KEPVALGenericCmd_OneSelAndDlgThenOperation.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"
#include "KEPVALGenericCmd_OnlyOperation.h"
#include "KEPVALGenericCmd_PLMDocChooser.h"
#include "KEPVALGenericCmd_TwoSelThenOperation.h"
#include "KEPVALGenericSelectionFilter.h"
#include "KEPVidFraDialog.h"
#include "PyBridge.h"
#include "PyHandles.h"

#include <pybind11/stl.h>

#include <vector>

namespace kep_python {

namespace {

// One bit for each hook a Python class can override; a class that overrides Finalize and
// IsSelectionValid has the mask 1 | 8 = 9.
enum HookBit : unsigned {
  kFinalize = 1u << 0,
  kCancel = 1u << 1,
  kBuildDialog = 1u << 2,
  kIsSelectionValid = 1u << 3,
  kTreatASelection = 1u << 4,
  kIsSecondSelectionValid = 1u << 5,
  kTreatASecondSelection = 1u << 6,
  kGetTitle = 1u << 7,
  kGetComponentInfo = 1u << 8,
};

struct HookName {
  HookBit bit;
  const char* name;
};
// Pairs each bit with the name of the Python method. A hook left out here would never get its bit,
// and its bridge would go on calling the library's own version.
constexpr HookName kHooks[] = {
    {kFinalize, "Finalize"},
    {kCancel, "Cancel"},
    {kBuildDialog, "BuildDialog"},
    {kIsSelectionValid, "IsSelectionValid"},
    {kTreatASelection, "TreatASelection"},
    {kIsSecondSelectionValid, "IsSecondSelectionValid"},
    {kTreatASecondSelection, "TreatASecondSelection"},
    {kGetTitle, "GetTitle"},
    {kGetComponentInfo, "GetComponentInfo"},
};

/// The hooks that the class of `self` overrides: those whose attribute is not its pattern's own.
/// Kept in the class itself (its own dictionary, not a base's) after the first start of one.
unsigned OverriddenHooks(const py::object& self) {
  const py::object type = py::type::of(self);
  // The class's own dictionary, read in place (borrowed): a base's value is not this class's.
  PyObject* own = reinterpret_cast<PyTypeObject*>(type.ptr())->tp_dict;
  // The lookup gives a borrowed reference, or null when the class has no mask yet. A subclass of a
  // class already started finds none here and has its own worked out.
  if (PyObject* kept = own ? PyDict_GetItemString(own, "_kep_overridden") : nullptr)
    return py::reinterpret_borrow<py::object>(kept).cast<unsigned>();
  const py::object base = self.attr("_kep_base");
  unsigned bits = 0;
  // A hook name that the pattern's base lacks is skipped. A method inherited unchanged is the same
  // function object as the base's, so identity tells it from an override, even one made in a class
  // between the two. The class is read, not the instance, so a function set on the object itself
  // does not count.
  for (const HookName& hook : kHooks)
    if (py::hasattr(base, hook.name) && !type.attr(hook.name).is(base.attr(hook.name)))
      bits |= hook.bit;
  type.attr("_kep_overridden") = bits;
  return bits;
}

void Note(const KEPCommand* command, const char* hook, std::vector<std::string> args = {}) {
  if (KEPCommandEngine* engine = KEPCommandEngine::Current()) engine->NoteHook(command, hook, args);
}

/// "file.py:12: " of the method's definition, for an error in what it returned.
std::string DefinedAt(const py::object& method) {
  // A bound method carries its function in __func__; a plain function stands for itself. A
  // callable without __code__, such as a builtin, has no position to tell and gives an empty text.
  py::object function = py::getattr(method, "__func__", method);
  py::object code = py::getattr(function, "__code__", py::none());
  if (code.is_none()) return {};
  return py::str(code.attr("co_filename")).cast<std::string>() + ":" +
         py::str(code.attr("co_firstlineno")).cast<std::string>() + ": ";
}

/// A hook returned what its pattern cannot take: a TypeError for the session action, and the
/// engine's report of the command, as an exception would.
[[noreturn]] void WrongResult(const py::object& method, const py::object& result,
                              const char* expected) {
  const std::string what = HookFrame::Describe();
  const std::string type = py::str(py::type::of(result).attr("__name__")).cast<std::string>();
  const std::string text = "returned " + type + ", expected " + expected;
  // No Python code raised here, so the TypeError is set and at once fetched by the
  // error_already_set constructor, which clears the interpreter's error indicator and gives
  // KeepPendingError an exception to hold. What is thrown is a PythonHookError, so CallPython's
  // handler lets it pass and does not word it a second time.
  PyErr_SetString(PyExc_TypeError, (what + " " + text).c_str());
  py::error_already_set error;
  const std::string described = DefinedAt(method) + "in " + what + ": TypeError: " + text;
  KeepPendingError(error, described);
  throw PythonHookError(described);
}

py::object ResultType() {
  // Borrowed from the kep package, which lives as long as the interpreter.
  static PyObject* type = py::object(py::module_::import("kep").attr("Result")).release().ptr();
  return py::reinterpret_borrow<py::object>(type);
}

/// A hook of a message: None, the message, or kep.Result(status, message).
HRESULT ToMessage(const py::object& method, const py::object& result, KEPUnicodeString& message) {
  if (result.is_none()) return S_OK;
  if (py::isinstance<py::str>(result)) {
    message = KEPUnicodeString(result.cast<std::string>());
    return S_OK;
  }
  if (py::isinstance(result, ResultType())) {
    // A Result without a message gives its status and leaves the message as it was on entry.
    py::object text = result.attr("message");
    if (!text.is_none()) message = KEPUnicodeString(py::str(text).cast<std::string>());
    return result.attr("status").cast<HRESULT>();
  }
  WrongResult(method, result, "str, None or kep.Result");
}

/// A hook of a status alone: None or True (S_OK), False (E_FAIL), an int, or kep.Result.
HRESULT ToStatus(const py::object& method, const py::object& result) {
  if (result.is_none()) return S_OK;
  // Tested before int, because Python's bool is a subclass of int: read as a number, False would
  // be 0, which is S_OK, the opposite of the E_FAIL returned here.
  if (py::isinstance<py::bool_>(result)) return result.cast<bool>() ? S_OK : E_FAIL;
  if (py::isinstance<py::int_>(result)) return result.cast<HRESULT>();
  if (py::isinstance(result, ResultType())) return result.attr("status").cast<HRESULT>();
  WrongResult(method, result, "None, bool, an int status or kep.Result");
}

// Takes a real bool and nothing else: a guard that falls off its end returns None, which is
// reported as a wrong result and not read as a refusal.
unsigned char ToGuard(const py::object& method, const py::object& result) {
  if (py::isinstance<py::bool_>(result)) return result.cast<bool>() ? 1 : 0;
  WrongResult(method, result, "bool");
}

/// A dialog handed back by BuildDialog: the command takes over a reference of its own.
template <class Dialog>
Dialog* ToDialog(const py::object& method, const py::object& result, const char* expected) {
  if (result.is_none()) return nullptr;
  KEPBaseUnknown* object = nullptr;
  try {
    object = UnwrapDialog(result);
  } catch (py::type_error&) {
    WrongResult(method, result, expected);
  }
  // A dialog of another class, or a null pointer, casts to null and is refused before a reference
  // is taken.
  auto* dialog = dynamic_cast<Dialog*>(object);
  if (dialog == nullptr) WrongResult(method, result, expected);
  dialog->AddRef();
  return dialog;
}

/// Calls the hook `hook` of the Python object; `convert(method)` calls it and reads what it
/// gave.
template <class Convert>
decltype(auto) Run(CommandLink& link, const char* hook, Convert&& convert) {
  // Calling the method and converting its result both happen inside the frame, so that WrongResult
  // can still ask HookFrame::Describe for this hook's name. The null text makes Describe word it
  // from the hook and the link.
  return CallPython(&link, hook, nullptr, [&] {
    const py::object method = link.Self().attr(hook);
    return convert(method);
  });
}

std::string NameOf(const KEPBaseUnknown* object) {
  return object ? object->JournalName() : std::string("null");
}

// --- The eight bridges --------------------------------------------------------------------------

template <class Base>
class Finalizing : public Base, public CommandLink {
 public:
  // Base is built before CommandLink, whose constructor already asks the command for its
  // JournalName. Destruction runs the other way: the link lets go of the Python side while the
  // library's part still stands.
  template <class... Args>
  Finalizing(py::object self, unsigned hooks, Args&&... args)
      : Base(std::forward<Args>(args)...), CommandLink(std::move(self), this, hooks) {}

 protected:
  HRESULT Finalize(KEPUnicodeString& message) override {
    if (!Overrides(kFinalize)) return Base::Finalize(message);
    Note(this, "Finalize");
    return Run(*this, "Finalize", [&](const py::object& m) { return ToMessage(m, m(), message); });
  }
};

/// The Cancel hook of the patterns with a dialog; the engine's Cancel keeps its own meaning.
template <class Base>
class Cancelling : public Base {
 public:
  using Base::Base;
  using Base::Cancel;

 protected:
  HRESULT Cancel(KEPUnicodeString& message) override {
    if (!this->Overrides(kCancel)) return Base::Cancel(message);
    Note(this, "Cancel");
    return Run(*this, "Cancel", [&](const py::object& m) { return ToMessage(m, m(), message); });
  }
};

// Like Cancelling, Picking and Selecting, this layer needs a Finalizing further down the stack,
// which brings the CommandLink that Overrides and Run use. Overrides is reached through this->
// because the base depends on a template parameter.
template <class Base>
class DialogUnder : public Base {
 public:
  using Base::Base;

 protected:
  KEPDlgDialog* BuildDialog(KEPDialog* parent) override {
    if (!this->Overrides(kBuildDialog)) return Base::BuildDialog(parent);
    Note(this, "BuildDialog", {NameOf(parent)});
    return Run(*this, "BuildDialog", [&](const py::object& m) {
      return ToDialog<KEPDlgDialog>(m, m(WrapDialog(parent)), "a kep.Dialog or None");
    });
  }
};

/// What a Python command of the one-selection patterns asks of its C++ half beyond its hooks.
class SelectionFiltered {
 public:
  /// The library's selection filter on the path the command's (first) agent holds: 1 when it is
  /// acceptable (see KEPVALGenericSelectionFilter), 0 otherwise, and without an agent.
  virtual unsigned char SelectionFilterStatus() = 0;

 protected:
  // Protected and not virtual: a command cannot be deleted through this interface, which is
  // reached by a dynamic_cast.
  ~SelectionFiltered() = default;
};

template <class Base>
class Picking : public Base, public SelectionFiltered {
 public:
  using Base::Base;

  unsigned char SelectionFilterStatus() override {
    // Reference counted as every platform object: made here, given back here.
    auto* filter = new KEPVALGenericSelectionFilter(this->_pAgent, nullptr);
    if (filter == nullptr) return 0;
    const unsigned char accepted = filter->GetFilterStatus();
    filter->Release();
    return accepted;
  }

 protected:
  unsigned char IsSelectionValid(void* data) override {
    if (!this->Overrides(kIsSelectionValid)) return Base::IsSelectionValid(data);
    // The verdict is part of the note, so the guard runs first and is noted afterwards, unlike
    // Finalize or TreatASelection; a guard that raises leaves no note.
    const unsigned char accepted =
        Run(*this, "IsSelectionValid", [&](const py::object& m) { return ToGuard(m, m()); });
    Note(this, "IsSelectionValid", {accepted ? "accepted" : "refused"});
    return accepted;
  }
  HRESULT TreatASelection(KEPBaseUnknown* object) override {
    if (!this->Overrides(kTreatASelection)) return Base::TreatASelection(object);
    Note(this, "TreatASelection", {NameOf(object)});
    return Run(*this, "TreatASelection",
               [&](const py::object& m) { return ToStatus(m, m(WrapObject(object))); });
  }
};

class PyOnlyOperation final : public Finalizing<KEPVALGenericCmd_OnlyOperation> {
 public:
  using Finalizing::Finalizing;
};

class PyDlgThenOperation final
    : public DialogUnder<Cancelling<Finalizing<KEPVALGenericCmd_DlgThenOperation>>> {
 public:
  using DialogUnder::DialogUnder;
};

class PyOneSelThenOperation final
    : public Picking<Finalizing<KEPVALGenericCmd_OneSelThenOperation>> {
 public:
  using Picking::Picking;
};

class PyOneSelAndDlgThenOperation final
    : public DialogUnder<
          Cancelling<Picking<Finalizing<KEPVALGenericCmd_OneSelAndDlgThenOperation>>>> {
 public:
  using DialogUnder::DialogUnder;
};

// Picking handles the first selection and the filter status; the second selection has two hooks of
// its own, bridged here in the same manner.
class PyTwoSelThenOperation final
    : public Picking<Finalizing<KEPVALGenericCmd_TwoSelThenOperation>> {
 public:
  using Picking::Picking;

 protected:
  unsigned char IsSecondSelectionValid(void* data) override {
    if (!Overrides(kIsSecondSelectionValid)) return Picking::IsSecondSelectionValid(data);
    const unsigned char accepted =
        Run(*this, "IsSecondSelectionValid", [&](const py::object& m) { return ToGuard(m, m()); });
    Note(this, "IsSecondSelectionValid", {accepted ? "accepted" : "refused"});
    return accepted;
  }
  HRESULT TreatASecondSelection(KEPBaseUnknown* object) override {
    if (!Overrides(kTreatASecondSelection)) return Picking::TreatASecondSelection(object);
    Note(this, "TreatASecondSelection", {NameOf(object)});
    return Run(*this, "TreatASecondSelection",
               [&](const py::object& m) { return ToStatus(m, m(WrapObject(object))); });
  }
};

/// The objects of a multiple selection, as one Python list.
template <class Base>
class Selecting : public Base {
 public:
  using Base::Base;

 protected:
  // The names are gathered in a loop of their own, since the note comes before the hook. A null
  // list gives no names and an empty Python list, so the hook is called in that case too.
  HRESULT TreatASelection(KEPListValKEPBaseUnknown_var* objects) override {
    if (!this->Overrides(kTreatASelection)) return Base::TreatASelection(objects);
    std::vector<std::string> names;
    // Positions of platform lists start at 1.
    for (int i = 1; objects && i <= objects->Size(); ++i)
      names.push_back(NameOf((*objects)[i].Get()));
    Note(this, "TreatASelection", std::move(names));
    return Run(*this, "TreatASelection", [&](const py::object& m) {
      py::list list;
      for (int i = 1; objects && i <= objects->Size(); ++i)
        list.append(WrapObject((*objects)[i].Get()));
      return ToStatus(m, m(list));
    });
  }
};

class PyMultipleSelAndOperation final
    : public Selecting<Finalizing<KEPVALGenericCmd_MultipleSelAndOperation>> {
 public:
  using Selecting::Selecting;
};

class PyMultipleSelAndDlgThenOperation final
    : public Cancelling<Selecting<Finalizing<KEPVALGenericCmd_MultipleSelAndDlgThenOperation>>> {
 public:
  using Cancelling::Cancelling;

 protected:
  // This pattern's BuildDialog takes no parent and returns a KEPVidFraDialog, so DialogUnder does
  // not fit and the hook is bridged here.
  KEPVidFraDialog* BuildDialog() override {
    if (!Overrides(kBuildDialog)) return Cancelling::BuildDialog();
    Note(this, "BuildDialog");
    return Run(*this, "BuildDialog", [&](const py::object& m) {
      return ToDialog<KEPVidFraDialog>(m, m(), "a kep.Frame or None");
    });
  }
};

// Stands outside the Finalizing stack because its Finalize receives an object besides the message.
// It derives from CommandLink itself, after the library's class, to keep the same order of
// construction.
class PyPLMDocChooser final : public KEPVALGenericCmd_PLMDocChooser, public CommandLink {
 public:
  template <class... Args>
  PyPLMDocChooser(py::object self, unsigned hooks, Args&&... args)
      : KEPVALGenericCmd_PLMDocChooser(std::forward<Args>(args)...),
        CommandLink(std::move(self), this, hooks) {}

 protected:
  HRESULT GetTitle(KEPUnicodeString& title) override {
    if (!Overrides(kGetTitle)) return KEPVALGenericCmd_PLMDocChooser::GetTitle(title);
    Note(this, "GetTitle");
    // ToMessage serves for the title too: a str becomes the title, and None leaves the one passed
    // in.
    return Run(*this, "GetTitle", [&](const py::object& m) { return ToMessage(m, m(), title); });
  }
  HRESULT GetComponentInfo(KEPListValKEPIType_var& types) override {
    if (!Overrides(kGetComponentInfo))
      return KEPVALGenericCmd_PLMDocChooser::GetComponentInfo(types);
    Note(this, "GetComponentInfo");
    return Run(*this, "GetComponentInfo", [&](const py::object& m) {
      const py::object result = m();
      if (result.is_none()) return S_OK;
      if (py::isinstance(result, ResultType())) return result.attr("status").cast<HRESULT>();
      // A bare str is refused here; walked item by item, "Part" would give the four type names P,
      // a, r and t.
      if (!py::isinstance<py::list>(result) && !py::isinstance<py::tuple>(result))
        WrongResult(m, result, "a list of type names, None or kep.Result");
      for (const py::handle item : result) {
        if (!py::isinstance<py::str>(item))
          WrongResult(m, result, "a list of type names (str), None or kep.Result");
        types.Append(KEPIType::Named(item.cast<std::string>()));
      }
      return S_OK;
    });
  }
  HRESULT Finalize(KEPBaseUnknown* object, KEPUnicodeString& message) override {
    if (!Overrides(kFinalize)) return KEPVALGenericCmd_PLMDocChooser::Finalize(object, message);
    Note(this, "Finalize", {NameOf(object)});
    return Run(*this, "Finalize",
               [&](const py::object& m) { return ToMessage(m, m(WrapObject(object)), message); });
  }
};

template <class T>
T Arg(const py::tuple& args, std::size_t i) {
  return args[i].cast<T>();
}

KEPCommandMode Mode(const py::tuple& args, std::size_t i) {
  return static_cast<KEPCommandMode>(Arg<int>(args, i));
}

// Picks the bridge class by the pattern's name and reads its constructor arguments from the tuple
// by position, so the Python side must give them in just this order. For OneSelThenOperation that
// is three strings, two behaviors and the mode, at 0 to 5. The strings behind c_str() are
// temporaries that live until the whole new expression ends, and so through the constructor.
KEPCommand* Make(const std::string& pattern, const py::object& self, unsigned hooks,
                 const py::tuple& a) {
  using S = std::string;
  using B = KEPDlgEngBehavior;
  if (pattern == "OnlyOperation")
    return new PyOnlyOperation(self, hooks, KEPString(Arg<S>(a, 0)), Mode(a, 1));
  if (pattern == "DlgThenOperation")
    return new PyDlgThenOperation(self, hooks, KEPString(Arg<S>(a, 0)), Mode(a, 1));
  if (pattern == "OneSelThenOperation")
    return new PyOneSelThenOperation(self, hooks, KEPString(Arg<S>(a, 0)), KEPString(Arg<S>(a, 1)),
                                     Arg<S>(a, 2).c_str(), Arg<B>(a, 3), Arg<B>(a, 4), Mode(a, 5));
  if (pattern == "OneSelAndDlgThenOperation")
    return new PyOneSelAndDlgThenOperation(self, hooks, KEPString(Arg<S>(a, 0)),
                                           KEPString(Arg<S>(a, 1)), Arg<S>(a, 2).c_str(),
                                           Arg<B>(a, 3), Arg<B>(a, 4), Mode(a, 5));
  if (pattern == "TwoSelThenOperation")
    return new PyTwoSelThenOperation(self, hooks, KEPString(Arg<S>(a, 0)), KEPString(Arg<S>(a, 1)),
                                     KEPString(Arg<S>(a, 2)), Arg<S>(a, 3).c_str(),
                                     Arg<S>(a, 4).c_str(), Arg<B>(a, 5), Arg<B>(a, 6), Arg<B>(a, 7),
                                     Mode(a, 8));
  if (pattern == "MultipleSelAndOperation")
    return new PyMultipleSelAndOperation(self, hooks, KEPString(Arg<S>(a, 0)),
                                         KEPString(Arg<S>(a, 1)), Arg<S>(a, 2).c_str(),
                                         Arg<B>(a, 3), Arg<B>(a, 4), Mode(a, 5));
  if (pattern == "MultipleSelAndDlgThenOperation")
    return new PyMultipleSelAndDlgThenOperation(self, hooks, KEPString(Arg<S>(a, 0)),
                                                KEPString(Arg<S>(a, 1)), Arg<S>(a, 2).c_str(),
                                                Arg<B>(a, 3), Arg<B>(a, 4), Mode(a, 5));
  // The mode is not last here: it stands at 3, and two Python bools follow it, passed on as 1 or
  // 0.
  if (pattern == "PLMDocChooser")
    return new PyPLMDocChooser(self, hooks, KEPString(Arg<S>(a, 0)), KEPString(Arg<S>(a, 1)),
                               Arg<B>(a, 2), Mode(a, 3), Arg<bool>(a, 4) ? 1 : 0,
                               Arg<bool>(a, 5) ? 1 : 0);
  Raise("Error", "no pattern " + pattern);
}

}  // namespace

// The state is shared with the Python object and may outlive the command, so its pointer is
// cleared by the destructor and its name is a copy, fit for later messages. Setting _kep_link also
// marks the object as started.
CommandLink::CommandLink(py::object self, KEPCommand* command, unsigned overridden)
    : _self(std::move(self)),
      _pCommand(command),
      _overridden(overridden),
      _state(std::make_shared<LinkState>()) {
  _state->command = command;
  _state->name = command->JournalName();
  _self.attr("_kep_link") = py::cast(_state);
}

// The pointer is cleared before anything else is let go, so Python code that runs during the rest
// of the teardown already sees the command as ended. The GIL is taken here, so whoever destroys
// the command need not hold it.
CommandLink::~CommandLink() {
  py::gil_scoped_acquire gil;
  _state->command = nullptr;
  Handle::LetGoOf(this, "its command " + _state->name + " ended");
  // The Python object may be the last holder of anything of Python's: it goes under the GIL, and
  // nothing it raises on the way leaves a destructor.
  try {
    // Dropped here and not left to the member's own destructor, which runs after gil has gone out
    // of scope.
    _self = py::object();
  } catch (...) {
  }
}

std::string CommandLink::Name() const { return _state->name; }

// An object serves for one start: the CommandLink constructor sets _kep_link, which is not removed
// when the command ends, so a second call with the same object raises kep.Error.
KEPCommand* MakeCommand(const py::object& self) {
  if (!py::hasattr(self, "_kep_pattern") || !py::hasattr(self, "_kep_args"))
    throw py::type_error("expected an instance of a kep command class (kep.OnlyOperation, ...)");
  const py::object link = py::getattr(self, "_kep_link", py::none());
  if (!link.is_none())
    Raise("Error", "the command object " + link.cast<const LinkState&>().name +
                       " was started already: make a new one for each start");
  const std::string pattern = self.attr("_kep_pattern").cast<std::string>();
  KEPCommand* command =
      Make(pattern, self, OverriddenHooks(self), self.attr("_kep_args").cast<py::tuple>());
  if (command == nullptr) Raise("Error", "the command " + pattern + " could not be made");
  return command;
}

void BindCommands(py::module_& module) {
  py::class_<LinkState, std::shared_ptr<LinkState>>(module, "LinkState")
      .def_property_readonly("alive", [](const LinkState& s) { return s.command != nullptr; })
      .def("selection_filter_status",
           [](const LinkState& s) {
             // Without this check a command that has ended would cast to null below and be
             // reported as having no agent.
             if (s.command == nullptr) Raise("EndedError", "the command " + s.name + " has ended");
             // A cast across to a sibling base: it succeeds for the bridges built with Picking,
             // which are the two one-selection patterns and the two-selection one, and gives null
             // for the rest.
             auto* filtered = dynamic_cast<SelectionFiltered*>(s.command);
             if (filtered == nullptr)
               Raise("Error", "the command " + s.name + " has no agent of one selection to filter");
             return filtered->SelectionFilterStatus() != 0;
           })
      .def_property_readonly("name", [](const LinkState& s) { return s.name; });
  module.attr("S_OK") = S_OK;
  module.attr("S_FALSE") = S_FALSE;
  module.attr("E_FAIL") = E_FAIL;
  module.attr("E_NOTIMPL") = E_NOTIMPL;
  module.attr("E_INVALIDARG") = E_INVALIDARG;
  // The modes are given as ints, the form in which Mode reads them back from the argument tuple.
  module.attr("EXCLUSIVE") = static_cast<int>(KEPCommandModeExclusive);
  module.attr("SHARED") = static_cast<int>(KEPCommandModeShared);
  module.attr("UNDEFINED") = static_cast<int>(KEPCommandModeUndefined);
  module.attr("NOTIFY_ONLY") = KEPDlgEngNotifyOnly;
  module.attr("NO_PREVALUATION") = KEPDlgEngNoPrevaluation;
}

}  // namespace kep_python
