/*
 * Draws OpenGL without a window: Open makes a 3.3 core context on EGL's surfaceless platform,
 * BindFramebuffer gives it an offscreen target, and ReadPixels returns what was drawn there as
 * top-down 32-bit pixels. They must be called in that order, since the later two use the functions
 * that Open loads and ReadPixels uses the size and framebuffers that BindFramebuffer sets. Drawing
 * goes to framebuffer 0, which may be multisampled; framebuffer 1 holds the plain copy that can be
 * read. A failing step returns false with the reason in `why`, and what was made by then is left
 * to the destructor.
 */
#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>

namespace kepnav::gui {
namespace {

// Tried with anti-aliasing first, then without: a context may offer no multisampling.
constexpr GLsizei kSamples[] = {4, 0};

}  // namespace

EglContext::~EglContext() {
  if (!_display) return;
  if (_context) {
    // Deleting OpenGL objects needs the context current, so they go before it is released.
    if (_framebuffers[0]) {
      _gl.DeleteFramebuffers(2, _framebuffers);
      _gl.DeleteRenderbuffers(3, _renderbuffers);
    }
    // A context that is still current is only marked for destruction, so it is released first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
  }
  eglTerminate(_display);
}

bool EglContext::Open(std::string& why) {
  const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!platformDisplay) {
    why = "EGL has no platform displays (eglGetPlatformDisplayEXT)";
    return false;
  }
  EGLDisplay display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    why = "EGL's surfaceless platform is not there";
    return false;
  }
  // Kept only once initialised, and before the steps that can still fail, so that the destructor
  // terminates the display whichever of them does.
  _display = display;
  // EGL creates contexts for the bound API, which is OpenGL ES by default, so this must come
  // before eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    why = "EGL offers no desktop OpenGL";
    return false;
  }
  // Any kind of surface: none is made.
  const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The call can succeed and still match nothing, hence the check of the count as well.
  if (!eglChooseConfig(display, wanted, &config, 1, &configs) || configs == 0) {
    why = "EGL has no configuration for OpenGL";
    return false;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    why = "EGL makes no OpenGL 3.3 core context";
    return false;
  }
  _context = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    why = "the OpenGL context cannot be made current without a surface";
    return false;
  }
  std::string missing;
  if (!_gl.Load([](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); },
                &missing)) {
    why = "the OpenGL here lacks " + missing;
    return false;
  }
  return true;
}

bool EglContext::BindFramebuffer(int width, int height, std::string& why) {
  _width = width;
  _height = height;
  GLint most = 0;
  // Checked before any object is generated, so a picture that is too large leaves nothing to
  // delete.
  _gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
  if (width > most || height > most) {
    why =
        "the picture is larger than this OpenGL draws (" + std::to_string(most) + " pixels a side)";
    return false;
  }
  _gl.GenFramebuffers(2, _framebuffers);
  _gl.GenRenderbuffers(3, _renderbuffers);
  // Both attachments take the same sample count, as a complete framebuffer requires. If 4 samples
  // are refused, the second pass gives the same renderbuffers new storage with 0, which means no
  // multisampling.
  for (const GLsizei samples : kSamples) {
    _gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffers[0]);
    _gl.BindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[0]);
    _gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                _renderbuffers[0]);
    _gl.BindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[1]);
    _gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                       height);
    _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                _renderbuffers[1]);
    if (_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
  }
  // The loop also ends when both counts have failed, so the status is asked again to tell that
  // from a break.
  if (_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    why = "OpenGL makes no framebuffer of " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  // Where the samples are resolved into plain pixels to be read.
  _gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffers[1]);
  _gl.BindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[2]);
  _gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
  _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              _renderbuffers[2]);
  // The caller is left with the drawing framebuffer bound, not the one for reading.
  _gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffers[0]);
  return true;
}

std::vector<std::uint32_t> EglContext::ReadPixels() {
  _gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffers[0]);
  _gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffers[1]);
  // The blit averages the samples into single pixels. Resolving needs source and target of the
  // same size, so nothing is scaled.
  _gl.BlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  // glReadPixels cannot read a multisampled framebuffer, so reading moves to the resolved one.
  _gl.BindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffers[1]);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(_width) * _height * 4);
  _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  _gl.ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Binds the drawing framebuffer for both reading and drawing again, so that later drawing does
  // not land in the resolved copy.
  _gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffers[0]);
  // OpenGL's rows run from the bottom.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(_width) * _height);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) {
      // In a picture 4 wide and 3 high, x = 1 of the top row (y = 0) comes from byte (2 * 4 + 1) *
      // 4 = 36. The index is widened to size_t before multiplying, so a large picture does not
      // overflow int.
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(_height - 1 - y) * _width + x) * 4];
      // Packed as 0xAARRGGBB with alpha forced to opaque, whatever was drawn: bytes 0x12, 0x34,
      // 0x56 give 0xff123456.
      pixels[static_cast<std::size_t>(y) * _width + x] =
          0xff000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
  return pixels;
}

}  // namespace kepnav::gui
