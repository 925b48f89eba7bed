/*
 * Tests how shader sources are expanded, named, split into lines, compiled and cached. The loader
 * and message box hooks are swapped for an in-memory file map and a recorder, so sources come from
 * files() and whatever would be shown to the user lands in Messages::list. ShaderInclude covers
 * the text work without OpenGL, and ShaderProgram builds on it with one context opened for the
 * whole suite. Both containers are static, so SetUp empties them before each test.
 */
#include "render/shader.h"
#include "render/shader_manager.h"
#include "render/tests/gl_test_context.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace render {
namespace {

// ---- Include expansion (no context needed) ---------------------------------------------

std::map<std::string, std::string>& files() {
  static std::map<std::string, std::string> f;
  return f;
}

foundation::TKQStream map_loader(std::string_view path, bool) {
  auto it = files().find(std::string(path));
  // A null stream stands for a missing file. Keys are compared exactly, so an include whose name
  // is lower-cased by the parser needs a lower-case key here.
  if (it == files().end()) return nullptr;
  return std::make_unique<std::istringstream>(it->second);
}

struct Messages {
  static inline std::vector<std::pair<std::string, std::string>> list;
  static void record(std::string_view caption, std::string_view text) {
    list.emplace_back(std::string(caption), std::string(text));
  }
};

class ShaderInclude : public ::testing::Test {
 protected:
  void SetUp() override {
    files().clear();
    Messages::list.clear();
    // The hooks in force are saved before they are replaced, since they are globals that other
    // suites in the same binary use too.
    saved_loader_ = foundation::CustomFileLoader;
    saved_box_ = RenderMessageBox;
    foundation::CustomFileLoader = &map_loader;
    RenderMessageBox = &Messages::record;
  }
  void TearDown() override {
    foundation::CustomFileLoader = saved_loader_;
    RenderMessageBox = saved_box_;
  }
  foundation::TFileLoaderProc saved_loader_ = nullptr;
  TMessageBoxProc saved_box_ = nullptr;
};

TEST_F(ShaderInclude, DirectivesAreReplacedByTheFilesOfTheShadersFolder) {
  files()["shaders\\lib.glsl"] = "float lib;\n\xA3include inner.glsl";
  files()["shaders\\inner.glsl"] = "float inner;";
  files()["shaders\\up.glsl"] = "float up;";
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> want;
  } cases[] = {
      {{"a", "   \xA3include lib.glsl", "b"}, {"a", "   float lib;", "float inner;", "b"}},
      {{"\t\xA3INCLUDE UP.GLSL"}, {"\tfloat up;"}},              // capitals; the name lower-cased
      {{"\xC2\xA3include up.glsl"}, {"float up;"}},               // the pound sign in UTF-8
      {{"x", "\xA3include missing.glsl", "y"}, {"x", "", "y"}},   // a missing file leaves an empty place
      {{"// \xA3include up.glsl"}, {"// \xA3include up.glsl"}},   // not at the start of the line
      {{"#include up.glsl"}, {"#include up.glsl"}},
  };
  for (const Case& c : cases) {
    const TShaderParse r = ParseShader(c.lines, "shaders");
    EXPECT_EQ(r.lines, c.want) << c.lines[0];
    EXPECT_EQ(r.error, "");
  }
}

TEST_F(ShaderInclude, IncludeCyclesEndAtTheDepthLimit) {
  files()["self.glsl"] = "s;\n\xA3include self.glsl";
  files()["a.glsl"] = "\xA3include b.glsl";
  files()["b.glsl"] = "\xA3include a.glsl";
  // This file includes itself twice, so a depth limit alone would let the expansions double at
  // each level; the check on the line count below holds the total to kMaxShaderIncludes.
  files()["twice.glsl"] = "\xA3include twice.glsl\n\xA3include twice.glsl";
  for (const char* start : {"self.glsl", "a.glsl", "twice.glsl"}) {
    SCOPED_TRACE(start);
    const TShaderParse r = ParseShader({std::string("\xA3include ") + start}, "");
    EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error;
    EXPECT_LE(r.lines.size(), size_t(kMaxShaderIncludes) + 2);
  }
  const TShaderParse self = ParseShader({"\xA3include self.glsl"}, "");
  // Each level of self.glsl adds one "s;" before going deeper, so their number is the depth
  // reached.
  EXPECT_EQ(std::count(self.lines.begin(), self.lines.end(), "s;"), kMaxShaderIncludeDepth);
}

TEST(ShaderNames, AttributeTypesNameTheShaderFiles) {
  const std::pair<TVAATypes, const char*> cases[] = {
      {VAAT(vaatV), "v"},
      {TVAATypes(VAAT(vaatV) | VAAT(vaatT1) | VAAT(vaatC_4)), "v_t1_c-4"},
      {0, ""},
      {TVAATypes(VAAT(vaatN) | VAAT(vaatC_3)), "c-3_n"},
  };
  for (auto [types, name] : cases) EXPECT_EQ(VAATToShaderName(types), name);
  EXPECT_EQ(RemoveExt("shaders\\x.fglsl"), "shaders\\x");
  // A dot in a folder name is not an extension, so only the part after the last separator counts.
  EXPECT_EQ(RemoveExt("shaders.d\\x"), "shaders.d\\x");
  EXPECT_EQ(RemoveExt("a.b.c"), "a.b");
}

TEST(ShaderLines, LineBreaksOfEveryKindEndALine) {
  // "\r\n" is one break, not two, and in the next case the break at the very end adds no empty
  // line.
  EXPECT_EQ(SplitShaderLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitShaderLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitShaderLines("").empty());
}

// ---- Programs (on the test context) ------------------------------------------------------

const char* kVS = "#version 330\nlayout(location = 0) in vec3 vaatV;\nuniform mat4 ModelMatrix;\n"
                  "void main() { gl_Position = ModelMatrix * vec4(vaatV, 1.0); }\n";
// tex1 is left out on purpose: numbering stops at the gap, so TexCount is 1 although the program
// has two samplers.
const char* kFS02 = "#version 330\nuniform sampler2D tex0;\nuniform sampler2D tex2;\nout vec4 c;\n"
                    "void main() { c = texture(tex0, vec2(0)) + texture(tex2, vec2(0)); }\n";

class ShaderProgram : public ShaderInclude {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ok_ = testing::OpenTestRenderer(error);
  }
  static void TearDownTestSuite() { testing::CloseTestRenderer(); }
  void SetUp() override {
    if (!ok_) GTEST_SKIP() << "no OpenGL context";
    ShaderInclude::SetUp();
  }
  static inline bool ok_ = false;
};

TEST_F(ShaderProgram, EveryQuadShaderVersionLinks) {
  // Replaces the map loader installed by SetUp, so that the real content shaders are read;
  // TearDown puts the saved loader back.
  foundation::CustomFileLoader = &testing::ContentLoader;
  for (const char* name : {"shaders\\quad120", "shaders\\quad130", "shaders\\quad330"}) {
    TGLSL_Program p;
    ShaderLoadFromFileSystem(p, name);
    EXPECT_EQ(p.Error(), "") << name;
    EXPECT_GE(p.GetLocation("QS"), 0) << name;
    EXPECT_GE(p.GetLocation("typ"), 0) << name;
  }
  EXPECT_TRUE(Messages::list.empty());
}

TEST_F(ShaderProgram, SamplersAreBoundUpToTheFirstMissingNumber) {
  TGLSL_Program p;
  p.SetShader(kVS, kFS02);
  EXPECT_EQ(p.Error(), "");
  EXPECT_EQ(p.TexCount(), 1);
  EXPECT_GE(p.ModelMatrixLocation(), 0);
  EXPECT_EQ(p.ViewMatrixLocation(), -1);
}

TEST_F(ShaderProgram, CompileErrorsAreShownOnceWithTheirHeaders) {
  files()["shaders\\bad.vglsl"] = kVS;
  files()["shaders\\bad.fglsl"] = "#version 330\nvoid main() { nonsense; }\n";
  TGLSL_Program p;
  // The undeclared name makes only the fragment shader fail. One message must come out, its header
  // naming the file without its folder, and the matrix location stays -1.
  ShaderLoadFromFileSystem(p, "shaders\\bad");
  ASSERT_EQ(Messages::list.size(), 1u);
  EXPECT_EQ(Messages::list[0].first, "Shader Error");
  EXPECT_EQ(Messages::list[0].second.rfind("FS (bad.fglsl):\r", 0), 0u) << Messages::list[0].second;
  EXPECT_EQ(p.ModelMatrixLocation(), -1);
}

TEST_F(ShaderProgram, MissingStreamsAndFilesGiveTheirMessages) {
  TGLSL_Program p;
  ShaderLoadFromFileSystem(p, "shaders\\none");
  ASSERT_EQ(Messages::list.size(), 1u);
  EXPECT_EQ(Messages::list[0].second,
            "Shader stream(s) do not exist. \rshaders\\none.vglsl\rshaders\\none.fglsl");
  TGLSL_Program q;
  // Given either file name, LoadFromFile derives both the .vglsl and the .fglsl name, and its
  // message lists the two. Messages add up within a test, hence the size of 2.
  q.LoadFromFile("/nonexistent/x.fglsl");
  ASSERT_EQ(Messages::list.size(), 2u);
  EXPECT_EQ(Messages::list[1].second, "Shader(s) do not exist. \r/nonexistent/x.vglsl\r/nonexistent/x.fglsl");
}

TEST_F(ShaderProgram, IncludeCycleInAShaderShowsAShaderErrorAndGoesOn) {
  files()["shaders\\loop.vglsl"] = std::string(kVS) + "\xA3include loop.glsl\n";
  files()["shaders\\loop.glsl"] = "\xA3include loop.glsl\n";
  files()["shaders\\loop.fglsl"] = kFS02;
  TGLSL_Program p;
  ShaderLoadFromFileSystem(p, "shaders\\loop");
  ASSERT_FALSE(Messages::list.empty());
  EXPECT_EQ(Messages::list[0].first, "Shader Error");
  EXPECT_NE(Messages::list[0].second.find("loop.glsl"), std::string::npos);
  EXPECT_EQ(p.Error(), "");  // the directive is dropped; the rest compiles
}

TEST_F(ShaderProgram, LoadFromFileTakesBothExtensionsFromDisk) {
  const zarn_testing::TempFolder dir("zarn_shader_");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before it is loaded.
  std::ofstream(dir / "x.vglsl") << kVS;
  std::ofstream(dir / "x.fglsl") << kFS02;
  TGLSL_Program p;
  p.LoadFromFile((dir / "x.fglsl").string());
  EXPECT_EQ(p.Error(), "");
  EXPECT_EQ(p.VertexShader()->Filename(), (dir / "x.vglsl").string());
  TGLSL_Program q;
  // With a folder and attribute types the file name is built from the types; the folder holds only
  // x, so nothing is found.
  q.LoadFromFile(dir.string() + "/", VAAT(vaatV) | VAAT(vaatT1));
  EXPECT_EQ(q.Error().rfind("Shader(s) do not exist.", 0), 0u);
}

TEST_F(ShaderProgram, CacheSharesProgramsByFileNamesWithAUseCount) {
  files()["a.vglsl"] = kVS;
  files()["a.fglsl"] = kFS02;
  TPANX_ShaderManager m;
  TPANX_Shader* first = m.CreateShader("a.vglsl", "a.fglsl");
  ASSERT_NE(first, nullptr);
  TPANX_Shader* second = m.CreateShader("a.vglsl", "a.fglsl");
  EXPECT_EQ(first, second);
  // Both calls return the same object and count as two uses. The first FreeShader lowers the count
  // and keeps the entry, the second removes it, after which neither pointer may be used.
  EXPECT_EQ(first->UseCount, 2);
  EXPECT_EQ(m.FindShader("A.vglsl", "a.fglsl"), nullptr);  // names compare exactly
  m.FreeShader(first);
  EXPECT_EQ(m.Count(), 1u);
  m.FreeShader(first);
  EXPECT_EQ(m.Count(), 0u);
  // A missing source gives null and leaves no entry, unlike the compile failure below, which is
  // returned with its error text and must be released like any other.
  EXPECT_EQ(m.CreateShader("a.vglsl", "missing.fglsl"), nullptr);
  EXPECT_EQ(m.Count(), 0u);
  m.FreeShader(nullptr);
  // A program that fails to compile is cached all the same.
  files()["b.fglsl"] = "broken";
  TPANX_Shader* bad = m.CreateShader("a.vglsl", "b.fglsl");
  ASSERT_NE(bad, nullptr);
  EXPECT_NE(bad->Shader->Error(), "");
  EXPECT_EQ(m.Count(), 1u);
  m.FreeShader(bad);
}

}  // namespace
}  // namespace render
