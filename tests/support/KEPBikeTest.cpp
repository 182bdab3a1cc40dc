/*
 * Fills a session with a fixed product structure and document list, and gives fixtures a session
 * already filled that way. The base fixture opens the session first, and lookups by path then find
 * the objects added here.
 */
#include "KEPBikeTest.h"

#include "KEPHostSession.h"
#include "KEPProductObject.h"

void FurnishBike(KEPHostSession& session) {
  // The type has to exist before the handlebar and the stem are added with it.
  session.Model().DefineType("Tube", "Part");
  session.Model().AddObject("Bike", "Product");
  session.Model().AddObject("Bike/Frame", "Part");
  session.Model().AddObject("Bike/Frame/Face1", "Face");
  session.Model().AddObject("Bike/Fork", "Part");
  session.Model().AddObject("Bike/Saddle", "Part");
  session.Model().AddObject("Bike/Wheel", "Part");
  session.Model().AddObject("Bike/Wheel/Rim", "Face");
  session.Model().AddObject("Bike/Cockpit", "Assembly");
  session.Model().AddObject("Bike/Cockpit/Handlebar", "Tube");
  session.Model().AddObject("Bike/Cockpit/Stem", "Tube");
  session.Model().AddObject("Rival", "Product");
  // Repeats names used under Bike, so a bare name is ambiguous and a path is needed.
  session.Model().AddObject("Rival/Wheel", "Part");
  session.Model().AddObject("Rival/Saddle", "Part");
  session.Chooser().AddDocument("Wheel", "Drawing", "DRW-0001");
  session.Chooser().AddDocument("Frame", "Model", "MDL-0002");
  session.Chooser().AddDocument("Fork", "Drawing", "DRW-0003");
}

void KEPBikeTest::SetUp() {
  KEPSessionTest::SetUp();
  FurnishBike(Session());
}

std::string KEPBikeTest::Obj(const char* path) { return Id(Session().Model().FindObject(path)); }
