#include "modelview/gl/OffscreenGl.h"

#include <cstring>
#include <string>

#if !defined(KW_HAVE_EGL)

namespace kw {

Result<std::unique_ptr<OffscreenGl>> OffscreenGl::Create(int, int) {
  return Fail(ErrorKind::Io,
              "OpenGL off-screen: this build has no EGL, so pictures cannot be drawn");
}
OffscreenGl::~OffscreenGl() = default;
std::vector<uint8_t> OffscreenGl::ReadPixels() const {
  return {};
}

}  // namespace kw

#else

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace kw {
namespace {

// The surfaceless platform needs no display server and no device node; the default display
// (which may be X11 or a GPU) is the fallback where the platform is missing.
EGLDisplay OpenDisplay() {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") &&
      getPlatformDisplay) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) return d;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

std::string EglError(const char* what) {
  return std::string("OpenGL off-screen: ") + what + " failed (EGL error 0x" + [] {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(eglGetError()));
    return std::string(hex);
  }() + ")";
}

}  // namespace

Result<std::unique_ptr<OffscreenGl>> OffscreenGl::Create(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return Fail(ErrorKind::Io, "picture size " + std::to_string(width) + "x" +
                                   std::to_string(height) + " is outside 1 to 16384");
  std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
  EGLDisplay display = OpenDisplay();
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    return Fail(ErrorKind::Io, EglError("eglInitialize"));
  gl->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail(ErrorKind::Io, EglError("eglBindAPI"));
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR,
                                        EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT)
    return Fail(ErrorKind::Io, EglError("eglCreateContext (OpenGL 3.3 core)"));
  gl->context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    return Fail(ErrorKind::Io, EglError("eglMakeCurrent"));
  std::string missing;
  if (!gl->gl_.Load(
          [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); },
          &missing))
    return Fail(ErrorKind::Io, "OpenGL off-screen: the context lacks " + missing);

  const GlApi& f = gl->gl_;
  gl->width_ = width;
  gl->height_ = height;
  f.GenFramebuffers(1, &gl->framebuffer_);
  f.BindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer_);
  f.GenRenderbuffers(1, &gl->colour_);
  f.BindRenderbuffer(GL_RENDERBUFFER, gl->colour_);
  f.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->colour_);
  f.GenRenderbuffers(1, &gl->depth_);
  f.BindRenderbuffer(GL_RENDERBUFFER, gl->depth_);
  f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->depth_);
  if (f.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return Fail(ErrorKind::Io, "OpenGL off-screen: the framebuffer is incomplete");
  return gl;
}

OffscreenGl::~OffscreenGl() {
  if (context_) {
    if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl_.DeleteRenderbuffers(1, &colour_);
    if (depth_) gl_.DeleteRenderbuffers(1, &depth_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  // The display stays initialised: EGL hands every caller of the process the same display, so
  // terminating it would pull it from under any other user (the window's own EGL), and the
  // driver it unloads leaves its one-time allocations behind as leaks.
  eglReleaseThread();
}

std::vector<uint8_t> OffscreenGl::ReadPixels() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
  gl_.Finish();
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  for (size_t y = 0; y < static_cast<size_t>(height_); ++y)
    std::memcpy(&topDown[y * row], &bottomUp[(static_cast<size_t>(height_) - 1 - y) * row], row);
  return topDown;
}

}  // namespace kw

#endif  // KW_HAVE_EGL
