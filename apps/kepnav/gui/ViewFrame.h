// One frame of the 3D view as the renderers take it: the geometry, each part's colour, the camera's
// matrices, the section plane and whether edges are drawn. Both renderers (OpenGL and software)
// draw the same frame the same way: lit from near the eye on both sides of every triangle, the
// opaque parts with a depth buffer, then the ghosted ones over them, then the feature edges.
#pragma once

#include "ViewCamera.h"
#include "ViewGeometry.h"

#include <array>
#include <vector>

namespace kepnav::gui {

struct ViewFrame {
  const ViewGeometry* geometry = nullptr;      // borrowed
  const std::vector<Rgba>* colours = nullptr;  // borrowed; one per part of the geometry
  Matrix4 viewProjection{};
  Matrix4 view{};
  bool edges = true;
  /// What is kept: the points p with a*x + b*y + c*z + d >= 0 (all of them by default).
  std::array<double, 4> section{0, 0, 0, 1};
  Rgb background{238, 241, 245};
  int width = 1;
  int height = 1;
};

/// How light a side is drawn: the share of its colour a side facing along `normal` (unit, in the
/// camera's frame: x right, y up, z towards the viewer) gets. Both sides alike.
inline double Lightness(double nx, double ny, double nz) {
  // A light above and to the left of the eye, so that the sides of a box differ.
  constexpr double kLight[3] = {-0.30, 0.50, 0.81};
  const double facing = nx * kLight[0] + ny * kLight[1] + nz * kLight[2];
  return 0.35 + 0.65 * (facing < 0 ? -facing : facing);
}
/// Whether the feature edges are worth drawing from this camera: not where the parts are so small
/// on the screen (a product of many thousands seen whole) that their edges would cover them.
inline bool EdgesShowAt(const ViewGeometry& geometry, const ViewCamera& camera) {
  constexpr double kLeastPixels = 10;  // a part's diagonal, for its edges to be told apart
  return geometry.meanPartSize * camera.PixelsPerUnitAtTarget() >= kLeastPixels;
}
/// The colour of an edge: its part's, darker.
constexpr double kEdgeShade = 0.35;

}  // namespace kepnav::gui
