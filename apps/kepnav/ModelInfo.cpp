/*
 * Loads a model file through the same steps a session needs, then prints a plain-text summary of
 * it. The file is first read into model data, and that data is then added to a session opened just
 * for this call. Counts and triangles come from the model data, while the bounds come from the
 * products the session holds. Nothing goes to `out` until reading and loading have both succeeded,
 * so a failure leaves one message on `err` and status 2.
 */
#include "ModelInfo.h"

#include "KEPGeometryServices.h"
#include "KEPHostSession.h"
#include "KEPModelFormats.h"
#include "KEPSessionLoader.h"
#include "ProductData.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

namespace kepnav {
namespace {

std::string Seconds(std::chrono::steady_clock::duration d) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(3) << std::chrono::duration<double>(d).count() << " s";
  return text.str();
}

// Six significant digits, not six decimals, since std::fixed is not set: 1234.5678 gives "1234.57"
// and 12345678 gives "1.23457e+07".
std::string Number(double v) {
  std::ostringstream text;
  text << std::setprecision(6) << v;
  return text.str();
}

}  // namespace

int PrintModelInfo(const std::string& file, const InputLimits& limits, std::ostream& out,
                   std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  DataResult data = LoadProductDataFile(file, limits);
  if (data.error) {
    err << "kepnav: " << data.error->Describe() << "\n";
    return 2;
  }
  // Taken before the session opens, so the time to open it counts under "loaded in".
  const auto read = std::chrono::steady_clock::now();
  std::unique_ptr<KEPHostSession> session = KEPHostSession::Open();
  if (!session) {
    err << "kepnav: no session could be opened to load the model in\n";
    return 2;
  }
  if (std::optional<std::string> problem = KEPSessionLoader::Add(*data.value, *session)) {
    err << "kepnav: " << file << ": " << *problem << "\n";
    return 2;
  }
  const auto loaded = std::chrono::steady_clock::now();

  const KEPModelData& model = *data.value;
  // The format as the registry told it: by the signature at the start of the content.
  std::string head(4096, '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer leaves zeros behind its content; cutting to the bytes read
  // keeps them out of the choice of format.
  head.resize(static_cast<std::size_t>(in.gcount()));
  const KEPModelFormat& format = KEPModelFormats::Choose(head, file);
  std::map<std::string, std::size_t> byType;
  std::size_t products = 0, occurrences = 0, placedTriangles = 0, boxes = 0;
  for (const KEPObjectSpec& o : model.objects) {
    ++byType[o.type];
    products += o.parent == KEPObjectSpec::kNoParent;
    boxes += o.boxes.size();
    // A part holds its whole mesh; its faces name runs of it, counted with the part.
    if (o.mesh != KEPObjectSpec::kNone &&
        (o.face == KEPObjectSpec::kNone || o.parent == KEPObjectSpec::kNoParent ||
         model.objects[o.parent].mesh != o.mesh)) {
      // A part with mesh 3 whose faces also name mesh 3 counts once, at the part. A mesh that two
      // parts use counts twice here, and so do its triangles, while the sum over model.meshes
      // below takes it once.
      ++occurrences;
      placedTriangles += model.meshes[o.mesh]->triangles.size();
    }
  }
  std::size_t meshTriangles = 0;
  for (const auto& mesh : model.meshes) meshTriangles += mesh->triangles.size();
  std::optional<KEPGeometryServices::Bounds> bounds;
  for (const KEPProductObject* product : session->Model().Products())
    if (const auto box = KEPGeometryServices::Box(product)) {
      // The first box seeds the bounds, so no made-up start value can leak into the result. With
      // no box at all they stay empty and print as "none (no shape)".
      if (!bounds) bounds = box;
      for (int axis = 0; axis < 3; ++axis) {
        bounds->low[axis] = std::min(bounds->low[axis], box->low[axis]);
        bounds->high[axis] = std::max(bounds->high[axis], box->high[axis]);
      }
    }

  out << "file       " << file << "\n";
  out << "format     " << format.name << "\n";
  out << "products   " << products << "\n";
  out << "objects    " << model.objects.size();
  // The first type opens the bracket and later ones get a comma, as in "5 (3 Face, 2 Part)".
  // Without types no bracket opens, which is why the closing one depends on byType too.
  const char* separator = " (";
  for (const auto& [type, count] : byType) {
    out << separator << count << " " << type;
    separator = ", ";
  }
  out << (byType.empty() ? "" : ")") << "\n";
  out << "meshes     " << model.meshes.size() << " (" << occurrences << (occurrences == 1 ? " occurrence)\n" : " occurrences)\n");
  out << "triangles  " << meshTriangles << " in the meshes, " << placedTriangles << " as placed\n";
  if (boxes > 0) out << "boxes      " << boxes << "\n";
  out << "unit       " << (model.unit.empty() ? "not given by the model" : model.unit) << "\n";
  out << "bounds     ";
  if (bounds)
    out << Number(bounds->low[0]) << " " << Number(bounds->low[1]) << " " << Number(bounds->low[2])
        << " to " << Number(bounds->high[0]) << " " << Number(bounds->high[1]) << " "
        << Number(bounds->high[2]) << "\n";
  else
    out << "none (no shape)\n";
  out << "documents  " << model.documents.size() << "\n";
  out << "read in    " << Seconds(read - start) << ", loaded in " << Seconds(loaded - read) << "\n";
  return 0;
}

}  // namespace kepnav
