// The model-format library: STEP and IGES through the XCAF readers, glTF and OBJ through the mesh
// readers, each into an XCAF document that one conversion turns into the session's model data;
// STL, which has no XCAF reader, as one part of one face. Loaded by the registry of model formats
// on the first load of a format that needs it, through the two C entry points below; nothing of
// Open CASCADE passes them.
#include "KEPGltfNodeCheck.h"
#include "KEPModelLibraryEntry.h"
#include "KEPOcctMessages.h"
#include "KEPText.h"
#include "KEPXcafConversion.h"
#include "KEPXcafExport.h"

#include <IGESCAFControl_Reader.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Message_ProgressRange.hxx>
#include <Poly_Triangulation.hxx>
#include <RWGltf_CafReader.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWObj_CafReader.hxx>
#include <RWStl.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XSControl_WorkSession.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

#if defined(_WIN32)
#define KEP_MODEL_LIBRARY_API __declspec(dllexport)
#else
#define KEP_MODEL_LIBRARY_API __attribute__((visibility("default")))
#endif

namespace {

using KEPText::Quoted;

KEPModelResult Failed(const std::string& file, const std::string& message) {
  return KEPModelResult::Failed({file, 0, "cannot read " + Quoted(file) + ": " + message});
}

/// A reader's words made plain: without its banners ("**** ERR StepFile : Undefined Parsing:"),
/// and the line they name, if any, taken out for the error's line.
std::string Plain(std::string said, int& line) {
  for (const char* noise : {"****", "ERR StepFile :", "Undefined Parsing:", "the file: "})
    for (auto at = said.find(noise); at != std::string::npos; at = said.find(noise))
      said.erase(at, std::strlen(noise));
  for (auto at = said.find("  "); at != std::string::npos; at = said.find("  ")) said.erase(at, 1);
  std::replace(said.begin(), said.end(), '\n', ' ');
  const auto first = said.find_first_not_of(' ');
  said = first == std::string::npos ? std::string() : said.substr(first);
  while (!said.empty() && said.back() == ' ') said.pop_back();
  // "Line 18: Incorrect syntax: ..." names where the parser stopped.
  if (said.starts_with("Line ")) {
    std::size_t digits = 5;
    while (digits < said.size() && std::isdigit(static_cast<unsigned char>(said[digits]))) ++digits;
    if (digits > 5 && said.compare(digits, 2, ": ") == 0) {
      line = std::stoi(said.substr(5, digits - 5));
      said = said.substr(digits + 2);
      if (!said.empty())
        said[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(said[0])));
    }
  }
  return said;
}

/// A refusal: what is wrong, and what the reader said of it (its first failure, else its first
/// warning), at the line the reader named.
KEPModelResult Refused(const std::string& file, const std::string& what, std::string said) {
  int line = 0;
  said = Plain(std::move(said), line);
  if (line > 0)
    return KEPModelResult::Failed({file, line, what + (said.empty() ? "" : ": " + said)});
  return Failed(file, what + (said.empty() ? "" : " (" + said + ")"));
}

std::string FirstSaid(const KEPOcctMessages& messages) {
  const std::vector<std::string> said = messages.Said();
  return said.empty() ? std::string() : said.front();
}

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

/// The document's unit of length as a name: STEP and IGES are read in it, whatever the file's.
std::string UnitName(const Handle(TDocStd_Document) & doc, const char* otherwise) {
  double metres = 0;
  if (!XCAFDoc_DocumentTool::GetLengthUnit(doc, metres) || !(metres > 0)) return otherwise;
  struct Named {
    double metres;
    const char* name;
  };
  static constexpr Named kUnits[] = {{0.001, "mm"},  {0.01, "cm"}, {1, "m"},    {0.0254, "in"},
                                     {0.3048, "ft"}, {1e-6, "um"}, {1000, "km"}};
  for (const Named& unit : kUnits)
    if (std::fabs(metres / unit.metres - 1) < 1e-9) return unit.name;
  return std::to_string(metres) + " m";
}

Handle(TDocStd_Document) NewDocument() {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  return doc;
}

/// Closes the document whatever becomes of the read.
struct OpenDocument {
  Handle(TDocStd_Document) doc = NewDocument();
  ~OpenDocument() {
    if (!doc.IsNull() && doc->CanClose() == CDM_CCS_OK)
      XCAFApp_Application::GetApplication()->Close(doc);
  }
};

/// The first entity the parser could not make whole, with what is wrong with it ("entity #12:
/// ..."), or none: a reference to nothing, a wrong parameter.
std::optional<std::string> FirstFailedEntity(XSControl_Reader& reader) {
  const Handle(Interface_InterfaceModel) model = reader.WS()->Model();
  if (model.IsNull()) return std::nullopt;
  Interface_CheckIterator checks = reader.WS()->ModelCheckList();
  for (checks.Start(); checks.More(); checks.Next()) {
    const Handle(Interface_Check)& check = checks.Value();
    if (check.IsNull() || !check->HasFailed()) continue;
    std::string where = "the file";
    if (checks.Number() > 0 && checks.Number() <= model->NbEntities()) {
      Handle(TCollection_HAsciiString) label = model->StringLabel(model->Value(checks.Number()));
      if (!label.IsNull()) where = std::string("entity ") + label->ToCString();
    }
    return where + ": " + check->CFail(1);
  }
  return std::nullopt;
}

/// The reader of the file under the XCAF reader.
XSControl_Reader& Base(STEPCAFControl_Reader& reader) { return reader.ChangeReader(); }
XSControl_Reader& Base(IGESCAFControl_Reader& reader) { return reader; }

template <typename Reader>
KEPModelResult ReadExchange(const std::string& path, const std::string& file, const char* what,
                            const KEPModelReadOptions& options) {
  KEPOcctMessages messages;
  Reader reader;
  reader.SetColorMode(true);
  reader.SetNameMode(true);
  // A file the parser had to mend (it drops what it cannot read, leaving references to nothing)
  // is not transferred: Open CASCADE's transfer trusts what the parser kept.
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || messages.Failed())
    return Refused(file, std::string("it is not a ") + what + " file that can be read",
                   FirstSaid(messages));
  if (std::optional<std::string> broken = FirstFailedEntity(Base(reader)))
    return Refused(file, std::string("it is not a ") + what + " file that can be read", *broken);
  OpenDocument open;
  if (!reader.Transfer(open.doc))
    return Refused(file, std::string("its ") + what + " shapes could not be made",
                   FirstSaid(messages));
  return KEPConvertXcaf(open.doc, {true, UnitName(open.doc, "mm"), Stem(path)}, options, file);
}

template <typename Reader>
KEPModelResult ReadMesh(const std::string& path, const std::string& file, const char* what,
                        const char* unit, bool yUp, const KEPModelReadOptions& options) {
  KEPOcctMessages messages;
  OpenDocument open;
  Reader reader;
  reader.SetDocument(open.doc);
  if (yUp) reader.SetSystemCoordinateSystem(RWMesh_CoordinateSystem_Zup);
  if (*unit != '\0') reader.SetSystemLengthUnit(1.0);  // metres: the file's own
  if (!reader.Perform(path.c_str(), Message_ProgressRange()))
    return Refused(file, std::string("it is not a ") + what + " file that can be read",
                   FirstSaid(messages));
  return KEPConvertXcaf(open.doc, {false, unit, Stem(path)}, options, file);
}

KEPModelResult ReadStl(const std::string& path, const std::string& file,
                       const KEPModelReadOptions& options) {
  KEPOcctMessages messages;
  const Handle(Poly_Triangulation) triangulation = RWStl::ReadFile(path.c_str());
  if (triangulation.IsNull() || triangulation->NbTriangles() == 0)
    return Refused(file, "it is not an STL file that can be read, or holds no triangle",
                   FirstSaid(messages));
  if (static_cast<std::size_t>(triangulation->NbTriangles()) > options.maxTriangles)
    return Failed(file, "the model has more than " + std::to_string(options.maxTriangles) +
                            " triangles (the limit)");
  auto mesh = std::make_shared<KEPMesh>();
  for (int n = 1; n <= triangulation->NbNodes(); ++n) {
    const gp_Pnt p = triangulation->Node(n);
    mesh->points.push_back(
        {static_cast<float>(p.X()), static_cast<float>(p.Y()), static_cast<float>(p.Z())});
  }
  for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
    int a = 0, b = 0, c = 0;
    triangulation->Triangle(t).Get(a, b, c);
    mesh->triangles.push_back({static_cast<std::uint32_t>(a - 1), static_cast<std::uint32_t>(b - 1),
                               static_cast<std::uint32_t>(c - 1)});
  }
  KEPModelData data;
  data.types = {{"Part", ""}, {"Face", ""}};
  data.meshes.push_back(std::move(mesh));
  KEPObjectSpec part{.name = Stem(path).empty() ? "Part" : Stem(path), .type = "Part"};
  part.mesh = 0;
  data.objects.push_back(part);
  KEPObjectSpec face{.name = "Face1", .type = "Face", .parent = 0};
  face.mesh = 0;
  face.face = 0;
  data.objects.push_back(face);
  return {std::move(data), std::nullopt};
}

KEPModelResult Read(const std::string& path, const std::string& file, std::string_view format,
                    const KEPModelReadOptions& options) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return Failed(file, "no such file (the readers of this format read it from the disk)");
  if (std::filesystem::file_size(path, error) == 0 && !error)
    return Failed(file, "the file is empty");
  if (format == "STEP") return ReadExchange<STEPCAFControl_Reader>(path, file, "STEP", options);
  if (format == "IGES") return ReadExchange<IGESCAFControl_Reader>(path, file, "IGES", options);
  if (format == "glTF" || format == "glTF (binary)") {
    if (std::optional<std::string> problem = KEPCheckGltfNodes(path, options.maxDepth))
      return Failed(file, *problem);
    return ReadMesh<RWGltf_CafReader>(path, file, "glTF", "m", true, options);
  }
  if (format == "OBJ") return ReadMesh<RWObj_CafReader>(path, file, "OBJ", "", false, options);
  if (format == "STL") return ReadStl(path, file, options);
  return Failed(file, "this library does not read " + std::string(format));
}

/// The length of the model's unit in metres, for the glTF writer (glTF is in metres); 1 when the
/// model says none.
double Metres(const std::string& unit) {
  struct Named {
    const char* name;
    double metres;
  };
  static constexpr Named kUnits[] = {{"mm", 0.001},  {"cm", 0.01}, {"m", 1},    {"in", 0.0254},
                                     {"ft", 0.3048}, {"um", 1e-6}, {"km", 1000}};
  for (const Named& u : kUnits)
    if (unit == u.name) return u.metres;
  return 1;
}

std::string Write(const std::string& path, std::string_view format, const KEPModelData& data) {
  if (format != "glTF" && format != "glTF (binary)")
    return "this library writes glTF only (the STEP writer of this Open CASCADE takes B-rep, and "
           "a session holds meshes)";
  KEPOcctMessages messages;
  OpenDocument open;
  KEPFillXcaf(data, open.doc);
  RWGltf_CafWriter writer(path.c_str(), format == "glTF (binary)");
  writer.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
  writer.ChangeCoordinateSystemConverter().SetInputLengthUnit(Metres(data.unit));
  if (!writer.Perform(open.doc, TColStd_IndexedDataMapOfStringString(), Message_ProgressRange())) {
    const std::vector<std::string> said = messages.Said();
    return "the glTF writer failed" + (said.empty() ? std::string() : " (" + said.front() + ")");
  }
  return {};
}

}  // namespace

extern "C" KEP_MODEL_LIBRARY_API int KEPWriteModelFile(const char* path, const char* format,
                                                       const KEPModelData* data,
                                                       std::string* problem) {
  try {
    *problem = Write(path, format, *data);
  } catch (const Standard_Failure& failure) {
    *problem = std::string("the writer failed: ") + failure.GetMessageString();
  } catch (const std::exception& failure) {
    *problem = std::string("the writer failed: ") + failure.what();
  } catch (...) {
    *problem = "the writer failed";
  }
  return problem->empty() ? 1 : 0;
}

extern "C" KEP_MODEL_LIBRARY_API int KEPModelLibraryVersion() { return kKEPModelLibraryVersion; }

extern "C" KEP_MODEL_LIBRARY_API void KEPReadModelFile(const char* path, const char* file,
                                                       const char* format,
                                                       const KEPModelReadOptions* options,
                                                       KEPModelResult* result) {
  const std::string name = file ? file : path;
  try {
    *result = Read(path, name, format, options ? *options : KEPModelReadOptions{});
  } catch (const Standard_Failure& failure) {
    *result = Failed(name, std::string("the reader failed: ") + failure.GetMessageString());
  } catch (const std::exception& failure) {
    *result = Failed(name, std::string("the reader failed: ") + failure.what());
  } catch (...) {
    *result = Failed(name, "the reader failed");
  }
}
