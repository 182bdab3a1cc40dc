#include "KEPProductServices.h"

#include "KEPCommandEngine.h"
#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPProductChange.h"
#include "KEPProductModel.h"

#include <sstream>

namespace {
// Borrowed: nothing here releases it, so it must be uninstalled before it is destroyed.
KEPProductModel* g_model = nullptr;

/// The status of a failure armed for this call of `operation` (KEPFaults), or S_OK: a change the
/// platform refuses changes nothing.
HRESULT Armed(const char* operation) {
  const KEPFailure* failure = KEPFaults::Failure(operation);
  return failure ? failure->status : S_OK;
}

/// Armed, for a change that command code asks; that of a command the engine has cancelled (a hook
/// that went on after it started an exclusive command, which took over) is refused as well: its
/// changes were taken back with its end, and one made now would belong to no step of the history.
HRESULT Refused(const char* operation) {
  if (const HRESULT armed = Armed(operation); FAILED(armed)) return armed;
  const KEPCommandEngine* engine = KEPCommandEngine::Current();
  return engine != nullptr && engine->CancelledCodeRunning() != nullptr ? E_ACCESSDENIED : S_OK;
}

// These words are the stored form of visibility in a change; Apply compares with "shown" to turn
// them back, so both places must agree.
const char* Shown(bool visible) { return visible ? "shown" : "hidden"; }

/// True when no object beside `object` at its place (its siblings, or the other roots) is named
/// `name`: paths must stay unique.
bool NameIsFree(const KEPProductObject* object, const std::string& name) {
  // Stands in for the peers of a root object when no model is installed, so the loop has a list to
  // walk.
  const std::vector<KEPProductObject*> none;
  const auto& peers =
      object->Parent() ? object->Parent()->Children() : (g_model ? g_model->Roots() : none);
  for (const KEPProductObject* peer : peers)
    if (peer != object && peer->Name() == name) return false;
  return true;
}
/// True when `object` is as `change` finds it: what the change replaces is there (and for a
/// rename, the new name is free), so that making the change puts the model where it was.
bool IsAsBefore(const KEPProductChange& change) {
  const KEPProductObject* object = change.object;
  const std::string* value = nullptr;
  switch (change.kind) {
    case KEPProductChange::Kind::Name:
      // Undoing a rename from A to B arrives here as B to A: the object must still be called B,
      // and no peer may have taken A meanwhile.
      return object->Name() == change.before && !change.after.empty() &&
             NameIsFree(object, change.after);
    case KEPProductChange::Kind::Visibility:
      return Shown(object->IsVisible()) == change.before;
    case KEPProductChange::Kind::Property:
      value = object->FindProperty(change.key);
      // An added property must be absent, even with an empty value; otherwise it must exist and
      // hold exactly the old value.
      return change.added ? value == nullptr : value != nullptr && *value == change.before;
    case KEPProductChange::Kind::Note:
      // Adding a note is possible in any state. Removing one requires the last note to have the
      // recorded text, because RemoveLastNote takes no text to choose by.
      return !change.removed ||
             (!object->Notes().empty() && object->Notes().back() == change.before);
  }
  return false;
}
}  // namespace

std::vector<KEPProductObject*> KEPProductServices::Roots() {
  if (g_model == nullptr) return {};
  return g_model->Roots();
}

KEPProductObject* KEPProductServices::Context() {
  // The emptiness test must come before front(), which is undefined on an empty vector.
  if (g_model == nullptr || g_model->Roots().empty()) return nullptr;
  return g_model->Roots().front();
}

KEPProductObject* KEPProductServices::Father(const KEPProductObject* object) {
  return object ? object->Parent() : nullptr;
}

std::vector<KEPProductObject*> KEPProductServices::Children(const KEPProductObject* object) {
  if (object == nullptr) return {};
  return object->Children();
}

std::string KEPProductServices::Name(const KEPProductObject* object) {
  return object ? object->Name() : std::string();
}

std::string KEPProductServices::Type(const KEPProductObject* object) {
  return object ? object->Type() : std::string();
}

std::vector<std::string> KEPProductServices::Kinds(const KEPProductObject* object) {
  if (object == nullptr) return {};
  return object->Kinds();
}

std::vector<KEPProductObject::Property> KEPProductServices::Properties(
    const KEPProductObject* object) {
  if (object == nullptr) return {};
  return object->Properties();
}

std::string KEPProductServices::Property(const KEPProductObject* object, const std::string& name) {
  // An absent property and one with an empty value both give an empty text here; FindProperty
  // tells them apart.
  const std::string* value = object ? object->FindProperty(name) : nullptr;
  return value ? *value : std::string();
}

std::vector<std::string> KEPProductServices::Notes(const KEPProductObject* object) {
  if (object == nullptr) return {};
  return object->Notes();
}

bool KEPProductServices::IsVisible(const KEPProductObject* object) {
  return object && object->IsVisible();
}

bool KEPProductServices::IsSeen(const KEPProductObject* object) {
  return object && object->IsSeen();
}

std::vector<KEPBox> KEPProductServices::WorldBoxes(const KEPProductObject* object) {
  if (object == nullptr) return {};
  return object->WorldBoxes();
}

std::string KEPProductServices::Path(const KEPProductObject* object) {
  return object ? object->Path() : std::string();
}

KEPProductObject* KEPProductServices::Find(const std::string& path) {
  std::stringstream in(path);
  std::string part;
  // The first part selects a root and each later part a child: "Bike/Frame" takes root Bike, then
  // its child Frame. An empty path yields no part and gives null, while "Bike/" still gives Bike,
  // as nothing follows the slash.
  if (!std::getline(in, part, '/')) return nullptr;
  KEPProductObject* object = nullptr;
  for (KEPProductObject* root : Roots())
    if (root->Name() == part) object = root;
  while (object != nullptr && std::getline(in, part, '/')) object = object->FindChild(part);
  return object;
}

HRESULT KEPProductServices::Rename(KEPProductObject* object, const std::string& name) {
  KEPJournalCall("KEPProductServices", "Rename", object, name.c_str());
  if (const HRESULT refused = Refused("KEPProductServices::Rename"); FAILED(refused))
    return refused;
  if (object == nullptr || name.empty() || name.find('/') != std::string::npos ||
      !NameIsFree(object, name))
    return E_INVALIDARG;
  return Apply({object, KEPProductChange::Kind::Name, {}, object->Name(), name, false});
}

HRESULT KEPProductServices::SetVisible(KEPProductObject* object, bool visible) {
  KEPJournalCall("KEPProductServices", "SetVisible", object, visible ? 1 : 0);
  if (const HRESULT refused = Refused("KEPProductServices::SetVisible"); FAILED(refused))
    return refused;
  if (object == nullptr) return E_INVALIDARG;
  return Apply({object,
                KEPProductChange::Kind::Visibility,
                {},
                Shown(object->IsVisible()),
                Shown(visible),
                false});
}

HRESULT KEPProductServices::SetProperty(KEPProductObject* object, const std::string& name,
                                        const std::string& value) {
  KEPJournalCall("KEPProductServices", "SetProperty", object, name.c_str(), value.c_str());
  if (const HRESULT refused = Refused("KEPProductServices::SetProperty"); FAILED(refused))
    return refused;
  if (object == nullptr || name.empty()) return E_INVALIDARG;
  const std::string* before = object->FindProperty(name);
  return Apply({object, KEPProductChange::Kind::Property, name, before ? *before : std::string(),
                value, before == nullptr});
}

HRESULT KEPProductServices::AddNote(KEPProductObject* object, const std::string& text) {
  KEPJournalCall("KEPProductServices", "AddNote", object, text.c_str());
  if (const HRESULT refused = Refused("KEPProductServices::AddNote"); FAILED(refused))
    return refused;
  if (object == nullptr || text.empty()) return E_INVALIDARG;
  return Apply({object, KEPProductChange::Kind::Note, {}, {}, text, true});
}

// With null installed, Roots and Context give nothing and changes end in E_FAIL.
void KEPProductServices::Install(KEPProductModel* model) { g_model = model; }

HRESULT KEPProductServices::UndoChange(const KEPProductChange& change) {
  // Takes the change as it was first made and inverts it here, so callers must not invert it
  // themselves.
  return Replay("UndoChange", KEPProductChangeInverse(change));
}

HRESULT KEPProductServices::RedoChange(const KEPProductChange& change) {
  return Replay("RedoChange", change);
}

HRESULT KEPProductServices::Replay(const char* operation, const KEPProductChange& change) {
  KEPJournalCall("KEPProductServices", operation, change.object,
                 KEPProductChangeKindName(change.kind), change.key.c_str(), change.after.c_str());
  // Builds the full name under which failures are armed, so undo and redo can be made to fail
  // separately.
  const std::string name = std::string("KEPProductServices::") + operation;
  if (const HRESULT refused = Armed(name.c_str()); FAILED(refused)) return refused;
  if (change.object == nullptr) return E_INVALIDARG;
  // If the object has moved on, nothing is altered. Undoing 5 to 7 needs the value 7 now; if it is
  // 9, the result is E_FAIL. The null test above must come first, since IsAsBefore reads the
  // object.
  if (g_model == nullptr || !IsAsBefore(change)) return E_FAIL;
  return Apply(change);
}

// Expects a non-null object and values already checked by the caller; it tests only that a model
// is installed.
HRESULT KEPProductServices::Apply(const KEPProductChange& change) {
  if (g_model == nullptr) return E_FAIL;
  // A value given again is no change: nothing to publish, nothing to undo.
  if (!change.added && !change.removed && change.before == change.after) return S_OK;
  KEPProductObject* object = change.object;
  switch (change.kind) {
    case KEPProductChange::Kind::Name:
      object->SetName(change.after);
      break;
    case KEPProductChange::Kind::Visibility:
      object->SetVisible(change.after == "shown");
      break;
    case KEPProductChange::Kind::Property:
      // A removal has an empty after value, so without this branch the property would stay,
      // holding an empty text.
      if (change.removed)
        object->RemoveProperty(change.key);
      else
        object->SetProperty(change.key, change.after);
      break;
    case KEPProductChange::Kind::Note:
      if (change.removed)
        object->RemoveLastNote();
      else
        object->AddNote(change.after);
      break;
  }
  // Comes after the object is altered, so whoever the model tells finds the new state.
  g_model->Changed(change);
  return S_OK;
}
