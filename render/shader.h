// Shader programs (module OGL_Shader).
//
// A TGLSL_Shader is one vertex or fragment shader: its source comes from a
// file or a stream, include directives expanded, and is compiled, the
// compile log kept.  A TGLSL_Program links a pair, finds the three matrix
// uniforms "ModelMatrix", "ViewMatrix", "ProjMatrix" and binds the
// samplers tex0, tex1, ... (up to 32, stopping at the first absent) to the
// texture units of their numbers each time it is used.
//
// Include directive: a line whose text, leading blanks removed and lower
// cased, begins with the pound sign (byte 0xA3 of Windows-1252, or its
// UTF-8 form) and "include", then one character (a blank), then the file
// name.  The directive is replaced by that file's text (read through the
// data-file hook from the shader's own folder, empty when missing) with its
// own directives expanded.  Expansion stops at kMaxShaderIncludeDepth nested
// includes or kMaxShaderIncludes in all, which ends an include cycle; the
// directive is then dropped and a "Shader Error" box names it.
//
// Errors are shown in one message box with the caption "Shader Error" when
// the program links; the program then stays without matrix locations and
// the client goes on.
#pragma once

#include "platform/gl.h"
#include "render/ogl.h"
#include "render/ogl_matrix.h"

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

constexpr int kMaxShaderIncludeDepth = 16;
constexpr int kMaxShaderIncludes = 256;

// The result of include expansion: the lines, and the text of the error
// when a limit was reached (empty otherwise).
struct TShaderParse {
  std::vector<std::string> lines;
  std::string error;
};

// Expands the include directives of the lines (see above); folder is the
// game path of the shader's folder, "" for none.
TShaderParse ParseShader(std::vector<std::string> lines, std::string_view folder);

// The lines of a text (CR, LF and CR LF end a line).
std::vector<std::string> SplitShaderLines(std::string_view text);

// The file name without its extension (dot and all).
std::string RemoveExt(std::string_view file_name);
// The name parts of the set types in bit order joined by "_" (v_t1_c-4).
std::string VAATToShaderName(TVAATypes types);
// GL_COMPILE_STATUS of a shader when compiled, else GL_LINK_STATUS of a program.
GLint GetShaderStatus(GLuint object_id, bool compiled);
std::string GetShaderLog(GLuint shader);
std::string GetProgramLog(GLuint program);
// The whole text of a data file through the data-file hook; empty when missing.
std::string LoadTxTFile(std::string_view file_name);

class TGLSL_Shader {
 public:
  // 0 vertex, 1 fragment.
  explicit TGLSL_Shader(std::uint8_t shader_type);
  ~TGLSL_Shader();
  TGLSL_Shader(const TGLSL_Shader&) = delete;
  TGLSL_Shader& operator=(const TGLSL_Shader&) = delete;

  void LoadFromFile(std::string_view file_name);
  void LoadFromStream(std::string_view file_name, std::istream& stream);
  void SetShader(std::string_view source);

  std::uint8_t ShaderType() const { return FShaderType; }
  GLint ObjectID() const { return FObjectID; }
  const std::string& Filename() const { return FFilename; }
  const std::string& Error() const { return FError; }
  // The source handed to the compiler last.
  const std::string& Source() const { return FSource; }

 private:
  void CompileShader();

  std::string FSource;
  std::uint8_t FShaderType;
  GLint FObjectID = -1;
  std::string FFilename;
  std::string FError;
};

class TGLSL_Program {
 public:
  // Either shader may be nullptr: a new one of its type is made.  The
  // program owns both.
  TGLSL_Program(std::unique_ptr<TGLSL_Shader> vertex_shader = nullptr,
                std::unique_ptr<TGLSL_Shader> fragment_shader = nullptr);
  virtual ~TGLSL_Program();
  TGLSL_Program(const TGLSL_Program&) = delete;
  TGLSL_Program& operator=(const TGLSL_Program&) = delete;

  // name.vglsl and name.fglsl from disk.
  virtual void LoadFromFile(std::string_view file_name);
  virtual void LoadFromFile(std::string_view vs_file_name, std::string_view fs_file_name);
  // directory + VAATToShaderName(types) + the two extensions; directory ends
  // with its separator.
  virtual void LoadFromFile(std::string_view directory, TVAATypes types);
  // Either stream may be nullptr: "Shader stream(s) do not exist." then.
  virtual void LoadFromStream(std::string_view vs_file_name, std::string_view fs_file_name,
                              std::istream* vs_stream, std::istream* fs_stream);
  virtual void SetShader(std::string_view vs_source, std::string_view fs_source);
  virtual void Link();

  void Use();
  void SetMatrixs(const TMatrix4f& model, const TMatrix4f& view, const TMatrix4f& proj);
  // The renderer's model, view and projection matrices.
  void SetMatrixs();
  void SetModelMatrix(const TMatrix4f& matrix);
  GLint GetLocation(const char* name) const;
  void SetUniformF(GLint location, float value);
  void SetUniform2F(GLint location, float x, float y);
  void SetUniform4F(GLint location, float x, float y, float z, float w);

  TGLSL_Shader* VertexShader() const { return FVS.get(); }
  TGLSL_Shader* FragmentShader() const { return FFS.get(); }
  GLint ProgramID() const { return FProgID; }
  const std::string& Error() const { return FError; }
  std::int32_t TexCount() const { return FTexCount; }
  GLint ModelMatrixLocation() const { return FuniModelMatrix; }
  GLint ViewMatrixLocation() const { return FuniViewMatrix; }
  GLint ProjMatrixLocation() const { return FuniProjMatrix; }

 private:
  void SetTexUniforms();
  void ShowError();

  std::unique_ptr<TGLSL_Shader> FVS;
  std::unique_ptr<TGLSL_Shader> FFS;
  GLint FProgID = -1;
  GLint FuniModelMatrix = -1, FuniViewMatrix = -1, FuniProjMatrix = -1;
  std::string FError;
  std::array<GLint, 32> FTexLoc{};
  std::int32_t FTexCount = -1;
};

// Loads the program from name with the extensions .vglsl and .fglsl
// through the data-file hook.
void ShaderLoadFromFileSystem(TGLSL_Program& program, std::string_view name);

}  // namespace render
