// `kepnav render`: the 3D view's picture of a session's products, drawn with no display at all
// (OpenGL through EGL's surfaceless platform, else in software) and written as a PNG.
#include "EglContext.h"
#include "GlViewRenderer.h"
#include "InteractiveSession.h"
#include "KEPHostSession.h"
#include "Programs.h"
#include "Scene.h"
#include "SoftwareViewRenderer.h"
#include "ViewCamera.h"
#include "ViewState.h"
#include "ViewStyle.h"

#include <QImage>
#include <QString>

#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>

namespace kepnav {
namespace {

using gui::StandardView;
constexpr int kLargestSide = 16384;

// Succeeds only when the whole text is a number: from_chars stops at the first character it cannot
// use, so "12a" fails the end test. It skips no blanks and takes no plus sign, and empty text is
// an error.
bool ParseInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// no whole number.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  return x != std::string::npos && ParseInt(std::string_view(text).substr(0, x), width) &&
         ParseInt(std::string_view(text).substr(x + 1), height) && width >= 1 && height >= 1 &&
         width <= kLargestSide && height <= kLargestSide;
}

// Gives {a, b, c, d} with the kept side where ax + by + cz + d is positive. "x:10" gives {1, 0, 0,
// -10}, which keeps x from 10 up; "-x:10" gives {-1, 0, 0, 10}, which keeps x below 10.
std::optional<std::array<double, 4>> SectionPlane(const std::string& text) {
  // AXIS:OFFSET keeps what lies at or beyond OFFSET along the axis; -AXIS what lies before it.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string axis = text.substr(0, colon);
  double sign = 1;
  if (!axis.empty() && axis[0] == '-') {
    sign = -1;
    axis.erase(0, 1);
  }
  if (axis.size() != 1 || axis[0] < 'x' || axis[0] > 'z') return std::nullopt;
  const std::string number = text.substr(colon + 1);
  double offset = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), offset);
  // from_chars also reads "inf" and "nan" as numbers, hence the isfinite test.
  if (error != std::errc() || end != number.data() + number.size() || number.empty() ||
      !std::isfinite(offset))
    return std::nullopt;
  std::array<double, 4> plane{0, 0, 0, -sign * offset};
  plane[static_cast<std::size_t>(axis[0] - 'x')] = sign;
  return plane;
}

}  // namespace

// Checks the options first, so a bad one costs no loading, then opens the session, plays its
// script, applies the selection and builds one ViewFrame that either renderer can draw. Returns 0
// for a written picture, Error when a step stopped it, and Failed when the count of live platform
// objects has changed by the end.
int RenderPicture(const ProgramOptions& options, const RenderRequest& request, std::ostream& out,
                  std::ostream& err) {
  using namespace gui;
  const auto bad = [&err](const std::string& what) {
    err << "kepnav render: " << what << "\n";
    return static_cast<int>(Outcome::Error);
  };
  if (!request.view.empty() && !StandardViewNamed(request.view))
    return bad("--view takes iso, front, back, left, right, top or bottom, not \"" + request.view +
               "\"");
  int width = 0, height = 0;
  if (!ParseSize(request.size, width, height))
    return bad("--size takes WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestSide) +
               ", not \"" + request.size + "\"");
  std::optional<std::array<double, 4>> section;
  // An absent option leaves section empty, which later lets the script's own section plane in;
  // only text that was given and does not parse is an error.
  if (!request.section.empty() && !(section = SectionPlane(request.section)))
    return bad(
        "--section takes AXIS:OFFSET (x, y or z, or -x, -y, -z for the other side, and a "
        "number), not \"" +
        request.section + "\"");
  if (request.out.empty()) return bad("--out FILE.png names the picture to write");

  const long liveBefore = KEPHostSession::LiveObjects();
  int status = 0;
  {
    // The enclosing block ends the session's life before the live objects are counted again;
    // counted inside it, those the session still holds would look like leftovers.
    InteractiveSession session(options, request.script);
    if (auto problem = session.Open()) return bad(*problem);
    if (session.HasScript()) {
      const InteractiveSession::Result played = session.RunToEnd();
      if (played.outcome != Outcome::Passed) {
        for (const Event& e : played.events)
          if (e.kind == EventKind::Error || e.kind == EventKind::Failed)
            err << e.file << ":" << e.line << ": " << e.text << "\n";
        return bad("the script " + request.script + " did not run to its end: nothing drawn");
      }
    }
    for (const std::string& path : request.select)
      if (!session.Session().Model().FindObject(path))
        return bad("--select " + path + ": there is no such object");
    if (!request.select.empty()) {
      std::vector<std::string> words{"select"};
      words.insert(words.end(), request.select.begin(), request.select.end());
      session.Do(words);
    }

    // The view as the script left it, where the command line does not say otherwise.
    const ViewState& state = session.Host().View().now;
    ViewStyle style;
    style.isolated = state.focus;
    // Ghosting matters only with a focus: without one the others are shown, whatever state.ghost
    // says.
    style.others = state.focus.empty() ? Others::Shown
                   : state.ghost       ? Others::Ghosted
                                       : Others::Hidden;
    if (!section) section = SectionPlaneOf(state);
    const Scene scene = SceneOf(session.Session());
    const std::vector<Rgba> colours = PartColours(scene, style);
    ViewCamera camera;
    camera.SetViewport(width, height);
    camera.SetPerspective(state.perspective);
    camera.SetDepthRange(scene.geometry->Centre(), scene.geometry->Radius());
    // An exact camera pose from the script is used only without --view. Otherwise a named view is
    // fitted to the drawn boxes: the one asked for, else the script's, else iso.
    if (request.view.empty() && state.camera) {
      const auto& c = *state.camera;
      camera.SetPose({c[0], c[1], {c[2], c[3], c[4]}, c[5]});
    } else {
      const std::string name = !request.view.empty()     ? request.view
                               : !state.standard.empty() ? state.standard
                                                         : "iso";
      camera.SetPose(camera.FittedPose(camera.PoseOf(*StandardViewNamed(name)),
                                       DrawnBoxes(*scene.geometry, colours)));
    }
    // The frame borrows the geometry and the colours by pointer, so scene and colours must stay
    // alive until the last Draw, the software one included.
    ViewFrame frame;
    frame.geometry = scene.geometry.get();
    frame.colours = &colours;
    frame.viewProjection = camera.ViewProjection();
    frame.view = camera.ViewMatrix();
    frame.edges = EdgesShowAt(*scene.geometry, camera);
    if (section) frame.section = *section;
    frame.width = width;
    frame.height = height;

    // Left empty, this is the sign that OpenGL gave no picture: a failure to open, bind or
    // initialise needs no branch of its own to reach the software renderer.
    std::vector<std::uint32_t> pixels;
    EglContext gl;
    std::string why;
    if (gl.Open(why) && gl.BindFramebuffer(width, height, why)) {
      GlViewRenderer renderer(gl.Functions());
      if (renderer.Initialise(why)) {
        renderer.Draw(frame);
        pixels = gl.ReadPixels();
      }
      // Runs after a failed Initialise too, and while gl is still alive, since OpenGL objects are
      // deleted through their context.
      renderer.Release();
    }
    if (pixels.empty()) {
      err << "kepnav render: no OpenGL here (" << why << "): drawn in software\n";
      SoftwareViewRenderer software;
      pixels = software.Draw(frame);
    }
    // QImage wraps this buffer without copying it, so pixels must outlive the save. Format_RGB32
    // takes one 32-bit value per pixel, so rows follow each other with no padding.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                 QImage::Format_RGB32);
    if (!image.save(QString::fromStdString(request.out), "PNG"))
      return bad("cannot write " + request.out);
    out << request.out << ": " << width << "x" << height << ", " << scene.geometry->parts.size()
        << " parts\n";
  }
  if (KEPHostSession::LiveObjects() != liveBefore) {
    err << "kepnav render: platform objects still alive after the session\n";
    status = static_cast<int>(Outcome::Failed);
  }
  return status;
}

}  // namespace kepnav
