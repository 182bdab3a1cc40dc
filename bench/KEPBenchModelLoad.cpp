// Loading models through the model-format library (KEPModelFormats::Read: Open CASCADE's reader,
// then our conversion into the session's model data, meshing B-rep on top) beside Open CASCADE's
// own reader alone on the same file, so that what the conversion costs shows as a ratio.
//
// The models: an assembly of N parts, each a box of its own size (12 triangles, 6 faces), written
// here by Open CASCADE's own writers as a binary glTF and as STEP, once per size, into the
// system's temporary folder.
//
//   cmake -S . -B build/bench-load -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEP_BUILD_BENCH=ON
//     -DKEP_BUILD_TESTS=OFF && cmake --build build/bench-load --target kep_model_load_bench
//   build/bench-load/bench/kep_model_load_bench
#include "KEPModelFormats.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Message_ProgressRange.hxx>
#include <RWGltf_CafReader.hxx>
#include <RWGltf_CafWriter.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

/// The model of `parts` boxes as `extension` (".glb" or ".step"), written on first use.
const std::string& Model(int parts, const std::string& extension) {
  static std::map<std::string, std::string> made;
  const std::string key = std::to_string(parts) + extension;
  if (auto it = made.find(key); it != made.end()) return it->second;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kep-load-bench-" + key)).string();
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const TDF_Label grid = shapes->NewShape();
  TDataStd_Name::Set(grid, "Grid");
  const int side = static_cast<int>(std::ceil(std::cbrt(parts)));
  for (int i = 0; i < parts; ++i) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1 + i % 7 * 0.1, 1 + i % 5 * 0.1, 1).Shape();
    if (extension == ".glb") BRepMesh_IncrementalMesh(box, 0.01);
    const TDF_Label part = shapes->AddShape(box, false);
    TDataStd_Name::Set(part, ("P" + std::to_string(i)).c_str());
    gp_Trsf at;
    at.SetTranslation(gp_Vec(i % side * 3.0, i / side % side * 3.0, i / side / side * 3.0));
    shapes->AddComponent(grid, part, TopLoc_Location(at));
  }
  shapes->UpdateAssemblies();
  if (extension == ".glb") {
    RWGltf_CafWriter writer(path.c_str(), true);
    writer.Perform(doc, TColStd_IndexedDataMapOfStringString(), Message_ProgressRange());
  } else {
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.Transfer(doc, STEPControl_AsIs);
    writer.Write(path.c_str());
  }
  XCAFApp_Application::GetApplication()->Close(doc);
  return made[key] = path;
}

std::string Head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(64, '\0');
  in.read(head.data(), 64);
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

void Ours(benchmark::State& state, const char* extension) {
  const std::string& path = Model(static_cast<int>(state.range(0)), extension);
  const std::string head = Head(path);
  std::size_t triangles = 0;
  for (auto _ : state) {
    const KEPModelResult read = KEPModelFormats::Read(head, path);
    if (!read.value) {
      state.SkipWithError(read.error ? read.error->Describe().c_str() : "no model");
      return;
    }
    triangles = 0;
    for (const auto& mesh : read.value->meshes) triangles += mesh->triangles.size();
    benchmark::DoNotOptimize(read);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

void OcctGltf(benchmark::State& state) {
  const std::string& path = Model(static_cast<int>(state.range(0)), ".glb");
  for (auto _ : state) {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    RWGltf_CafReader reader;
    reader.SetDocument(doc);
    reader.SetSystemCoordinateSystem(RWMesh_CoordinateSystem_Zup);
    reader.SetSystemLengthUnit(1.0);
    if (!reader.Perform(path.c_str(), Message_ProgressRange())) state.SkipWithError("not read");
    XCAFApp_Application::GetApplication()->Close(doc);
  }
}

void OcctStep(benchmark::State& state) {
  const std::string& path = Model(static_cast<int>(state.range(0)), ".step");
  for (auto _ : state) {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    STEPCAFControl_Reader reader;
    reader.SetColorMode(true);
    reader.SetNameMode(true);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(doc))
      state.SkipWithError("not read");
    XCAFApp_Application::GetApplication()->Close(doc);
  }
}

void OursGltf(benchmark::State& state) { Ours(state, ".glb"); }
void OursStep(benchmark::State& state) { Ours(state, ".step"); }

}  // namespace

BENCHMARK(OcctGltf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OursGltf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OcctStep)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OursStep)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
