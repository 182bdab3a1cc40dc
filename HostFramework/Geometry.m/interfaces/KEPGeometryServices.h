// KEPGeometryServices: the geometry of the product structures for command code (measure, mass
// properties, clash): boxes, triangles, distances, areas, volumes. Static, like the product
// services; every figure is in product coordinates and in the model's units, and nothing here
// depends on whether an object is shown.
//
// What an object is made of: its own boxes (KEPProductObject::Boxes) and its own run of a mesh
// (KEPProductObject::Mesh: a part's whole mesh, a face's run of it), placed; or, for an object
// that has neither (an assembly), what its children are made of. A part's faces are children that
// lie on its side: a part with boxes or a mesh of its own is not made of them again. Box and
// Triangles answer from both; the figures below are of the boxes alone for now.
//
// Objects are borrowed; null, or an object made of nothing, gives an empty answer (no box, no
// triangles, no distance, 0, no centre).
#pragma once

#include "KEPHostFramework_export.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class KEPProductObject;

class KEPHOST_API KEPGeometryServices {
 public:
  using Point = std::array<double, 3>;
  /// An axis-aligned box by its lowest and highest corners.
  struct Bounds {
    Point low;
    Point high;
  };
  /// Three corners, counter-clockwise seen from outside the solid.
  using Triangle = std::array<Point, 3>;
  /// How near two objects come, and where: a point of each (the same point when they touch or
  /// overlap).
  struct Nearest {
    double distance;
    Point onFirst;
    Point onSecond;
  };

  /// The box that holds everything the object is made of.
  static std::optional<Bounds> Box(const KEPProductObject* object);
  /// What the object is made of as triangles: each box as 12, two per side, then the mesh's run.
  static std::vector<Triangle> Triangles(const KEPProductObject* object);
  /// Red, green and blue in [0, 1]: the object's own colour, else its nearest father's that has
  /// one (a face shows its part's); none when the model gives none on the way up.
  static std::optional<std::array<float, 3>> Colour(const KEPProductObject* object);
  /// The unit of length of the model the object came from, as its reader named it ("mm", "m"):
  /// the unit of every figure here. Empty when the model does not say (the JSON of boxes), or null.
  static std::string Unit(const KEPProductObject* object);
  /// The minimum distance between what two objects are made of, with the two nearest points;
  /// exact for boxes. 0 when they touch or overlap (one holding the other included).
  static std::optional<Nearest> MinimumDistance(const KEPProductObject* first,
                                                const KEPProductObject* second);
  /// The sum of the boxes' surface areas and of their volumes. Exact for boxes apart; where boxes
  /// overlap or touch, each is counted whole: the shared volume as often as boxes hold it, and
  /// the sides inside the union too (the boxes are not merged into one solid).
  static double Area(const KEPProductObject* object);
  static double Volume(const KEPProductObject* object);
  /// The centre of mass of the boxes at a uniform density (each box weighted by its volume, so
  /// that overlaps weigh as Volume counts them); none when the volume is 0.
  static std::optional<Point> CentreOfMass(const KEPProductObject* object);
};
