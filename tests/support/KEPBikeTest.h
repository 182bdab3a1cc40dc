// Test support: the sample product structure and document catalogue that the tests work on, and a
// fixture that gives each test a session furnished with them.
#pragma once

#include "KEPSessionTest.h"

#include <string>

/// Furnishes `session` with the sample structures, the first the context, and the catalogue:
///
///   Bike            Product
///     Frame         Part
///       Face1       Face
///     Fork          Part
///     Saddle        Part
///     Wheel         Part
///       Rim         Face
///     Cockpit       Assembly
///       Handlebar   Tube, a kind of Part
///       Stem        Tube
///   Rival           Product
///     Wheel         Part
///     Saddle        Part
///
///   documents: Wheel (Drawing, DRW-0001), Frame (Model, MDL-0002), Fork (Drawing, DRW-0003)
void FurnishBike(KEPHostSession& session);

/// A session test (KEPSessionTest) whose session holds the sample bike (FurnishBike).
class KEPBikeTest : public KEPSessionTest {
 protected:
  void SetUp() override;
  /// "Name#serial" of the object at `path` in the structure.
  std::string Obj(const char* path);
};
