/*
 * Turns shader text into linked OpenGL programs. A loader splits the text into lines, replaces
 * include directives by the lines of the named files, joins the result and compiles it; the
 * program then links its two shaders and looks up its uniforms. Errors travel as text: a shader
 * keeps its compile log in FError, and Link gathers both logs, or its own, and shows them.
 * Top-level sources come from disk or from streams, while included files are read through
 * OpenDataFile. Everything that touches a shader or program object needs the OpenGL context to be
 * current.
 */
#include "render/shader.h"

#include "render/panx_filesystem.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace render {

namespace gl = platform::gl;

namespace {

// Control characters count as blank too. The cast matters where char is signed: without it a byte
// such as 0xA3 would be negative and pass as blank, hiding the directive.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Where the directive of a line starts and the included file's name, or
// npos when the line holds none.
size_t find_directive(const std::string& line, std::string& name) {
  size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  std::string rest = lower_ascii(std::string_view(line).substr(start));
  size_t keyword = 0;
  // The pound sign before the keyword is accepted as the single byte A3 or as the UTF-8 pair C2
  // A3, which makes the keyword 8 or 9 bytes long.
  if (rest.compare(0, 8, "\xA3include") == 0) {
    keyword = 8;
  } else if (rest.compare(0, 9, "\xC2\xA3include") == 0) {
    keyword = 9;
  } else {
    return std::string::npos;
  }
  // One character after the keyword is skipped as the separator, whatever it is. The name is cut
  // from the lowered text, so file names arrive in lower case: "Common.glsl" becomes
  // "common.glsl".
  name = rest.size() > keyword + 1 ? rest.substr(keyword + 1) : std::string();
  while (!name.empty() && (name.back() == '\r' || name.back() == '\n')) name.pop_back();
  return start;
}

// Replaces directives recursively. Two limits end the work: depth stops a file that includes
// itself, and total, counted over the whole tree, stops files that branch into many includes at
// each level. Only the first breach is kept in error.
struct Expander {
  std::string folder;
  int total = 0;
  std::string error;

  void expand(std::vector<std::string>& lines, int depth) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::string& line : lines) {
      std::string name;
      const size_t at = find_directive(line, name);
      if (at == std::string::npos) {
        out.push_back(std::move(line));
        continue;
      }
      const std::string head = line.substr(0, at);
      if (depth >= kMaxShaderIncludeDepth || total >= kMaxShaderIncludes) {
        if (error.empty())
          error = "Include of " + name + " nested too deeply (more than " +
                  std::to_string(kMaxShaderIncludeDepth) + " levels or " + std::to_string(kMaxShaderIncludes) +
                  " includes); it is left out.";
        out.push_back(head);
        continue;
      }
      ++total;
      // The folder is that of the outermost shader at every level, so a nested include is not
      // looked up relative to the file that names it.
      const std::string path = folder.empty() ? name : folder + "\\" + name;
      std::vector<std::string> included = SplitShaderLines(LoadTxTFile(path));
      expand(included, depth + 1);
      // A file that cannot be opened reads as empty text and ends up here as well: the directive
      // leaves just its indentation and sets no error.
      if (included.empty()) {
        out.push_back(head);
        continue;
      }
      included.front().insert(0, head);
      for (std::string& l : included) out.push_back(std::move(l));
    }
    lines = std::move(out);
  }
};

std::string file_part(std::string_view name) {
  const size_t sep = name.find_last_of("\\/:");
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

std::string folder_part(std::string_view name) {
  const size_t sep = name.find_last_of("\\/");
  return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep));
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) {
    text += l;
    text += '\n';
  }
  return text;
}

// Disk access takes forward slashes; the stored file names and the include paths keep their
// backslashes.
std::string host_name(std::string_view name) {
  std::string s(name);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

bool disk_file_exists(std::string_view name) {
  std::ifstream f(host_name(name), std::ios::binary);
  return f.is_open();
}

}  // namespace

// CR LF, a lone CR and a lone LF each end one line, and a break at the end of the text adds no
// empty line. "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string> SplitShaderLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(i));
      break;
    }
    lines.emplace_back(text.substr(i, end - i));
    i = end + 1;
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

TShaderParse ParseShader(std::vector<std::string> lines, std::string_view folder) {
  Expander e{std::string(folder), 0, {}};
  e.expand(lines, 0);
  return {std::move(lines), std::move(e.error)};
}

// A dot inside a folder name is no extension: "fx.v2\blur" stays whole, while "fx.v2\blur.vglsl"
// loses ".vglsl".
std::string RemoveExt(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  const size_t sep = file_name.find_last_of("\\/:");
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return std::string(file_name);
  return std::string(file_name.substr(0, dot));
}

// The parts follow the order of the enumeration, so a given set of types leads to one file name.
std::string VAATToShaderName(TVAATypes types) {
  std::string name;
  for (int t = 0; t < vaatLast; ++t) {
    if (!(types & VAAT(static_cast<TVAAType>(t)))) continue;
    if (!name.empty()) name += '_';
    name += VAAName[t];
  }
  return name;
}

GLint GetShaderStatus(GLuint object_id, bool compiled) {
  GLint status = 0;
  if (compiled) gl::GetShaderiv(object_id, GL_COMPILE_STATUS, &status);
  else gl::GetProgramiv(object_id, GL_LINK_STATUS, &status);
  return status;
}

std::string GetShaderLog(GLuint shader) {
  GLint length = 0;
  gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return {};
  std::string log(static_cast<size_t>(length), '\0');
  GLsizei got = 0;
  gl::GetShaderInfoLog(shader, length, &got, log.data());
  // The length OpenGL reports counts the closing NUL, while got does not, so this cut removes it
  // from the string.
  log.resize(static_cast<size_t>(std::clamp<GLsizei>(got, 0, length)));
  return log;
}

std::string GetProgramLog(GLuint program) {
  GLint length = 0;
  gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return {};
  std::string log(static_cast<size_t>(length), '\0');
  GLsizei got = 0;
  gl::GetProgramInfoLog(program, length, &got, log.data());
  log.resize(static_cast<size_t>(std::clamp<GLsizei>(got, 0, length)));
  return log;
}

std::string LoadTxTFile(std::string_view file_name) {
  foundation::TKQStream s = OpenDataFile(file_name, false);
  if (!s) return {};
  return std::string(std::istreambuf_iterator<char>(*s), std::istreambuf_iterator<char>());
}

// ---- TGLSL_Shader ---------------------------------------------------------------------

TGLSL_Shader::TGLSL_Shader(std::uint8_t shader_type) : FShaderType(shader_type) {
  FObjectID = static_cast<GLint>(gl::CreateShader(shader_type == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER));
}

TGLSL_Shader::~TGLSL_Shader() {
  // The entry point is tested because it is a pointer that may be null, and the id because 0
  // stands for a failed creation.
  if (FObjectID > 0 && gl::DeleteShader) gl::DeleteShader(static_cast<GLuint>(FObjectID));
}

void TGLSL_Shader::LoadFromFile(std::string_view file_name) {
  std::ifstream f(host_name(file_name), std::ios::binary);
  LoadFromStream(file_name, f);
}

void TGLSL_Shader::LoadFromStream(std::string_view file_name, std::istream& stream) {
  FFilename = std::string(file_name);
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  TShaderParse parsed = ParseShader(SplitShaderLines(text), folder_part(file_name));
  // An include error is shown but does not stop the load; the shader is compiled from what
  // remains.
  if (!parsed.error.empty()) RenderMessageBox("Shader Error", file_part(file_name) + ": " + parsed.error);
  SetShader(join_lines(parsed.lines));
}

// Text passed here directly is compiled as it stands; includes are expanded in LoadFromStream.
void TGLSL_Shader::SetShader(std::string_view source) {
  FSource = std::string(source);
  CompileShader();
}

void TGLSL_Shader::CompileShader() {
  const GLchar* text = FSource.c_str();
  const GLint length = static_cast<GLint>(FSource.size());
  const GLuint id = static_cast<GLuint>(FObjectID);
  gl::ShaderSource(id, 1, &text, &length);
  gl::CompileShader(id);
  if (GetShaderStatus(id, true)) {
    FError.clear();
  } else {
    FError = GetShaderLog(id);
    // Link recognises a failed shader by a non-empty FError, so a driver that gives no log still
    // needs some text here.
    if (FError.empty()) FError = "compilation failed";
  }
}

// ---- TGLSL_Program --------------------------------------------------------------------

TGLSL_Program::TGLSL_Program(std::unique_ptr<TGLSL_Shader> vertex_shader,
                             std::unique_ptr<TGLSL_Shader> fragment_shader)
    : FVS(vertex_shader ? std::move(vertex_shader) : std::make_unique<TGLSL_Shader>(0)),
      FFS(fragment_shader ? std::move(fragment_shader) : std::make_unique<TGLSL_Shader>(1)) {
  // The shaders are attached once for the life of the program. Later loads recompile the same
  // shader objects and link again, which is why a missing shader is replaced by an empty one of
  // the right kind.
  FProgID = static_cast<GLint>(gl::CreateProgram());
  gl::AttachShader(static_cast<GLuint>(FProgID), static_cast<GLuint>(FVS->ObjectID()));
  gl::AttachShader(static_cast<GLuint>(FProgID), static_cast<GLuint>(FFS->ObjectID()));
  FTexLoc.fill(-1);
}

TGLSL_Program::~TGLSL_Program() {
  FVS.reset();
  FFS.reset();
  if (FProgID >= 0 && gl::DeleteProgram) gl::DeleteProgram(static_cast<GLuint>(FProgID));
  FProgID = -1;
}

void TGLSL_Program::ShowError() { RenderMessageBox("Shader Error", FError); }

void TGLSL_Program::LoadFromFile(std::string_view file_name) {
  const std::string base = RemoveExt(file_name);
  LoadFromFile(base + ".vglsl", base + ".fglsl");
}

void TGLSL_Program::LoadFromFile(std::string_view vs_file_name, std::string_view fs_file_name) {
  // Both files are looked for before either is loaded, so a missing one leaves the present shaders
  // and the linked program as they were.
  if (disk_file_exists(vs_file_name) && disk_file_exists(fs_file_name)) {
    FVS->LoadFromFile(vs_file_name);
    FFS->LoadFromFile(fs_file_name);
    Link();
    return;
  }
  FError = "Shader(s) do not exist. \r" + std::string(vs_file_name) + "\r" + std::string(fs_file_name);
  ShowError();
}

// The directory is joined without a separator and has to end with one.
void TGLSL_Program::LoadFromFile(std::string_view directory, TVAATypes types) {
  const std::string base = std::string(directory) + VAATToShaderName(types);
  LoadFromFile(base + ".vglsl", base + ".fglsl");
}

void TGLSL_Program::LoadFromStream(std::string_view vs_file_name, std::string_view fs_file_name,
                                   std::istream* vs_stream, std::istream* fs_stream) {
  if (vs_stream && fs_stream) {
    FVS->LoadFromStream(vs_file_name, *vs_stream);
    FFS->LoadFromStream(fs_file_name, *fs_stream);
    Link();
    return;
  }
  FError = "Shader stream(s) do not exist. \r" + std::string(vs_file_name) + "\r" + std::string(fs_file_name);
  ShowError();
}

void TGLSL_Program::SetShader(std::string_view vs_source, std::string_view fs_source) {
  FVS->SetShader(vs_source);
  FFS->SetShader(fs_source);
  Link();
}

namespace {

// Finds the name as a whole word: "vaatT1" is not found in "vaatT10", because the character after
// it belongs to an identifier.
bool names_identifier(const std::string& source, std::string_view name) {
  auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = source.find(name); at != std::string::npos; at = source.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !ident(source[at - 1])) && (end >= source.size() || !ident(source[end]))) return true;
  }
  return false;
}

}  // namespace

void TGLSL_Program::Link() {
  const GLuint id = static_cast<GLuint>(FProgID);
  // The vertex inputs named after the attribute types take the indices that
  // SetVertexAttribArrays gives a layout of exactly those types.
  static constexpr std::array<const char*, vaatLast> kInputs = {"vaatV",  "vaatT1",  "vaatT2",  "vaatT3",
                                                                 "vaatT4", "vaatC_3", "vaatC_4", "vaatN"};
  // Indices are handed out without holes to the inputs the source names: vaatV, vaatT1 and vaatC_4
  // get 0, 1 and 2. This has to precede LinkProgram, since a binding takes effect at the next
  // link.
  GLuint index = 0;
  for (const char* input : kInputs)
    if (names_identifier(FVS->Source(), input)) gl::BindAttribLocation(id, index++, input);
  gl::LinkProgram(id);
  FError.clear();
  if (!FVS->Error().empty()) FError += "VS (" + file_part(FVS->Filename()) + "):\r" + FVS->Error() + "\r";
  if (!FFS->Error().empty()) FError += "FS (" + file_part(FFS->Filename()) + "):\r" + FFS->Error() + "\r";
  if (FError.empty() && GetShaderStatus(id, false) == 0) FError = "Program: " + GetProgramLog(id);
  if (!FError.empty()) {
    // With locations of -1 the matrix setters skip their uploads.
    FuniModelMatrix = FuniViewMatrix = FuniProjMatrix = -1;
    ShowError();
    return;
  }
  // Uniforms are written to the current program, so Use comes before the matrices. Identity gives
  // them a defined start, and afterwards no program is current: a caller has to call Use before
  // drawing.
  Use();
  FuniModelMatrix = GetLocation("ModelMatrix");
  FuniViewMatrix = GetLocation("ViewMatrix");
  FuniProjMatrix = GetLocation("ProjMatrix");
  const TMatrix4f identity = IdentityMatrix();
  SetMatrixs(identity, identity, identity);
  gl::UseProgram(0);
}

void TGLSL_Program::Use() {
  gl::UseProgram(FProgID >= 0 ? static_cast<GLuint>(FProgID) : 0);
  SetTexUniforms();
}

void TGLSL_Program::SetTexUniforms() {
  // The search runs while the count is -1 and ends at the first name without a location. Samplers
  // therefore have to be numbered from tex0 without a hole, and one the shader does not use ends
  // the count as well. Sampler texN then reads texture unit N.
  if (FTexCount == -1) {
    FTexCount = 0;
    for (int i = 0; i < 32; ++i) {
      const std::string name = "tex" + std::to_string(i);
      const GLint loc = GetLocation(name.c_str());
      if (loc < 0) break;
      FTexLoc[static_cast<size_t>(i)] = loc;
      FTexCount = i + 1;
    }
  }
  for (int i = 0; i < FTexCount; ++i) gl::Uniform1i(FTexLoc[static_cast<size_t>(i)], i);
}

void TGLSL_Program::SetMatrixs(const TMatrix4f& model, const TMatrix4f& view, const TMatrix4f& proj) {
  SetModelMatrix(model);
  if (FuniViewMatrix >= 0) gl::UniformMatrix4fv(FuniViewMatrix, 1, GL_FALSE, view.data());
  if (FuniProjMatrix >= 0) gl::UniformMatrix4fv(FuniProjMatrix, 1, GL_FALSE, proj.data());
}

void TGLSL_Program::SetMatrixs() {
  if (!Renderer) return;
  SetMatrixs(Renderer->ModelMatrix(), Renderer->ViewMatrix(), Renderer->ProjMatrix());
}

void TGLSL_Program::SetModelMatrix(const TMatrix4f& matrix) {
  if (FuniModelMatrix >= 0) gl::UniformMatrix4fv(FuniModelMatrix, 1, GL_FALSE, matrix.data());
}

GLint TGLSL_Program::GetLocation(const char* name) const {
  if (FProgID < 0) return -1;
  return gl::GetUniformLocation(static_cast<GLuint>(FProgID), name);
}

// These setters act on the current program, so Use has to come first; OpenGL ignores a location of
// -1.
void TGLSL_Program::SetUniformF(GLint location, float value) { gl::Uniform1f(location, value); }
void TGLSL_Program::SetUniform2F(GLint location, float x, float y) { gl::Uniform2f(location, x, y); }
void TGLSL_Program::SetUniform4F(GLint location, float x, float y, float z, float w) {
  gl::Uniform4f(location, x, y, z, w);
}

// Reads both sources through the data-file hook instead of from disk. The streams stay owned here
// until loading is done, and one that did not open is passed as null, which LoadFromStream
// reports.
void ShaderLoadFromFileSystem(TGLSL_Program& program, std::string_view name) {
  const std::string base = RemoveExt(name);
  const std::string vs_name = base + ".vglsl", fs_name = base + ".fglsl";
  foundation::TKQStream vs = OpenDataFile(vs_name, false);
  foundation::TKQStream fs = OpenDataFile(fs_name, false);
  program.LoadFromStream(vs_name, fs_name, vs.get(), fs.get());
}

}  // namespace render
