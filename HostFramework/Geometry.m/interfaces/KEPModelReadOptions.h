// KEPModelReadOptions: how the readers of B-rep and mesh models read: how finely B-rep is meshed
// and the limits that keep a model's memory bounded. Every front end reads with the defaults
// unless the user sets them.
#pragma once

#include <cstddef>

struct KEPModelReadOptions {
  /// The largest distance, in the model's unit, between a B-rep face and its triangles; 0: a
  /// thousandth of the diagonal of each part's box (so that a bolt and a chassis are each meshed
  /// to their size).
  double deflection = 0;
  /// The largest angle, in radians, between the normals of neighbouring triangles of a face.
  double angle = 0.5;
  /// A model of more triangles, all occurrences counted once per mesh, is refused.
  std::size_t maxTriangles = 50'000'000;
  /// A model whose assemblies nest deeper than this is refused.
  int maxDepth = 256;
};
