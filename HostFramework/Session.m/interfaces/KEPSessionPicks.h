// KEPSessionPicks: what the user picks and selects in the product structures, by path or by a ray.
// A part of KEPHostSession (session.Picks()); each action is one event of the engine.
//
// A pick offers the path to the agents of the running command (see KEPCommandEngine::OfferPick);
// a selection replaces the current selection and values the agents that listen to it. Each path
// is resolved once: an action on a path that does not exist does nothing and says so.
#pragma once

#include "KEPBox.h"
#include "KEPHostFramework_export.h"
#include "KEPRayScene.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KEPCommandEngine;
class KEPFrmEditor;
class KEPPathElement;
class KEPProductObject;
class KEPSessionModel;
class KEPSessionObservers;

class KEPHOST_API KEPSessionPicks {
 public:
  KEPSessionPicks(const KEPSessionPicks&) = delete;
  KEPSessionPicks& operator=(const KEPSessionPicks&) = delete;

  /// Picks the path ("Root/Child/Leaf"); false when it does not exist or no agent took it.
  /// `found` (may be null) tells the two apart: false when the path does not exist, and nothing
  /// was picked.
  bool Pick(const std::string& path, bool* found = nullptr);
  /// Picks an empty path (the "no object" routes).
  bool PickNothing();
  /// Sets the current selection; paths "" are empty paths (tests). False when a path does not
  /// exist: the selection is then left as it was, and `unknown` (may be null) receives the first
  /// such path.
  bool Select(const std::vector<std::string>& paths, std::string* unknown = nullptr);
  /// The path of the object that a ray from `origin` along `direction` (product coordinates)
  /// meets first among the visible boxes of every product structure: a face of a part when the
  /// face's box is hit, the deeper object when boxes are hit at the same distance, then the first
  /// in tree order. Empty when the ray meets nothing, or its origin or direction is not finite or
  /// its direction is zero. Rays go through a scene of the boxes (KEPRayScene) made on the first
  /// ray after a load or a change of shapes, and kept as objects are shown and hidden.
  std::string HitAt(const KEPVector3& origin, const KEPVector3& direction) const;
  /// Picks what HitAt gives, as Pick would; a ray that meets nothing picks an empty path (a pick
  /// in the void). `hit` receives the path (may be null).
  bool PickAt(const KEPVector3& origin, const KEPVector3& direction, std::string* hit = nullptr);

 private:
  friend class KEPHostSession;
  KEPSessionPicks(KEPCommandEngine& engine, KEPFrmEditor& editor, const KEPSessionModel& model,
                  const KEPSessionObservers& observers);
  ~KEPSessionPicks() = default;
  /// The object HitAt names, or null.
  KEPProductObject* Hit(const KEPVector3& origin, const KEPVector3& direction) const;
  /// Offers `picked` (one reference, given back) as one event that begins with `note`.
  bool PickPath(KEPPathElement* picked, const std::function<void()>& note);

  KEPCommandEngine& _engine;
  KEPFrmEditor& _editor;
  const KEPSessionModel& _model;
  const KEPSessionObservers& _observers;
  mutable KEPRayScene _rays;
  /// The model's ShapeCount when _rays was made; none yet.
  mutable std::uint64_t _raysOf = UINT64_MAX;
};
