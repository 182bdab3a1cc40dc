// Writes the rig of ModelReadersTest with Open CASCADE's own writers. A translation unit of its
// own: Open CASCADE's headers and the stand-in's each name a GUID of their own.
#include "KEPModelRigWriter.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <Message_ProgressRange.hxx>
#include <RWGltf_CafWriter.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

/// Writes the rig as `stem`.step, .igs, .gltf and .glb (in millimetres, Z up, as the glTF writer is
/// told to turn them into its metres, Y up).
std::string KEPWriteModelRig(const std::string& stem) {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
  const TopoDS_Shape pin = BRepPrimAPI_MakeCylinder(5, 40).Shape();
  // Meshes both shapes before they enter the document: the glTF writer writes the triangles stored
  // on the faces, not exact surfaces, so an unmeshed shape would give it nothing to write.
  BRepMesh_IncrementalMesh(block, 0.1);
  BRepMesh_IncrementalMesh(pin, 0.1);
  // The false keeps the shape one simple part instead of having it split up as an assembly. The
  // label is the definition that the components below refer to.
  const TDF_Label blockLabel = shapes->AddShape(block, false);
  TDataStd_Name::Set(blockLabel, "Block");
  colours->SetColor(blockLabel, Quantity_Color(1, 0, 0, Quantity_TOC_sRGB), XCAFDoc_ColorSurf);
  const TDF_Label pinLabel = shapes->AddShape(pin, false);
  TDataStd_Name::Set(pinLabel, "Pin");
  const TDF_Label pair = shapes->NewShape();
  TDataStd_Name::Set(pair, "Pair");
  TDataStd_Name::Set(shapes->AddComponent(pair, blockLabel, TopLoc_Location()), "Block");
  gp_Trsf turn, move;
  turn.SetRotation(gp::OX(), M_PI / 2);
  move.SetTranslation(gp_Vec(5, 10, 30));
  // The product applies its right side first: the quarter turn takes the pin's axis from +z to -y,
  // then the move shifts it. Its base centre lands at (5, 10, 30) and its far end, (0, 0, 40)
  // before, at (5, -30, 30). Swapping the factors would turn the move too.
  TDataStd_Name::Set(shapes->AddComponent(pair, pinLabel, TopLoc_Location(move * turn)), "Pin");
  const TDF_Label rig = shapes->NewShape();
  TDataStd_Name::Set(rig, "Rig");
  // Left and Right are two placements of the one pair label, so the block and the pin keep a
  // single definition each though each occurs twice.
  TDataStd_Name::Set(shapes->AddComponent(rig, pair, TopLoc_Location()), "Left");
  gp_Trsf right;
  right.SetTranslation(gp_Vec(100, 0, 0));
  TDataStd_Name::Set(shapes->AddComponent(rig, pair, TopLoc_Location(right)), "Right");
  // Rebuilds the assemblies' own shapes from the components just added; it has to come before the
  // writers, which read the document.
  shapes->UpdateAssemblies();
  STEPCAFControl_Writer step;
  step.SetColorMode(true);
  step.SetNameMode(true);
  if (!step.Transfer(doc, STEPControl_AsIs) ||
      step.Write((stem + ".step").c_str()) != IFSelect_RetDone)
    return "the STEP writer failed";
  IGESCAFControl_Writer iges;
  iges.SetColorMode(true);
  iges.SetNameMode(true);
  if (!iges.Transfer(doc) || !iges.Write((stem + ".igs").c_str())) return "the IGES writer failed";
  for (const bool binary : {false, true}) {
    RWGltf_CafWriter gltf((stem + (binary ? ".glb" : ".gltf")).c_str(), binary);
    gltf.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
    // The input unit is given in metres: 0.001 says the document is in millimetres, so Right's
    // shift of 100 is written as 0.1.
    gltf.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
    if (!gltf.Perform(doc, TColStd_IndexedDataMapOfStringString(), Message_ProgressRange()))
      return "the glTF writer failed";
  }
  XCAFApp_Application::GetApplication()->Close(doc);
  return {};
}
