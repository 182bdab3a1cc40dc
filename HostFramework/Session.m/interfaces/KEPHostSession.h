// KEPHostSession: the headless host. It owns the application frame, the editor with its current
// selection, the command engine and the product structures, and turns each user action into one
// event of the engine. It records every message box, keeps the journal and the fault switches, and
// counts live platform objects: when a session ends, the count is back where it started.
//
// The session is the host's and the tests' alone: command code never includes this header; it
// reaches the product structures through KEPProductServices.
//
// One session at a time in the whole process, used by the thread that opened it: the platform's
// state (engine, journal, fault switches, live-object count, installed services) is process-wide.
// Open refuses a second session, from this thread or another, with a status in every build
// (KEPSessionClaim); nothing of the session may be called from another thread. Typical test:
//   auto owned = KEPHostSession::Open();   // null, with a status, while another session lives
//   KEPHostSession& session = *owned;
//   session.AddObject("Bike", "Product"); session.AddObject("Bike/Frame", "Part");
//   session.Start(new MyCommand(...));      // the session takes over the creator's reference
//   session.Pick("Bike/Frame");
//   EXPECT_EQ(session.MessageBoxes().back().text, "Frame");
#pragma once

#include "KEPBox.h"
#include "KEPCmdContainer.h"
#include "KEPDialog.h"
#include "KEPFaults.h"
#include "KEPHostFramework_export.h"
#include "KEPProductChange.h"
#include "KEPProductObject.h"
#include "KEPSessionClaim.h"
#include "KEPSessionObserver.h"
#include "KEPUndoHistory.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class KEPApplicationFrame;
class KEPCommand;
class KEPCommandEngine;
class KEPCommandHeader;
class KEPDialogField;
class KEPEditedHook;
class KEPDialogAgent;
class KEPDialogPresenter;
class KEPFrmEditor;
class KEPIPLMChooser;
class KEPMessageBoxPolicy;
class KEPPLMCatalogue;
class KEPPLMDocument;
class KEPPathElement;
class KEPProductObject;
class KEPVidFraWindow;

class KEPHOST_API KEPHostSession : private KEPSessionClaim::Held {
 public:
  /// Opens the process's one session, for the calling thread. Null, with `status` (if given)
  /// telling why (KEPSessionClaim::Describe makes it a sentence), while a session lives, in this
  /// thread or in another; then nothing is made or changed. Once that session has ended, Open
  /// succeeds again, from any thread.
  [[nodiscard]] static std::unique_ptr<KEPHostSession> Open(
      KEPSessionClaim::Status* status = nullptr);

  /// Made by Open alone, which holds the claim first: the key cannot be made elsewhere.
  class OpenKey {
    friend class KEPHostSession;
    OpenKey() = default;
  };
  explicit KEPHostSession(OpenKey key);
  KEPHostSession(const KEPHostSession&) = delete;
  KEPHostSession& operator=(const KEPHostSession&) = delete;
  /// Ends every command still held, releases everything the session made, then gives back the
  /// claim (the next Open may succeed) once its last member is gone (the base does it).
  ~KEPHostSession();

  /// The session that lives, or null; only its own thread may use it.
  static KEPHostSession* Current();

  // --- Journal, faults, accounting -------------------------------------------------------------
  void SetJournal(bool on);
  const std::vector<std::string>& Journal() const;
  void ClearJournal();
  KEPFaults& Faults();
  static long LiveObjects();
  /// Names the objects still alive, not only their count: while on, every platform object made is
  /// remembered until it is destroyed (see KEPBaseUnknown::TrackLiveObjects); off, it costs nothing
  /// much. Turn it on before the session is made to see all of its objects.
  static void TrackLiveObjects(bool on);
  /// The objects made while tracking was on, from the serial `fromSerial` on, and still alive,
  /// oldest first, each as "Class JournalName#serial" ("KEPPathElementAgent VALNavCmdAgent#23").
  static std::vector<std::string> TrackedLiveObjects(unsigned long fromSerial = 0);
  /// The serial of the next platform object made.
  static unsigned long NextSerial();
  /// The serial of the first object this session made: what it left is TrackedLiveObjects(it).
  unsigned long FirstSerial() const { return _firstSerial; }
  /// The live-object count when the session began; the count is back to it once the session ends.
  long LiveAtStart() const { return _liveAtStart; }

  // --- Product structures ----------------------------------------------------------------------
  /// Declares that objects of type `type` are also kinds of `parentType` (empty: of no other type),
  /// those already made included.
  void DefineType(const std::string& type, const std::string& parentType);
  /// Adds an object under the path of its parent ("Bike/Frame" adds Frame under Bike); a path
  /// without '/' adds a new product structure, the first of which is the context. Null when the
  /// parent does not exist or the name is taken.
  KEPProductObject* AddObject(const std::string& path, const std::string& type);
  /// The same under an object already found: `name` under `parent`, or a new product structure
  /// when `parent` is null. Null when the name is empty, holds '/' or is taken. A loader adds each
  /// object in constant time this way, whatever the size of the structure.
  KEPProductObject* AddObject(KEPProductObject* parent, const std::string& name,
                              const std::string& type);
  /// One type of a batch given to DefineTypes.
  struct NewType {
    std::string_view name;
    /// The index in the batch of its parent type, or kRootType.
    std::size_t parent = kRootType;
  };
  static constexpr std::size_t kRootType = static_cast<std::size_t>(-1);
  /// Declares a batch of `count` types at once, as a loader does: `describe(i)` gives the i-th (it
  /// is asked more than once). A type with a parent gets it as DefineType gives it; a root type
  /// keeps the parent it has if the session knows it already. The entries of the type table, by
  /// their index in the batch, for NewObject::kind. The batch is indexed in one pass, not one
  /// insertion at a time. Empty when a parent is not an index of the batch (no type declared).
  std::vector<const KEPProductObject::Kind*> DefineTypes(
      std::size_t count, const std::function<NewType(std::size_t index)>& describe);

  /// One object of a batch given to AddObjects.
  struct NewObject {
    std::string_view name;
    std::string_view type;
    /// Its type's entry from DefineTypes, if the caller has it: `type` is then not looked up.
    const KEPProductObject::Kind* kind = nullptr;
    /// The index in the batch of its parent, an earlier object, or kNewProduct.
    std::size_t parent = kNewProduct;
  };
  static constexpr std::size_t kNewProduct = static_cast<std::size_t>(-1);
  /// Adds a batch of `count` objects at once, as a loader does: `describe(i)` gives the i-th (it
  /// is asked more than once, the views it gives must hold until the call returns), each parent
  /// before its children. The objects made, by their index in the batch. Empty, and no object
  /// added, when a name is empty or holds '/', a parent is not an earlier object of the batch, a
  /// product's name is taken, or two objects under the same parent have the same name (the types
  /// it names are known to the session all the same). Each object's index of children is made
  /// once, in one pass: a batch of a million objects takes a fraction of the time of as many
  /// AddObject calls.
  std::vector<KEPProductObject*> AddObjects(
      std::size_t count, const std::function<NewObject(std::size_t index)>& describe);
  KEPProductObject* FindObject(const std::string& path) const;
  /// A new path object for "Root/Child/Leaf" (the caller owns its reference); an empty text gives
  /// an empty path; null when an element does not exist.
  KEPPathElement* MakePath(const std::string& path) const;
  /// The product structures, the context first.
  const std::vector<KEPProductObject*>& Products() const { return _products; }
  /// Gives the object at `path` its shape (see KEPProductObject); false when there is none.
  bool SetShape(const std::string& path, std::vector<KEPBox> boxes, const KEPVector3& placement);
  /// The same for an object of the session's (the loader's, which has it at hand).
  void SetShape(KEPProductObject* object, std::vector<KEPBox> boxes, const KEPVector3& placement);
  /// Every change made through KEPProductServices in this session, in order, each with what it
  /// replaced, those that undo, redo and rollbacks made included. Changes live in the session's
  /// model only: no data file is written.
  const std::vector<KEPProductChange>& Changes() const { return _changes; }

  // --- Undo and redo ----------------------------------------------------------------------------
  // Everything one command changes through KEPProductServices between its start and its end is
  // one step of the history, named after the command ("RenameParts: 3 changes"). A command that
  // ends commits its step; one that the engine cancels (CancelRunning, an exclusive command
  // taking over, an exception out of its code, the session ending) has its changes taken back,
  // the latest first, before it is destroyed. Every change of an undo, a redo or a rollback is
  // journalled and published as any change, then OnHistoryChanged tells where the history is.
  /// The steps, their names, the depth (KEPUndoHistory).
  const KEPUndoHistory& History() const { return *_history; }
  /// Takes the newest step back / makes the step undone last again, as one event. An error text,
  /// and nothing changed, while a command runs or waits suspended, when there is nothing to undo
  /// or redo, or when a change fails (the model is then as it was before).
  std::optional<std::string> Undo();
  std::optional<std::string> Redo();
  /// At most `depth` steps are kept to undo (KEPUndoHistory::kDefaultDepth at the start), the
  /// oldest dropped; 0 keeps none.
  void SetHistoryDepth(std::size_t depth);

  // --- Commands ---------------------------------------------------------------------------------
  /// Starts a command as one event; the session takes over the creator's reference.
  void Start(KEPCommand* command);
  void CancelRunning();
  /// As when a shared command takes over; ResumeRunning activates it again.
  void DeactivateRunning();
  void ResumeRunning();
  /// The suspended command that ResumeRunning would activate again, or null.
  KEPCommand* Suspended() const;
  /// Activates the running command object a second time.
  void ActivateRunningAgain();
  /// The command that user actions reach, or null.
  KEPCommand* Running() const;

  // --- User actions, one event each -------------------------------------------------------------
  /// Picks the path; false when it does not exist or no agent took it.
  bool Pick(const std::string& path);
  /// Picks an empty path (the "no object" routes).
  bool PickNothing();
  /// Sets the current selection; paths "" are empty paths (tests). False when a path does not exist
  /// (the selection is then left as it was).
  bool Select(const std::vector<std::string>& paths);
  /// Presses OK / Cancel of, or closes, the classic dialog shown last; false when none is shown.
  bool PressOK();
  bool PressCancel();
  bool CloseWindow();
  /// Clicks the first button named `name` of the modern dialog frame shown last, or closes that
  /// frame; false when no such frame is shown or it has no such button.
  bool ClickButton(const std::string& name);
  bool CloseFrame();
  /// Sets a field of a dialog shown (the one shown last that has a field of that name) as a user
  /// would, as one event; the field sends its change notification. An error text, and nothing
  /// changed, when no dialog is shown, none shown has the field (the text names the dialog shown
  /// and its fields), or the value is none of the field's (a label, a word that is not a choice).
  std::optional<std::string> SetField(const std::string& field, const std::string& value);
  /// The field of that name among the dialogs shown (the one shown last first), or null.
  KEPDialogField* ShownField(const std::string& field) const;
  /// The fields of the dialogs shown, the dialog shown last first, each in column order.
  std::vector<KEPDialogField*> ShownFields() const;
  /// What SetField and `expect field` tell when a field is not among those shown.
  std::string DescribeMissingField(const std::string& field) const;
  /// The path of the object that a ray from `origin` along `direction` (product coordinates)
  /// meets first among the visible boxes of every product structure: a face of a part when the
  /// face's box is hit, the deeper object when boxes are hit at the same distance, then the first
  /// in tree order. Empty when the ray meets nothing or the direction is zero.
  std::string HitAt(const KEPVector3& origin, const KEPVector3& direction) const;
  /// Picks what HitAt gives, as Pick would, as one event; a ray that meets nothing picks an empty
  /// path (a pick in the void). `hit` receives the path (may be null).
  bool PickAt(const KEPVector3& origin, const KEPVector3& direction, std::string* hit = nullptr);
  /// Values an agent directly, as if its notification had come (a test seam).
  void ValueAgent(KEPDialogAgent* agent);

  // --- PLM document catalogue and chooser --------------------------------------------------------
  // Documents added here are what choosers list. The user works in the chooser shown (the one made
  // last among those visible): ChooseDocuments picks documents in it, ConfirmChooser and
  // CancelChooser make its dialog send the chooser's OK or Cancel notification, as one event each.
  // LastChooser shows what a chooser received (title, types, open parameters, options) and whether
  // it is visible or closed, also after its command has ended: the session keeps a reference on
  // every chooser until it ends.
  /// Adds a document to the catalogue; null when the name is empty or already taken.
  KEPPLMDocument* AddDocument(const std::string& name, const std::string& type,
                              const std::string& identifier);
  KEPPLMDocument* FindDocument(const std::string& name) const;
  /// Chooses these documents, in this order, in the chooser shown, replacing an earlier choice;
  /// an empty list chooses nothing. False when no chooser is shown or a name is not among the
  /// documents it lists (the choice is then left as it was).
  bool ChooseDocuments(const std::vector<std::string>& names);
  /// OK / Cancel in the chooser shown; false when none is shown.
  bool ConfirmChooser();
  bool CancelChooser();
  /// The chooser made last, whatever its state, or null; ShownChooser: the one the user works in.
  KEPIPLMChooser* LastChooser() const;
  KEPIPLMChooser* ShownChooser() const;
  KEPPLMCatalogue& Catalogue() const { return *_catalogue; }
  /// Runs any code as one event.
  void RunEvent(const std::function<void()>& action);

  // --- Command headers and the menu and toolbar tree ------------------------------------------
  // Client code registers the headers of its commands, builds accesses for them and places them in
  // the tree under MenuRoot (AddChild). The tree owns what is placed in it (see KEPCmdAccess.h);
  // the session releases the root, and with it every access placed under it, and every header,
  // when it ends. An access the caller made and never placed stays the caller's to release.
  /// Registers a header under `name`: activating a starter of that header calls `factory` and
  /// starts the command it gives (the engine takes over its reference). Null when the name is
  /// empty or taken, or the factory is empty.
  KEPCommandHeader* RegisterCommandHeader(const std::string& name,
                                          std::function<KEPCommand*()> factory);
  /// The root container of the tree ("Menu"), the session's own.
  KEPCmdContainer* MenuRoot() const { return _pMenu; }
  /// Forgets every header and the whole tree, which starts again from an empty root: what a host
  /// does before the plugins register again (a reload of their code); the products, the selection
  /// and the history stay. False, and nothing forgotten, while a command runs or is suspended.
  bool ForgetCommands();
  /// The tree built so far under the root, depth first (the host program's menu view).
  std::vector<KEPMenuEntry> Menu() const;
  /// Activates the first starter of that name in the tree, as one event: the command of its header
  /// is made and started. False when there is no such starter, its header is not registered, or
  /// the header made no command.
  bool ClickStarter(const std::string& name);

  // --- Compare mode -----------------------------------------------------------------------------
  // The edited hook (KEPTQVPersistencyServices::GetEditedHook) leads through its SAC manager to a
  // data link. Compare mode on puts the viewer "NAVCompareViewer" in that data link; off releases
  // it. The session makes the hook and releases it, with its manager, data link and viewers, when
  // it ends. The fault switches of the chain are in Faults().
  void SetCompare(bool on);
  bool IsCompareOn() const;
  KEPEditedHook* EditedHook() const { return _pHook; }

  // --- Observation ------------------------------------------------------------------------------
  /// Registers an observer of the session's events (see KEPSessionObserver.h), told after those
  /// registered before it; registering one twice does nothing. The session does not own it: remove
  /// it before it is destroyed. Observers are told nothing once the session is being destroyed.
  void AddObserver(KEPSessionObserver* observer);
  void RemoveObserver(KEPSessionObserver* observer);
  const std::vector<KEPMessageBoxRecord>& MessageBoxes() const { return _boxes; }
  /// Forgets the boxes recorded so far (a host that has told them already).
  void ClearMessageBoxes() { _boxes.clear(); }
  /// Replaces the recording policy (the interactive shell draws boxes); null restores it. The
  /// session records every box in any case.
  void SetMessageBoxPolicy(KEPMessageBoxPolicy* policy);
  /// Installs who draws the toolkit's windows (borrowed; null: nobody, as headless). The presenter
  /// also shows the message boxes: it takes the place of the message-box policy. Removed when the
  /// session's end begins, so that nothing the end destroys reaches it.
  void SetDialogPresenter(KEPDialogPresenter* presenter);
  KEPApplicationFrame* Frame() const { return _pFrame; }
  KEPFrmEditor* Editor() const { return _pEditor; }
  KEPCommandEngine& Engine() const { return *_engine; }
  /// The classic dialog shown last, or null.
  KEPDialog* ShownDialog() const;
  /// The modern dialog frame shown last, or null.
  KEPVidFraWindow* ShownFrame() const;

 private:
  class Recorder;
  friend class Recorder;
  class ProductModel;
  friend class ProductModel;
  /// Where every change of the session's model passes (from KEPProductServices): it is kept in
  /// Changes() and told to the observers. (A dialog's field changes reach them through the
  /// Publisher, as the toolkit's other events do.)
  void PublishObjectChanged(const KEPProductChange& change);
  class EndWatcher;
  friend class EndWatcher;
  void PublishHistory(KEPHistoryAction action, const std::string& step) const;
  std::optional<std::string> MoveHistory(bool undo);
  /// The dialogs shown, the one shown last first (message boxes left out).
  std::vector<KEPDialog*> ShownDialogs() const;
  bool PickPath(KEPPathElement* picked, const std::function<void()>& note);
  class Publisher;
  friend class Publisher;
  /// Installs the publisher as the lower modules' listener (while there is an observer), or not.
  void Listen(bool on);
  /// Tells every observer, in the order registered.
  template <class Event>
  void Publish(void (KEPSessionObserver::*method)(const Event&), const Event& event) const {
    // By index: an observer may be added or removed from an event without upsetting the walk.
    for (std::size_t i = 0; i < _observers.size(); ++i) (_observers[i]->*method)(event);
  }
  bool Send(KEPNotification* (*which)(KEPDialog*));
  /// The entry of the type table for `type`, made (as a root type) when there is none yet.
  KEPProductObject::Kind* KindOf(std::string_view type);
  KEPProductObject::Kind* FindKind(std::string_view type);
  /// A new entry of the table, not indexed yet.
  KEPProductObject::Kind& NewKind(std::string_view type);
  /// The product of that name, or null.
  KEPProductObject* FindProduct(std::string_view name) const;

  long _liveAtStart;
  unsigned long _firstSerial;
  std::unique_ptr<Recorder> _recorder;
  std::unique_ptr<Publisher> _publisher;
  std::vector<KEPSessionObserver*> _observers;  // not owned
  KEPMessageBoxPolicy* _pPolicy = nullptr;
  KEPApplicationFrame* _pFrame;
  KEPFrmEditor* _pEditor;
  std::unique_ptr<KEPCommandEngine> _engine;
  std::vector<KEPProductObject*> _products;  // one reference each
  /// The products' names by their place in _products, for the index of products.
  struct ProductKeys {
    const std::vector<KEPProductObject*>* products;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*products)[at]->Name()); }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return (*products)[a]->Name() == (*products)[b]->Name();
    }
  };
  KEPPositionIndex _productsByName;  // places in _products
  std::unique_ptr<KEPPLMCatalogue> _catalogue;
  /// Every type named so far; the entries stay where they are, as objects point to them.
  std::deque<KEPProductObject::Kind> _kinds;
  /// The kinds' names by their place in _kinds, for the index of kinds.
  struct KindKeys {
    const std::deque<KEPProductObject::Kind>* kinds;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*kinds)[at].name); }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return (*kinds)[a].name == (*kinds)[b].name;
    }
  };
  /// Every kind of _kinds, but those a batch named twice (DefineTypes keeps the first).
  KEPPositionIndex _kindsByName;
  std::vector<KEPMessageBoxRecord> _boxes;
  KEPCmdContainer* _pMenu = nullptr;  // one reference: the root of the tree
  KEPEditedHook* _pHook = nullptr;    // one reference
  // Last, so that the members that plugins read inline (MenuRoot) keep their places.
  std::unique_ptr<ProductModel> _model;
  std::vector<KEPProductChange> _changes;
  std::unique_ptr<KEPUndoHistory> _history;
  std::unique_ptr<EndWatcher> _endWatcher;
};
