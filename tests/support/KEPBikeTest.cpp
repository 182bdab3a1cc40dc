/*
 * Fills a test's session through a fixed run of calls, types first, then objects by path, then
 * documents, so that tests can look objects up by path afterwards.
 */
#include "KEPBikeTest.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"

void FurnishBike(KEPHostSession& session) {
  session.DefineType("Tube", "Part");
  // Each parent is added before its children, as Bike/Cockpit before Bike/Cockpit/Stem.
  session.AddObject("Bike", "Product");
  session.AddObject("Bike/Frame", "Part");
  session.AddObject("Bike/Frame/Face1", "Face");
  session.AddObject("Bike/Fork", "Part");
  session.AddObject("Bike/Saddle", "Part");
  session.AddObject("Bike/Wheel", "Part");
  session.AddObject("Bike/Wheel/Rim", "Face");
  session.AddObject("Bike/Cockpit", "Assembly");
  session.AddObject("Bike/Cockpit/Handlebar", "Tube");
  session.AddObject("Bike/Cockpit/Stem", "Tube");
  // Rival repeats the names Wheel and Saddle, so only the full path tells them apart.
  session.AddObject("Rival", "Product");
  session.AddObject("Rival/Wheel", "Part");
  session.AddObject("Rival/Saddle", "Part");
  session.AddDocument("Wheel", "Drawing", "DRW-0001");
  session.AddDocument("Frame", "Model", "MDL-0002");
  session.AddDocument("Fork", "Drawing", "DRW-0003");
}

void KEPBikeTest::SetUp() {
  // This override replaces the base set-up, which therefore has to be called explicitly, before
  // the session is used.
  KEPSessionTest::SetUp();
  FurnishBike(Session());
}

std::string KEPBikeTest::Obj(const char* path) { return Id(Session().FindObject(path)); }
