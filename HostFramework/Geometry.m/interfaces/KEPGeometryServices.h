// KEPGeometryServices: the geometry of the product structures for command code (measure, mass
// properties, clash): boxes, triangles, distances, areas, volumes. Static, like the product
// services; every figure is in product coordinates and in the model's unit (a length in it, an
// area in its square, a volume in its cube), and nothing here depends on whether an object is
// shown.
//
// What an object is made of: its own boxes (KEPProductObject::Boxes) and its own run of a mesh
// (KEPProductObject::Mesh: a part's whole mesh, a face's run of it), placed; or, for an object
// that has neither (an assembly), what its children are made of. A part's faces are children that
// lie on its side: a part with boxes or a mesh of its own is not made of them again. Box and
// Triangles answer from both, and so do the figures below.
//
// Area, volume and centre of mass are those of the object's triangles taken as the surface of a
// solid (the divergence theorem: a cone from one point to each triangle, signed by the way the
// triangle faces, summed). On a closed surface facing out (IsClosed) they are the solid's; facing
// in, the volume comes out negated. An open surface (a face alone, a sheet, a mesh with holes)
// has its true area, but its volume and centre are those of the solid its holes would bound if
// each were closed by a fan from the centre of its box: a figure with no meaning of its own, for
// which a command should say the surface is open.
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
  /// exact between boxes that no placement turns, else between their triangles (see below). 0
  /// when they touch or overlap (one holding the other included).
  static std::optional<Nearest> MinimumDistance(const KEPProductObject* first,
                                                const KEPProductObject* second);
  /// The area of the object's surface and the volume it bounds (see above). Where boxes or parts
  /// overlap or touch, each is counted whole: the shared volume as often as they hold it, and the
  /// sides inside the union too (they are not merged into one solid).
  static double Area(const KEPProductObject* object);
  static double Volume(const KEPProductObject* object);
  /// The centre of mass at a uniform density (overlaps weighing as Volume counts them); none when
  /// the volume is 0.
  static std::optional<Point> CentreOfMass(const KEPProductObject* object);
  /// Whether the object's triangles bound a solid (see above), so that its volume and centre
  /// are figures of the solid.
  static bool IsClosed(const KEPProductObject* object);

  /// The same figures on triangles given by the caller (a face's, a mesh of one's own), in their
  /// coordinates. The distance is between the surfaces, found through a tree of boxes over each
  /// set so that it does not grow as the product of their counts; it is 0 where they cross or
  /// touch, and where one closed surface holds the other (a solid inside a solid).
  static std::optional<Nearest> MinimumDistance(const std::vector<Triangle>& first,
                                                const std::vector<Triangle>& second);
  static double Area(const std::vector<Triangle>& triangles);
  static double Volume(const std::vector<Triangle>& triangles);
  static std::optional<Point> CentreOfMass(const std::vector<Triangle>& triangles);
  /// Every side of a triangle met by a side running the other way as often, corners equal to
  /// within a billionth of the set's size.
  static bool IsClosed(const std::vector<Triangle>& triangles);
};
