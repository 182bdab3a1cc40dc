/*
 * Turns an XCAF document into objects, rotations and meshes in three stages. Walk first goes
 * through each free shape's tree, adding an object for each assembly and part and gathering the
 * distinct shapes as prototypes. Next, B-rep shapes are meshed on several threads, and Triangulate
 * copies each prototype's triangles into a KEPMesh. Last, Run gives the parts their mesh indexes
 * and adds the face objects. The stages share the Converter's members and must keep this order,
 * since meshing needs the full list of prototypes and the faces need the mesh indexes. The first
 * problem met ends the conversion with an error.
 */
#include "KEPXcafConversion.h"

#include "KEPText.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_ColorRGBA.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XCAFDoc_VisMaterial.hxx>
#include <XCAFDoc_VisMaterialTool.hxx>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <unordered_map>

namespace {

using KEPText::Quoted;

std::string NameOf(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
  const TCollection_AsciiString text(name->Get());
  return text.ToCString();
}

/// A name the session takes: no '/', which separates a path's names; readers' placeholders for
/// instances ("=>[0:1:1:2]") are not names.
std::string Usable(std::string name) {
  if (name.starts_with("=>")) return {};
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

std::optional<std::array<float, 3>> ColourOf(const TDF_Label& label,
                                             const Handle(XCAFDoc_ColorTool) & colours,
                                             const Handle(XCAFDoc_VisMaterialTool) & materials) {
  Quantity_ColorRGBA rgba;
  // A surface colour wins over a general one, and the base colour of a visual material is used
  // only when neither is set. The alpha is dropped below.
  bool found = !colours.IsNull() && (colours->GetColor(label, XCAFDoc_ColorSurf, rgba) ||
                                     colours->GetColor(label, XCAFDoc_ColorGen, rgba));
  if (!found && !materials.IsNull()) {
    const Handle(XCAFDoc_VisMaterial) material = materials->GetShapeMaterial(label);
    if (!material.IsNull()) {
      rgba = material->BaseColor();
      found = true;
    }
  }
  if (!found) return std::nullopt;
  double r = 0, g = 0, b = 0;
  rgba.GetRGB().Values(r, g, b, Quantity_TOC_sRGB);
  const auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
  return std::array<float, 3>{unit(r), unit(g), unit(b)};
}

/// The rotation and translation of a location; no rotation when it turns nothing.
void PlacementOf(const TopLoc_Location& location, KEPObjectSpec& object, KEPModelData& data) {
  const gp_Trsf trsf = location.Transformation();
  const gp_XYZ t = trsf.TranslationPart();
  object.placement = {t.X(), t.Y(), t.Z()};
  const gp_Mat m = trsf.VectorialPart();  // with the scale factor, if any
  KEPRotation rotation{};
  bool turned = false;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      rotation[row * 3 + col] = m.Value(row + 1, col + 1);
      // Differences up to 1e-12 count as rounding noise, so a location that only moves the object
      // adds no entry to data.rotations.
      turned = turned || std::fabs(rotation[row * 3 + col] - kKEPNoRotation[row * 3 + col]) > 1e-12;
    }
  if (!turned) return;
  // The index is taken before the push, so it is that of the entry about to be added.
  object.rotation = static_cast<std::uint32_t>(data.rotations.size());
  data.rotations.push_back(rotation);
}

/// A part's shape, to be meshed once for every occurrence of it.
struct Prototype {
  std::string name;    // of its first occurrence, for errors
  TopoDS_Shape shape;  // in its own coordinates
  // This list and faceColours hold one entry a face, in the order TopExp::MapShapes gives; an
  // empty name is replaced by a numbered one when the face objects are made.
  std::vector<std::string> faceNames;
  std::vector<std::optional<std::array<float, 3>>> faceColours;
  std::shared_ptr<KEPMesh> mesh;
  std::uint32_t index = 0;  // in data.meshes
};

/// Meshes B-rep shapes, several at once: each part to its own size unless the deflection is set.
void MeshAll(std::vector<Prototype*>& prototypes, const KEPModelReadOptions& options) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic counter hands each index to one thread alone, so a thread that finishes a small
    // part takes the next one without waiting for the others.
    for (std::size_t i = next++; i < prototypes.size(); i = next++) {
      const TopoDS_Shape& shape = prototypes[i]->shape;
      double deflection = options.deflection;
      // Written as a negation so that a NaN deflection, like zero or a negative one, also falls
      // back to the size of the part.
      if (!(deflection > 0)) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box);
        // A shape without extent has nothing to mesh; Triangulate later finds no triangulation on
        // its faces and leaves their runs empty.
        if (box.IsVoid()) continue;
        // A thousandth of the box's diagonal: a part whose box measures 100 corner to corner gets
        // 0.1. The floor keeps the deflection above zero for a box shrunk to a point.
        deflection = std::max(1e-9, 1e-3 * std::sqrt(box.SquareExtent()));
      }
      // The first false makes the deflection an absolute length; the last one turns off the
      // mesher's own threading, as the parts are already spread over threads here.
      BRepMesh_IncrementalMesh(shape, deflection, false, options.angle, false);
    }
  };
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min<std::size_t>(cores, prototypes.size());
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread does a share too: with 8 cores and 3 parts, two threads
  // are started and the caller is the third.
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

/// The triangles of each face of the prototype, in the order of its faces; false when the
/// model's triangles would pass `budget`. A point that is not finite is told in `bad`.
bool Triangulate(Prototype& p, std::size_t& budget, std::optional<std::string>& bad) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(p.shape, TopAbs_FACE, faces);
  auto mesh = std::make_shared<KEPMesh>();
  for (int f = 1; f <= faces.Extent(); ++f) {
    const TopoDS_Face& face = TopoDS::Face(faces(f));
    // Pushed before the check for a missing triangulation, so a face without triangles still has
    // its (empty) run and run numbers keep matching faceNames and faceColours.
    mesh->faceStarts.push_back(static_cast<std::uint32_t>(mesh->triangles.size()));
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) continue;
    const std::size_t count = static_cast<std::size_t>(triangulation->NbTriangles());
    // The budget is shared by the whole model and counts a part once, however often it occurs.
    // With 100 left, a face of 60 leaves 40, and a following face of 41 is refused.
    if (count > budget) return false;
    budget -= count;
    const gp_Trsf trsf = location.Transformation();
    // Faces do not share points: each appends its own nodes, and its triangles are offset by the
    // points already there. With first at 4, the 1-based triangle (1, 2, 3) becomes (4, 5, 6).
    const auto first = static_cast<std::uint32_t>(mesh->points.size());
    for (int n = 1; n <= triangulation->NbNodes(); ++n) {
      const gp_Pnt point = triangulation->Node(n).Transformed(trsf);
      // Checked in double precision before the narrowing to float. Only the first such point is
      // recorded; the loop goes on, and Run refuses the model once the function returns.
      if (!bad &&
          !(std::isfinite(point.X()) && std::isfinite(point.Y()) && std::isfinite(point.Z())))
        bad = "point " + std::to_string(n) + " of face " + std::to_string(f) + " is not finite";
      mesh->points.push_back({static_cast<float>(point.X()), static_cast<float>(point.Y()),
                              static_cast<float>(point.Z())});
    }
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int t = 1; t <= triangulation->NbTriangles(); ++t) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(t).Get(a, b, c);
      // A triangulation follows the underlying surface, so a reversed face needs two corners
      // swapped for its triangles to wind outwards like the face.
      if (reversed) std::swap(b, c);
      mesh->triangles.push_back({first + static_cast<std::uint32_t>(a - 1),
                                 first + static_cast<std::uint32_t>(b - 1),
                                 first + static_cast<std::uint32_t>(c - 1)});
    }
  }
  p.mesh = std::move(mesh);
  return true;
}

// Holds its inputs by reference, so it must not outlive the arguments of the call that makes it.
struct Converter {
  const Handle(TDocStd_Document) & doc;
  const KEPXcafSource& source;
  const KEPModelReadOptions& options;
  const std::string& file;
  Handle(XCAFDoc_ShapeTool) shapes;
  Handle(XCAFDoc_ColorTool) colours;
  Handle(XCAFDoc_VisMaterialTool) materials;
  KEPModelData data;
  /// Each part's prototype by its shape (and orientation), in the order first met.
  std::map<std::pair<const void*, int>, Prototype> prototypes;
  // The map is sorted by address, which can change from run to run, so this list fixes the order
  // of the meshes. The pointers stay valid because a std::map does not move its elements on
  // insertion.
  std::vector<Prototype*> order;
  /// For each object that is a part, its prototype: faces are added once all are meshed.
  std::vector<std::pair<std::size_t, Prototype*>> parts;

  std::optional<std::string> Walk(const TDF_Label& root, std::size_t parent, int depth);
  Prototype& PrototypeOf(const TDF_Label& label);
  std::size_t Add(std::string name, const char* type, std::size_t parent);
  KEPModelResult Run();
};

// Returns an index, not a reference, because a later Add may reallocate data.objects.
std::size_t Converter::Add(std::string name, const char* type, std::size_t parent) {
  KEPObjectSpec o;
  o.name = std::move(name);
  o.type = type;
  o.parent = parent;
  data.objects.push_back(std::move(o));
  return data.objects.size() - 1;
}

Prototype& Converter::PrototypeOf(const TDF_Label& label) {
  // By the shape, not the label: a mesh reader may give one mesh to several labels.
  const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label).Located(TopLoc_Location());
  // The location was stripped above, so occurrences that differ only in placement meet in one
  // entry. The stored shape keeps its TShape alive, so the address in the key cannot be reused by
  // another shape.
  auto [it, made] = prototypes.try_emplace({shape.TShape().get(), int(shape.Orientation())});
  Prototype& p = it->second;
  if (!made) return p;
  p.shape = shape;
  order.push_back(&p);
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(p.shape, TopAbs_FACE, faces);
  // The faces' names: a mesh reader's primitive where it labelled one, else by their order.
  for (int f = 1; f <= faces.Extent(); ++f) {
    TDF_Label sub;
    std::string name;
    std::optional<std::array<float, 3>> colour;
    if (shapes->FindSubShape(label, faces(f), sub)) {
      // Face names of B-rep sources are ignored, which leaves them to be numbered; their colours
      // are still read.
      if (!source.brep) name = Usable(NameOf(sub));
      colour = ColourOf(sub, colours, materials);
    }
    p.faceNames.push_back(name);
    p.faceColours.push_back(colour);
  }
  return p;
}

// Goes depth first with a stack of its own, so deep nesting does not use up the call stack.
// Returns the problem's text, or nothing on success.
std::optional<std::string> Converter::Walk(const TDF_Label& top, std::size_t topParent, int) {
  struct Visit {
    TDF_Label label;
    std::size_t parent;
    int depth;
  };
  std::vector<Visit> stack{{top, topParent, 1}};
  // Sibling names are made unique, as paths need: a second "Bolt" under one father is "Bolt (2)".
  std::map<std::pair<std::size_t, std::string>, int> used;
  while (!stack.empty()) {
    const Visit visit = stack.back();
    stack.pop_back();
    TDF_Label proto = visit.label;
    // An instance label gives the placement and the preferred name and colour; the label it refers
    // to gives the content, and the name or colour the instance lacks.
    if (XCAFDoc_ShapeTool::IsReference(visit.label))
      XCAFDoc_ShapeTool::GetReferredShape(visit.label, proto);
    const bool assembly = XCAFDoc_ShapeTool::IsAssembly(proto);
    std::string name = Usable(NameOf(visit.label));
    if (name.empty()) name = Usable(NameOf(proto));
    if (name.empty()) name = assembly ? "Assembly" : "Part";
    const int seen = ++used[{visit.parent, name}];
    if (seen > 1) name += " (" + std::to_string(seen) + ")";
    // The top shape is at depth 1, so with maxDepth 2 an object on the third level is refused.
    if (visit.depth > options.maxDepth)
      return "the assembly nests deeper than " + std::to_string(options.maxDepth) +
             " levels (the limit) at " + Quoted(name);
    const std::size_t at = Add(name, assembly ? "Assembly" : "Part", visit.parent);
    PlacementOf(XCAFDoc_ShapeTool::GetShape(visit.label).Location(), data.objects[at], data);
    std::optional<std::array<float, 3>> colour = ColourOf(visit.label, colours, materials);
    if (!colour && proto != visit.label) colour = ColourOf(proto, colours, materials);
    data.objects[at].colour = colour;
    if (!assembly) {
      Prototype& prototype = PrototypeOf(proto);
      if (prototype.name.empty()) prototype.name = data.objects[at].name;
      parts.emplace_back(at, &prototype);
      continue;
    }
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(proto, components, false);
    // Pushed last to first, so that they are popped, and their objects added, in the document's
    // order.
    for (int c = components.Length(); c >= 1; --c)
      stack.push_back({components.Value(c), at, visit.depth + 1});
  }
  return std::nullopt;
}

KEPModelResult Converter::Run() {
  shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  materials = XCAFDoc_DocumentTool::VisMaterialTool(doc->Main());
  const auto failed = [&](std::string message) {
    return KEPModelResult::Failed({file, 0, "cannot read " + Quoted(file) + ": " + message});
  };
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  if (free.IsEmpty()) return failed("the model holds no shape");
  data.unit = source.unit;
  data.types = {{"Assembly", ""}, {"Part", ""}, {"Face", ""}};
  std::size_t root = KEPObjectSpec::kNoParent;
  // Several free shapes are gathered under one made-up root assembly; a single one is the root
  // itself.
  if (free.Length() > 1) root = Add(source.stem.empty() ? "Model" : source.stem, "Assembly", root);
  for (int i = 1; i <= free.Length(); ++i)
    if (std::optional<std::string> problem = Walk(free.Value(i), root, 1)) return failed(*problem);
  if (source.brep) MeshAll(order, options);
  std::size_t budget = options.maxTriangles;
  for (Prototype* p : order) {
    std::optional<std::string> bad;
    if (!Triangulate(*p, budget, bad))
      return failed("the model has more than " + std::to_string(options.maxTriangles) +
                    " triangles (the limit)");
    if (bad) return failed("part " + Quoted(p->name) + ": " + *bad);
    // Set only now, which is why the parts' mesh fields wait for the loop below.
    p->index = static_cast<std::uint32_t>(data.meshes.size());
    data.meshes.push_back(p->mesh);
  }
  // The faces come after every other object, each under its part: parents stay before children.
  for (const auto& [part, p] : parts) {
    data.objects[part].mesh = p->index;
    const std::size_t faces = p->faceNames.size();
    std::map<std::string, int> names;
    for (std::size_t f = 0; f < faces; ++f) {
      // The number is the face's place in the part, counted with the named faces: if only the
      // second of three faces has a name, the others are Face1 and Face3.
      std::string name = p->faceNames[f].empty() ? "Face" + std::to_string(f + 1) : p->faceNames[f];
      if (const int seen = ++names[name]; seen > 1) name += " (" + std::to_string(seen) + ")";
      const std::size_t at = Add(name, "Face", part);
      data.objects[at].mesh = p->index;
      // Names the run of the same number, as PrototypeOf and Triangulate both map the faces of the
      // same shape.
      data.objects[at].face = static_cast<std::uint32_t>(f);
      data.objects[at].colour = p->faceColours[f];
    }
  }
  return {std::move(data), std::nullopt};
}

}  // namespace

KEPModelResult KEPConvertXcaf(const Handle(TDocStd_Document) & doc, const KEPXcafSource& source,
                              const KEPModelReadOptions& options, const std::string& file) {
  Converter converter{doc, source, options, file, {}, {}, {}, {}, {}, {}, {}};
  return converter.Run();
}
