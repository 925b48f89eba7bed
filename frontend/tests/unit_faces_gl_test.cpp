// Face textures in a real OpenGL context: a loaded face picture and a
// generated face get a texture holding their pixels, and freeing the face
// list deletes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "drawing/unit_faces.h"
#include "foundation/global.h"
#include "frontend/tests/gl_window.h"
#include "platform/gl.h"
#include "render/ogl.h"
#include "testing/archives.h"

namespace {

namespace gl = platform::gl;

class FaceTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::TWindowHandle handle = 0;
    if (frontend::gl_test::open_gl_window("faces", handle) == nullptr) GTEST_SKIP() << "no OpenGL window";
    opened_ = true;
  }
  void TearDown() override {
    if (opened_) render::FreeOpenGL();
  }
  // The texels of a texture as 8-bit blue, green, red, alpha.
  static std::vector<std::uint8_t> texels(std::uint32_t tex, int w, int h) {
    std::vector<std::uint8_t> out(std::size_t(w * h * 4));
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }
  bool opened_ = false;
};

TEST_F(FaceTextures, ALoadedAndAGeneratedFaceGetTexturesThatFreeingDeletes) {
  zarn_testing::ScopedGameDir dir("face_textures_");
  std::filesystem::create_directories(dir.path() / "Interface");
  std::vector<std::uint8_t> tga(18, 0);
  tga[2] = 2, tga[12] = 1, tga[14] = 2, tga[16] = 16;
  for (std::uint16_t w : {std::uint16_t(0x001F), std::uint16_t(0x7C00)})  // 555 blue below, red above
    tga.push_back(std::uint8_t(w)), tga.push_back(std::uint8_t(w >> 8));
  std::ofstream(dir.path() / "Interface/MissingFace.TGA", std::ios::binary)
      .write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));

  drawing::TFaceList* loaded = new drawing::TFaceList;
  ASSERT_TRUE(drawing::GenBuildingFace(*loaded, "Interface\\Faces\\none.tga", false));
  ASSERT_NE(loaded->OGLTex, 0u);
  EXPECT_EQ(drawing::UnitFaceTexture(loaded), loaded->OGLTex);
  EXPECT_GT(loaded->BigFace32[2], 0xF0) << "the top line first";
  // The texture runs from the bottom line, as the interface draws it.
  const std::vector<std::uint8_t> px = texels(loaded->OGLTex, 1, 2);
  EXPECT_GT(px[0], 0xF0);  // blue
  EXPECT_LT(px[2], 0x10);
  EXPECT_GT(px[6], 0xF0);  // red
  const std::uint32_t tex = loaded->OGLTex;
  drawing::DestroyFaceList(loaded);
  EXPECT_EQ(loaded, nullptr);
  EXPECT_FALSE(gl::IsTexture(tex));

  // A generated face uploads its 16-bit pixels, and again into the same
  // texture when it is made anew.
  const bool saved = foundation::PixForm565;
  foundation::PixForm565 = true;
  drawing::TFaceList gen;
  gen.BigFaceW = 1, gen.BigFaceH = 2;
  gen.BigFace = {0xE0, 0x07, 0x00, 0xF8};  // 565 green above, red below
  drawing::CreateBigFace32(gen, false);
  ASSERT_NE(gen.OGLTex, 0u);
  EXPECT_GT(texels(gen.OGLTex, 1, 2)[2], 0xF0);
  EXPECT_GT(texels(gen.OGLTex, 1, 2)[5], 0xF0);
  const std::uint32_t first = gen.OGLTex;
  gen.BigFace = {0x1F, 0x00, 0x00, 0x00};  // blue above, black below
  drawing::CreateBigFace32(gen, false);
  EXPECT_EQ(gen.OGLTex, first);
  EXPECT_GT(texels(gen.OGLTex, 1, 2)[4], 0xF0);
  EXPECT_LT(texels(gen.OGLTex, 1, 2)[0], 0x10);
  foundation::PixForm565 = saved;
  gl::DeleteTextures(1, &first);
}

}  // namespace
