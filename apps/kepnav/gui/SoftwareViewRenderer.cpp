/*
 * Draws a frame in two passes over buffers set up afresh for it: opaque sides and then their edges
 * in the first, see-through parts blended over the result in the second. Each triangle goes from
 * model space to clip space, is cut by the section plane and the near plane, split into a fan and
 * filled pixel by pixel against the depth buffer. Edges take the same cuts but are walked as
 * lines. The pixel and depth buffers are members, so Triangle, Fill and Line depend on Draw having
 * prepared them for the current frame.
 */
#include "SoftwareViewRenderer.h"

#include <algorithm>
#include <cmath>

namespace kepnav::gui {
namespace {

// Edges win over the sides they lie on by this much depth (the OpenGL renderer pushes the sides
// back by a polygon offset instead).
constexpr double kEdgeBias = 2e-4;

// Channels are on a 0 to 255 scale; rounding and clamping keep an overshoot such as 255.6 from
// spilling into the neighbouring channel.
std::uint32_t Pack(double r, double g, double b) {
  const auto c = [](double v) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return 0xff000000u | c(r) << 16 | c(g) << 8 | c(b);
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, int alpha) {
  std::uint32_t out = 0xff000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int u = static_cast<int>(under >> shift & 0xff),
              o = static_cast<int>(over >> shift & 0xff);
    // Adding 127 rounds to nearest: alpha 128 of 255 over 0 gives (32640 + 127) / 255 = 128.
    out |= static_cast<std::uint32_t>((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

// Interpolates before the division by w, where all five values are still linear along a side, so a
// new corner carries a correct w and section measure.
template <typename Point>
Point Between(const Point& a, const Point& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t, a.kept + (b.kept - a.kept) * t};
}

/// Keeps the part of a polygon where `measure` >= 0.
template <typename Point, typename Measure>
std::vector<Point> Clip(const std::vector<Point>& polygon, Measure measure) {
  // Walks the sides of a convex polygon in order, so the result stays convex and ordered. A
  // triangle with one corner cut off comes back with four; one wholly outside comes back empty.
  std::vector<Point> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    const double ma = measure(a), mb = measure(b);
    if (ma >= 0) out.push_back(a);
    // The signs differ here, so the divisor cannot be zero: measures 3 and -1 cross at t = 3 / 4.
    if ((ma >= 0) != (mb >= 0)) out.push_back(Between(a, b, ma / (ma - mb)));
  }
  return out;
}

}  // namespace

std::vector<std::uint32_t> SoftwareViewRenderer::Draw(const ViewFrame& frame) {
  _width = std::max(frame.width, 1);
  _height = std::max(frame.height, 1);
  const auto pixels = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
  _pixels.assign(pixels, Pack(frame.background[0], frame.background[1], frame.background[2]));
  _depth.assign(pixels, 2.f);  // beyond the far plane (depth runs from -1 to 1)
  // With nothing to draw the result is plain background. Moving the buffer out is fine because the
  // next Draw assigns it again.
  if (!frame.geometry || !frame.colours || frame.geometry->Empty()) return std::move(_pixels);
  const ViewGeometry& g = *frame.geometry;
  const std::vector<Rgba>& colours = *frame.colours;
  const Matrix4& m = frame.viewProjection;
  const Matrix4& v = frame.view;
  // Matrices are column-major, so m[12] to m[15] hold the translation. The section plane is
  // measured in model coordinates, before any projection.
  const auto corner = [&](const float* p) {
    const double x = p[0], y = p[1], z = p[2];
    return Corner{
        m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
        m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15],
        frame.section[0] * x + frame.section[1] * y + frame.section[2] * z + frame.section[3]};
  };
  // Opaque parts must fill the depth buffer first, so that a see-through part is hidden behind
  // them and blends over their final colours.
  for (int pass = 0; pass < 2; ++pass) {
    const bool ghosts = pass == 1;
    for (const ViewPart& part : g.parts) {
      // The part's index is its offset in the array, which needs the loop variable to be a
      // reference; colours run parallel to the parts.
      const Rgba& colour = colours[static_cast<std::size_t>(&part - g.parts.data())];
      // Alpha 0 is skipped in both passes, 255 is drawn in the first, and 1 to 254 in the second.
      if (colour[3] == 0 || (colour[3] == 255) == ghosts) continue;
      for (std::uint32_t i = part.firstCorner; i < part.firstCorner + part.corners; i += 3) {
        const float* p = &g.corners[static_cast<std::size_t>(i) * 3];
        const Corner corners[3] = {corner(p), corner(p + 3), corner(p + 6)};
        // The side's normal in the camera's frame, for its lightness.
        double e1[3], e2[3];
        for (int a = 0; a < 3; ++a) e1[a] = p[3 + a] - p[a], e2[a] = p[6 + a] - p[a];
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        double vn[3];
        // Only the rotation part of the view matrix applies, since a direction has no position.
        for (int r = 0; r < 3; ++r) vn[r] = v[r] * n[0] + v[4 + r] * n[1] + v[8 + r] * n[2];
        const double length = std::hypot(vn[0], vn[1], vn[2]);
        if (!(length > 0)) continue;  // a degenerate triangle covers no pixel
        Triangle(frame, corners, colour, Lightness(vn[0] / length, vn[1] / length, vn[2] / length),
                 ghosts);
      }
    }
    if (ghosts || !frame.edges) continue;
    // edgePart has one entry per edge end and edges three floats per end, so a step of two is one
    // edge. Edges of hidden and see-through parts are left out.
    for (std::size_t i = 0; i + 1 < g.edgePart.size(); i += 2) {
      const Rgba& colour = colours[g.edgePart[i]];
      if (colour[3] != 255) continue;
      Line(corner(&g.edges[i * 3]), corner(&g.edges[i * 3 + 3]),
           Pack(colour[0] * kEdgeShade, colour[1] * kEdgeShade, colour[2] * kEdgeShade));
    }
  }
  return std::move(_pixels);
}

void SoftwareViewRenderer::Triangle(const ViewFrame&, const Corner (&corners)[3],
                                    const Rgba& colour, double lightness, bool ghost) {
  // Two cuts can leave up to five corners. With a perspective projection the near cut also keeps w
  // positive, which the division in Fill relies on.
  std::vector<Corner> polygon(std::begin(corners), std::end(corners));
  polygon = Clip(polygon, [](const Corner& c) { return c.kept; });
  polygon = Clip(polygon, [](const Corner& c) { return c.z + c.w; });  // the near plane
  if (polygon.size() < 3) return;
  const std::uint32_t shade =
      Pack(colour[0] * lightness, colour[1] * lightness, colour[2] * lightness);
  // The clipped polygon is convex, so a fan from its first corner covers it without overlap.
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
    Fill(polygon[0], polygon[i], polygon[i + 1], shade, ghost ? colour[3] : 255, !ghost);
}

void SoftwareViewRenderer::Fill(const Corner& a, const Corner& b, const Corner& c,
                                std::uint32_t colour, int alpha, bool writeDepth) {
  struct P {
    double x, y, z;
  };
  const auto screen = [&](const Corner& k) {
    // Clip-space y points up while rows run down, hence 1 - y. After the division z is linear
    // across the screen, so plain weights can interpolate it.
    return P{(k.x / k.w + 1) * 0.5 * _width, (1 - k.y / k.w) * 0.5 * _height, k.z / k.w};
  };
  const P p0 = screen(a), p1 = screen(b), p2 = screen(c);
  const double area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  // Written as a negation so that a NaN area is rejected along with a sliver, before it is divided
  // by.
  if (!(std::abs(area) > 1e-12)) return;
  // The bounding box is held to the viewport, so the pixel index below needs no further check.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
  const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
  const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // Barycentric weights; a pixel centre is inside when all are of the area's sign.
      const double w0 = ((p1.x - px) * (p2.y - py) - (p1.y - py) * (p2.x - px)) / area;
      // Dividing by the signed area makes the weights positive inside for either winding, so both
      // faces of a side are drawn.
      const double w1 = ((p2.x - px) * (p0.y - py) - (p2.y - py) * (p0.x - px)) / area;
      const double w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const double z = w0 * p0.z + w1 * p1.z + w2 * p2.z;
      const std::size_t at = static_cast<std::size_t>(y) * _width + x;
      // Equal depth passes, so of two coplanar triangles the later one shows.
      if (z > _depth[at] || z < -1) continue;
      if (writeDepth) {
        _depth[at] = static_cast<float>(z);
        _pixels[at] = colour;
      } else {
        // Depth is left alone, so see-through parts do not hide one another; they blend in drawing
        // order.
        _pixels[at] = Blend(_pixels[at], colour, alpha);
      }
    }
}

void SoftwareViewRenderer::Line(const Corner& a, const Corner& b, std::uint32_t colour) {
  std::vector<Corner> ends{a, b};
  // A segment is a polygon of two corners for the clipper; the closing side adds nothing new.
  for (auto measure :
       {+[](const Corner& c) { return c.kept; }, +[](const Corner& c) { return c.z + c.w; }}) {
    const double ma = measure(ends[0]), mb = measure(ends[1]);
    if (ma < 0 && mb < 0) return;
    // Both ends outside has already returned, so at most one of these two moves runs per plane and
    // the measures taken above stay valid.
    if (ma < 0) ends[0] = Between(ends[0], ends[1], ma / (ma - mb));
    if (mb < 0) ends[1] = Between(ends[1], ends[0], mb / (mb - ma));
  }
  const auto sx = [&](const Corner& k) { return (k.x / k.w + 1) * 0.5 * _width; };
  const auto sy = [&](const Corner& k) { return (1 - k.y / k.w) * 0.5 * _height; };
  const double x0 = sx(ends[0]), y0 = sy(ends[0]), z0 = ends[0].z / ends[0].w;
  const double x1 = sx(ends[1]), y1 = sy(ends[1]), z1 = ends[1].z / ends[1].w;
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
  if (steps > 4 * (_width + _height)) return;  // far off the screen: not worth walking
  for (int s = 0; s <= steps; ++s) {
    const double t = steps ? static_cast<double>(s) / steps : 0;
    const int x = static_cast<int>(std::floor(x0 + (x1 - x0) * t));
    const int y = static_cast<int>(std::floor(y0 + (y1 - y0) * t));
    if (x < 0 || y < 0 || x >= _width || y >= _height) continue;
    const double z = z0 + (z1 - z0) * t;
    const std::size_t at = static_cast<std::size_t>(y) * _width + x;
    // With the bias, an edge at depth 0.5001 shows over a side at 0.5, while one at 0.5003 is
    // hidden. Edges do not write depth.
    if (z - kEdgeBias > _depth[at]) continue;
    _pixels[at] = colour;
  }
}

}  // namespace kepnav::gui
