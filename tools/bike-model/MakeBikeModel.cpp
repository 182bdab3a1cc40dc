// make-bike-model: builds the sample bike as B-rep solids and writes it as STEP (AP214, in
// millimetres, with names and colours), with its type map beside it:
//   make-bike-model examples/data
// writes examples/data/bike.step and examples/data/bike.step.types. The tree is that of the JSON
// bike (examples/data/bike.json): the same products, assemblies, parts, names and placements, and
// each part's shape lies where the JSON gives its boxes: tubes as cylinders along the frame's
// lines, wheels as tori with spokes, a tapering saddle, two chain rings. The second revision's
// parts are the first's, shared, as a real assembly shares a part it uses twice.
#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Shapes by what they are, in millimetres; x runs from the rear axle forwards, y across, z up.
TopoDS_Shape Tube(gp_Pnt from, gp_Pnt to, double radius) {
  const gp_Vec along(from, to);
  return BRepPrimAPI_MakeCylinder(gp_Ax2(from, gp_Dir(along)), radius, along.Magnitude()).Shape();
}
TopoDS_Shape Block(gp_Pnt at, double dx, double dy, double dz) {
  return BRepPrimAPI_MakeBox(at, dx, dy, dz).Shape();
}
/// A ring around the axle (along y) through `centre`.
TopoDS_Shape Ring(gp_Pnt centre, double radius, double thickness) {
  return BRepPrimAPI_MakeTorus(gp_Ax2(centre, gp::DY()), radius, thickness).Shape();
}
/// A disc on the axle from `start`, `width` across.
TopoDS_Shape Disc(gp_Pnt start, double radius, double width) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(start, gp::DY()), radius, width).Shape();
}
TopoDS_Shape Compound(const std::vector<TopoDS_Shape>& shapes) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& s : shapes) builder.Add(compound, s);
  return compound;
}
/// `count` spokes from the hub to the rim, in the wheel's plane (y = 0) around `centre`.
TopoDS_Shape Spokes(gp_Pnt centre, double hub, double rim, int count) {
  std::vector<TopoDS_Shape> spokes;
  for (int i = 0; i < count; ++i) {
    const double a = 2 * std::numbers::pi * i / count;
    const gp_Vec d(std::cos(a), 0, std::sin(a));
    spokes.push_back(Tube(centre.Translated(d * hub), centre.Translated(d * rim), 2));
  }
  return Compound(spokes);
}
/// The saddle: 260 long, 140 wide at the back, narrowing to 40 at the nose (forwards), 50 high,
/// its lowest rear corner at `rear` (y across from +70 to -70).
TopoDS_Shape Saddle(gp_Pnt rear) {
  // The wedge narrows along its own y, made to run forwards (world x); its x runs across.
  const gp_Ax2 axes(rear, gp::DZ(), -gp::DY());
  return BRepPrimAPI_MakeWedge(axes, 140, 260, 50, 50, 0, 90, 50).Shape();
}

struct Colour {
  double r, g, b;
};
constexpr Colour kFrame{0.75, 0.1, 0.1};
constexpr Colour kSteel{0.6, 0.6, 0.64};
constexpr Colour kRubber{0.1, 0.1, 0.1};
constexpr Colour kAlloy{0.8, 0.8, 0.82};
constexpr Colour kBlack{0.18, 0.18, 0.2};

struct PartSpec {
  std::string name;
  TopoDS_Shape shape;
  Colour colour;
};
struct Node {
  std::string name;
  gp_Vec placement;
  std::vector<std::string> parts;  // by name, in the order of the JSON bike
  std::vector<Node> children;      // assemblies after its parts, as listed in `order`
  std::vector<std::string> order;  // every child's name in the JSON bike's order
};

std::vector<PartSpec> Parts() {
  const gp_Pnt wheel(0, 0, 350);  // each wheel's axle, in its own assembly
  return {
      // Frame
      {"TopTube", Tube({370, 0, 830}, {950, 0, 830}, 15), kFrame},
      {"DownTube", Tube({430, 0, 330}, {980, 0, 615}, 17), kFrame},
      {"SeatTube", Tube({415, 0, 300}, {380, 0, 850}, 15), kFrame},
      {"HeadTube", Tube({970, 0, 680}, {970, 0, 870}, 20), kFrame},
      {"ChainStayLeft", Tube({0, -52.5, 322.5}, {420, -52.5, 322.5}, 7.5), kFrame},
      {"ChainStayRight", Tube({0, 52.5, 322.5}, {420, 52.5, 322.5}, 7.5), kFrame},
      {"SeatStayLeft", Tube({0, -49, 380}, {360, -49, 686.7}, 6), kFrame},
      {"SeatStayRight", Tube({0, 49, 380}, {360, 49, 686.7}, 6), kFrame},
      {"BottomBracket", Tube({420, -40, 300}, {420, 40, 300}, 25), kSteel},
      // Fork
      {"Steerer", Tube({970, 0, 885}, {970, 0, 940}, 15), kFrame},
      {"Crown", Block({960, -50, 640}, 50, 100, 40), kFrame},
      {"BladeLeft", Tube({1000, -37.5, 640}, {1050, -37.5, 350}, 12), kFrame},
      {"BladeRight", Tube({1000, 37.5, 640}, {1050, 37.5, 350}, 12), kFrame},
      {"Headset", Tube({970, 0, 870}, {970, 0, 885}, 25), kSteel},
      // FrontWheel and RearWheel, each around its own axle
      {"FrontRim", Ring(wheel, 270, 12), kAlloy},
      {"FrontHub", Disc(wheel.Translated({0, -28, 0}), 40, 56), kSteel},
      {"FrontTire", Ring(wheel, 320, 30), kRubber},
      {"FrontSpokes", Spokes(wheel, 40, 258, 16), kSteel},
      {"RearRim", Ring(wheel, 270, 12), kAlloy},
      {"RearHub", Disc(wheel.Translated({0, -28, 0}), 40, 56), kSteel},
      {"RearTire", Ring(wheel, 320, 30), kRubber},
      {"RearSpokes", Spokes(wheel, 40, 258, 16), kSteel},
      {"Cassette", Disc(wheel.Translated({0, 30, 0}), 30, 14), kSteel},
      // Drivetrain: two chain rings on the crank's axle, the chain's two runs to the cassette
      {"Crankset", Compound({Disc({420, 60, 300}, 80, 4), Disc({420, 66, 300}, 60, 4)}), kSteel},
      {"Chain",
       Compound({Tube({0, 65, 379}, {420, 65, 379}, 4), Tube({0, 65, 284}, {420, 65, 284}, 4)}),
       kBlack},
      {"FrontDerailleur", Block({400, 72, 390}, 40, 20, 30), kSteel},
      {"RearDerailleur", Block({-20, 50, 230}, 50, 20, 90), kSteel},
      {"PedalLeft", Block({380, -150, 200}, 80, 70, 20), kBlack},
      {"PedalRight", Block({460, 80, 380}, 80, 70, 20), kBlack},
      // Cockpit
      {"Handlebar", Tube({1045, -130, 960}, {1045, 130, 960}, 15), kAlloy},
      {"Stem", Block({955, -20, 940}, 90, 40, 30), kAlloy},
      {"StemBolt", Tube({1008, 0, 970}, {1008, 0, 980}, 8), kSteel},
      {"GripLeft", Tube({1045, -220, 960}, {1045, -130, 960}, 20), kBlack},
      {"GripRight", Tube({1045, 130, 960}, {1045, 220, 960}, 20), kBlack},
      {"BrakeLeverFront", Block({1050, 110, 925}, 60, 20, 15), kBlack},
      {"BrakeLeverRear", Block({1050, -130, 925}, 60, 20, 15), kBlack},
      // On the bike itself
      {"Saddle", Saddle({230, 70, 930}), kBlack},
      {"SeatPost", Tube({367, 0, 850}, {367, 0, 930}, 12), kAlloy},
      {"SeatClamp", Tube({367, 0, 840}, {367, 0, 860}, 22), kSteel},
  };
}

Node Tree() {
  const auto assembly = [](std::string name, std::vector<std::string> parts, gp_Vec at = {}) {
    Node n{std::move(name), at, parts, {}, parts};
    return n;
  };
  Node bike{"Bike", {}, {"Saddle", "SeatPost", "SeatClamp"}, {}, {}};
  bike.children = {
      assembly("Frame", {"TopTube", "DownTube", "SeatTube", "HeadTube", "ChainStayLeft",
                         "ChainStayRight", "SeatStayLeft", "SeatStayRight", "BottomBracket"}),
      assembly("Fork", {"Steerer", "Crown", "BladeLeft", "BladeRight", "Headset"}),
      assembly("FrontWheel", {"FrontRim", "FrontHub", "FrontTire", "FrontSpokes"}, {1050, 0, 0}),
      assembly("RearWheel", {"RearRim", "RearHub", "RearTire", "RearSpokes", "Cassette"}),
      assembly("Drivetrain", {"Crankset", "Chain", "FrontDerailleur", "RearDerailleur", "PedalLeft",
                              "PedalRight"}),
      assembly("Cockpit", {"Handlebar", "Stem", "StemBolt", "GripLeft", "GripRight",
                           "BrakeLeverFront", "BrakeLeverRear"})};
  bike.order = {"Frame",   "Fork",   "FrontWheel", "RearWheel", "Drivetrain",
                "Cockpit", "Saddle", "SeatPost",   "SeatClamp"};
  Node revB{"BikeRevB", {0, 1500, 0}, {"Saddle", "SeatPost"}, {}, {}};
  revB.children = {assembly("Frame", {"TopTube", "DownTube", "SeatTube", "HeadTube"})};
  revB.order = {"Frame", "Saddle", "SeatPost"};
  Node top{"", {}, {}, {bike, revB}, {"Bike", "BikeRevB"}};
  return top;
}

constexpr const char* kTypeMap =
    R"(# The sample bike's finer types, by name: the STEP reader types its objects by structure alone
# (Assembly, Part, Face); these give them the types of the JSON bike (see docs/models.md).
Product :
Tube : Part
Bearing : Part
Fastener : Part

Bike = Product
BikeRevB = Product
*Tube = Tube
*Stay* = Tube
Steerer = Tube
Handlebar = Tube
SeatPost = Tube
BottomBracket = Bearing
Headset = Bearing
*Hub = Bearing
StemBolt = Fastener
SeatClamp = Fastener
)";

class Writer {
 public:
  Writer() {
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", _document);
    _shapes = XCAFDoc_DocumentTool::ShapeTool(_document->Main());
    _colours = XCAFDoc_DocumentTool::ColorTool(_document->Main());
  }

  void AddParts(const std::vector<PartSpec>& parts) {
    for (const PartSpec& p : parts) {
      const TDF_Label label = _shapes->AddShape(p.shape, false);
      TDataStd_Name::Set(label, p.name.c_str());
      _colours->SetColor(label,
                         Quantity_Color(p.colour.r, p.colour.g, p.colour.b, Quantity_TOC_RGB),
                         XCAFDoc_ColorGen);
      _parts[p.name] = label;
    }
  }

  /// The assembly of `node` (a product or an assembly), its children in their order, each moved
  /// by `offset` as well as by its own placement.
  TDF_Label AddAssembly(const Node& node, const gp_Vec& offset) {
    const TDF_Label label = _shapes->NewShape();
    TDataStd_Name::Set(label, node.name.c_str());
    for (const std::string& child : node.order) {
      TDF_Label referred;
      gp_Vec at = offset;
      if (const auto part = _parts.find(child); part != _parts.end()) {
        referred = part->second;
      } else {
        for (const Node& sub : node.children)
          if (sub.name == child) {
            referred = AddAssembly(sub, {});
            at += sub.placement;
          }
      }
      gp_Trsf placement;
      placement.SetTranslation(at);
      const TDF_Label component =
          _shapes->AddComponent(label, referred, TopLoc_Location(placement));
      TDataStd_Name::Set(component, child.c_str());
    }
    return label;
  }

  /// Each product a free shape. A free shape has no location of its own in the document, so a
  /// product placed away from the origin moves each of its children instead.
  void AddProducts(const Node& top) {
    for (const Node& product : top.children) AddAssembly(product, product.placement);
    _shapes->UpdateAssemblies();
  }

  bool Write(const std::string& file) {
    STEPCAFControl_Writer writer;  // sets the writer's defaults: ours only after it
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    // Curves on surfaces are what a reader can compute again: leaving them out makes the file
    // smaller by a third.
    Interface_Static::SetIVal("write.surfacecurve.mode", 0);
    writer.SetNameMode(true);
    writer.SetColorMode(true);
    if (!writer.Transfer(_document, STEPControl_AsIs)) return false;
    // A header that says what made the file, not when, so that building the bike again changes
    // little more than what changed (the order of the colours' styles may still vary).
    APIHeaderSection_MakeHeader header(writer.ChangeWriter().Model());
    header.SetName(new TCollection_HAsciiString("bike"));
    header.SetTimeStamp(new TCollection_HAsciiString("2027-01-01T00:00:00"));
    header.SetAuthorValue(1, new TCollection_HAsciiString("make-bike-model"));
    header.SetOriginatingSystem(new TCollection_HAsciiString("make-bike-model"));
    return writer.Write(file.c_str()) == IFSelect_RetDone;
  }

 private:
  Handle(TDocStd_Document) _document;
  Handle(XCAFDoc_ShapeTool) _shapes;
  Handle(XCAFDoc_ColorTool) _colours;
  std::map<std::string, TDF_Label> _parts;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-bike-model FOLDER  (writes FOLDER/bike.step and its type map)\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string step = (folder / "bike.step").string();
  // The library's own messages (its writer's statistics) are not this program's to print.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
  Writer writer;
  writer.AddParts(Parts());
  writer.AddProducts(Tree());
  if (!writer.Write(step)) {
    std::cerr << "make-bike-model: cannot write " << step << "\n";
    return 1;
  }
  std::ofstream map(step + ".types");
  map << kTypeMap;
  if (!map.flush()) {
    std::cerr << "make-bike-model: cannot write " << step << ".types\n";
    return 1;
  }
  std::cout << "wrote " << step << " (" << std::filesystem::file_size(step) << " bytes) and "
            << step << ".types\n";
  return 0;
}
