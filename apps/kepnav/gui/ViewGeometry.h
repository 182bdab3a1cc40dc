// What the 3D view draws, in the form the renderers take: the triangles of every part that has a
// shape (hidden ones too, so that show and hide change only colours) and their feature edges, each
// corner tagged with the index of its part, built once per load. Parts are in tree order. A
// renderer uploads it once and is then told only each part's colour.
#pragma once

#include "ViewCamera.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KEPProductObject;

namespace kepnav::gui {

struct SceneBox;

using Rgb = std::array<std::uint8_t, 3>;
/// A part's colour as drawn: alpha 255 opaque, 1..254 ghosted, 0 not drawn.
using Rgba = std::array<std::uint8_t, 4>;

/// The colour of a part whose model gives none.
constexpr Rgb kDefaultColour{150, 160, 175};

struct ViewPart {
  const KEPProductObject* object = nullptr;  // borrowed; null for a part made from a box alone
  std::uint32_t firstCorner = 0;             // into ViewGeometry::corners, three per triangle
  std::uint32_t corners = 0;
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Rgb colour = kDefaultColour;  // the model's own colour
};

struct ViewGeometry {
  std::vector<float> corners;             // x, y, z of each corner of each triangle
  std::vector<std::uint32_t> cornerPart;  // the part of each corner
  std::vector<float> edges;               // x, y, z of each end of each feature edge
  std::vector<std::uint32_t> edgePart;
  std::vector<ViewPart> parts;
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  /// Tells geometries apart for a renderer that keeps one uploaded: unique in the process.
  std::uint64_t serial = NextSerial();

  static std::uint64_t NextSerial();
  double meanPartSize = 0;  // the mean of the parts' box diagonals

  bool Empty() const { return parts.empty(); }
  /// The centre and radius of the sphere around everything.
  Vec3 Centre() const;
  double Radius() const;
};

/// An edge between two triangles is a feature edge when their normals part by more than this.
constexpr double kCreaseDegrees = 30;

/// Adds a part made of `triangles` (x, y, z of three corners each, counter-clockwise from outside)
/// with its feature edges: where the surface folds by more than the crease angle, or ends.
void AddPart(ViewGeometry& geometry, const KEPProductObject* object,
             const std::vector<std::array<Vec3, 3>>& triangles, const Rgb& colour);
/// The twelve triangles of a box.
std::vector<std::array<Vec3, 3>> BoxTriangles(const Vec3& min, const Vec3& max);
/// A geometry with one part per box (the paths of the boxes say which part is which).
std::shared_ptr<const ViewGeometry> GeometryOfBoxes(const std::vector<SceneBox>& boxes);
/// Every object with a shape of its own under `products`, in tree order.
std::shared_ptr<const ViewGeometry> GeometryOfProducts(
    const std::vector<KEPProductObject*>& products);
/// The objects with a shape of their own under `products`, in tree order: the parts of the
/// geometry GeometryOfProducts makes.
std::vector<const KEPProductObject*> ShapedObjects(const std::vector<KEPProductObject*>& products);
/// The bounds of each part drawn with these colours (alpha above 0), for fitting the camera.
std::vector<std::pair<Vec3, Vec3>> DrawnBoxes(const ViewGeometry& geometry,
                                              const std::vector<Rgba>& colours);
/// Whether `geometry` was made from exactly these objects in this order (then it can be kept).
bool MadeOf(const ViewGeometry& geometry, const std::vector<const KEPProductObject*>& objects);

}  // namespace kepnav::gui
