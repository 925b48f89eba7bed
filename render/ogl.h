// The OpenGL context and the quad renderer (modules OGL_Renderer,
// KTEO3_OpenGL, KTEO3_Stack and SBitsPerPixel).
//
// Every picture reaches the window as a quad: a textured, tinted rectangle
// drawn by the one quad program from a static buffer of two triangle lists
// (plain and mirrored).  TOGL_Renderer is the abstract renderer (matrices,
// version, built-in textures, vertical sync, the rotation state); TOGL, its
// one implementation, owns the render window's context, the quad buffer and
// program and the model-matrix stack.  The globals Renderer and OGL both
// point at the one TOGL that CreateOpenGL makes.
//
// Start-up: CreateOpenGL, TOGL::CreateWindow (the window and its context;
// on this platform the pixel format is chosen with the window), TOGL::Init
// (binds the GL entry points, checking that every required one exists,
// reads the version, warns about a software or pre-2.0 driver, sets the
// fixed state and builds the built-in textures).  A frame: BeginFrame,
// QuadBegin2D (pixel space, origin bottom-left, y up), quads, EndFrame.
//
// Pixel space: callers that measure from the window's top-left corner pass
// Y' = window height - Y - height.  Quads with a rotation set are turned in
// perspective about the centre of the first (pivot) quad; later quads keep
// their place relative to it, mirrored within its width when flipping.
//
// Everything runs on the main thread, which owns the context.
#pragma once

#include "foundation/pglobal.h"
#include "platform/gl.h"
#include "render/ogl_matrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct Window;
}

namespace render {

class TGLSL_Program;

// ---- Vertex attribute layout ----------------------------------------------------------

enum TVAAType : std::uint8_t { vaatV, vaatT1, vaatT2, vaatT3, vaatT4, vaatC_3, vaatC_4, vaatN, vaatLast };
// A set of attribute types, bit n for type n.
using TVAATypes = std::uint16_t;
constexpr TVAATypes VAAT(TVAAType t) { return static_cast<TVAATypes>(1u << t); }

constexpr std::array<int, vaatLast> VAASize = {3, 2, 2, 2, 2, 3, 4, 3};
constexpr std::array<std::string_view, vaatLast> VAAName = {"v", "t1", "t2", "t3", "t4", "c-3", "c-4", "n"};

// Floats of one vertex of the layout.
int GetVAATSize(TVAATypes types);
// Enables and points the attribute arrays of the layout on the bound buffer.
void SetVertexAttribArrays(TVAATypes types);

// The quad vertex table: (x, y, z, u, v) of the plain list (vertices 0-5)
// and the mirrored list (6-11, u reversed, opposite winding).
extern const std::array<float, 60> O3Tri_V_T1;

// ---- Model-matrix stack ----------------------------------------------------------------

class TO3_Stack {
 public:
  void Push(const TMatrix4f& matrix);
  // The top matrix, removed; the identity when the stack is empty.
  TMatrix4f Pull();
  // Empties the stack; with all also frees the storage.
  void Clear(bool all);
  std::int32_t Count() const { return FCount; }
  std::int32_t Size() const { return FSize; }

 private:
  std::vector<TMatrix4f> FMatrixs;
  std::int32_t FCount = 0;
  std::int32_t FSize = 0;
};

// ---- Vertex buffer ------------------------------------------------------------------------

class TOGL_VBO {
 public:
  TOGL_VBO(TVAATypes types, std::int32_t size, const void* data, GLenum usage);
  ~TOGL_VBO();
  TOGL_VBO(const TOGL_VBO&) = delete;
  TOGL_VBO& operator=(const TOGL_VBO&) = delete;
  void Bind();
  TVAATypes VAATypes() const { return FVAATypes; }
  std::int32_t Size() const { return FSize; }

 private:
  GLuint FVA = 0;
  GLuint FVBO = 0;
  TVAATypes FVAATypes = 0;
  std::int32_t FSize = 0;
};

TOGL_VBO* CreateVBO(TVAATypes types, std::int32_t size, const void* data, GLenum usage);

// ---- Version ----------------------------------------------------------------------------------

// Major, minor, release, build.
using TOGLVersion = std::array<std::uint8_t, 4>;

// The version bytes of a GL_VERSION text: cut before the first character
// that is neither a digit nor '.', split at '.' into at most four numbers
// (0 for an empty or overlong part).  nullptr gives 0.0.0.0.
TOGLVersion VerToOGLVer(const char* text);
// The base name of the quad program's shader files for a version:
// "shaders\quad120" below 3, "shaders\quad130" for minor below 3, else
// "shaders\quad330".
std::string QuadShaderName(const TOGLVersion& version);
// GL_R8 from 3.0 on, GL_RGB before.
GLenum GLR8ForVersion(const TOGLVersion& version);

// The driver message box text for a renderer and version, or empty: the
// fallback message for the system's generic driver ("GDI Generic", any
// case), else the version message below 2.
std::string DriverWarning(std::string_view renderer, const TOGLVersion& version);
// True for Mesa's software rasterisers (llvmpipe, softpipe, swrast): they
// draw correctly, only slowly, so Init names them on the display log.
bool IsSoftwareRenderer(std::string_view renderer);

// ---- Pixel format descriptor ----------------------------------------------------------

struct TPixelFormatDescriptor {
  std::uint16_t nSize = 40;
  std::uint16_t nVersion = 1;
  std::uint32_t dwFlags = 0;
  std::uint8_t iPixelType = 0;   // 0: RGBA
  std::uint8_t cColorBits = 0;
  std::uint8_t cDepthBits = 0;
  std::uint8_t cStencilBits = 0;
};

void SetPFD(std::uint32_t flags, std::uint8_t colour_bits, std::uint8_t depth_bits, TPixelFormatDescriptor& pfd,
            std::uint8_t stencil_bits);

// Window styles of CreateWindow.
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;

// The GL library or a required entry point is missing, or the context
// cannot be made: drawing is impossible.
class EOpenGLError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- The renderer -----------------------------------------------------------------------------

class TOGL_Renderer {
 public:
  virtual ~TOGL_Renderer() = default;

  virtual void BuildDefaultTexture();
  virtual std::int32_t GetWidth() const { return FWidth; }
  virtual std::int32_t GetHeight() const { return FHeight; }
  virtual bool GetVSync() const;
  virtual void SetVSync(bool value);
  virtual void BeginFrame(GLbitfield clear_mask) = 0;
  virtual void EndFrame() = 0;
  virtual void MMIdentity() = 0;
  virtual void MMTranslate(float x, float y, float z) = 0;
  virtual void MMRotate(float x, float y, float z, float angle) = 0;
  virtual void MMSet(const TMatrix4f& matrix) = 0;
  virtual void MMScale(float x, float y, float z) = 0;
  virtual void MMMultiply(const TMatrix4f& matrix) = 0;
  virtual void MMPush() = 0;
  virtual void MMPull() = 0;
  virtual void QuadBegin2D(std::int32_t width, std::int32_t height) = 0;
  virtual void QuadBindVBO() = 0;
  virtual void QuadBindShader() = 0;
  virtual void QuadSetMatrixs() = 0;
  virtual void QuadType(std::uint8_t type) = 0;
  virtual void QuadColour4f(float r, float g, float b, float a) = 0;
  virtual void QuadColour3f(float r, float g, float b) { QuadColour4f(r, g, b, 1); }
  virtual void QuadColour2_4f(float r, float g, float b, float a) = 0;
  virtual void QuadColour2_3f(float r, float g, float b) { QuadColour2_4f(r, g, b, 1); }
  virtual void QuadUserData(float x, float y) = 0;
  virtual void QuadUserDataI(std::int32_t x, std::int32_t y) = 0;
  virtual void QuadGrayscale(bool value) = 0;
  virtual void QuadRender(float x, float y, float width, float height, float tex_x, float tex_y, float tex_w,
                          float tex_h) = 0;
  // A copy of the pixels with the rows in reverse order: 1 byte a pixel for
  // GL_RED, 4 for GL_RGBA and GL_BGRA; empty for any other format.
  virtual std::vector<std::uint8_t> FlipTexture(std::int32_t width, std::int32_t height, const void* data,
                                                GLenum format) = 0;
  // The same with 2-byte 5-6-5 pixels, for GL_RGB only.
  virtual std::vector<std::uint8_t> FlipTexture16(std::int32_t width, std::int32_t height, const void* data,
                                                  GLenum format) = 0;
  // New textures with nearest (Linear: linear) filtering, clamped or
  // repeating; data may be nullptr (storage only).  The 16-bit variants take
  // 5-6-5 pixels and always upload GL_RGB / GL_UNSIGNED_SHORT_5_6_5.
  virtual GLuint CreateTexture(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                               const void* data, bool flip, bool clamp) = 0;
  virtual GLuint CreateTexture16(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                                 const void* data, bool flip, bool clamp) = 0;
  virtual GLuint CreateTextureLinear(std::int32_t width, std::int32_t height, GLint internal_format,
                                     GLenum format, const void* data, bool flip, bool clamp) = 0;
  virtual GLuint CreateTexture16Linear(std::int32_t width, std::int32_t height, GLint internal_format,
                                       GLenum format, const void* data, bool flip, bool clamp) = 0;
  virtual void SetRotation(bool flip, float x, float y, float z, float angle) = 0;

  // Reads GL_VERSION into Version and sets GLR8.
  void GetOGLVersion();
  bool VersionAtLeast30() const { return FVersion[0] >= 3; }

  const TMatrix4f& ProjMatrix() const { return FProjMatrix; }
  const TMatrix4f& ModelMatrix() const { return FModelMatrix; }
  const TMatrix4f& ViewMatrix() const { return FViewMatrix; }
  std::int32_t Width() const { return GetWidth(); }
  std::int32_t Height() const { return GetHeight(); }
  const TOGLVersion& Version() const { return FVersion; }
  GLuint DefaultTexture() const { return FDefTex; }
  GLuint WhiteTexture() const { return FWhiteTex; }
  GLuint BlackTexture() const { return FBlackTex; }
  GLenum GLR8() const { return FGLR8; }
  foundation::TWindowHandle Handle() const { return FHandle; }

 protected:
  foundation::TWindowHandle FHandle = 0;
  TMatrix4f FProjMatrix = IdentityMatrix();
  TMatrix4f FModelMatrix = IdentityMatrix();
  TMatrix4f FViewMatrix = IdentityMatrix();
  std::int32_t FWidth = 0, FHeight = 0;
  TOGLVersion FVersion{};
  GLuint FDefTex = 0, FWhiteTex = 0, FBlackTex = 0;
  GLenum FGLR8 = GL_RGB;
  bool FApplyRotation = false;
  bool FApplyRotateFlip = false;
  bool FApplyParent = false;
  TMatrix4f FApplyRotationMatrix = IdentityMatrix();
  TMatrix4f FApplyParentMatrix = IdentityMatrix();
  std::array<float, 4> FApplyParentXYWH{};
};

class TOGL : public TOGL_Renderer {
 public:
  TOGL(double z_near, double z_far, double fov);
  ~TOGL() override;
  TOGL(const TOGL&) = delete;
  TOGL& operator=(const TOGL&) = delete;

  // Makes the render window with its context (the descriptor's bits and up
  // to multi_samples samples, fewer or none when refused); style is a set
  // of WS_VISIBLE, WS_POPUP (no border) and WS_EX_TOPMOST (full screen).
  // False when the window cannot be made; the handle then is 0.
  bool CreateWindow(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t style,
                    std::string_view title, foundation::TWindowHandle& wnd_handle,
                    const TPixelFormatDescriptor* pfd = nullptr, std::int32_t multi_samples = 0);
  // Destroys the window when the handle is not 0; nothing otherwise.
  virtual void KillWindow(foundation::TWindowHandle window);
  // Sets the context up on the window (see the header's start-up).  Throws
  // EOpenGLError "TOGL.SetPF: PF = 0" when the handle names no window of
  // CreateWindow, or naming the missing entry points.
  void Init(foundation::TWindowHandle handle, const TPixelFormatDescriptor& pixel_format,
            std::int32_t multi_samples, std::int32_t width, std::int32_t height);
  void Resize(std::int32_t width, std::int32_t height);
  void Begin2D(std::int32_t width, std::int32_t height);
  void QuadCreate();
  void QuadBind();
  bool IsCreated() const { return FCreated; }
  void Finish();

  void BeginFrame(GLbitfield clear_mask) override;
  void EndFrame() override;
  void MMIdentity() override;
  void MMTranslate(float x, float y, float z) override;
  void MMRotate(float x, float y, float z, float angle) override;
  void MMSet(const TMatrix4f& matrix) override;
  void MMScale(float x, float y, float z) override;
  void MMMultiply(const TMatrix4f& matrix) override;
  void MMPush() override;
  void MMPull() override;
  void QuadBegin2D(std::int32_t width, std::int32_t height) override;
  void QuadBindVBO() override;
  void QuadBindShader() override;
  void QuadSetMatrixs() override;
  void QuadType(std::uint8_t type) override;
  void QuadColour4f(float r, float g, float b, float a) override;
  void QuadColour2_4f(float r, float g, float b, float a) override;
  void QuadUserData(float x, float y) override;
  void QuadUserDataI(std::int32_t x, std::int32_t y) override;
  void QuadGrayscale(bool value) override;
  void QuadRender(float x, float y, float width, float height, float tex_x, float tex_y, float tex_w,
                  float tex_h) override;
  std::vector<std::uint8_t> FlipTexture(std::int32_t width, std::int32_t height, const void* data,
                                        GLenum format) override;
  std::vector<std::uint8_t> FlipTexture16(std::int32_t width, std::int32_t height, const void* data,
                                          GLenum format) override;
  GLuint CreateTexture(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                       const void* data, bool flip, bool clamp) override;
  GLuint CreateTexture16(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                         const void* data, bool flip, bool clamp) override;
  GLuint CreateTextureLinear(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                             const void* data, bool flip, bool clamp) override;
  GLuint CreateTexture16Linear(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                               const void* data, bool flip, bool clamp) override;
  void SetRotation(bool flip, float x, float y, float z, float angle) override;

  double FOV() const { return FFOV; }
  double zFar() const { return FzFar; }
  double zNear() const { return FzNear; }
  TO3_Stack& MMStack() { return FMatrixStack; }
  bool Created() const { return FCreated; }
  TGLSL_Program* QuadShader() const { return FQuadShader.get(); }
  bool MultiSampleEnabled() const { return FMultiSample; }
  foundation::TWindowHandle WNDHandle() const { return FWndHandle; }
  // How many times each quad uniform was sent (tests of the caches):
  // typ, col, col2, ud, udi, grayscale.
  const std::array<std::uint32_t, 6>& UniformSends() const { return FUniformSends; }

 private:
  GLuint create_texture(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                        GLenum type, const void* data, bool flip, bool clamp, bool linear, bool sixteen);

  double FFOV, FzFar, FzNear;
  TO3_Stack FMatrixStack;
  bool FCreated = false;
  std::unique_ptr<TOGL_VBO> FQuadVBO;
  std::unique_ptr<TGLSL_Program> FQuadShader;
  GLint FQuadTOLoc = -1, FQuadQSLoc = -1, FQuadCLoc = -1, FQuadC2Loc = -1, FQuadTypLoc = -1, FQuadUDLoc = -1,
        FQuadUDILoc = -1, FQuadGrayLoc = -1;
  std::uint8_t FLastQuadTyp = 0;
  std::array<float, 4> FLastQuadCol{1, 1, 1, 1};
  std::array<float, 4> FLastQuadCol2{1, 1, 1, 1};
  std::array<float, 2> FLastQuadUD{0, 0.58f};
  std::array<std::int32_t, 2> FLastQuadUDI{0, 0};
  std::int32_t FLastQuadGray = 0;
  bool FMultiSample = false;
  foundation::TWindowHandle FWndHandle = 0;
  platform::Window* FWindow = nullptr;
  std::array<std::uint32_t, 6> FUniformSends{};
};

// The current renderer (both set by CreateOpenGL), or nullptr.
extern TOGL_Renderer* Renderer;
extern TOGL* OGL;
// The program switched the display mode.
extern bool NeedFullScreenReset;

// Frees any TOGL and makes a new one the current renderer.
TOGL* CreateOpenGL(double z_near, double z_far, double fov);
// Frees the current renderer (Renderer and OGL become nullptr).
void FreeOpenGL();

// The smallest power of two not below value, at least 2.
std::int32_t PowerOfTwo(std::int32_t value);
void ClampTexture(GLenum target);
void glTexParameter(GLenum target, GLint wrap_s, GLint wrap_t, GLint min_filter, GLint mag_filter,
                    bool generate_mipmap);
GLint glGetInteger(GLenum name);
// A flat quad from the window's top-left corner, with the white texture.
void DrawColouredQuadRGBA(float x, float y, float width, float height, float r, float g, float b, float a);
void DefaultShaderUse();
void MainShaderUse();
void GradientShaderUse();
void FontShaderUse(bool scalable);
void FontShaderOutline(bool value);

// Restores the desktop mode when NeedFullScreenReset is set.
void ResetDisplayMode();
// Restores the display mode when WindowFullScreen is set; nothing otherwise.
void SetBPPEnd();

// The message boxes of the renderer and the shaders (caption, text); tests
// replace it to read the messages.  By default platform::show_message.
using TMessageBoxProc = void (*)(std::string_view caption, std::string_view text);
extern TMessageBoxProc RenderMessageBox;

}  // namespace render
