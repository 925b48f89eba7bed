#include "render/ogl.h"

#include "foundation/globaldec.h"
#include "foundation/hirestimer.h"
#include "foundation/pdebug.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "render/shader.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace render {

namespace gl = platform::gl;

TOGL_Renderer* Renderer = nullptr;
TOGL* OGL = nullptr;
bool NeedFullScreenReset = false;

namespace {

void default_message_box(std::string_view caption, std::string_view text) {
  platform::show_message(caption, text, platform::MessageIcon::Error);
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

TMessageBoxProc RenderMessageBox = &default_message_box;

// ---- Vertex layout ---------------------------------------------------------------------

const std::array<float, 60> O3Tri_V_T1 = {
    0, 0, 0, 0, 0,  0, 1, 0, 0, 1,  1, 1, 0, 1, 1,  0, 0, 0, 0, 0,  1, 1, 0, 1, 1,  1, 0, 0, 1, 0,
    0, 0, 0, 1, 0,  1, 1, 0, 0, 1,  0, 1, 0, 1, 1,  0, 0, 0, 1, 0,  1, 0, 0, 0, 0,  1, 1, 0, 0, 1,
};

int GetVAATSize(TVAATypes types) {
  int n = 0;
  for (int t = 0; t < vaatLast; ++t)
    if (types & VAAT(static_cast<TVAAType>(t))) n += VAASize[static_cast<size_t>(t)];
  return n;
}

void SetVertexAttribArrays(TVAATypes types) {
  const GLsizei stride = GetVAATSize(types) * 4;
  GLuint index = 0;
  std::uintptr_t offset = 0;
  for (int t = 0; t < vaatLast; ++t) {
    if (!(types & VAAT(static_cast<TVAAType>(t)))) continue;
    const int count = VAASize[static_cast<size_t>(t)];
    gl::EnableVertexAttribArray(index);
    gl::VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * 4));
    offset += static_cast<std::uintptr_t>(count);
    ++index;
  }
}

// ---- Matrix stack ------------------------------------------------------------------------

void TO3_Stack::Push(const TMatrix4f& matrix) {
  if (FCount >= FSize) {
    FSize += 10;
    FMatrixs.resize(static_cast<size_t>(FSize));
  }
  FMatrixs[static_cast<size_t>(FCount++)] = matrix;
}

TMatrix4f TO3_Stack::Pull() {
  if (FCount == 0) return IdentityMatrix();
  return FMatrixs[static_cast<size_t>(--FCount)];
}

void TO3_Stack::Clear(bool all) {
  FCount = 0;
  if (all) {
    FMatrixs.clear();
    FMatrixs.shrink_to_fit();
    FSize = 0;
  }
}

// ---- Vertex buffer --------------------------------------------------------------------------

namespace {
bool has_vao() { return OGL && OGL->VersionAtLeast30() && gl::GenVertexArrays && gl::BindVertexArray; }
}  // namespace

TOGL_VBO::TOGL_VBO(TVAATypes types, std::int32_t size, const void* data, GLenum usage)
    : FVAATypes(types), FSize(size) {
  if (has_vao()) {
    gl::GenVertexArrays(1, &FVA);
    gl::BindVertexArray(FVA);
  }
  gl::GenBuffers(1, &FVBO);
  gl::BindBuffer(GL_ARRAY_BUFFER, FVBO);
  gl::BufferData(GL_ARRAY_BUFFER, size, data, usage);
  SetVertexAttribArrays(types);
}

TOGL_VBO::~TOGL_VBO() {
  if (FVBO && gl::DeleteBuffers) gl::DeleteBuffers(1, &FVBO);
  if (FVA && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &FVA);
}

void TOGL_VBO::Bind() {
  if (FVA) {
    gl::BindVertexArray(FVA);
    return;
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, FVBO);
  SetVertexAttribArrays(FVAATypes);
}

TOGL_VBO* CreateVBO(TVAATypes types, std::int32_t size, const void* data, GLenum usage) {
  return new TOGL_VBO(types, size, data, usage);
}

// ---- Version and driver ------------------------------------------------------------------------

TOGLVersion VerToOGLVer(const char* text) {
  TOGLVersion v{};
  if (!text) return v;
  std::string s;
  for (const char* p = text; *p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'); ++p) s += *p;
  size_t part = 0, start = 0;
  while (part < 4 && start <= s.size()) {
    size_t end = s.find('.', start);
    if (end == std::string::npos) end = s.size();
    const std::string piece = s.substr(start, end - start);
    int value = 0;
    if (!piece.empty() && piece.size() <= 9) value = std::stoi(piece);
    v[part++] = static_cast<std::uint8_t>(value);
    if (end == s.size()) break;
    start = end + 1;
  }
  return v;
}

std::string QuadShaderName(const TOGLVersion& version) {
  if (version[0] < 3) return "shaders\\quad120";
  if (version[1] < 3) return "shaders\\quad130";
  return "shaders\\quad330";
}

GLenum GLR8ForVersion(const TOGLVersion& version) { return version[0] >= 3 ? GL_R8 : GL_RGB; }

namespace {
std::string lower_text(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}
}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
  const std::string lower = lower_text(renderer);
  const std::string first = lower.substr(0, lower.find(' '));
  return first == "llvmpipe" || first == "softpipe" || first == "swrast";
}

std::string DriverWarning(std::string_view renderer, const TOGLVersion& version) {
  if (lower_text(renderer) == "gdi generic")
    return "Error: GDI Generic Fallback Driver detected. OpenGL driver not installed!. App May Crash.";
  if (version[0] < 2)
    return "Error: OpenGL Version is v" + std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
           std::to_string(version[2]) + " . App requires at least v2.1";
  return {};
}

void SetPFD(std::uint32_t flags, std::uint8_t colour_bits, std::uint8_t depth_bits, TPixelFormatDescriptor& pfd,
            std::uint8_t stencil_bits) {
  pfd = TPixelFormatDescriptor{};
  pfd.dwFlags = flags;
  pfd.cColorBits = colour_bits;
  pfd.cDepthBits = depth_bits;
  pfd.cStencilBits = stencil_bits;
}

// ---- TOGL_Renderer ---------------------------------------------------------------------------------

void TOGL_Renderer::GetOGLVersion() {
  FVersion = VerToOGLVer(gl::GetString ? reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) : nullptr);
  FGLR8 = GL_RGB;
  if (FVersion[0] >= 3) {
    GLint major = FVersion[0], minor = FVersion[1];
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    FVersion[0] = static_cast<std::uint8_t>(major);
    FVersion[1] = static_cast<std::uint8_t>(minor);
    FGLR8 = GL_R8;
  }
}

void TOGL_Renderer::BuildDefaultTexture() {
  auto make = [](GLint min_filter, GLint mag_filter, bool mipmap, int size, const std::uint8_t* data) {
    GLuint tex = 0;
    gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    glTexParameter(GL_TEXTURE_2D, GL_REPEAT, GL_REPEAT, min_filter, mag_filter, mipmap);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
    if (mipmap && gl::GenerateMipmap) gl::GenerateMipmap(GL_TEXTURE_2D);
    return tex;
  };
  std::uint8_t white[12], black[12];
  std::memset(white, 255, sizeof white);
  std::memset(black, 0, sizeof black);
  FWhiteTex = make(GL_NEAREST, GL_NEAREST, false, 2, white);
  FBlackTex = make(GL_NEAREST, GL_NEAREST, false, 2, black);
  std::vector<std::uint8_t> def(64 * 64 * 3, 255);
  std::memset(def.data(), 0, 384);
  for (int row = 0; row < 64; ++row)
    for (int col = 62; col < 64; ++col)
      for (int c = 0; c < 3; ++c) def[static_cast<size_t>((row * 64 + col) * 3 + c)] = 0;
  FDefTex = make(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true, 64, def.data());
}

bool TOGL_Renderer::GetVSync() const { return platform::get_swap_interval() == 1; }

void TOGL_Renderer::SetVSync(bool value) {
  platform::set_swap_interval(value ? 1 : 0);
  if (gl::GetError) gl::GetError();
}

// ---- TOGL -----------------------------------------------------------------------------------------

TOGL::TOGL(double z_near, double z_far, double fov) : FFOV(fov), FzFar(z_far), FzNear(z_near) {}

TOGL::~TOGL() {
  if (FCreated) platform::make_current(FWindow);
  FQuadVBO.reset();
  FQuadShader.reset();
  Finish();
  FMatrixStack.Clear(true);
  if (FWindow) {
    platform::destroy_window(FWindow);
    FWindow = nullptr;
    FWndHandle = 0;
  }
}

bool TOGL::CreateWindow(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::uint32_t style, std::string_view title, foundation::TWindowHandle& wnd_handle,
                        const TPixelFormatDescriptor* pfd, std::int32_t multi_samples) {
  wnd_handle = 0;
  platform::WindowSpec spec;
  spec.title = std::string(title);
  spec.x = x;
  spec.y = y;
  spec.width = width;
  spec.height = height;
  spec.visible = (style & WS_VISIBLE) != 0;
  spec.borderless = (style & WS_POPUP) != 0;
  spec.fullscreen = (style & WS_EX_TOPMOST) != 0;
  TPixelFormatDescriptor standard;
  SetPFD(37, 32, 16, standard, 0);
  if (!pfd) pfd = &standard;
  spec.depth_bits = pfd->cDepthBits;
  spec.stencil_bits = pfd->cStencilBits;
  spec.multisamples = multi_samples > 0 ? multi_samples : 0;
  std::string error;
  platform::Window* w = platform::create_gl_window(spec, error);
  if (!w && (pfd->cDepthBits != 16 || pfd->cStencilBits != 0)) {
    spec.depth_bits = 16;
    spec.stencil_bits = 0;
    w = platform::create_gl_window(spec, error);
  }
  if (!w) return false;
  if (FWindow && FWindow != w) platform::destroy_window(FWindow);
  FWindow = w;
  FWndHandle = wnd_handle = platform::window_id(w);
  return true;
}

void TOGL::KillWindow(foundation::TWindowHandle window) {
  if (window == 0) return;
  platform::Window* w = platform::window_from_id(window);
  if (!w) return;
  if (w == FWindow) {
    if (FCreated) {
      platform::make_current(FWindow);
      FQuadVBO.reset();
      FQuadShader.reset();
      Finish();
    }
    FWindow = nullptr;
    FWndHandle = 0;
  }
  platform::destroy_window(w);
}

void TOGL::Init(foundation::TWindowHandle handle, const TPixelFormatDescriptor&, std::int32_t multi_samples,
                std::int32_t width, std::int32_t height) {
  FHandle = handle;
  FWidth = width;
  FHeight = height;
  platform::Window* w = platform::window_from_id(handle);
  if (!w || !platform::make_current(w)) throw EOpenGLError("TOGL.SetPF: PF = 0");
  FWindow = w;

  const gl::LoadResult loaded = gl::Load(&platform::window_gl_proc_address);
  if (!loaded.ok()) throw EOpenGLError(loaded.message());
  FMultiSample = multi_samples > 0 && platform::window_multisamples(w) > 0;

  GetOGLVersion();
  const GLubyte* renderer_name = gl::GetString(GL_RENDERER);
  const std::string renderer = renderer_name ? reinterpret_cast<const char*>(renderer_name) : "";
  if (IsSoftwareRenderer(renderer))
    foundation::DebugLog(foundation::LOG_DX, "OpenGL renderer " + renderer + " is a software rasteriser");
  const std::string warning = DriverWarning(renderer, FVersion);
  if (!warning.empty()) RenderMessageBox("Error", warning);

  gl::Enable(GL_TEXTURE_2D);
  gl::GetError();  // GL_TEXTURE_2D is no capability of a core context
  gl::ClearDepth(1.0);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CCW);
  if (FMultiSample) gl::Enable(GL_MULTISAMPLE);

  FCreated = true;
  Resize(FWidth, FHeight);
  gl::ClearColor(58.0f / 255, 58.0f / 255, 73.0f / 255, 1);
  BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EndFrame();
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  SetVSync(false);
  BuildDefaultTexture();
  foundation::SystemTimer.Reset();
}

void TOGL::Resize(std::int32_t width, std::int32_t height) {
  if (height == 0) height = 1;
  FWidth = width;
  FHeight = height;
  if (!FCreated) return;
  gl::Viewport(0, 0, width, height);
  FProjMatrix = CreatePerspectiveMatrix(FFOV, static_cast<double>(FWidth) / FHeight, FzNear, FzFar);
  MMIdentity();
}

void TOGL::Begin2D(std::int32_t width, std::int32_t height) {
  if (width < 1) width = GetWidth();
  if (height < 1) height = GetHeight();
  gl::Disable(GL_DEPTH_TEST);
  FProjMatrix = CreateOrthoMatrix(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  FViewMatrix = IdentityMatrix();
  MMIdentity();
}

void TOGL::QuadCreate() {
  FQuadVBO.reset(CreateVBO(VAAT(vaatV) | VAAT(vaatT1), 240, O3Tri_V_T1.data(), GL_STATIC_DRAW));
  FQuadShader = std::make_unique<TGLSL_Program>();
  ShaderLoadFromFileSystem(*FQuadShader, QuadShaderName(FVersion));
  FQuadTOLoc = FQuadShader->GetLocation("TO");
  FQuadQSLoc = FQuadShader->GetLocation("QS");
  FQuadCLoc = FQuadShader->GetLocation("col");
  FQuadC2Loc = FQuadShader->GetLocation("col2");
  FQuadTypLoc = FQuadShader->GetLocation("typ");
  FQuadUDLoc = FQuadShader->GetLocation("ud");
  FQuadUDILoc = FQuadShader->GetLocation("udi");
  FQuadGrayLoc = FQuadShader->GetLocation("grayscale");
}

void TOGL::QuadBind() {
  if (!FQuadShader) QuadCreate();
  QuadBindShader();
  QuadBindVBO();
}

void TOGL::Finish() {
  if (!FCreated) return;
  GLuint textures[3] = {FDefTex, FWhiteTex, FBlackTex};
  if (gl::DeleteTextures) gl::DeleteTextures(3, textures);
  FDefTex = FWhiteTex = FBlackTex = 0;
  FCreated = false;
}

void TOGL::BeginFrame(GLbitfield) {
  foundation::SystemTimer.Refresh();
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FMatrixStack.Clear(false);
  MMIdentity();
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CCW);
}

void TOGL::EndFrame() { platform::swap_window(FWindow); }

void TOGL::MMIdentity() { FModelMatrix = IdentityMatrix(); }

void TOGL::MMTranslate(float x, float y, float z) {
  FModelMatrix = MatrixMultiply(CreateTranslationMatrix(x, y, z), FModelMatrix);
}

void TOGL::MMRotate(float x, float y, float z, float angle) {
  FModelMatrix = MatrixMultiply(CreateRotationMatrix(x, y, z, -angle * kDegToRad), FModelMatrix);
}

void TOGL::MMSet(const TMatrix4f& matrix) { FModelMatrix = matrix; }

void TOGL::MMScale(float x, float y, float z) {
  FModelMatrix = MatrixMultiply(CreateScaleMatrix(x, y, z), FModelMatrix);
}

void TOGL::MMMultiply(const TMatrix4f& matrix) { FModelMatrix = MatrixMultiply(matrix, FModelMatrix); }

void TOGL::MMPush() { FMatrixStack.Push(FModelMatrix); }

void TOGL::MMPull() { FModelMatrix = FMatrixStack.Pull(); }

void TOGL::QuadBegin2D(std::int32_t width, std::int32_t height) {
  Begin2D(width, height);
  QuadBind();
}

void TOGL::QuadBindVBO() {
  if (FQuadVBO) FQuadVBO->Bind();
}

void TOGL::QuadBindShader() {
  if (!FQuadShader) return;
  FQuadShader->Use();
  QuadSetMatrixs();
  FLastQuadTyp = 0;
  FLastQuadCol = {1, 1, 1, 1};
  FLastQuadCol2 = {1, 1, 1, 1};
  FLastQuadUD = {0, 0.58f};
  FLastQuadUDI = {0, 0};
  FLastQuadGray = 0;
  gl::Uniform4f(FQuadCLoc, 1, 1, 1, 1);
  gl::Uniform4f(FQuadC2Loc, 1, 1, 1, 1);
  gl::Uniform1i(FQuadTypLoc, 0);
  gl::Uniform2f(FQuadUDLoc, 0, 0.58f);
  gl::Uniform2i(FQuadUDILoc, 0, 0);
  gl::Uniform1i(FQuadGrayLoc, 0);
}

void TOGL::QuadSetMatrixs() {
  if (FQuadShader) FQuadShader->SetMatrixs(FModelMatrix, FViewMatrix, FProjMatrix);
}

void TOGL::QuadType(std::uint8_t type) {
  if (type == FLastQuadTyp) return;
  FLastQuadTyp = type;
  ++FUniformSends[0];
  gl::Uniform1i(FQuadTypLoc, type);
}

void TOGL::QuadColour4f(float r, float g, float b, float a) {
  if (FLastQuadCol == std::array<float, 4>{r, g, b, a}) return;
  FLastQuadCol = {r, g, b, a};
  ++FUniformSends[1];
  gl::Uniform4f(FQuadCLoc, r, g, b, a);
}

void TOGL::QuadColour2_4f(float r, float g, float b, float a) {
  if (FLastQuadCol2 == std::array<float, 4>{r, g, b, a}) return;
  FLastQuadCol2 = {r, g, b, a};
  ++FUniformSends[2];
  gl::Uniform4f(FQuadC2Loc, r, g, b, a);
}

void TOGL::QuadUserData(float x, float y) {
  if (FLastQuadUD == std::array<float, 2>{x, y}) return;
  FLastQuadUD = {x, y};
  ++FUniformSends[3];
  gl::Uniform2f(FQuadUDLoc, x, y);
}

void TOGL::QuadUserDataI(std::int32_t x, std::int32_t y) {
  if (FLastQuadUDI == std::array<std::int32_t, 2>{x, y}) return;
  FLastQuadUDI = {x, y};
  ++FUniformSends[4];
  gl::Uniform2i(FQuadUDILoc, x, y);
}

void TOGL::QuadGrayscale(bool value) {
  const std::int32_t v = value ? 1 : 0;
  if (v == FLastQuadGray) return;
  FLastQuadGray = v;
  ++FUniformSends[5];
  gl::Uniform1i(FQuadGrayLoc, v);
}

void TOGL::QuadRender(float x, float y, float width, float height, float tex_x, float tex_y, float tex_w,
                      float tex_h) {
  const GLint first = FApplyRotateFlip ? 6 : 0;
  if (!FApplyRotation) {
    gl::Uniform4f(FQuadQSLoc, x, y, width, height);
    gl::Uniform4f(FQuadTOLoc, tex_x, tex_y, tex_w, tex_h);
    gl::DrawArrays(GL_TRIANGLES, first, 6);
    return;
  }
  const TMatrix4f saved_proj = FProjMatrix, saved_model = FModelMatrix;
  FProjMatrix = CreatePerspectiveMatrix(FFOV, static_cast<double>(FWidth) / FHeight, FzNear, FzFar);
  const TMatrix4f inv = InvertMatrix(MatrixMultiply(FViewMatrix, FProjMatrix));
  const float fw = static_cast<float>(FWidth), fh = static_cast<float>(FHeight);
  const TVector4f p1 = VectorTransform({2 * x / fw - 1, 2 * y / fh - 1, 0, 1}, inv);
  const TVector4f p2 = VectorTransform({2 * (x + width) / fw - 1, 2 * (y + height) / fh - 1, 0, 1}, inv);
  float px = 0, py = 0, z1 = -1, pw = 0, ph = 0;
  if (p1.W != 0) {
    px = p1.X / p1.W;
    py = p1.Y / p1.W;
    z1 = p1.Z / p1.W;
  }
  if (p2.W != 0) {
    pw = p2.X / p2.W - px;
    ph = p2.Y / p2.W - py;
  }
  const bool pivot = FApplyParent;
  if (pivot) {
    MMTranslate(0, 0, z1);
    MMTranslate(px + pw / 2, py + ph / 2, 0);
    FApplyParentMatrix = FModelMatrix;
    FApplyParentXYWH = {px, py, pw, ph};
  } else {
    FModelMatrix = FApplyParentMatrix;
    px -= FApplyParentXYWH[0];
    py -= FApplyParentXYWH[1];
    if (FApplyRotateFlip) px = FApplyParentXYWH[2] - (px + pw);
  }
  MMMultiply(FApplyRotationMatrix);
  QuadSetMatrixs();
  if (pivot) {
    gl::Uniform4f(FQuadQSLoc, -pw / 2, -ph / 2, pw, ph);
    FApplyParent = false;
  } else {
    gl::Uniform4f(FQuadQSLoc, px - FApplyParentXYWH[2] / 2, py - FApplyParentXYWH[3] / 2, pw, ph);
  }
  gl::Uniform4f(FQuadTOLoc, tex_x, tex_y, tex_w, tex_h);
  gl::DrawArrays(GL_TRIANGLES, first, 6);
  FModelMatrix = saved_model;
  FProjMatrix = saved_proj;
  QuadSetMatrixs();
}

std::vector<std::uint8_t> TOGL::FlipTexture(std::int32_t width, std::int32_t height, const void* data,
                                            GLenum format) {
  size_t bpp = format == GL_RED ? 1 : (format == GL_RGBA || format == GL_BGRA) ? 4 : 0;
  if (!bpp || !data || width <= 0 || height <= 0) return {};
  const size_t row = bpp * static_cast<size_t>(width);
  std::vector<std::uint8_t> out(row * static_cast<size_t>(height));
  const auto* src = static_cast<const std::uint8_t*>(data);
  for (std::int32_t i = 0; i < height; ++i)
    std::memcpy(out.data() + row * static_cast<size_t>(height - 1 - i), src + row * static_cast<size_t>(i), row);
  return out;
}

std::vector<std::uint8_t> TOGL::FlipTexture16(std::int32_t width, std::int32_t height, const void* data,
                                              GLenum format) {
  if (format != GL_RGB || !data || width <= 0 || height <= 0) return {};
  const size_t row = 2 * static_cast<size_t>(width);
  std::vector<std::uint8_t> out(row * static_cast<size_t>(height));
  const auto* src = static_cast<const std::uint8_t*>(data);
  for (std::int32_t i = 0; i < height; ++i)
    std::memcpy(out.data() + row * static_cast<size_t>(height - 1 - i), src + row * static_cast<size_t>(i), row);
  return out;
}

GLuint TOGL::create_texture(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                            GLenum type, const void* data, bool flip, bool clamp, bool linear, bool sixteen) {
  GLuint tex = 0;
  gl::GenTextures(1, &tex);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameter(GL_TEXTURE_2D, wrap, wrap, filter, filter, false);
  std::vector<std::uint8_t> flipped;
  const void* pixels = data;
  if (flip && data) {
    flipped = sixteen ? FlipTexture16(width, height, data, GL_RGB) : FlipTexture(width, height, data, format);
    pixels = flipped.empty() ? nullptr : flipped.data();
  }
  gl::TexImage2D(GL_TEXTURE_2D, 0, internal_format, width, height, 0, format, type, pixels);
  return tex;
}

GLuint TOGL::CreateTexture(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                           const void* data, bool flip, bool clamp) {
  return create_texture(width, height, internal_format, format, GL_UNSIGNED_BYTE, data, flip, clamp, false, false);
}

GLuint TOGL::CreateTexture16(std::int32_t width, std::int32_t height, GLint, GLenum, const void* data, bool flip,
                             bool clamp) {
  return create_texture(width, height, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data, flip, clamp, false, true);
}

GLuint TOGL::CreateTextureLinear(std::int32_t width, std::int32_t height, GLint internal_format, GLenum format,
                                 const void* data, bool flip, bool clamp) {
  return create_texture(width, height, internal_format, format, GL_UNSIGNED_BYTE, data, flip, clamp, true, false);
}

GLuint TOGL::CreateTexture16Linear(std::int32_t width, std::int32_t height, GLint, GLenum, const void* data,
                                   bool flip, bool clamp) {
  return create_texture(width, height, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data, flip, clamp, true, true);
}

void TOGL::SetRotation(bool flip, float x, float y, float z, float angle) {
  FApplyRotation = angle != 0;
  FApplyRotationMatrix = CreateRotationMatrix(x, y, z, -angle * kDegToRad);
  FApplyRotateFlip = flip;
  FApplyParent = true;
}

// ---- Free functions ------------------------------------------------------------------------------------

TOGL* CreateOpenGL(double z_near, double z_far, double fov) {
  FreeOpenGL();
  OGL = new TOGL(z_near, z_far, fov);
  Renderer = OGL;
  return OGL;
}

void FreeOpenGL() {
  delete OGL;
  OGL = nullptr;
  Renderer = nullptr;
}

std::int32_t PowerOfTwo(std::int32_t value) {
  std::int32_t p = 2;
  while (p < value && p < (1 << 30)) p <<= 1;
  return p;
}

void ClampTexture(GLenum target) {
  gl::TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void glTexParameter(GLenum target, GLint wrap_s, GLint wrap_t, GLint min_filter, GLint mag_filter,
                    bool generate_mipmap) {
  gl::TexParameteri(target, GL_TEXTURE_WRAP_S, wrap_s);
  gl::TexParameteri(target, GL_TEXTURE_WRAP_T, wrap_t);
  gl::TexParameteri(target, GL_TEXTURE_MIN_FILTER, min_filter);
  gl::TexParameteri(target, GL_TEXTURE_MAG_FILTER, mag_filter);
  // GL_GENERATE_MIPMAP is a parameter of compatibility contexts only; from
  // 3.0 on glGenerateMipmap builds the levels after the upload.
  if (!gl::GenerateMipmap) gl::TexParameteri(target, GL_GENERATE_MIPMAP, generate_mipmap ? GL_TRUE : GL_FALSE);
}

GLint glGetInteger(GLenum name) {
  GLint value = 0;
  gl::GetIntegerv(name, &value);
  return value;
}

void DefaultShaderUse() {
  if (!Renderer) return;
  Renderer->QuadColour4f(1, 1, 1, 1);
  Renderer->QuadType(0);
}

void MainShaderUse() {
  if (!Renderer) return;
  Renderer->QuadColour4f(1, 1, 1, 1);
  Renderer->QuadType(1);
}

void GradientShaderUse() {
  if (Renderer) Renderer->QuadType(3);
}

void FontShaderUse(bool scalable) {
  if (Renderer) Renderer->QuadType(scalable ? 4 : 2);
}

void FontShaderOutline(bool value) {
  if (Renderer) Renderer->QuadUserDataI(value ? 1 : 0, 0);
}

void DrawColouredQuadRGBA(float x, float y, float width, float height, float r, float g, float b, float a) {
  if (!Renderer) return;
  DefaultShaderUse();
  Renderer->QuadColour4f(r, g, b, a);
  gl::BindTexture(GL_TEXTURE_2D, Renderer->WhiteTexture());
  Renderer->QuadRender(x, static_cast<float>(Renderer->GetHeight()) - y - height, width, height, 0, 0, 1, 1);
  MainShaderUse();
}

void ResetDisplayMode() {
  if (!NeedFullScreenReset) return;
  NeedFullScreenReset = false;
  if (OGL) {
    if (platform::Window* w = platform::window_from_id(OGL->WNDHandle())) platform::restore_display_mode(w);
  }
}

void SetBPPEnd() {
  if (foundation::WindowFullScreen) ResetDisplayMode();
}

}  // namespace render
