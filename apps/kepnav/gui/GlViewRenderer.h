// Draws a ViewFrame with OpenGL 3.3 core through a table of functions, into whatever framebuffer
// is bound (the window's, or `kepnav render`'s). The geometry goes to the GPU once, as one buffer
// of corners and one of edges, each corner tagged with its part; every part's colour lives in one
// texel of a texture that the vertex shader reads, so that a change of colour or visibility
// uploads only the texels that changed, and the whole scene is one draw call.
//
// Every call needs the context current in which Initialise was called; Release gives back what
// the renderer made on the GPU (call it with that context current, before the context goes).
#pragma once

#include "GlFunctions.h"
#include "ViewFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kepnav::gui {

class GlViewRenderer {
 public:
  /// `gl` is borrowed and must stay filled as long as the renderer is used.
  explicit GlViewRenderer(const GlFunctions& gl) : _gl(gl) {}
  GlViewRenderer(const GlViewRenderer&) = delete;
  GlViewRenderer& operator=(const GlViewRenderer&) = delete;

  /// Compiles the shaders; false with the reason in `error`.
  bool Initialise(std::string& error);
  /// Sends what the frame needs and the GPU lacks (the geometry when it is another, the colours
  /// that changed), without drawing; Draw does it first.
  void Prepare(const ViewFrame& frame);
  void Draw(const ViewFrame& frame);
  void Release();

  /// How many parts' colours the last Draw sent to the GPU, and whether it sent the geometry.
  std::size_t ColoursSent() const { return _coloursSent; }
  bool GeometrySent() const { return _geometrySent; }

 private:
  void Upload(const ViewGeometry& geometry);
  void SendColours(const std::vector<Rgba>& colours);

  const GlFunctions& _gl;
  GLuint _program = 0;
  GLuint _vao[2] = {0, 0};            // triangles, edges
  GLuint _buffers[4] = {0, 0, 0, 0};  // corners, their parts, edge ends, their parts
  GLuint _texture = 0;
  GLint _viewProjection = -1, _view = -1, _section = -1, _pass = -1, _coloursAt = -1;
  std::uint64_t _uploaded = 0;  // the serial of the geometry the buffers hold
  GLsizei _corners = 0, _edgeEnds = 0;
  std::vector<Rgba> _sent;  // the colours the texture holds
  int _textureRows = 0;
  std::size_t _coloursSent = 0;
  std::size_t _ghosts = 0;  // parts the texture holds as ghosted
  bool _geometrySent = false;
};

}  // namespace kepnav::gui
