// The figures on triangles against the exact figures of the shapes they mesh: a box and a
// cylinder of known sizes are made and meshed by Open CASCADE, their triangles handed to the
// geometry services, and area, volume, centre of mass and distances compared with what
// Open CASCADE computes on the exact shapes, within what the mesh's deflection allows.
#include "KEPGeometryServices.h"
#include "KEPSessionTest.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Triangles = std::vector<KEPGeometryServices::Triangle>;
using Point = KEPGeometryServices::Point;

constexpr double kDeflection = 0.01;

/// The shape meshed to kDeflection, as the services take triangles: placed, facing out.
Triangles Mesh(const TopoDS_Shape& shape) {
  BRepMesh_IncrementalMesh mesher(shape, kDeflection, false, 0.1, false);
  Triangles triangles;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
    if (mesh.IsNull()) continue;
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= mesh->NbTriangles(); ++i) {
      int n[3];
      mesh->Triangle(i).Get(n[0], n[1], n[2]);
      if (reversed) std::swap(n[1], n[2]);
      KEPGeometryServices::Triangle t;
      for (int k = 0; k < 3; ++k) {
        const gp_Pnt p = mesh->Node(n[k]).Transformed(location.Transformation());
        t[k] = {p.X(), p.Y(), p.Z()};
      }
      triangles.push_back(t);
    }
  }
  return triangles;
}

struct Shape {
  const char* name;
  TopoDS_Shape (*make)();
  double radius;  // of its curved sides (0: none), which the mesh cuts inside by kDeflection
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

TopoDS_Shape Box() { return BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 10, 20, 30).Shape(); }
TopoDS_Shape Cylinder() {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(40, 10, 0), gp::DZ()), 5, 20).Shape();
}
TopoDS_Shape TiltedCylinder() {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 50, 5), gp_Dir(1, 1, 1)), 3, 12).Shape();
}

class MassProperties : public KEPSessionTest, public testing::WithParamInterface<Shape> {};

TEST_P(MassProperties, AreThoseOfTheExactShapeWithinTheDeflection) {
  const TopoDS_Shape shape = GetParam().make();
  const Triangles triangles = Mesh(shape);
  ASSERT_FALSE(triangles.empty());
  GProp_GProps surface;
  BRepGProp::SurfaceProperties(shape, surface);
  GProp_GProps solid;
  BRepGProp::VolumeProperties(shape, solid);
  // A chord kDeflection inside an arc of radius r loses about 4/3 kDeflection / r of the
  // length around it: the area and the volume no more than twice that.
  const double radius = GetParam().radius;
  const double relative = radius > 0 ? 2 * kDeflection / radius : 1e-12;

  EXPECT_TRUE(KEPGeometryServices::IsClosed(triangles));
  EXPECT_NEAR(KEPGeometryServices::Area(triangles), surface.Mass(), relative * surface.Mass());
  EXPECT_NEAR(KEPGeometryServices::Volume(triangles), solid.Mass(), relative * solid.Mass());
  const auto centre = KEPGeometryServices::CentreOfMass(triangles);
  ASSERT_TRUE(centre);
  const gp_Pnt exact = solid.CentreOfMass();
  EXPECT_LT(exact.Distance(gp_Pnt((*centre)[0], (*centre)[1], (*centre)[2])), kDeflection);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MassProperties,
                         testing::Values(Shape{"Box", Box, 0}, Shape{"Cylinder", Cylinder, 5},
                                         Shape{"TiltedCylinder", TiltedCylinder, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

double DistanceToShape(const Point& p, const TopoDS_Shape& shape) {
  BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(gp_Pnt(p[0], p[1], p[2])), shape);
  return distance.Value();
}

struct Apart {
  const char* name;
  TopoDS_Shape (*first)();
  TopoDS_Shape (*second)();
};
void PrintTo(const Apart& a, std::ostream* os) { *os << a.name; }

class Distance : public KEPSessionTest, public testing::WithParamInterface<Apart> {};

TEST_P(Distance, IsTheExactOneWithinTheDeflectionAtPointsOnBothShapes) {
  const TopoDS_Shape first = GetParam().first();
  const TopoDS_Shape second = GetParam().second();
  const auto nearest = KEPGeometryServices::MinimumDistance(Mesh(first), Mesh(second));
  ASSERT_TRUE(nearest);
  BRepExtrema_DistShapeShape exact(first, second);
  ASSERT_TRUE(exact.IsDone());
  // The meshes lie inside the curved sides by at most kDeflection each.
  EXPECT_NEAR(nearest->distance, exact.Value(), 2 * kDeflection);
  EXPECT_GE(nearest->distance, exact.Value() - 1e-9);
  EXPECT_LT(DistanceToShape(nearest->onFirst, first), kDeflection);
  EXPECT_LT(DistanceToShape(nearest->onSecond, second), kDeflection);
  const Point gap{nearest->onSecond[0] - nearest->onFirst[0],
                  nearest->onSecond[1] - nearest->onFirst[1],
                  nearest->onSecond[2] - nearest->onFirst[2]};
  EXPECT_NEAR(std::hypot(gap[0], gap[1], gap[2]), nearest->distance, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Distance,
                         testing::Values(Apart{"BoxToCylinder", Box, Cylinder},
                                         Apart{"CylinderToTiltedCylinder", Cylinder,
                                               TiltedCylinder},
                                         Apart{"TiltedCylinderToBox", TiltedCylinder, Box}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
