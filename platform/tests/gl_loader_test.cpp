/*
 * Runs the OpenGL loader against a fake lookup, so neither a driver nor a context is needed. A
 * test sets the version text and at most one name to withhold, calls Load, then looks at the
 * result and at the loaded pointers. Those pointers and both settings outlive a test, so the
 * fixture unloads and resets them after each one.
 */
#include "platform/gl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

namespace gl = platform::gl;

const char* g_version = "4.5";
const char* g_missing = nullptr;

const GLubyte* APIENTRY fake_get_string(GLenum) { return reinterpret_cast<const GLubyte*>(g_version); }
// Stands in for every entry point but glGetString. The tests only compare the loaded pointers with
// null; a call through another signature would be undefined.
void APIENTRY fake_entry() {}

void* fake_lookup(const char* name) {
  if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<void*>(&fake_get_string);
  if (g_missing && std::strcmp(name, g_missing) == 0) return nullptr;
  return reinterpret_cast<void*>(&fake_entry);
}

struct GLLoader : ::testing::Test {
  void TearDown() override {
    gl::Unload();
    g_version = "4.5";
    g_missing = nullptr;
  }
};

TEST_F(GLLoader, AllEntryPointsOfferedLoadsEverything) {
  const gl::LoadResult r = gl::Load(&fake_lookup);
  EXPECT_TRUE(r.ok()) << r.message();
  // The version is major times ten plus minor: 4.5 gives 45.
  EXPECT_EQ(r.version, 45);
  EXPECT_NE(gl::CreateShader, nullptr);
  EXPECT_NE(gl::GenVertexArrays, nullptr);
  EXPECT_EQ(r.message(), "");
}

TEST_F(GLLoader, AMissingRequiredEntryPointIsNamed) {
  g_missing = "glCreateShader";
  const gl::LoadResult r = gl::Load(&fake_lookup);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message(), "OpenGL entry points missing: glCreateShader");
  EXPECT_EQ(gl::CreateShader, nullptr);
}

TEST_F(GLLoader, AMissingOptionalEntryPointIsNoFailure) {
  g_missing = "glGenVertexArrays";
  const gl::LoadResult r = gl::Load(&fake_lookup);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(gl::GenVertexArrays, nullptr);
}

TEST_F(GLLoader, EntryPointsAboveTheContextVersionStayEmptyEvenWhenAnswered) {
  g_version = "1.5.0";
  const gl::LoadResult r = gl::Load(&fake_lookup);
  EXPECT_EQ(r.version, 15);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find("glCreateShader"), std::string::npos);
  EXPECT_EQ(r.message().find("glGenBuffers"), std::string::npos);
  EXPECT_NE(gl::GenBuffers, nullptr);
  EXPECT_EQ(gl::UseProgram, nullptr);
  EXPECT_EQ(gl::GenVertexArrays, nullptr);
}

TEST_F(GLLoader, NoLookupOrNoVersionReportsEveryRequiredEntryPoint) {
  gl::LoadResult r = gl::Load(nullptr);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message().find("glGetString"), std::string::npos);
  // Without a version the context counts as 0, so even glClear is reported, but glGetString itself
  // was found and is not.
  g_version = "";
  r = gl::Load(&fake_lookup);
  EXPECT_EQ(r.version, 0);
  EXPECT_NE(r.message().find("glClear"), std::string::npos);
  EXPECT_EQ(r.message().find("glGetString"), std::string::npos);
}

TEST(GLVersionText, MajorAndMinorOfTheVersionText) {
  // Text before the first digit is skipped, a missing minor number counts as 0 ("3" gives 30), and
  // text without digits gives 0.
  const std::pair<const char*, int> cases[] = {{"4.6.0 NVIDIA 535", 46}, {"OpenGL ES 3.2 Mesa", 32}, {"2.1", 21},
                                               {"3", 30},  {"", 0}, {"none", 0}};
  for (auto [text, v] : cases) EXPECT_EQ(gl::ParseVersion(text), v) << text;
  EXPECT_EQ(gl::ParseVersion(nullptr), 0);
}

TEST(GLVersionText, EveryEntryPointHasAGLName) {
  for (const std::string& n : gl::EntryPointNames()) EXPECT_EQ(n.rfind("gl", 0), 0u) << n;
}

}  // namespace
