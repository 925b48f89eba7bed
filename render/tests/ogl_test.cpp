/*
 * Checks the parts of the renderer that work without an OpenGL context. Version text is parsed
 * into numbers, which then choose shader files, a texture format and driver warnings. The other
 * tests cover the matrix stack, the model matrix operations built on it, matrix inversion and the
 * vertex layout tables. Expected values are written out by hand, so a change in a rule shows up as
 * a failing row.
 */
#include "render/ogl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace render {
namespace {

struct VersionCase {
  const char* text;
  TOGLVersion version;
  const char* shader;
  GLenum r8;
};

// Parsing stops at the first character that is neither a digit nor a dot, and missing parts become
// 0; the empty part in "2..1" also counts as 0. From major version 3 on, the minor number decides
// the shader: 4.1 and 3.2 get quad130, while 3.3 and 4.3 get quad330. Below 3 the single-channel
// format gives way to GL_RGB.
TEST(OGLVersion, VersionTextChoosesShaderFilesAndOneChannelFormat) {
  const VersionCase cases[] = {
      {"4.6.0 NVIDIA 535.54", {4, 6, 0, 0}, "shaders\\quad330", GL_R8},
      {"4.1", {4, 1, 0, 0}, "shaders\\quad130", GL_R8},
      {"4.3.0", {4, 3, 0, 0}, "shaders\\quad330", GL_R8},
      {"3.3.0", {3, 3, 0, 0}, "shaders\\quad330", GL_R8},
      {"3.0 Mesa 22.3.6", {3, 0, 0, 0}, "shaders\\quad130", GL_R8},
      {"3.2.1.7", {3, 2, 1, 7}, "shaders\\quad130", GL_R8},
      {"2.1.2", {2, 1, 2, 0}, "shaders\\quad120", GL_RGB},
      {"1.1.0", {1, 1, 0, 0}, "shaders\\quad120", GL_RGB},
      {"", {0, 0, 0, 0}, "shaders\\quad120", GL_RGB},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", {4, 5, 0, 0}, "shaders\\quad330", GL_R8},
      {"2..1", {2, 0, 1, 0}, "shaders\\quad120", GL_RGB},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TOGLVersion v = VerToOGLVer(c.text);
    EXPECT_EQ(v, c.version);
    EXPECT_EQ(QuadShaderName(v), c.shader);
    EXPECT_EQ(GLR8ForVersion(v), c.r8);
  }
  EXPECT_EQ(VerToOGLVer(nullptr), (TOGLVersion{0, 0, 0, 0}));
}

// The GDI name must match as a whole, though in any case, and its message replaces the version
// one: GDI Generic at 1.1 yields the fallback text alone.
TEST(OGLVersion, SoftwareDriverAndOldVersionGiveTheirMessages) {
  const std::string fallback = "Error: GDI Generic Fallback Driver detected. OpenGL driver not installed!. App May Crash.";
  struct Case {
    const char* renderer;
    TOGLVersion version;
    std::string message;
  } cases[] = {
      {"GDI Generic", {1, 1, 0, 0}, fallback},
      {"gDi gEnErIc", {4, 6, 0, 0}, fallback},
      {"GDI Generic Plus", {4, 6, 0, 0}, ""},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", {4, 5, 0, 0}, ""},
      {"softpipe", {3, 3, 0, 0}, ""},
      {"swrast", {1, 4, 0, 0}, "Error: OpenGL Version is v1.4.0 . App requires at least v2.1"},
      {"AMD Radeon RX 580", {4, 6, 0, 0}, ""},
      {"Some Card", {1, 1, 0, 0}, "Error: OpenGL Version is v1.1.0 . App requires at least v2.1"},
      {"Some Card", {2, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(DriverWarning(c.renderer, c.version), c.message);
  }
}

// The name may be followed by a space and details but not by another letter, so llvmpipeX does not
// count. GDI Generic is left to DriverWarning.
TEST(OGLVersion, MesaRasterisersCountAsSoftware) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"SWRAST", true},
      {"GDI Generic", false}, {"Mesa Intel(R) UHD Graphics 620", false}, {"llvmpipeX", false}, {"", false}};
  for (auto [renderer, software] : cases) EXPECT_EQ(IsSoftwareRenderer(renderer), software) << renderer;
}

// A power of two is returned unchanged, so 512 stays 512 while 513 goes to 1024. Zero and negative
// input give the minimum of 2.
TEST(OGLHelpers, PowerOfTwoIsTheNextPowerAtLeastTwo) {
  const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {512, 512}, {513, 1024}, {-5, 2}};
  for (auto [in, out] : cases) EXPECT_EQ(PowerOfTwo(in), out) << in;
}


TEST(OGLHelpers, PixelFormatDescriptorHoldsTheGivenBits) {
  TPixelFormatDescriptor pfd;
  // A stale value shows that SetPFD overwrites the field.
  pfd.cDepthBits = 99;
  SetPFD(37, 32, 16, pfd, 0);
  EXPECT_EQ(pfd.nSize, 40);
  EXPECT_EQ(pfd.nVersion, 1);
  EXPECT_EQ(pfd.dwFlags, 37u);
  EXPECT_EQ(pfd.iPixelType, 0);
  EXPECT_EQ(pfd.cColorBits, 32);
  EXPECT_EQ(pfd.cDepthBits, 16);
  EXPECT_EQ(pfd.cStencilBits, 0);
}

// Pulling from an empty stack leaves the count at 0 instead of going negative.
TEST(OGLMatrixStack, PullOfAnEmptyStackIsTheIdentityAndStorageGrowsByTen) {
  TO3_Stack stack;
  EXPECT_EQ(stack.Pull(), IdentityMatrix());
  EXPECT_EQ(stack.Count(), 0);
  // The eleventh push exceeds the first block of 10, so a second block brings the size to 20.
  for (int i = 0; i < 11; ++i) stack.Push(CreateTranslationMatrix(float(i), 0, 0));
  EXPECT_EQ(stack.Size(), 20);
  EXPECT_EQ(stack.Pull(), CreateTranslationMatrix(10, 0, 0));
  // Clear(false) empties the stack but keeps its storage for reuse; Clear(true) releases the
  // storage too.
  stack.Clear(false);
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(stack.Size(), 20);
  stack.Clear(true);
  EXPECT_EQ(stack.Size(), 0);
}

TEST(OGLRenderer, WithoutAContextResizeStoresTheSizeWithHeightAtLeastOne) {
  TOGL ogl(0.1, 40000, 45);
  ogl.Resize(800, 0);
  EXPECT_EQ(ogl.GetWidth(), 800);
  EXPECT_EQ(ogl.GetHeight(), 1);
  EXPECT_FALSE(ogl.IsCreated());
}

// A later operation acts on the point before the earlier ones. After the translate and the scale,
// x = 1 becomes 2 and then 12; the opposite order would give 22.
TEST(OGLRenderer, ModelMatrixOperationsActInTheModelsLocalSpace) {
  TOGL ogl(0.1, 40000, 45);
  ogl.MMTranslate(10, 0, 0);
  ogl.MMScale(2, 2, 2);
  // Scaling then translating: the point (1, 0, 0) goes to (12, 0, 0).
  TVector4f p = VectorTransform({1, 0, 0, 1}, ogl.ModelMatrix());
  EXPECT_FLOAT_EQ(p.X, 12);
  ogl.MMIdentity();
  ogl.MMRotate(0, 0, 1, 90);  // turns by -90 degrees: (1, 0) to (0, -1)
  p = VectorTransform({1, 0, 0, 1}, ogl.ModelMatrix());
  EXPECT_NEAR(p.X, 0, 1e-6);
  EXPECT_NEAR(p.Y, -1, 1e-6);
  ogl.MMPush();
  ogl.MMIdentity();
  ogl.MMPull();
  EXPECT_NEAR(VectorTransform({1, 0, 0, 1}, ogl.ModelMatrix()).Y, -1, 1e-6);
  // The stack is empty by now, so this second pull resets the model matrix to the identity.
  ogl.MMPull();
  EXPECT_EQ(ogl.ModelMatrix(), IdentityMatrix());
}

TEST(OGLMatrix, InverseUndoesTheProjection) {
  // Combining a translation with a perspective matrix exercises the full 4 x 4 inverse, not just
  // the affine case.
  const TMatrix4f m = MatrixMultiply(CreateTranslationMatrix(3, -2, 5), CreatePerspectiveMatrix(45, 1.5, 0.1, 100));
  const TMatrix4f r = MatrixMultiply(m, InvertMatrix(m));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(r.V[i][j], i == j ? 1 : 0, 1e-4) << i << "," << j;
  // A zero matrix has no inverse, and the identity is returned in its place.
  EXPECT_EQ(InvertMatrix(TMatrix4f{}), IdentityMatrix());
}

// Sizes count floats for each vertex: a position of 3 and a texture pair of 2 make 5. The table's
// 240 bytes are 60 floats, or 12 vertices, which is two lists of six. Vertex 6 therefore starts at
// float 30, with u at 33 and v at 34.
TEST(OGLVertexLayout, SizesAndQuadTableMatchTheLayout) {
  EXPECT_EQ(GetVAATSize(VAAT(vaatV) | VAAT(vaatT1)), 5);
  EXPECT_EQ(GetVAATSize(0), 0);
  EXPECT_EQ(GetVAATSize(0xFF), 3 + 2 * 4 + 3 + 4 + 3);
  EXPECT_EQ(sizeof(O3Tri_V_T1), 240u);
  // The mirrored list samples u reversed: vertex 6 is (0,0,0, 1,0).
  EXPECT_EQ(O3Tri_V_T1[30], 0);
  EXPECT_EQ(O3Tri_V_T1[33], 1);
  EXPECT_EQ(O3Tri_V_T1[34], 0);
}

}  // namespace
}  // namespace render
