#include "KEPHostSession.h"

#include "KEPMetaClass.h"

#include "KEPApplicationFrame.h"
#include "KEPCmdStarter.h"
#include "KEPCommandEngine.h"
#include "KEPCommandHeader.h"
#include "KEPDialogAgent.h"
#include "KEPDialogField.h"
#include "KEPDialogPresenter.h"
#include "KEPDlgDialog.h"
#include "KEPDlgNotify.h"
#include "KEPEditedHook.h"
#include "KEPEngineListener.h"
#include "KEPEventLoop.h"
#include "KEPFrmEditor.h"
#include "KEPHostSessionPublisher.h"
#include "KEPIDataLCLink.h"
#include "KEPISACManager.h"
#include "KEPInternalStep.h"
#include "KEPJournal.h"
#include "KEPNavServices.h"
#include "KEPPLMCatalogue.h"
#include "KEPPathElement.h"
#include "KEPProductModel.h"
#include "KEPProductObject.h"
#include "KEPProductServices.h"
#include "KEPSO.h"
#include "KEPTQVPersistencyServices.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "KEPVidLayCollection.h"
#include "KEPViewer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>

namespace {
KEPHostSession* g_session = nullptr;

/// The parts between the '/' of a path; a '/' at the end gives no empty last part.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t from = 0; from < path.size();) {
    const std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) {
      parts.emplace_back(path, from);
      break;
    }
    parts.emplace_back(path, from, slash - from);
    from = slash + 1;
  }
  return parts;
}

constexpr const char* kCompareViewerName = "NAVCompareViewer";

// The context is the first product structure.
KEPBaseUnknown* SessionContext() {
  return g_session && !g_session->Products().empty() ? g_session->Products().front() : nullptr;
}
}  // namespace

// Records every box, then hands it to the installed policy (if any).
class KEPHostSession::Recorder final : public KEPMessageBoxPolicy {
 public:
  explicit Recorder(KEPHostSession& session) : _session(session) {}
  int Display(KEPDlgNotify& box, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override {
    KEPMessageBoxRecord record{.parent = kep_journal::Subject(box.GetParent()),
                               .name = box.Name().Text(),
                               .style = box.GetStyle(),
                               .title = title.Text(),
                               .text = message.Text(),
                               .visible = {}};
    for (const KEPDialog* dialog : KEPDialog::LiveDialogs())
      if (dialog != &box && dialog->IsShown()) record.visible.push_back(dialog->Name().Text());
    _session._boxes.push_back(std::move(record));
    _session.Publish(&KEPSessionObserver::OnMessageBox, _session._boxes.back());
    return _session._pPolicy ? _session._pPolicy->Display(box, message, title) : 1;
  }

 private:
  KEPHostSession& _session;
};

// What the product services work on: the session's products; every change they make comes back
// to the session's one point of publication.
class KEPHostSession::ProductModel final : public KEPProductModel {
 public:
  explicit ProductModel(KEPHostSession& session) : _session(session) {}
  const std::vector<KEPProductObject*>& Roots() const override { return _session._products; }
  void Changed(const KEPProductChange& change) override { _session.PublishObjectChanged(change); }

 private:
  KEPHostSession& _session;
};

// Told of every command's end by the engine, observed or not: the command's own end commits its
// step of the history, the engine's cancellation takes its changes back.
class KEPHostSession::EndWatcher final : public KEPEngineListener {
 public:
  explicit EndWatcher(KEPHostSession& session) : _session(session) {}
  void CommandEnded(const KEPCommand& command) override {
    KEPUndoHistory& history = *_session._history;
    if (!history.HasOpenSteps()) return;  // most commands change nothing: no step to look for
    const bool cancelled = _session._engine->IsCancelling(&command);
    const std::string step = cancelled ? history.RollBack(&command) : history.Commit(&command);
    if (!step.empty())
      _session.PublishHistory(
          cancelled ? KEPHistoryAction::RolledBack : KEPHistoryAction::Committed, step);
  }

 private:
  KEPHostSession& _session;
};

std::unique_ptr<KEPHostSession> KEPHostSession::Open(KEPSessionClaim::Status* status) {
  const KEPSessionClaim::Status claimed = KEPSessionClaim::Claim();
  if (status != nullptr) *status = claimed;
  if (claimed != KEPSessionClaim::Status::Claimed) return nullptr;
  try {
    return std::make_unique<KEPHostSession>(OpenKey());
  } catch (...) {
    // Not made (the base, once made, gave the claim back as it went): the next Open may try again.
    if (KEPSessionClaim::IsHeldHere()) KEPSessionClaim::GiveBack();
    throw;
  }
}

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPHostSession::KEPHostSession(OpenKey /*key: Open holds the claim*/)
    : _liveAtStart(KEPBaseUnknown::LiveObjects()),
      _firstSerial(KEPBaseUnknown::NextSerial()),
      _recorder(std::make_unique<Recorder>(*this)),
      _publisher(std::make_unique<Publisher>(*this)),
      _pFrame(::new KEPApplicationFrame),
      _pEditor(::new KEPFrmEditor),
      _engine(std::make_unique<KEPCommandEngine>()),
      _model(std::make_unique<ProductModel>(*this)),
      _history(std::make_unique<KEPUndoHistory>()),
      _endWatcher(std::make_unique<EndWatcher>(*this)) {
  assert(g_session == nullptr && "Open holds the claim: no other session lives");
  g_session = this;
  KEPFaults::Get().Reset();
  KEPJournal::SetOn(false);
  KEPJournal::Clear();
  KEPApplicationFrame::Install(_pFrame);
  KEPFrmEditor::Install(_pEditor);
  KEPDlgNotify::SetPolicy(_recorder.get());
  _catalogue = std::make_unique<KEPPLMCatalogue>();
  KEPPLMCatalogue::Install(_catalogue.get());
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  _pMenu = ::new KEPCmdContainer("Menu", KEPCmdAccess::PersistenceTransient);
  _pHook = ::new KEPEditedHook;
  KEPTQVPersistencyServices::Install(_pHook);
  KEPNavServices::SetContextSource(&SessionContext);
  KEPProductServices::Install(_model.get());
  _engine->SetEndListener(_endWatcher.get());
}

KEPHostSession::~KEPHostSession() {
  // The teardown is not what a user did: observers (perhaps gone already) are told nothing of it,
  // and what it destroys is no longer drawn (the presenter may be gone before the session).
  _observers.clear();
  Listen(false);
  KEPDialog::SetPresenter(nullptr);
  _pPolicy = nullptr;
  KEPJournal::SetOn(false);
  KEPFaults::Get().Reset();
  // What the commands still held changed is taken back, as the engine's cancellation would.
  _history->RollBackAll();
  _engine->SetEndListener(nullptr);
  _engine.reset();
  {
    KEPEventScope teardown;
    _pEditor->CSO()->Empty();
    _pEditor->HSO()->Empty();
  }
  KEPDlgNotify::SetPolicy(nullptr);
  KEPFrmEditor::Install(nullptr);
  KEPApplicationFrame::Install(nullptr);
  KEPNavServices::SetContextSource(nullptr);
  KEPProductServices::Install(nullptr);
  KEPTQVPersistencyServices::Install(nullptr);
  _pHook->Release();  // with its manager, data link and viewers
  _pMenu->Release();  // with every access placed in the tree
  KEPCommandHeader::ClearList();
  _pEditor->Release();
  _pFrame->Release();
  for (KEPProductObject* product : _products) product->Release();
  _catalogue.reset();  // after the commands: their destructors close and release choosers
  KEPEventLoop::Flush();
  g_session = nullptr;
}

KEPHostSession* KEPHostSession::Current() { return g_session; }

void KEPHostSession::SetJournal(bool on) { KEPJournal::SetOn(on); }
const std::vector<std::string>& KEPHostSession::Journal() const { return KEPJournal::Lines(); }
void KEPHostSession::ClearJournal() { KEPJournal::Clear(); }
KEPFaults& KEPHostSession::Faults() { return KEPFaults::Get(); }
long KEPHostSession::LiveObjects() { return KEPBaseUnknown::LiveObjects(); }

unsigned long KEPHostSession::NextSerial() { return KEPBaseUnknown::NextSerial(); }

void KEPHostSession::TrackLiveObjects(bool on) { KEPBaseUnknown::TrackLiveObjects(on); }

std::vector<std::string> KEPHostSession::TrackedLiveObjects(unsigned long fromSerial) {
  std::vector<std::string> names;
  for (const KEPBaseUnknown* object : KEPBaseUnknown::TrackedLiveObjects(fromSerial))
    names.push_back(object->DynamicClassName() + " " + object->JournalName() + "#" +
                    std::to_string(object->Serial()));
  return names;
}

void KEPHostSession::DefineType(const std::string& type, const std::string& parentType) {
  KindOf(type)->pParent = parentType.empty() ? nullptr : KindOf(parentType);
}

KEPProductObject::Kind* KEPHostSession::FindKind(std::string_view type) {
  const std::uint32_t at =
      _kindsByName.Find(KEPNameHash(type), [&](std::uint32_t i) { return _kinds[i].name == type; });
  return at == KEPPositionIndex::kNone ? nullptr : &_kinds[at];
}

KEPProductObject::Kind& KEPHostSession::NewKind(std::string_view type) {
  KEPProductObject::Kind& kind = _kinds.emplace_back();
  kind.name = type;
  // Not interned when new: a data file may name a million types, which the process would keep.
  kind.pInterned = KEPFindInternedName(type);
  return kind;
}

KEPProductObject::Kind* KEPHostSession::KindOf(std::string_view type) {
  if (KEPProductObject::Kind* known = FindKind(type)) return known;
  KEPProductObject::Kind* kind = &NewKind(type);
  (void)_kindsByName.Insert(static_cast<std::uint32_t>(_kinds.size() - 1), KindKeys{&_kinds});
  return kind;
}

std::vector<const KEPProductObject::Kind*> KEPHostSession::DefineTypes(
    std::size_t count, const std::function<NewType(std::size_t index)>& describe) {
  if (count >= KEPPositionIndex::kNone || _kinds.size() + count >= KEPPositionIndex::kNone)
    return {};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t parent = describe(i).parent;
    if (parent != kRootType && parent >= count) return {};
  }
  // The names known already are looked up; the others are made, then indexed with the rest in
  // one pass (a name given twice in the batch is made twice, and the second left out).
  std::vector<KEPProductObject::Kind*> kinds(count, nullptr);
  std::vector<std::uint32_t> made(count, KEPPositionIndex::kNone);  // its place in _kinds
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = describe(i).name;
    kinds[i] = FindKind(name);
    if (kinds[i] == nullptr) {
      kinds[i] = &NewKind(name);
      made[i] = static_cast<std::uint32_t>(_kinds.size() - 1);
    }
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> repeats;  // (made, first of the name)
  _kindsByName.Build(
      static_cast<std::uint32_t>(_kinds.size()), KindKeys{&_kinds},
      [&](std::uint32_t at, std::uint32_t first) { repeats.emplace_back(at, first); });
  if (!repeats.empty()) {
    std::sort(repeats.begin(), repeats.end());
    for (std::size_t i = 0; i < count; ++i) {
      const auto it = std::lower_bound(repeats.begin(), repeats.end(),
                                       std::make_pair(made[i], std::uint32_t{0}));
      if (made[i] != KEPPositionIndex::kNone && it != repeats.end() && it->first == made[i])
        kinds[i] = &_kinds[it->second];
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t parent = describe(i).parent;
    if (parent != kRootType) kinds[i]->pParent = kinds[parent];
  }
  return {kinds.begin(), kinds.end()};
}

KEPProductObject* KEPHostSession::AddObject(const std::string& path, const std::string& type) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return AddObject(nullptr, path, type);
  KEPProductObject* parent = FindObject(path.substr(0, slash));
  if (parent == nullptr) return nullptr;
  return AddObject(parent, path.substr(slash + 1), type);
}

KEPProductObject* KEPHostSession::AddObject(KEPProductObject* parent, const std::string& name,
                                            const std::string& type) {
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  if (parent == nullptr) {
    if (FindProduct(name) != nullptr || _products.size() >= KEPPositionIndex::kNone) return nullptr;
    // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
    auto* product = ::new KEPProductObject(name, KindOf(type));
    _products.push_back(product);
    (void)_productsByName.Insert(static_cast<std::uint32_t>(_products.size() - 1),
                                 ProductKeys{&_products});
    return product;
  }
  if (parent->FindChild(name) != nullptr) return nullptr;
  // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
  auto* object = ::new KEPProductObject(name, KindOf(type));
  parent->AddChild(object);
  return object;
}

std::vector<KEPProductObject*> KEPHostSession::AddObjects(
    std::size_t count, const std::function<NewObject(std::size_t index)>& describe) {
  if (count >= KEPPositionIndex::kNone || _products.size() + count >= KEPPositionIndex::kNone)
    return {};
  std::vector<KEPProductObject*> made;
  made.reserve(count);
  std::vector<std::uint32_t> products;  // indices in the batch
  std::vector<std::string_view> productNames;
  // Each object of the batch is under one of its products: they take all of it with them.
  const auto refuse = [&] {
    for (std::uint32_t p : products) made[p]->Release();
    return std::vector<KEPProductObject*>();
  };
  const KEPProductObject::Kind* kind = nullptr;  // of the object before: objects come in runs
  for (std::size_t i = 0; i < count; ++i) {
    const NewObject o = describe(i);
    if (o.name.empty() || o.name.find('/') != std::string_view::npos) return refuse();
    if (o.parent == kNewProduct) {
      if (FindProduct(o.name) != nullptr) return refuse();
    } else if (o.parent >= i) {
      return refuse();
    }
    if (o.kind != nullptr)
      kind = o.kind;
    else if (kind == nullptr || kind->name != o.type)
      kind = KindOf(o.type);
    // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
    auto* object = ::new KEPProductObject(std::string(o.name), kind);
    made.push_back(object);
    if (o.parent != kNewProduct) {
      made[o.parent]->AppendChild(object);
    } else {
      products.push_back(static_cast<std::uint32_t>(i));
      productNames.push_back(object->Name());
    }
  }
  struct NameKeys {
    const std::vector<std::string_view>* names;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*names)[at]); }
    bool Same(std::uint32_t a, std::uint32_t b) const { return (*names)[a] == (*names)[b]; }
  };
  if (KEPPositionIndex().Build(static_cast<std::uint32_t>(productNames.size()),
                               NameKeys{&productNames}) != KEPPositionIndex::kNone)
    return refuse();
  for (KEPProductObject* object : made)
    if (!object->Children().empty() && object->IndexChildren() != nullptr) return refuse();
  for (std::uint32_t p : products) {
    _products.push_back(made[p]);
    (void)_productsByName.Insert(static_cast<std::uint32_t>(_products.size() - 1),
                                 ProductKeys{&_products});
  }
  return made;
}

KEPProductObject* KEPHostSession::FindProduct(std::string_view name) const {
  const std::uint32_t at = _productsByName.Find(
      KEPNameHash(name), [&](std::uint32_t i) { return _products[i]->Name() == name; });
  return at == KEPPositionIndex::kNone ? nullptr : _products[at];
}

KEPProductObject* KEPHostSession::FindObject(const std::string& path) const {
  const auto parts = Split(path);
  if (parts.empty()) return nullptr;
  KEPProductObject* object = FindProduct(parts[0]);
  for (std::size_t i = 1; object != nullptr && i < parts.size(); ++i)
    object = object->FindChild(parts[i]);
  return object;
}

KEPPathElement* KEPHostSession::MakePath(const std::string& path) const {
  if (path.empty()) return KEPPathElement::Make();
  KEPProductObject* leaf = FindObject(path);
  if (leaf == nullptr) return nullptr;
  std::vector<KEPBaseUnknown*> elements;
  for (KEPProductObject* o = leaf; o != nullptr; o = o->Parent())
    elements.insert(elements.begin(), o);
  return KEPPathElement::Make(elements);
}

void KEPHostSession::RunEvent(const std::function<void()>& action) { _engine->RunEvent(action); }

void KEPHostSession::Start(KEPCommand* command) {
  RunEvent([&] { _engine->Start(command); });
}
void KEPHostSession::CancelRunning() {
  RunEvent([&] { _engine->CancelActive(); });
}
void KEPHostSession::DeactivateRunning() {
  RunEvent([&] { _engine->DeactivateActive(); });
}
void KEPHostSession::ResumeRunning() {
  RunEvent([&] { _engine->ResumeSuspended(); });
}
void KEPHostSession::ActivateRunningAgain() {
  RunEvent([&] { _engine->ActivateActiveAgain(); });
}
KEPCommand* KEPHostSession::Running() const { return _engine->Active(); }
KEPCommand* KEPHostSession::Suspended() const { return _engine->Suspended(); }

bool KEPHostSession::PickPath(KEPPathElement* picked, const std::function<void()>& note) {
  bool taken = false;
  RunEvent([&] {
    note();
    // Taken is told before the evaluation, which runs client code that may throw.
    taken = _engine->OfferPick(*picked);
    if (taken) _engine->EvaluateActive();
  });
  picked->Release();
  return taken;
}

bool KEPHostSession::Pick(const std::string& path) {
  KEPPathElement* picked = MakePath(path);
  if (picked == nullptr) return false;
  return PickPath(picked, [&] { KEPJournalCall("KEPHostSession", "Pick", path.c_str()); });
}

bool KEPHostSession::PickNothing() { return Pick(""); }

bool KEPHostSession::Select(const std::vector<std::string>& paths) {
  std::vector<KEPPathElement*> made;
  for (const std::string& text : paths) {
    KEPPathElement* path = MakePath(text);
    if (path == nullptr) {
      for (KEPPathElement* p : made) p->Release();
      return false;
    }
    made.push_back(path);
  }
  RunEvent([&] {
    KEPJournalCall("KEPHostSession", "Select", static_cast<int>(paths.size()));
    if (!_observers.empty())
      Publish(&KEPSessionObserver::OnSelectionChanged, KEPSelectionEvent{.paths = paths});
    _pEditor->CSO()->Empty();
    for (KEPPathElement* path : made) {
      _pEditor->CSO()->Append(path);
      path->Release();
    }
    _engine->SelectionChanged();
  });
  return true;
}

KEPDialog* KEPHostSession::ShownDialog() const {
  const auto& dialogs = KEPDialog::LiveDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if ((*it)->IsShown() && dynamic_cast<KEPDlgWindow*>(*it) != nullptr &&
        dynamic_cast<KEPDlgNotify*>(*it) == nullptr)
      return *it;
  return nullptr;
}

bool KEPHostSession::Send(KEPNotification* (*which)(KEPDialog*)) {
  KEPDialog* dialog = ShownDialog();
  // The session's own look-up of the notification is not a call of the command under test.
  KEPNotification* notification = nullptr;
  {
    KEPInternalStep internal;
    notification = dialog ? which(dialog) : nullptr;
  }
  if (notification == nullptr) return false;
  RunEvent([&] { dialog->SendNotification(notification); });
  return true;
}

bool KEPHostSession::PressOK() {
  return Send([](KEPDialog* d) -> KEPNotification* {
    auto* dialog = dynamic_cast<KEPDlgDialog*>(d);
    return dialog ? dialog->GetDiaOKNotification() : nullptr;
  });
}

bool KEPHostSession::PressCancel() {
  return Send([](KEPDialog* d) -> KEPNotification* {
    auto* dialog = dynamic_cast<KEPDlgDialog*>(d);
    return dialog ? dialog->GetDiaCANCELNotification() : nullptr;
  });
}

bool KEPHostSession::CloseWindow() {
  return Send([](KEPDialog* d) -> KEPNotification* {
    auto* window = dynamic_cast<KEPDlgWindow*>(d);
    return window ? window->GetWindCloseNotification() : nullptr;
  });
}

KEPVidFraWindow* KEPHostSession::ShownFrame() const {
  const auto& dialogs = KEPDialog::LiveDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if (auto* frame = dynamic_cast<KEPVidFraWindow*>(*it); frame && frame->IsShown()) return frame;
  return nullptr;
}

bool KEPHostSession::ClickButton(const std::string& name) {
  auto* dialog = dynamic_cast<KEPVidFraDialog*>(ShownFrame());
  KEPVidLayCollection* buttons = dialog ? dialog->ButtonCollection() : nullptr;
  if (buttons == nullptr) return false;
  for (KEPVidWidget* widget : buttons->Widgets()) {
    auto* button = dynamic_cast<KEPVidCtlButton*>(widget);
    if (button == nullptr || button->Name().View() != name) continue;
    // The session's own look-up of the notification is not a call of the command under test.
    KEPNotification* click = nullptr;
    {
      KEPInternalStep internal;
      click = button->GetClickNotification();
    }
    RunEvent([&] {
      KEPJournalCall("KEPHostSession", "ClickButton", name.c_str());
      button->SendNotification(click);
    });
    return true;
  }
  return false;
}

bool KEPHostSession::CloseFrame() {
  KEPVidFraWindow* frame = ShownFrame();
  if (frame == nullptr) return false;
  KEPNotification* close = nullptr;
  {
    KEPInternalStep internal;
    close = frame->GetCloseNotification();
  }
  RunEvent([&] {
    KEPJournalCall("KEPHostSession", "CloseFrame");
    frame->SendNotification(close);
  });
  return true;
}

void KEPHostSession::ValueAgent(KEPDialogAgent* agent) {
  RunEvent([&] { _engine->ValueAgent(agent); });
}

KEPCommandHeader* KEPHostSession::RegisterCommandHeader(const std::string& name,
                                                        std::function<KEPCommand*()> factory) {
  return KEPCommandHeader::Register(KEPString(name), std::move(factory));
}

bool KEPHostSession::ForgetCommands() {
  if (Running() != nullptr || Suspended() != nullptr) return false;
  KEPCmdContainer* empty = ::new KEPCmdContainer("Menu", KEPCmdAccess::PersistenceTransient);
  if (empty == nullptr) return false;
  _pMenu->Release();  // with every access placed in the tree
  _pMenu = empty;
  KEPCommandHeader::ClearList();
  KEPEventLoop::Flush();
  return true;
}

std::vector<KEPMenuEntry> KEPHostSession::Menu() const { return _pMenu->Describe(); }

bool KEPHostSession::ClickStarter(const std::string& name) {
  KEPCmdStarter* starter = _pMenu->FindStarter(name);
  if (starter == nullptr) return false;
  bool started = false;
  RunEvent([&] {
    KEPJournalCall("KEPHostSession", "ClickStarter", name.c_str());
    started = starter->Activate();
  });
  return started;
}

void KEPHostSession::SetCompare(bool on) {
  const bool was = IsCompareOn();
  KEPIDataLCLink* link = _pHook->Manager()->DataLink();
  if (!on) {
    link->RemoveViewer(kCompareViewerName);
  } else if (link->FindViewer(kCompareViewerName) == nullptr) {
    // ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
    link->AddViewer(::new KEPViewer(kCompareViewerName));
  }
  if (IsCompareOn() != was)
    Publish(&KEPSessionObserver::OnCompareChanged, KEPCompareEvent{.on = on});
}

bool KEPHostSession::IsCompareOn() const {
  return _pHook->Manager()->DataLink()->FindViewer(kCompareViewerName) != nullptr;
}

void KEPHostSession::AddObserver(KEPSessionObserver* observer) {
  if (observer == nullptr ||
      std::find(_observers.begin(), _observers.end(), observer) != _observers.end())
    return;
  _observers.push_back(observer);
  if (_observers.size() == 1) Listen(true);
}

void KEPHostSession::RemoveObserver(KEPSessionObserver* observer) {
  if (std::erase(_observers, observer) != 0 && _observers.empty()) Listen(false);
}

void KEPHostSession::Listen(bool on) {
  Publisher* publisher = on ? _publisher.get() : nullptr;
  _engine->SetListener(publisher);
  KEPDialog::SetListener(publisher);
  _catalogue->SetListener(publisher);
}

void KEPHostSession::SetMessageBoxPolicy(KEPMessageBoxPolicy* policy) { _pPolicy = policy; }

void KEPHostSession::SetDialogPresenter(KEPDialogPresenter* presenter) {
  KEPDialog::SetPresenter(presenter);
  _pPolicy = presenter;
}

bool KEPHostSession::SetShape(const std::string& path, std::vector<KEPBox> boxes,
                              const KEPVector3& placement) {
  KEPProductObject* object = FindObject(path);
  if (object == nullptr) return false;
  SetShape(object, std::move(boxes), placement);
  return true;
}

void KEPHostSession::SetShape(KEPProductObject* object, std::vector<KEPBox> boxes,
                              const KEPVector3& placement) {
  if (object) object->SetShape(std::move(boxes), placement);
}

void KEPHostSession::PublishObjectChanged(const KEPProductChange& change) {
  // A renamed root is found under its new name: the index holds names that do not change.
  if (change.kind == KEPProductChange::Kind::Name && change.object->Parent() == nullptr) {
    (void)_productsByName.Build(static_cast<std::uint32_t>(_products.size()),
                                ProductKeys{&_products});
  }
  _changes.push_back(change);
  Publish(&KEPSessionObserver::OnObjectChanged, KEPObjectChangedEvent{.object = change.object,
                                                                      .path = change.object->Path(),
                                                                      .kind = change.kind,
                                                                      .key = change.key,
                                                                      .before = change.before,
                                                                      .after = change.after,
                                                                      .removed = change.removed});
  // Made by the command that user actions reach; a change made by no command is a step at once.
  const KEPCommand* command = _engine->Active();
  if (_history->Record(command, command ? command->JournalName() : std::string(), change))
    PublishHistory(KEPHistoryAction::Committed, KEPHistoryStep{.changes = {change}}.Name());
}

void KEPHostSession::PublishHistory(KEPHistoryAction action, const std::string& step) const {
  Publish(&KEPSessionObserver::OnHistoryChanged, KEPHistoryEvent{.action = action,
                                                                 .step = step,
                                                                 .undo = _history->UndoName(),
                                                                 .redo = _history->RedoName()});
}

std::optional<std::string> KEPHostSession::Undo() { return MoveHistory(true); }
std::optional<std::string> KEPHostSession::Redo() { return MoveHistory(false); }

std::optional<std::string> KEPHostSession::MoveHistory(bool undo) {
  const char* what = undo ? "undo" : "redo";
  // A waiting command may hold what it read of the model (a dialog opened on the values in force).
  if (_engine->HasUnended()) {
    const KEPCommand* running = Running();
    return std::string("cannot ") + what + " while a command " +
           (running ? "runs: " + running->JournalName() : std::string("waits suspended")) +
           " (end or cancel it first)";
  }
  const std::string step = undo ? _history->UndoName() : _history->RedoName();
  if (step.empty()) {
    // Steps past the depth are gone: the user should learn why an undo finds none.
    if (!undo || _history->Dropped() == 0) return std::string("nothing to ") + what;
    const std::size_t depth = _history->Depth();
    return "nothing to undo: the history keeps " +
           (depth == 0 ? std::string("no step")
                       : "the last " + std::to_string(depth) + (depth == 1 ? " step" : " steps")) +
           ", and " + std::to_string(_history->Dropped()) +
           (_history->Dropped() == 1 ? " older one was dropped" : " older ones were dropped");
  }
  HRESULT status = S_OK;
  RunEvent([&] {
    KEPJournalCall("KEPHostSession", undo ? "Undo" : "Redo");
    status = undo ? _history->Undo() : _history->Redo();
    if (SUCCEEDED(status))
      PublishHistory(undo ? KEPHistoryAction::Undone : KEPHistoryAction::Redone, step);
  });
  if (SUCCEEDED(status)) return std::nullopt;
  return std::string("the ") + what + " of \"" + step + "\" failed (" +
         kep_journal::Arg(KEPStatusWord(status)) + "): nothing changed";
}

void KEPHostSession::SetHistoryDepth(std::size_t depth) {
  const std::size_t before = _history->UndoSteps().size();
  _history->SetDepth(depth);
  if (_history->UndoSteps().size() != before) PublishHistory(KEPHistoryAction::Dropped, {});
}

std::vector<KEPDialog*> KEPHostSession::ShownDialogs() const {
  std::vector<KEPDialog*> shown;
  const auto& dialogs = KEPDialog::LiveDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if ((*it)->IsShown() && dynamic_cast<KEPDlgNotify*>(*it) == nullptr) shown.push_back(*it);
  return shown;
}

std::vector<KEPDialogField*> KEPHostSession::ShownFields() const {
  std::vector<KEPDialogField*> fields;
  for (KEPDialog* dialog : ShownDialogs())
    fields.insert(fields.end(), dialog->Fields().begin(), dialog->Fields().end());
  return fields;
}

KEPDialogField* KEPHostSession::ShownField(const std::string& field) const {
  for (KEPDialog* dialog : ShownDialogs())
    if (KEPDialogField* found = dialog->FindField(field)) return found;
  return nullptr;
}

std::string KEPHostSession::DescribeMissingField(const std::string& field) const {
  const auto shown = ShownDialogs();
  if (shown.empty()) return "no dialog is shown, so there is no field \"" + field + "\"";
  std::string text;
  for (KEPDialog* dialog : shown) {
    std::string names;
    for (const KEPDialogField* f : dialog->Fields())
      names += (names.empty() ? "" : ", ") + f->Name().Text();
    text += (text.empty() ? "" : "; ") + dialog->Name().Text() +
            (names.empty() ? " has no fields" : " has " + names);
  }
  return "no field \"" + field + "\" in the dialogs shown: " + text;
}

std::optional<std::string> KEPHostSession::SetField(const std::string& field,
                                                    const std::string& value) {
  KEPDialogField* found = ShownField(field);
  if (found == nullptr) return DescribeMissingField(field);
  std::optional<std::string> refused;
  RunEvent([&] {
    KEPJournalCall("KEPHostSession", "SetField", found->Name(), value.c_str());
    refused = found->SetValue(value);
  });
  if (refused)
    return "the field \"" + field + "\" (" + found->KindName() + ") of " +
           (found->Dialog() ? found->Dialog()->Name().Text() : std::string("no dialog")) + ": " +
           *refused + ", not \"" + value + "\"";
  return std::nullopt;
}

std::string KEPHostSession::HitAt(const KEPVector3& origin, const KEPVector3& direction) const {
  // Distances closer than this are one distance: a face drawn on its part's side is hit with it.
  constexpr double kTie = 1e-9;
  const KEPProductObject* best = nullptr;
  double bestDistance = 0;
  std::size_t bestDepth = 0;
  // The placements add up on the way down, so no object's boxes are copied to be placed.
  const auto visit = [&](auto&& self, const KEPProductObject* object, std::size_t depth,
                         KEPVector3 offset) -> void {
    if (!object->IsVisible()) return;  // nor anything under it
    for (int axis = 0; axis < 3; ++axis) offset[axis] += object->Placement()[axis];
    for (const KEPBox& box : object->Boxes()) {
      const std::optional<double> distance = box.Moved(offset).Hit(origin, direction);
      if (!distance) continue;
      const bool nearer = best == nullptr || *distance < bestDistance - kTie;
      const bool tieDeeper =
          best != nullptr && std::fabs(*distance - bestDistance) <= kTie && depth > bestDepth;
      if (nearer || tieDeeper) {
        best = object;
        bestDistance = *distance;
        bestDepth = depth;
      }
    }
    for (const KEPProductObject* child : object->Children()) self(self, child, depth + 1, offset);
  };
  for (const KEPProductObject* product : _products) visit(visit, product, 0, KEPVector3{});
  return best ? best->Path() : std::string();
}

bool KEPHostSession::PickAt(const KEPVector3& origin, const KEPVector3& direction,
                            std::string* hit) {
  const std::string path = HitAt(origin, direction);
  if (hit) *hit = path;
  KEPPathElement* picked = MakePath(path);
  if (picked == nullptr) return false;
  const auto text = [](const KEPVector3& v) {
    std::ostringstream out;
    out << v[0] << " " << v[1] << " " << v[2];
    return out.str();
  };
  return PickPath(picked, [&] {
    KEPJournalCall("KEPHostSession", "PickAt", text(origin).c_str(), text(direction).c_str())
        .Returns(path.c_str());
  });
}
