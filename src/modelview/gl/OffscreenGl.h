// An OpenGL 3.3 core context without a window or a display: EGL on Mesa's surfaceless platform
// (the software renderer where there is no GPU), with a framebuffer of colour and depth to draw
// into and read back. This is what renders pictures from the command line and in the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Result.h"
#include "modelview/gl/GlApi.h"

namespace kw {

class OffscreenGl {
 public:
  // A context made current on this thread, with a width x height framebuffer bound.
  static Result<std::unique_ptr<OffscreenGl>> Create(int width, int height);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  const GlApi& Api() const { return gl_; }
  // The framebuffer's pixels, RGBA, top row first.
  std::vector<uint8_t> ReadPixels() const;

 private:
  OffscreenGl() = default;
  GlApi gl_;
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace kw
