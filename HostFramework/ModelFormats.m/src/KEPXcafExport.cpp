/*
 * Fills an XCAF document from the session's objects in two passes. The first makes a label for
 * each object without a mesh, as an assembly, and for a mesh object that has no parent. The second
 * adds the objects that have a parent as components of that parent's label, which must exist by
 * then. Both passes get mesh shapes through one cache, so occurrences of a mesh share a label.
 * Objects that are runs of their parent's mesh are passed over, as ShapeOf already writes them as
 * faces.
 */
#include "KEPXcafExport.h"

#include <BRep_Builder.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_Color.hxx>
#include <TDataStd_Name.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <vector>

namespace {

/// The mesh as a compound of one face a run, each holding its own triangulation.
TopoDS_Shape ShapeOf(const KEPMesh& mesh) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (std::size_t f = 0; f < mesh.Faces(); ++f) {
    const std::array<std::uint32_t, 2> run = mesh.FaceRange(f);
    // A run without triangles gives no face, so the compound can have fewer faces than the mesh
    // has runs.
    if (run[0] >= run[1]) continue;
    // The run's own points, numbered from 1 as Open CASCADE numbers them.
    std::vector<int> number(mesh.points.size(), 0);
    // The reverse of number, where 0 means not met yet. For triangles (7, 2, 9) and (9, 2, 4),
    // used becomes 7, 2, 9, 4 and the triangles are written as (1, 2, 3) and (3, 2, 4).
    std::vector<std::uint32_t> used;
    for (std::uint32_t t = run[0]; t < run[1]; ++t)
      for (std::uint32_t p : mesh.triangles[t])
        if (number[p] == 0) {
          used.push_back(p);
          number[p] = static_cast<int>(used.size());
        }
    Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(
        static_cast<int>(used.size()), static_cast<int>(run[1] - run[0]), false);
    for (std::size_t i = 0; i < used.size(); ++i) {
      const KEPMesh::Point& p = mesh.points[used[i]];
      triangulation->SetNode(static_cast<int>(i + 1), gp_Pnt(p[0], p[1], p[2]));
    }
    for (std::uint32_t t = run[0]; t < run[1]; ++t)
      triangulation->SetTriangle(
          static_cast<int>(t - run[0] + 1),
          Poly_Triangle(number[mesh.triangles[t][0]], number[mesh.triangles[t][1]],
                        number[mesh.triangles[t][2]]));
    TopoDS_Face face;
    builder.MakeFace(face, triangulation);
    builder.Add(compound, face);
  }
  return compound;
}

TopLoc_Location LocationOf(const KEPObjectSpec& o, const KEPModelData& data) {
  // An index outside the list stands for no rotation.
  const KEPRotation& r =
      o.rotation < data.rotations.size() ? data.rotations[o.rotation] : kKEPNoRotation;
  const std::array<double, 3>& t = o.placement;
  gp_Trsf trsf;
  // SetValues takes three rows of four: a row of the rotation, then that axis's translation.
  trsf.SetValues(r[0], r[1], r[2], t[0], r[3], r[4], r[5], t[1], r[6], r[7], r[8], t[2]);
  return TopLoc_Location(trsf);
}

/// Whether the object is a face of its father's mesh, written with the mesh and not on its own.
bool IsRun(const KEPModelData& data, const KEPObjectSpec& o) {
  // A face object whose parent has another mesh, or none, is not a run and is written as a
  // component with its whole mesh.
  return o.mesh != KEPObjectSpec::kNone && o.face != KEPObjectSpec::kNone &&
         o.parent != KEPObjectSpec::kNoParent && data.objects[o.parent].mesh == o.mesh;
}

}  // namespace

void KEPFillXcaf(const KEPModelData& data, const Handle(TDocStd_Document) & doc) {
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  std::vector<TDF_Label> meshLabels(data.meshes.size());
  const auto meshLabel = [&](std::uint32_t mesh, const std::string& name) {
    if (meshLabels[mesh].IsNull()) {
      // The false keeps the compound as one shape; otherwise AddShape would split it into an
      // assembly with a component for each face.
      meshLabels[mesh] = shapes->AddShape(ShapeOf(*data.meshes[mesh]), false);
      TDataStd_Name::Set(meshLabels[mesh], name.c_str());
    }
    return meshLabels[mesh];
  };
  const auto colour = [&](const TDF_Label& label, const KEPObjectSpec& o) {
    if (!o.colour) return;
    const std::array<float, 3>& c = *o.colour;
    // The stored components are sRGB values, as the conversion from XCAF reads them, so the same
    // type is named here.
    colours->SetColor(label, Quantity_Color(c[0], c[1], c[2], Quantity_TOC_sRGB),
                      XCAFDoc_ColorSurf);
  };
  // The assemblies first, so that each component has its assembly to go into.
  std::vector<TDF_Label> labels(data.objects.size());
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const KEPObjectSpec& o = data.objects[i];
    if (IsRun(data, o)) continue;
    if (o.mesh == KEPObjectSpec::kNone) {
      labels[i] = shapes->NewShape();
      TDataStd_Name::Set(labels[i], o.name.c_str());
    } else if (o.parent == KEPObjectSpec::kNoParent) {
      labels[i] = meshLabel(o.mesh, o.name);  // a part alone: the model's one shape
      colour(labels[i], o);
    }
  }
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const KEPObjectSpec& o = data.objects[i];
    if (o.parent == KEPObjectSpec::kNoParent || IsRun(data, o)) continue;
    const TDF_Label what = o.mesh == KEPObjectSpec::kNone ? labels[i] : meshLabel(o.mesh, o.name);
    const TDF_Label component = shapes->AddComponent(labels[o.parent], what, LocationOf(o, data));
    TDataStd_Name::Set(component, o.name.c_str());
    // Set on the component and not only on the shared shape, so that occurrences of one mesh can
    // differ in colour.
    colour(component, o);
    // The glTF writer takes a mesh's material from its shape: the first occurrence's colour.
    Quantity_Color any;
    // An occurrence without a colour leaves the shape uncoloured, so the first one that has a
    // colour sets it and later ones do not replace it.
    if (o.mesh != KEPObjectSpec::kNone && !colours->GetColor(what, XCAFDoc_ColorSurf, any))
      colour(what, o);
  }
  // Must follow the last AddComponent, as it rebuilds the assemblies' compound shapes from their
  // components.
  shapes->UpdateAssemblies();
}
