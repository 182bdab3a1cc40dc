/*
 * Offers picks, given as a path or as a ray, to the command engine, and replaces the editor's
 * selection. Each runs as one engine event that is journalled before it takes effect. Rays are
 * tested against a structure built from the model's products and kept between calls.
 */
#include "KEPSessionPicks.h"

#include "KEPCommandEngine.h"
#include "KEPFrmEditor.h"
#include "KEPJournal.h"
#include "KEPPathElement.h"
#include "KEPProductObject.h"
#include "KEPSO.h"
#include "KEPSessionModel.h"
#include "KEPSessionObservers.h"

#include <sstream>

KEPSessionPicks::KEPSessionPicks(KEPCommandEngine& engine, KEPFrmEditor& editor,
                                 const KEPSessionModel& model, const KEPSessionObservers& observers)
    : _engine(engine), _editor(editor), _model(model), _observers(observers) {}

// Takes over the caller's reference to picked and releases it after the event, so callers must not
// use it afterwards.
bool KEPSessionPicks::PickPath(KEPPathElement* picked, const std::function<void()>& note) {
  bool taken = false;
  _engine.RunEvent([&] {
    note();
    // Taken is told before the evaluation, which runs client code that may throw.
    taken = _engine.OfferPick(*picked);
    if (taken) _engine.EvaluateActive();
  });
  picked->Release();
  return taken;
}

bool KEPSessionPicks::Pick(const std::string& path, bool* found) {
  KEPPathElement* picked = _model.MakePath(path);
  // Tells an unknown path from a pick that was refused, as both return false.
  if (found) *found = picked != nullptr;
  if (picked == nullptr) return false;
  return PickPath(picked, [&] { KEPJournalCall("KEPHostSession", "Pick", path.c_str()); });
}

bool KEPSessionPicks::PickNothing() { return Pick(""); }

// Every path is resolved before the event starts, so an unknown one leaves the selection alone: if
// the second of three is unknown, the first is released and the second is reported.
bool KEPSessionPicks::Select(const std::vector<std::string>& paths, std::string* unknown) {
  std::vector<KEPPathElement*> made;
  for (const std::string& text : paths) {
    KEPPathElement* path = _model.MakePath(text);
    if (path == nullptr) {
      for (KEPPathElement* p : made) p->Release();
      if (unknown) *unknown = text;
      return false;
    }
    made.push_back(path);
  }
  _engine.RunEvent([&] {
    KEPJournalCall("KEPHostSession", "Select", static_cast<int>(paths.size()));
    if (_observers.Any())
      _observers.Publish(&KEPSessionObserver::OnSelectionChanged,
                         KEPSelectionEvent{.paths = paths});
    _editor.CSO()->Empty();
    for (KEPPathElement* path : made) {
      _editor.CSO()->Append(path);
      path->Release();
    }
    // Told once, when the whole selection is in place, not for each path.
    _engine.SelectionChanged();
  });
  return true;
}

KEPProductObject* KEPSessionPicks::Hit(const KEPVector3& origin,
                                       const KEPVector3& direction) const {
  // Built again only when the shape count has moved since the last build, so many hits on an
  // unchanged model share one build.
  if (_raysOf != _model.ShapeCount()) {
    _rays.Build(_model.Products());
    _raysOf = _model.ShapeCount();
  }
  return _rays.Hit(origin, direction);
}

std::string KEPSessionPicks::HitAt(const KEPVector3& origin, const KEPVector3& direction) const {
  const KEPProductObject* hit = Hit(origin, direction);
  return hit ? hit->Path() : std::string();
}

bool KEPSessionPicks::PickAt(const KEPVector3& origin, const KEPVector3& direction,
                             std::string* hit) {
  // The object hit is picked as it is: its path is not looked up again by its names.
  KEPProductObject* object = Hit(origin, direction);
  // Empty for a miss; given to the caller whether or not the pick is then taken.
  const std::string path = object ? object->Path() : std::string();
  if (hit) *hit = path;
  const auto text = [](const KEPVector3& v) {
    std::ostringstream out;
    out << v[0] << " " << v[1] << " " << v[2];
    return out.str();
  };
  // A miss is still offered, as an empty path, just as PickNothing does.
  return PickPath(object ? KEPSessionModel::PathTo(object) : KEPPathElement::Make(), [&] {
    KEPJournalCall("KEPHostSession", "PickAt", text(origin).c_str(), text(direction).c_str())
        .Returns(path.c_str());
  });
}
