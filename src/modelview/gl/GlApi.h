// The OpenGL 3.3 core functions the drawing uses, as pointers filled from whichever context is
// current: the Qt widget's (QOpenGLContext::getProcAddress) or the off-screen EGL context's
// (eglGetProcAddress). The drawing therefore needs neither Qt nor a link to a GL library.
#pragma once

#include <GL/glcorearb.h>

#include <functional>
#include <string>

namespace kw {

// The OpenGL 1.1 entry points, typed here: a <GL/gl.h> included before (Qt's) marks version 1.1
// as declared, and <GL/glcorearb.h> then leaves out its pointer types.
using KwDrawElements = void(KHRONOS_APIENTRY*)(GLenum, GLsizei, GLenum, const void*);
using KwDrawArrays = void(KHRONOS_APIENTRY*)(GLenum, GLint, GLsizei);
using KwPolygonOffset = void(KHRONOS_APIENTRY*)(GLfloat, GLfloat);
using KwGenTextures = void(KHRONOS_APIENTRY*)(GLsizei, GLuint*);
using KwBindTexture = void(KHRONOS_APIENTRY*)(GLenum, GLuint);
using KwDeleteTextures = void(KHRONOS_APIENTRY*)(GLsizei, const GLuint*);

#define KW_GL_FUNCTIONS(X)                                     \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, BufferData)                           \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLCREATESHADERPROC, CreateShader)                       \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
  X(PFNGLDELETESHADERPROC, DeleteShader)                       \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
  X(PFNGLATTACHSHADERPROC, AttachShader)                       \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
  X(KwDrawElements, DrawElements)                              \
  X(KwDrawArrays, DrawArrays)                                  \
  X(PFNGLENABLEPROC, Enable)                                   \
  X(PFNGLDISABLEPROC, Disable)                                 \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
  X(PFNGLDEPTHMASKPROC, DepthMask)                             \
  X(PFNGLFRONTFACEPROC, FrontFace)                             \
  X(PFNGLCULLFACEPROC, CullFace)                               \
  X(PFNGLCLEARPROC, Clear)                                     \
  X(PFNGLCLEARCOLORPROC, ClearColor)                           \
  X(PFNGLVIEWPORTPROC, Viewport)                               \
  X(PFNGLPOLYGONMODEPROC, PolygonMode)                         \
  X(KwPolygonOffset, PolygonOffset)                            \
  X(KwGenTextures, GenTextures)                                \
  X(KwBindTexture, BindTexture)                                \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                   \
  X(KwDeleteTextures, DeleteTextures)                          \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
  X(PFNGLREADPIXELSPROC, ReadPixels)                           \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
  X(PFNGLFINISHPROC, Finish)                                   \
  X(PFNGLGETERRORPROC, GetError)                               \
  X(PFNGLGETSTRINGPROC, GetString)

struct GlApi {
#define KW_GL_MEMBER(type, name) type name = nullptr;
  KW_GL_FUNCTIONS(KW_GL_MEMBER)
#undef KW_GL_MEMBER

  // Fills every pointer; false with the first missing function's name in `missing`.
  bool Load(const std::function<void*(const char*)>& resolve, std::string* missing = nullptr);
};

}  // namespace kw
