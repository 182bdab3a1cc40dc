// Draws a ViewFrame on the CPU, for where no OpenGL context can be made: the same passes, lighting
// and colours as the OpenGL renderer, with a depth buffer per pixel (a near part hides a far one
// whatever the order of the triangles), clipped by the near plane and the section plane.
#pragma once

#include "ViewFrame.h"

#include <cstdint>
#include <vector>

namespace kepnav::gui {

class SoftwareViewRenderer {
 public:
  /// The frame's pixels, row by row from the top, each 0xffRRGGBB.
  std::vector<std::uint32_t> Draw(const ViewFrame& frame);

 private:
  struct Corner {
    double x, y, z, w;  // clip space
    double kept;        // the section plane's measure: kept when >= 0
  };
  void Triangle(const ViewFrame& frame, const Corner (&corners)[3], const Rgba& colour,
                double lightness, bool ghost);
  void Line(const Corner& a, const Corner& b, std::uint32_t colour);
  void Fill(const Corner& a, const Corner& b, const Corner& c, std::uint32_t colour, int alpha,
            bool writeDepth);

  int _width = 0;
  int _height = 0;
  std::vector<std::uint32_t> _pixels;
  std::vector<float> _depth;
};

}  // namespace kepnav::gui
