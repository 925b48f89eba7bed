// OpenGL entry points bound at run time.
//
// Nothing links the system's OpenGL library: every entry point is a pointer
// in namespace platform::gl (the GL name without its "gl" prefix) that
// gl::Load fills from a lookup function, normally window_gl_proc_address of
// platform/window.h once a context is current.  Each entry point belongs to
// the OpenGL version that brought it; Load reads the context's GL_VERSION
// and leaves the pointers of later versions empty even when the lookup
// answers (Mesa answers every name with a dispatch stub), so an empty
// pointer always means "not offered".
//
// Entry points of OpenGL 2.0 and before are required: when one is missing,
// Load names it in its result and the caller must not draw.  Those of 3.0
// (vertex array objects, framebuffer objects, mipmap generation) are
// optional and tested before use.
//
// The GL types and constants come from the system's <GL/gl.h> and
// <GL/glext.h>; their prototypes are never called.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

namespace platform::gl {

// X(version, pointer type, GL name, member name); version is major*10+minor.
#define ZARN_GL_ENTRY_POINTS(X)                                                       \
  X(11, decltype(&::glGetString), glGetString, GetString)                             \
  X(11, decltype(&::glGetError), glGetError, GetError)                                \
  X(11, decltype(&::glGetIntegerv), glGetIntegerv, GetIntegerv)                       \
  X(11, decltype(&::glGetFloatv), glGetFloatv, GetFloatv)                             \
  X(11, decltype(&::glIsEnabled), glIsEnabled, IsEnabled)                             \
  X(11, decltype(&::glEnable), glEnable, Enable)                                      \
  X(11, decltype(&::glDisable), glDisable, Disable)                                   \
  X(11, decltype(&::glViewport), glViewport, Viewport)                                \
  X(11, decltype(&::glScissor), glScissor, Scissor)                                   \
  X(11, decltype(&::glClear), glClear, Clear)                                         \
  X(11, decltype(&::glClearColor), glClearColor, ClearColor)                          \
  X(11, decltype(&::glClearDepth), glClearDepth, ClearDepth)                          \
  X(11, decltype(&::glDepthFunc), glDepthFunc, DepthFunc)                             \
  X(11, decltype(&::glDepthMask), glDepthMask, DepthMask)                             \
  X(11, decltype(&::glColorMask), glColorMask, ColorMask)                             \
  X(11, decltype(&::glBlendFunc), glBlendFunc, BlendFunc)                             \
  X(11, decltype(&::glCullFace), glCullFace, CullFace)                                \
  X(11, decltype(&::glFrontFace), glFrontFace, FrontFace)                             \
  X(11, decltype(&::glHint), glHint, Hint)                                            \
  X(11, decltype(&::glFlush), glFlush, Flush)                                         \
  X(11, decltype(&::glFinish), glFinish, Finish)                                      \
  X(11, decltype(&::glPixelStorei), glPixelStorei, PixelStorei)                       \
  X(11, decltype(&::glReadPixels), glReadPixels, ReadPixels)                          \
  X(11, decltype(&::glGenTextures), glGenTextures, GenTextures)                       \
  X(11, decltype(&::glDeleteTextures), glDeleteTextures, DeleteTextures)              \
  X(11, decltype(&::glBindTexture), glBindTexture, BindTexture)                       \
  X(11, decltype(&::glIsTexture), glIsTexture, IsTexture)                             \
  X(11, decltype(&::glTexParameteri), glTexParameteri, TexParameteri)                 \
  X(11, decltype(&::glTexParameterf), glTexParameterf, TexParameterf)                 \
  X(11, decltype(&::glTexImage2D), glTexImage2D, TexImage2D)                          \
  X(11, decltype(&::glTexSubImage2D), glTexSubImage2D, TexSubImage2D)                 \
  X(11, decltype(&::glCopyTexSubImage2D), glCopyTexSubImage2D, CopyTexSubImage2D)     \
  X(11, decltype(&::glGetTexImage), glGetTexImage, GetTexImage)                       \
  X(11, decltype(&::glGetTexLevelParameteriv), glGetTexLevelParameteriv,              \
    GetTexLevelParameteriv)                                                           \
  X(11, decltype(&::glDrawArrays), glDrawArrays, DrawArrays)                          \
  X(11, decltype(&::glLineWidth), glLineWidth, LineWidth)                             \
  X(13, PFNGLACTIVETEXTUREPROC, glActiveTexture, ActiveTexture)                       \
  X(15, PFNGLGENBUFFERSPROC, glGenBuffers, GenBuffers)                                \
  X(15, PFNGLDELETEBUFFERSPROC, glDeleteBuffers, DeleteBuffers)                       \
  X(15, PFNGLBINDBUFFERPROC, glBindBuffer, BindBuffer)                                \
  X(15, PFNGLBUFFERDATAPROC, glBufferData, BufferData)                                \
  X(15, PFNGLBUFFERSUBDATAPROC, glBufferSubData, BufferSubData)                       \
  X(20, PFNGLCREATESHADERPROC, glCreateShader, CreateShader)                          \
  X(20, PFNGLDELETESHADERPROC, glDeleteShader, DeleteShader)                          \
  X(20, PFNGLSHADERSOURCEPROC, glShaderSource, ShaderSource)                          \
  X(20, PFNGLCOMPILESHADERPROC, glCompileShader, CompileShader)                       \
  X(20, PFNGLGETSHADERIVPROC, glGetShaderiv, GetShaderiv)                             \
  X(20, PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog, GetShaderInfoLog)              \
  X(20, PFNGLCREATEPROGRAMPROC, glCreateProgram, CreateProgram)                       \
  X(20, PFNGLDELETEPROGRAMPROC, glDeleteProgram, DeleteProgram)                       \
  X(20, PFNGLATTACHSHADERPROC, glAttachShader, AttachShader)                          \
  X(20, PFNGLDETACHSHADERPROC, glDetachShader, DetachShader)                          \
  X(20, PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation, BindAttribLocation)        \
  X(20, PFNGLLINKPROGRAMPROC, glLinkProgram, LinkProgram)                             \
  X(20, PFNGLGETPROGRAMIVPROC, glGetProgramiv, GetProgramiv)                          \
  X(20, PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog, GetProgramInfoLog)           \
  X(20, PFNGLUSEPROGRAMPROC, glUseProgram, UseProgram)                                \
  X(20, PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation, GetUniformLocation)        \
  X(20, PFNGLUNIFORM1IPROC, glUniform1i, Uniform1i)                                   \
  X(20, PFNGLUNIFORM2IPROC, glUniform2i, Uniform2i)                                   \
  X(20, PFNGLUNIFORM1FPROC, glUniform1f, Uniform1f)                                   \
  X(20, PFNGLUNIFORM2FPROC, glUniform2f, Uniform2f)                                   \
  X(20, PFNGLUNIFORM3FPROC, glUniform3f, Uniform3f)                                   \
  X(20, PFNGLUNIFORM4FPROC, glUniform4f, Uniform4f)                                   \
  X(20, PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv, UniformMatrix4fv)              \
  X(20, PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray,                  \
    EnableVertexAttribArray)                                                          \
  X(20, PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray,                \
    DisableVertexAttribArray)                                                         \
  X(20, PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer, VertexAttribPointer)     \
  X(30, PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays, GenVertexArrays)                 \
  X(30, PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays, DeleteVertexArrays)        \
  X(30, PFNGLBINDVERTEXARRAYPROC, glBindVertexArray, BindVertexArray)                 \
  X(30, PFNGLGENERATEMIPMAPPROC, glGenerateMipmap, GenerateMipmap)                    \
  X(30, PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers, GenFramebuffers)                 \
  X(30, PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers, DeleteFramebuffers)        \
  X(30, PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer, BindFramebuffer)                 \
  X(30, PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D, FramebufferTexture2D)  \
  X(30, PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus,                    \
    CheckFramebufferStatus)                                                           \
  X(30, PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers, GenRenderbuffers)              \
  X(30, PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers, DeleteRenderbuffers)     \
  X(30, PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer, BindRenderbuffer)              \
  X(30, PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage, RenderbufferStorage)     \
  X(30, PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer,                  \
    FramebufferRenderbuffer)

#define ZARN_GL_DECLARE(version, type, glname, member) extern type member;
ZARN_GL_ENTRY_POINTS(ZARN_GL_DECLARE)
#undef ZARN_GL_DECLARE

// Entry points of this version and before must be present.
constexpr int kRequiredVersion = 20;

// Answers the address of a GL entry point by name, or nullptr.
using ProcLookup = void* (*)(const char* name);

struct LoadResult {
  int version = 0;                    // the context's major*10+minor, 0 when unreadable
  std::vector<std::string> missing;   // required entry points not offered, GL names
  bool ok() const { return missing.empty(); }
  // "OpenGL entry points missing: glX, glY" or empty when ok.
  std::string message() const;
};

// Binds every entry point through lookup (see above).  A context whose
// GL_VERSION cannot be read counts as version 0: every entry point but
// glGetString is then missing.
LoadResult Load(ProcLookup lookup);

// Empties every pointer.
void Unload();

// Major*10+minor of a GL_VERSION text ("4.6.0 NVIDIA ..." gives 46,
// "OpenGL ES 3.2 Mesa" gives 32); 0 when it holds no number.
int ParseVersion(const char* text);

// The GL names of every entry point of the table, in table order.
std::vector<std::string> EntryPointNames();

}  // namespace platform::gl
