// An OpenGL 3.3 core context with no display at all, through EGL's surfaceless platform (Mesa),
// for `kepnav render`: it draws into a framebuffer object of its own and reads the pixels back.
// Made current on the calling thread by Open; given back when the object goes.
#pragma once

#include "GlFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kepnav::gui {

class EglContext {
 public:
  EglContext() = default;
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;
  ~EglContext();

  /// Makes the context and fills the table of functions; false with the reason in `why`.
  bool Open(std::string& why);
  const GlFunctions& Functions() const { return _gl; }

  /// A framebuffer of this size (anti-aliased where the context offers it) bound for drawing.
  bool BindFramebuffer(int width, int height, std::string& why);
  /// The pixels drawn, row by row from the top, each 0xffRRGGBB.
  std::vector<std::uint32_t> ReadPixels();

 private:
  void* _display = nullptr;  // EGLDisplay
  void* _context = nullptr;  // EGLContext
  GlFunctions _gl;
  unsigned _framebuffers[2] = {0, 0};      // drawn (multisampled), read
  unsigned _renderbuffers[3] = {0, 0, 0};  // colour, depth, resolved colour
  int _width = 0;
  int _height = 0;
};

}  // namespace kepnav::gui
