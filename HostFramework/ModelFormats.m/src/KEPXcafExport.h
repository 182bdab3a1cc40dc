// The model data of a session as an XCAF document, for Open CASCADE's writers: each mesh once, as
// a compound of faces that carry their triangles (one face a run), named after the first object
// made of it; every assembly an assembly; every other object a component placed as it is, with
// its name and colour. Faces of a part are the runs of its mesh, not objects of their own.
#pragma once

#include "KEPModelData.h"

#include <TDocStd_Document.hxx>

/// Fills `doc`, a new XCAF document.
void KEPFillXcaf(const KEPModelData& data, const Handle(TDocStd_Document) & doc);
