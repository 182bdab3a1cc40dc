// The conversion of an XCAF document, as Open CASCADE's readers fill it, into the model data of
// the session: the assembly structure with instance or product names, placements, colours and
// the unit; each part's shape meshed once (however many times it is used) into a mesh whose runs
// are its faces, named Face1... in topological order, or after the mesh reader's primitive where
// the reader names it. Limits of the read options hold: a model too deep or of too many triangles
// is refused, naming where.
#pragma once

#include "KEPModelData.h"
#include "KEPModelReadOptions.h"
#include "KEPModelResult.h"

#include <TDocStd_Document.hxx>

#include <string>

struct KEPXcafSource {
  /// Whether the shapes are B-rep to be meshed (STEP, IGES); a mesh reader's faces carry their
  /// triangles already.
  bool brep = true;
  /// The unit of the document's coordinates ("mm").
  std::string unit;
  /// The product's name when the document has several free shapes: the file's stem.
  std::string stem;
};

/// Converts `doc`; `file` names the model in errors.
KEPModelResult KEPConvertXcaf(const Handle(TDocStd_Document) & doc, const KEPXcafSource& source,
                              const KEPModelReadOptions& options, const std::string& file);
