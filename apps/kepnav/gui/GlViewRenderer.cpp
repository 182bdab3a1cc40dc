/*
 * Draws a frame in up to three passes with one shader program: opaque triangles, their edges, then
 * ghosted triangles blended on top. Initialise must succeed first; until then Draw only clears the
 * framebuffer. Draw calls Prepare, which uploads the geometry when its serial differs from the
 * last one sent and then brings the colour texture up to date. The renderer keeps a copy of the
 * colours on the GPU, used to find changed texels and to count ghosts. Upload empties that copy,
 * which forces the whole texture to be made again.
 */
#include "GlViewRenderer.h"

#include <algorithm>

namespace kepnav::gui {
namespace {

// A part's colour is one texel of a texture this many texels wide.
constexpr int kTextureWidth = 1024;

// The shaders test these numbers as literals (1 for ghosts, 2 for edges), so a change here must be
// made there too.
enum Pass { kOpaque = 0, kGhosts = 1, kEdges = 2 };

// The 1023 and 10 encode kTextureWidth: part 2500 is read at column 452 of row 2. Alpha decides
// the pass: 255 arrives as exactly 1.0 and is opaque, 0 is hidden, anything between is ghosted.
// The section plane cuts away points where its dot product is negative, so a section of four zeros
// cuts nothing.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in uint part;
uniform mat4 viewProjection;
uniform mat4 view;
uniform vec4 section;
uniform int pass;
uniform sampler2D colours;
out vec3 viewPosition;
flat out vec4 colour;
void main() {
  colour = texelFetch(colours, ivec2(int(part & 1023u), int(part >> 10u)), 0);
  // Opaque parts in the first pass and for edges, ghosted ones in the second, hidden ones never:
  // a corner of a part not drawn in this pass goes outside the clip volume.
  bool wanted = pass == 1 ? (colour.a > 0.0 && colour.a < 1.0) : colour.a == 1.0;
  viewPosition = (view * vec4(position, 1.0)).xyz;
  gl_ClipDistance[0] = dot(section, vec4(position, 1.0));
  gl_Position = wanted ? viewProjection * vec4(position, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Needs no normals in the buffers: the screen derivatives of the view position give each
// triangle's own normal. The abs lights both sides alike, since triangles are seen from behind
// too. Brightness runs from 0.35 for a face edge-on to the light up to about 1.0 facing it; edges
// take a flat 0.35 of the part's colour.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 viewPosition;
flat in vec4 colour;
uniform int pass;
out vec4 fragment;
void main() {
  if (pass == 2) {
    fragment = vec4(colour.rgb * 0.35, 1.0);
    return;
  }
  vec3 n = normalize(cross(dFdx(viewPosition), dFdy(viewPosition)));
  float facing = abs(dot(n, vec3(-0.30, 0.50, 0.81)));
  fragment = vec4(colour.rgb * (0.35 + 0.65 * facing), colour.a);
}
)";

// Returns 0 on failure, with the driver's log (cut to fit 1024 bytes) in `error` and the shader
// already deleted, so the caller has nothing to clean up for it.
GLuint Compile(const GlFunctions& gl, GLenum kind, const char* source, std::string& error) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("the view's shader does not compile: ") + log;
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlViewRenderer::Initialise(std::string& error) {
  const GLuint vs = Compile(_gl, GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  const GLuint fs = Compile(_gl, GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    _gl.DeleteShader(vs);
    return false;
  }
  _program = _gl.CreateProgram();
  _gl.AttachShader(_program, vs);
  _gl.AttachShader(_program, fs);
  _gl.LinkProgram(_program);
  // An attached shader is only marked for deletion here and goes with the program, so nothing else
  // has to remember it.
  _gl.DeleteShader(vs);
  _gl.DeleteShader(fs);
  GLint ok = 0;
  _gl.GetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    _gl.GetProgramInfoLog(_program, sizeof log, nullptr, log);
    error = std::string("the view's shaders do not link: ") + log;
    _gl.DeleteProgram(_program);
    // Zero is what marks the renderer as not ready for Draw, Prepare and Release.
    _program = 0;
    return false;
  }
  _viewProjection = _gl.GetUniformLocation(_program, "viewProjection");
  _view = _gl.GetUniformLocation(_program, "view");
  _section = _gl.GetUniformLocation(_program, "section");
  _pass = _gl.GetUniformLocation(_program, "pass");
  _coloursAt = _gl.GetUniformLocation(_program, "colours");
  _gl.GenVertexArrays(2, _vao);
  _gl.GenBuffers(4, _buffers);
  _gl.GenTextures(1, &_texture);
  _gl.BindTexture(GL_TEXTURE_2D, _texture);
  // The default minifying filter expects mipmaps, which this texture never gets; without this line
  // it would be incomplete and the colours could not be read.
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

void GlViewRenderer::Release() {
  // The arrays, buffers and texture are made only after a successful link, so no program means
  // nothing to give back. This also makes a second call harmless.
  if (!_program) return;
  _gl.DeleteProgram(_program);
  _gl.DeleteVertexArrays(2, _vao);
  _gl.DeleteBuffers(4, _buffers);
  _gl.DeleteTextures(1, &_texture);
  _program = 0;
  _uploaded = 0;
  _sent.clear();
}

void GlViewRenderer::Upload(const ViewGeometry& g) {
  // The vertex array records the buffer bound at the moment of each attribute pointer call, so
  // each buffer must be bound before its pointer is set. Draw then needs to bind only the vertex
  // array.
  const auto fill = [&](GLuint vao, GLuint points, GLuint parts, const std::vector<float>& xyz,
                        const std::vector<std::uint32_t>& of) {
    _gl.BindVertexArray(vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, points);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(xyz.size() * sizeof(float)), xyz.data(),
                   GL_STATIC_DRAW);
    _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    _gl.EnableVertexAttribArray(0);
    _gl.BindBuffer(GL_ARRAY_BUFFER, parts);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(of.size() * sizeof(std::uint32_t)),
                   of.data(), GL_STATIC_DRAW);
    // The integer form is needed because the shader takes `part` as a uint; the plain call would
    // convert the number to float.
    _gl.VertexAttribIPointer(1, 1, GL_UNSIGNED_INT, 0, nullptr);
    _gl.EnableVertexAttribArray(1);
  };
  fill(_vao[0], _buffers[0], _buffers[1], g.corners, g.cornerPart);
  fill(_vao[1], _buffers[2], _buffers[3], g.edges, g.edgePart);
  _gl.BindVertexArray(0);
  // The part lists hold one entry per corner, while the positions hold three floats for each, so
  // their sizes are the vertex counts to draw.
  _corners = static_cast<GLsizei>(g.cornerPart.size());
  _edgeEnds = static_cast<GLsizei>(g.edgePart.size());
  _uploaded = g.serial;
  _sent.clear();  // the texture is made again for the new parts
  _geometrySent = true;
}

void GlViewRenderer::SendColours(const std::vector<Rgba>& colours) {
  _gl.ActiveTexture(GL_TEXTURE0);
  _gl.BindTexture(GL_TEXTURE_2D, _texture);
  _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rounds up to whole rows: 2500 colours need 3 rows, and an empty list still gets 1.
  const int rows =
      std::max(1, static_cast<int>((colours.size() + kTextureWidth - 1) / kTextureWidth));
  if (_sent.size() != colours.size() || rows != _textureRows) {
    // The upload reads full rows, so the list is padded to the end of the last one with texels of
    // alpha 0.
    std::vector<Rgba> texels(static_cast<std::size_t>(rows) * kTextureWidth, Rgba{0, 0, 0, 0});
    std::copy(colours.begin(), colours.end(), texels.begin());
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureWidth, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texels.data());
    _sent = colours;
    _textureRows = rows;
    _coloursSent = colours.size();
    _ghosts = static_cast<std::size_t>(std::count_if(
        colours.begin(), colours.end(), [](const Rgba& c) { return c[3] > 0 && c[3] < 255; }));
    return;
  }
  // Only what changed: a hover or a pick changes a part or two of a million. A run of changed
  // texels within a row goes in one call.
  _coloursSent = 0;
  std::size_t i = 0;
  while (i < colours.size()) {
    if (colours[i] == _sent[i]) {
      ++i;
      continue;
    }
    // A run stops at the row's end because one call writes a rectangle. Changes in parts 1022 to
    // 1025 go as two texels at column 1022 of row 0, then two at column 0 of row 1.
    std::size_t end = i + 1;
    while (end < colours.size() && end % kTextureWidth != 0 && colours[end] != _sent[end]) ++end;
    _gl.TexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(i % kTextureWidth),
                      static_cast<GLint>(i / kTextureWidth), static_cast<GLsizei>(end - i), 1,
                      GL_RGBA, GL_UNSIGNED_BYTE, colours.data() + i);
    // Must run before the copy below, while _sent still has the old colours. A part going from
    // alpha 255 to 128 adds one ghost, and going back takes it away.
    for (std::size_t k = i; k < end; ++k) {
      const auto ghost = [](const Rgba& c) { return c[3] > 0 && c[3] < 255; };
      _ghosts += ghost(colours[k]);
      _ghosts -= ghost(_sent[k]);
    }
    std::copy(colours.begin() + static_cast<std::ptrdiff_t>(i),
              colours.begin() + static_cast<std::ptrdiff_t>(end),
              _sent.begin() + static_cast<std::ptrdiff_t>(i));
    _coloursSent += end - i;
    i = end;
  }
}

// Calling this ahead of Draw makes Draw find nothing left to send, and the counters then read
// zero, as they tell of the latest call only.
void GlViewRenderer::Prepare(const ViewFrame& frame) {
  _geometrySent = false;
  _coloursSent = 0;
  if (!_program || !frame.geometry || !frame.colours || frame.geometry->Empty()) return;
  if (_uploaded != frame.geometry->serial) Upload(*frame.geometry);
  SendColours(*frame.colours);
}

void GlViewRenderer::Draw(const ViewFrame& frame) {
  _geometrySent = false;
  _coloursSent = 0;
  _gl.Viewport(0, 0, frame.width, frame.height);
  _gl.ClearColor(frame.background[0] / 255.f, frame.background[1] / 255.f,
                 frame.background[2] / 255.f, 1);
  // Clearing comes before the test for something to draw, so an empty frame shows the background
  // and not the last picture.
  _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!_program || !frame.geometry || !frame.colours || frame.geometry->Empty()) return;
  Prepare(frame);

  _gl.UseProgram(_program);
  _gl.UniformMatrix4fv(_viewProjection, 1, GL_FALSE, frame.viewProjection.data());
  _gl.UniformMatrix4fv(_view, 1, GL_FALSE, frame.view.data());
  _gl.Uniform4f(_section, static_cast<float>(frame.section[0]),
                static_cast<float>(frame.section[1]), static_cast<float>(frame.section[2]),
                static_cast<float>(frame.section[3]));
  // Texture unit 0, the one SendColours binds the colour texture to.
  _gl.Uniform1i(_coloursAt, 0);
  _gl.Enable(GL_CLIP_DISTANCE0);
  _gl.Enable(GL_DEPTH_TEST);
  _gl.DepthFunc(GL_LEQUAL);
  _gl.Disable(GL_CULL_FACE);  // both sides of every triangle: a cut part shows its inside

  // Opaque parts, pushed back a little so that their edges are drawn over them.
  _gl.BindVertexArray(_vao[0]);
  _gl.Enable(GL_POLYGON_OFFSET_FILL);
  // Edges lie in the very planes of their triangles; without the offset the two would fight for
  // the same depth and the lines would look broken.
  _gl.PolygonOffset(1, 1);
  _gl.Uniform1i(_pass, kOpaque);
  _gl.DrawArrays(GL_TRIANGLES, 0, _corners);
  _gl.Disable(GL_POLYGON_OFFSET_FILL);
  if (frame.edges && _edgeEnds > 0) {
    _gl.BindVertexArray(_vao[1]);
    _gl.Uniform1i(_pass, kEdges);
    _gl.DrawArrays(GL_LINES, 0, _edgeEnds);
  }
  // Ghosts over them, seen through, not hiding one another; no pass when there are none, so that
  // a plain product costs one draw of its triangles.
  if (_ghosts == 0) {
    // This early way out must undo the same state as the end of the method.
    _gl.Disable(GL_CLIP_DISTANCE0);
    _gl.BindVertexArray(0);
    _gl.UseProgram(0);
    return;
  }
  _gl.BindVertexArray(_vao[0]);
  _gl.Enable(GL_BLEND);
  _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  _gl.DepthMask(GL_FALSE);
  _gl.Uniform1i(_pass, kGhosts);
  _gl.DrawArrays(GL_TRIANGLES, 0, _corners);
  // Clearing the depth buffer obeys this mask, so left off it would keep this frame's depths into
  // the next one.
  _gl.DepthMask(GL_TRUE);
  _gl.Disable(GL_BLEND);
  _gl.Disable(GL_CLIP_DISTANCE0);
  _gl.BindVertexArray(0);
  _gl.UseProgram(0);
}

}  // namespace kepnav::gui
