// KEPModelData: a model as a reader gives it, before any of it is in a session: product
// structures (typed objects, each with its boxes or mesh, placement and colour), the meshes they
// share, the unit of length, a table of types, and a catalogue of documents. Every reader of the
// model-format registry (KEPModelFormats) fills one; the session's loader adds it to the session
// whole or not at all.
#pragma once

#include "KEPHostFramework_export.h"

#include "KEPMesh.h"
#include "KEPPlacement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KEPTypeSpec {
  std::string type;
  std::string parent;  // empty: a root type
};

/// An axis-aligned box: its lowest corner and its sizes (each > 0).
struct KEPBoxSpec {
  std::array<double, 3> at{};
  std::array<double, 3> size{};
};

struct KEPObjectSpec {
  static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
  std::string name;
  std::string type;
  /// The index of the parent in KEPModelData::objects (parents come before their children), or
  /// kNoParent for a product structure's root.
  std::size_t parent = kNoParent;
  std::vector<KEPBoxSpec> boxes{};    // in the coordinates of its father, before the placement
  std::array<double, 3> placement{};  // moves the object's boxes and its children
  static constexpr std::uint32_t kNone = UINT32_MAX;
  /// The index in KEPModelData::rotations of the rotation applied before `placement`, or kNone.
  std::uint32_t rotation = kNone;
  /// The index in KEPModelData::meshes of what it is made of, or kNone. A part names its mesh; a
  /// face (a child of the part) names the same mesh and `face`, its run of triangles.
  std::uint32_t mesh = kNone;
  std::uint32_t face = kNone;                    // kNone: the whole mesh
  std::optional<std::array<float, 3>> colour{};  // red, green, blue in [0, 1]
};

struct KEPDocumentSpec {
  std::string name;
  std::string type;
  std::string id;
  // Optional, as the PLM system tells them (empty when the file gives none): what the chooser
  // shows beside the name.
  std::string revision;
  std::string state;
  std::string date;
};

struct KEPHOST_API KEPModelData {
  std::vector<KEPTypeSpec> types;
  std::vector<KEPObjectSpec> objects;
  std::vector<KEPDocumentSpec> documents;
  /// Shared by every object that names it (an assembly used twice names each of its meshes twice):
  /// the session holds them as they are, not a copy.
  std::vector<std::shared_ptr<const KEPMesh>> meshes;
  std::vector<KEPRotation> rotations;
  /// The unit of length of every coordinate ("mm", "m", "in"); empty when the model does not say.
  std::string unit;

  /// "Bike/Frame/TopTube": the path of objects[index], made on demand.
  std::string PathOf(std::size_t index) const;
  /// What is wrong with the meshes, rotations, placements and colours, and where (a mesh's point
  /// not finite, a triangle naming a point it lacks, an object naming a mesh, face or rotation
  /// there is none of); none when they can be used as they are. The loader asks before it adds
  /// anything.
  std::optional<std::string> CheckGeometry() const;
};
