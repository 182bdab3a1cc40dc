// kep.Session: the headless session driven from Python, as a user drives it (start, pick, select,
// fields, buttons, undo) and as a test reads it (the model, messages, events, journal). Each
// action is one event of the engine, as in kepnav; an action that cannot be done raises
// kep.SessionError with what kepnav would say, and one whose hooks raised raises kep.HookError
// (the hook's exception as its cause) once the engine has ended the command.
#include "PySession.h"

#include "KEPCmdContainer.h"
#include "KEPCommandEngine.h"
#include "KEPCommandHeader.h"
#include "KEPDialogField.h"
#include "KEPHostSession.h"
#include "KEPModelFormats.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "KEPSessionLoader.h"
#include "KEPTypeMap.h"
#include "KEPVALGenericCmdServices.h"
#include "PyBridge.h"
#include "PyCommands.h"
#include "PyEvents.h"
#include "PyHandles.h"

#include <pybind11/stl.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace kep_python {

namespace {

// Puts one headless session behind a Python class and binds that class to the module. An action
// goes through Act, which takes the session from Host, drops any old hook error, runs a lambda on
// the session and then raises what the hooks left pending. Most readings call Host directly and
// hand back plain values or wrapped objects. A session is either opened and owned here or borrowed
// from a host, and End tells the two apart by whether _owned is set. The free AddToolbar at the
// end builds toolbars for both this class and the plugin registrar, so both take the same header
// list.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class Session {
 public:
  /// `events`: the session's events recorded and told to callbacks; off, a session costs what a
  /// C++ host's costs (no event becomes a Python object).
  Session(bool journal, bool events) : _recording(events) {
    // Tracking names what a session leaves; it must be on before the session makes anything.
    if (KEPHostSession::Current() == nullptr) KEPHostSession::TrackLiveObjects(true);
    // Open gives null on failure and puts the reason in status, which Describe turns into the text
    // of the error.
    KEPSessionClaim::Status status{};
    _owned = KEPHostSession::Open(&status);
    if (!_owned)
      Raise("SessionError",
            std::string("no session could be opened: ") + KEPSessionClaim::Describe(status));
    _pSession = _owned.get();
    _pSession->SetJournal(journal);
    if (_recording) _pSession->Observers().Add(&_events);
  }
  /// Over a session of the host's (kepnav's console): its end is the host's, not this object's.
  explicit Session(KEPHostSession* host) : _pSession(host) { _pSession->Observers().Add(&_events); }
  // Ends a session that Python dropped without calling end. It passes false because a destructor
  // must not throw, so a leak found here is not raised. After an earlier End this does nothing.
  ~Session() { End(false); }
  // The observers hold the address of _events, and _owned has a single owner, so a copy could
  // share neither.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The gate to the session for actions and readings alike: a call from inside a hook is refused
  // first, then one after the end. `action` is the Python name used in the message, as in
  // "session.pick: the session has ended".
  KEPHostSession& Host(const char* action) {
    CheckNotInHook(action);
    if (!_pSession)
      Raise("EndedError", std::string("session.") + action + ": the session has ended");
    return *_pSession;
  }

  /// Runs a session action: refused from a hook or once ended; what its hooks raised is raised
  /// again when it has returned.
  template <class Action>
  decltype(auto) Act(const char* action, Action&& run) {
    // Host comes before the clearing: a call refused here, say from a hook of an action still
    // running, must not wipe the error that the outer action has yet to raise.
    KEPHostSession& session = Host(action);
    // An error left by earlier work would otherwise be raised as if this action had caused it.
    ClearPendingError();
    // A void result cannot be kept in a variable, so the two cases are split at compile time. If
    // run itself throws, for example a SessionError, RaisePendingError is skipped and that
    // exception is the one Python sees.
    if constexpr (std::is_void_v<decltype(run(session))>) {
      run(session);
      RaisePendingError();
    } else {
      // The result is held by value while the hook errors are checked; if one is pending, the
      // result is discarded and Python gets the exception instead.
      auto result = run(session);
      RaisePendingError();
      return result;
    }
  }

  /// Ends the commands, gives back what Python holds, ends the session and checks that every
  /// platform object it made is gone; `raise` makes a leak a kep.LeakError.
  void End(bool raise) {
    // Makes a second end harmless: leaving a with block after an explicit end, or the destructor
    // after either, stops here, so a leak is reported once at most.
    if (!_pSession) return;
    CheckNotInHook("end");
    // The recorder is taken off before anything is torn down, so events caused by ending the
    // commands are neither recorded nor told to Python callbacks.
    _pSession->Observers().Remove(&_events);
    _events.DropCallbacks();
    // A borrowed session is neither destroyed nor checked for leaks, and live-object tracking is
    // left as the host has it.
    if (!_owned) {  // the host's session goes on; what Python holds of it is given back
      Handle::LetGoOfAll("the console ended");
      _pSession = nullptr;
      return;
    }
    // Both baselines are read now because they live in the session, which is gone by the time the
    // count is compared.
    const long liveAtStart = _owned->LiveAtStart();
    const unsigned long firstSerial = _owned->FirstSerial();
    // Python's handles must let go before the session is destroyed and counted, or objects kept
    // alive only by a Python variable would show up as leaks. Their names are kept for the report.
    const std::vector<std::string> held = Handle::LetGoOfAll("its session ended");
    // Cleared before the session is destroyed, so a call that comes back in during the teardown is
    // refused instead of reaching a session half gone.
    _pSession = nullptr;
    _owned.reset();
    // Hooks may raise while their commands are being ended. No action is left to raise that error,
    // so it is dropped here and cannot surface in a later session.
    ClearPendingError();
    const long live = KEPHostSession::LiveObjects();
    std::string report;
    // The count is compared with the one at the start, not with zero, since objects may have
    // existed before the session. With 10 at the start and 12 now, the report says 2 are alive.
    if (live != liveAtStart) {
      report = "the session ended with " + std::to_string(live - liveAtStart) +
               " platform objects alive:";
      // Listing from the session's first serial leaves out objects that were there before it.
      for (const std::string& name : KEPHostSession::TrackedLiveObjects(firstSerial))
        report += "\n  " + name;
      // Held handles are listed only beside a leak, as a hint to its cause; holding some at the
      // end is not an error in itself.
      if (!held.empty()) {
        report += "\nPython held, and gave back at the end:";
        for (const std::string& name : held) report += "\n  " + name;
      }
    }
    // Tracking goes off only after the names have been read, and before the raise, so that it is
    // off on both ways out.
    KEPHostSession::TrackLiveObjects(false);
    // Comes last, so the session has fully ended even when LeakError is raised.
    if (raise && !report.empty()) Raise("LeakError", report);
  }
  bool Ended() const { return !_pSession; }

  // Does not go through Host, so the recorded events can still be read after the session has
  // ended. Registering a callback with `on` and clear_events come through here too, and fail the
  // same way when recording is off.
  EventRecorder& Events() {
    if (!_recording) Raise("Error", "this session records no events (kep.Session(events=False))");
    return _events;
  }

  // --- Loading and registering ------------------------------------------------------------------
  void LoadText(const std::string& text, const std::string& file) { LoadModel(text, file, false); }
  /// `typeMap`: the model was read from `file`, and the type map beside it, if any, applies.
  void LoadModel(const std::string& text, const std::string& file, bool typeMap) {
    // Reading and the type map come before Add, so an error in either leaves the session's model
    // as it was. The value may be used only once read.error is known to be empty.
    Act("load", [&](KEPHostSession& s) {
      KEPModelResult read = KEPModelFormats::Read(text, file);
      if (read.error) Raise("SessionError", read.error->Describe());
      if (typeMap)
        if (auto error = KEPTypeMap::ApplyBeside(file, *read.value))
          Raise("SessionError", error->Describe());
      if (auto error = KEPSessionLoader::Add(*read.value, s))
        Raise("SessionError", file + ": " + *error);
    });
  }
  // Reads the file outside Act, so a path that cannot be opened is reported before the session is
  // looked at, even one that has ended.
  void Load(const std::string& path) {
    // Binary mode hands the bytes to the reader unchanged, with no translation of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) Raise("SessionError", path + ": cannot be read");
    std::ostringstream text;
    // For an empty file this inserts nothing and sets the fail bit of `text`; str() still gives an
    // empty string, which is then left to the reader to judge.
    text << in.rdbuf();
    LoadModel(text.str(), path, true);
  }

  // The factory is not called here. It is wrapped in a function that the header runs each time it
  // has to make a command.
  void RegisterHeader(const std::string& name, const py::object& factory) {
    Act("register_header", [&](KEPHostSession& s) {
      // Checked now so that a wrong argument fails at the registration, as a TypeError, and not
      // later when the header is first started.
      if (!PyCallable_Check(factory.ptr())) throw py::type_error("the factory must be callable");
      // Looked up first so that a name already taken gets its own message; the null check below
      // covers any other refusal.
      if (KEPCommandHeader::Find(name) != nullptr)
        Raise("SessionError", "the header " + Quoted(name) + " is registered already");
      const std::string what = "the factory of the header " + name;
      // Captures by value because the header keeps this function after the call returns: the copy
      // of `factory` keeps the Python object alive, and the inner lambda refers to this function's
      // own copies.
      auto make = [factory, what]() -> KEPCommand* {
        return CallPython(nullptr, nullptr, &what, [&] { return MakeCommand(factory()); });
      };
      if (s.Menu().RegisterHeader(name, make) == nullptr)
        Raise("SessionError", "the header " + Quoted(name) + " cannot be registered");
    });
  }

  void AddToolbar(const std::string& name, const std::vector<std::string>& headers) {
    Act("add_toolbar", [&](KEPHostSession& s) {
      // Qualified because the member function of the same name hides the free one.
      if (auto error = kep_python::AddToolbar(s.Menu().Root(), name, headers))
        Raise("SessionError", *error);
    });
  }

  // --- Commands ---------------------------------------------------------------------------------
  void Start(const py::object& what) {
    // A Python string names a registered header; anything else goes to MakeCommand as a command
    // object.
    if (py::isinstance<py::str>(what)) return StartHeader(what.cast<std::string>());
    Act("start", [&](KEPHostSession& s) {
      KEPCommand* command = MakeCommand(what);
      s.Start(command);  // takes over the creator's reference
    });
  }
  void StartHeader(const std::string& header) {
    Act("start", [&](KEPHostSession& s) {
      // Looked up before the event is opened, so an unknown name raises without having run an
      // event.
      KEPCommandHeader* found = KEPCommandHeader::Find(header);
      if (found == nullptr) Raise("SessionError", "no header " + Quoted(header) + " is registered");
      KEPCommand* command = nullptr;
      // The factory runs in the event that starts its command, as in kepnav: what it raises is
      // reported under the header's name.
      s.RunEvent([&] {
        // RunFor ties what happens in the factory to the header's name, as there is no command yet
        // to report it under. When the factory yields no command, the event ends with nothing
        // started, and Act raises any error it left pending.
        command = s.Engine().RunFor(header, [&] { return found->CreateCommand(); });
        if (command) s.Engine().Start(command);
      });
    });
  }
  void ClickStarter(const std::string& starter) {
    Act("click_starter", [&](KEPHostSession& s) {
      if (!s.Menu().ClickStarter(starter))
        Raise("SessionError", "the starter " + Quoted(starter) + " started no command");
    });
  }
  // Gives None when no command runs, otherwise the command's name as a string and not the command
  // itself.
  py::object Running() {
    KEPCommand* running = Host("running").Running();
    if (running == nullptr) return py::none();
    return py::str(running->Name().Text());
  }

  // --- Picks and selection ----------------------------------------------------------------------
  bool Pick(const std::string& path) {
    // Two different failures are kept apart: a path that names no object raises, while an object
    // that exists but that nothing took gives False.
    return Act("pick", [&](KEPHostSession& s) {
      bool found = true;
      const bool taken = s.Picks().Pick(path, &found);
      if (!found) Raise("SessionError", "no object " + Quoted(path));
      return taken;
    });
  }
  bool PickNothing() {
    return Act("pick_nothing", [&](KEPHostSession& s) { return s.Picks().PickNothing(); });
  }
  std::string PickAt(const KEPVector3& origin, const KEPVector3& direction) {
    // Python gets the path that was hit; `hit` stays empty unless the pick fills it in.
    return Act("pick_at", [&](KEPHostSession& s) {
      std::string hit;
      s.Picks().PickAt(origin, direction, &hit);
      return hit;
    });
  }
  std::string HitAt(const KEPVector3& origin, const KEPVector3& direction) {
    // Only asks what lies under the ray. It uses Host and not Act, since it is a reading and runs
    // no hook checks afterwards, unlike pick_at.
    return Host("hit_at").Picks().HitAt(origin, direction);
  }
  void Select(const std::vector<std::string>& paths) {
    Act("select", [&](KEPHostSession& s) {
      std::string unknown;
      // On failure `unknown` carries the path that was not found, so the message names it and not
      // the whole list.
      if (!s.Picks().Select(paths, &unknown)) Raise("SessionError", "no object " + Quoted(unknown));
    });
  }

  // --- Dialogs ----------------------------------------------------------------------------------
  void Dialog(const char* action, bool (KEPSessionDialogs::*press)(), const char* none) {
    // Shared by the four dialog presses. `press` is the member function to call, and `none` is the
    // error text for when it returns false, that is, when there was nothing to press.
    Act(action, [&](KEPHostSession& s) {
      if (!(s.Dialogs().*press)()) Raise("SessionError", none);
    });
  }
  void Click(const std::string& button) {
    Act("click", [&](KEPHostSession& s) {
      if (!s.Dialogs().ClickButton(button))
        Raise("SessionError", "no dialog frame with a button " + Quoted(button) + " is shown");
    });
  }
  void SetField(const std::string& field, const std::string& value) {
    Act("set_field", [&](KEPHostSession& s) {
      if (auto error = s.Dialogs().SetField(field, value)) Raise("SessionError", *error);
    });
  }
  std::string Field(const std::string& field) {
    KEPHostSession& s = Host("field");
    KEPDialogField* found = s.Dialogs().ShownField(field);
    // The dialogs describe the missing field themselves, so the message can say more than that the
    // name was not found.
    if (found == nullptr) Raise("SessionError", s.Dialogs().DescribeMissingField(field));
    return found->Value();
  }
  std::vector<std::string> Fields() {
    std::vector<std::string> names;
    for (KEPDialogField* f : Host("fields").Dialogs().ShownFields())
      names.push_back(f->Name().Text());
    return names;
  }
  void Escape() {
    Act("escape", [&](KEPHostSession& s) { s.CancelRunning(); });
  }

  // --- Chooser, compare, history ----------------------------------------------------------------
  void Choose(const std::vector<std::string>& documents) {
    // The checks run from general to particular so that the message fits the cause: no chooser
    // open, a name that is not in the catalogue, then a document that exists but is not listed in
    // this chooser. Names are all looked up before Choose is called, so with one good and one
    // unknown name nothing is chosen.
    Act("choose", [&](KEPHostSession& s) {
      if (!s.Chooser().Shown()) Raise("SessionError", "no chooser is open");
      for (const std::string& d : documents)
        if (s.Chooser().FindDocument(d) == nullptr)
          Raise("SessionError", "no document " + Quoted(d) + " in the catalogue");
      if (!s.Chooser().Choose(documents))
        Raise("SessionError", "the chooser does not list every document given");
    });
  }
  void ChooserOk() {
    Act("chooser_ok", [&](KEPHostSession& s) {
      if (!s.Chooser().Confirm()) Raise("SessionError", "no chooser is open");
    });
  }
  void ChooserCancel() {
    Act("chooser_cancel", [&](KEPHostSession& s) {
      if (!s.Chooser().Cancel()) Raise("SessionError", "no chooser is open");
    });
  }
  void SetCompare(bool on) {
    Act("compare", [&](KEPHostSession& s) { s.Compare().Set(on); });
  }
  void Undo(bool undo) {
    // One method serves both directions; the name is picked here so that an error speaks of
    // session.undo or session.redo as the caller wrote it.
    Act(undo ? "undo" : "redo", [&](KEPHostSession& s) {
      auto error = undo ? s.History().Undo() : s.History().Redo();
      if (error) Raise("SessionError", *error);
    });
  }

  // --- Reading ----------------------------------------------------------------------------------
  py::object Find(const std::string& path) {
    // Unlike pick, raises no SessionError of its own for an unknown path: whatever FindObject
    // gives goes straight to WrapObject.
    return WrapObject(Host("find").Model().FindObject(path));
  }
  py::list Products() {
    py::list products;
    for (KEPProductObject* p : Host("products").Model().Products()) products.append(WrapObject(p));
    return products;
  }
  // Writes the model as text, one line for each object, parents before their children. At depth 2,
  // a hidden object Wheel of type Part with the property color=red becomes four spaces and then
  // "Wheel (Part) hidden color=red".
  std::string Tree() {
    std::string text;
    // A std::function, because the lambda has to call itself and so needs a named type declared
    // beforehand.
    std::function<void(const KEPProductObject*, int)> walk = [&](const KEPProductObject* o,
                                                                 int depth) {
      text += std::string(2 * depth, ' ') + KEPProductServices::Name(o) + " (" +
              KEPProductServices::Type(o) + ")";
      if (!KEPProductServices::IsVisible(o)) text += " hidden";
      for (const auto& [key, value] : KEPProductServices::Properties(o))
        text += " " + key + "=" + value;
      text += "\n";
      for (const KEPProductObject* c : KEPProductServices::Children(o)) walk(c, depth + 1);
    };
    for (const KEPProductObject* p : Host("tree").Model().Products()) walk(p, 0);
    return text;
  }
  // Read from the session's own observers and not from the event recorder, so the boxes are
  // available even with events=False.
  py::list Messages() {
    py::list boxes;
    for (const KEPMessageBoxRecord& box : Host("messages").Observers().MessageBoxes())
      boxes.append(EventRecorder::MessageBox(box));
    return boxes;
  }
  py::list Exceptions() {
    py::list reported;
    // Each entry becomes a tuple in the order command, what, ended; tests that unpack it depend on
    // that order.
    for (const KEPClientException& e : Host("exceptions").Engine().ClientExceptions())
      reported.append(py::make_tuple(e.command, e.what, e.ended));
    return reported;
  }

 private:
  KEPHostSession* _pSession = nullptr;     // the one acted on; null once ended
  std::unique_ptr<KEPHostSession> _owned;  // the same when this object opened it
  bool _recording = true;
  EventRecorder _events;
};

}  // namespace

// Stops at the first failure. A toolbar already placed then stays under `root` with the starters
// added before the failing one.
std::optional<std::string> AddToolbar(KEPCmdContainer* root, const std::string& name,
                                      const std::vector<std::string>& headers) {
  auto* toolbar = new KEPCmdContainer(name, KEPCmdAccess::PersistenceSettings);
  if (toolbar == nullptr) return "the toolbar " + name + " could not be made";
  // If the root refuses the toolbar, the creator's reference is still held here and has to be
  // released.
  if (FAILED(root->AddChild(toolbar, nullptr))) {
    toolbar->Release();
    return "the toolbar " + name + " could not be placed";
  }
  // The first starter opens the chain; each further one is linked after its end, and a separator
  // becomes the new end so that what follows comes after it.
  KEPCmdAccess* end = nullptr;
  int separators = 0;
  // Traced for a toolbar T with the headers A, "-", B: A finds no end, so it opens the chain and
  // is placed in the toolbar; "-" adds the separator TSep1 and becomes the end; B is linked after
  // TSep1. With "-" first, the separator is already the end, so the next header takes the linking
  // branch and not the opening one.
  for (const std::string& header : headers) {
    HRESULT status = S_OK;
    if (header == "-") {
      KEPCmdAccess* separator = nullptr;
      KEPCmdContainer* container = toolbar;
      // The running number gives each separator of a toolbar its own name: TSep1, TSep2 and so on.
      status = KEPVALGenericCmdServices::AddSeparator(
          container, name + "Sep" + std::to_string(++separators), separator);
      if (SUCCEEDED(status)) end = separator;
    } else if (end == nullptr) {
      KEPCmdAccess* first = nullptr;
      // Fills both `first`, which has to be placed in the toolbar, and `end`, after which the next
      // starter is linked.
      status = KEPVALGenericCmdServices::AddFirstStarter(header, first, end);
      if (SUCCEEDED(status)) {
        status = toolbar->AddChild(first, nullptr);
        if (FAILED(status)) first->Release();  // never placed: still ours
      }
    } else {
      status = KEPVALGenericCmdServices::AddStarter(header, end, nullptr);
    }
    if (FAILED(status)) return "the toolbar " + name + ": the starter of " + header + " failed";
  }
  return std::nullopt;
}

void BindSession(py::module_& m) {
  using S = Session;
  py::class_<S>(m, "Session",
                "The headless session, one per process. A context manager: leaving it ends the "
                "commands and checks that nothing is left alive (kep.LeakError).")
      .def(py::init<bool, bool>(), py::arg("journal") = false, py::arg("events") = true)
      .def_static(
          "_attach",
          [](const py::capsule& host) {
            // Registering a plugin switches this off for the whole module, so attaching has to
            // switch it on again, or Act would find no pending error to raise.
            SetKeepPendingErrors(true);  // the console raises a hook's error, as a session does
            return std::make_unique<S>(static_cast<KEPHostSession*>(host.get_pointer()));
          },
          "kepnav's console: the session of the host, which ends it.")
      .def(
          "end", [](S& s) { s.End(true); },
          "Ends the commands and the session; kep.LeakError names what is left alive.")
      .def_property_readonly("ended", &S::Ended)
      .def("__enter__", [](S& s) -> S& { return s; })
      .def("__exit__",
           [](S& s, const py::object& type, const py::object&, const py::object&) {
             // An exception on its way out is not hidden by a leak it may have caused.
             s.End(type.is_none());
             // False tells Python not to swallow an exception raised inside the with block.
             return false;
           })
      .def("load", &S::Load, py::arg("path"), "Loads a model file (every format kepnav loads).")
      .def("load_text", &S::LoadText, py::arg("text"), py::arg("file") = "<text>")
      .def("register_header", &S::RegisterHeader, py::arg("name"), py::arg("factory"))
      .def("add_toolbar", &S::AddToolbar, py::arg("name"), py::arg("headers"))
      .def(
          "describe",
          [](S& s, const std::string&, const std::string&, const std::string&, const std::string&) {
            // Called only for its checks, so describe fails after the end or inside a hook just as
            // other calls do; the arguments are ignored.
            s.Host("describe");
          },
          "What a plugin tells of itself; kepnav shows it, a session has nowhere to.",
          py::arg("name"), py::arg("version") = "", py::arg("vendor") = "",
          py::arg("description") = "")
      .def("start", &S::Start, py::arg("command"),
           "Starts a header by name, or a command object of a kep pattern class.")
      .def("click_starter", &S::ClickStarter)
      .def_property_readonly("running", &S::Running)
      .def("pick", &S::Pick, py::arg("path"))
      .def("pick_nothing", &S::PickNothing)
      .def("pick_at", &S::PickAt, py::arg("origin"), py::arg("direction"))
      .def("hit_at", &S::HitAt, py::arg("origin"), py::arg("direction"))
      .def("select", &S::Select, py::arg("paths"))
      .def("press_ok",
           [](S& s) { s.Dialog("press_ok", &KEPSessionDialogs::PressOK, "no dialog is shown"); })
      .def("press_cancel",
           [](S& s) {
             s.Dialog("press_cancel", &KEPSessionDialogs::PressCancel, "no dialog is shown");
           })
      .def("close_window",
           [](S& s) {
             s.Dialog("close_window", &KEPSessionDialogs::CloseWindow, "no dialog is shown");
           })
      .def("close_frame",
           [](S& s) {
             s.Dialog("close_frame", &KEPSessionDialogs::CloseFrame, "no dialog frame is shown");
           })
      .def("click", &S::Click, py::arg("button"))
      .def("set_field", &S::SetField, py::arg("field"), py::arg("value"))
      .def("field", &S::Field, py::arg("field"))
      .def_property_readonly("fields", &S::Fields)
      .def("escape", &S::Escape)
      .def("choose", &S::Choose, py::arg("documents"))
      .def("chooser_ok", &S::ChooserOk)
      .def("chooser_cancel", &S::ChooserCancel)
      .def("compare", &S::SetCompare, py::arg("on"))
      .def("undo", [](S& s) { s.Undo(true); })
      .def("redo", [](S& s) { s.Undo(false); })
      .def("find", &S::Find, py::arg("path"))
      .def_property_readonly("products", &S::Products)
      .def("tree", &S::Tree)
      .def_property_readonly("messages", &S::Messages)
      .def_property_readonly("exceptions", &S::Exceptions)
      .def_property_readonly("events", [](S& s) { return s.Events().Events(); })
      .def("clear_events", [](S& s) { s.Events().Clear(); })
      .def(
          "on",
          [](S& s, const py::object& kind, const py::object& callback) {
            s.Events().On(kind, callback);
          },
          py::arg("kind"), py::arg("callback"))
      .def_property_readonly("journal", [](S& s) { return s.Host("journal").Journal(); })
      .def(
          "set_journal", [](S& s, bool on) { s.Host("set_journal").SetJournal(on); }, py::arg("on"))
      .def("clear_journal", [](S& s) { s.Host("clear_journal").ClearJournal(); })
      .def_property_readonly("live_objects",
                             [](S& s) {
                               KEPHostSession& h = s.Host("live_objects");
                               // Counts against the session's start, as End does, but lets go of
                               // nothing first, so objects that Python still holds are part of the
                               // number.
                               return KEPHostSession::LiveObjects() - h.LiveAtStart();
                             })
      .def_property_readonly("alive", [](S& s) {
        // Names the objects made since the session began. The names come from live-object
        // tracking, which here is switched on only when a session is opened, not when one is
        // attached.
        return KEPHostSession::TrackedLiveObjects(s.Host("alive").FirstSerial());
      });
}

}  // namespace kep_python
