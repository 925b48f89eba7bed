// The shader cache (module PANX_ShaderManager).
//
// PANX elements share effect programs by the file names of their two
// shaders: CreateShader hands out the cached entry for a pair of names (one
// more use) or compiles a new one, and FreeShader drops a use, freeing the
// entry with its last holder.  A program that fails to compile or link is
// cached all the same; a pair whose files are missing is not.  The one
// instance PANXShaderManager lives for the whole program.
#pragma once

#include "render/shader.h"

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <string_view>
#include <vector>

namespace render {

struct TPANX_Shader {
  std::unique_ptr<TGLSL_Program> Shader;
  std::array<std::uint16_t, 2> Resolution{};
  std::array<GLuint, 4> Textures{};
  std::uint8_t TexCount = 0;
  std::array<GLint, 3> Locations{};
  std::uint16_t UseCount = 0;
};

class TPANX_ShaderManager {
 public:
  ~TPANX_ShaderManager();
  // The entry whose shaders' file names equal the two names exactly, or nullptr.
  TPANX_Shader* FindShader(std::string_view vs_file_name, std::string_view fs_file_name) const;
  // The cached entry with one more use, or a new one; a missing stream is
  // opened through the data-file hook; nullptr when a file is missing.
  TPANX_Shader* CreateShader(std::string_view vs_file_name, std::string_view fs_file_name,
                             std::istream* vs_stream = nullptr, std::istream* fs_stream = nullptr);
  // Drops one use; the last frees the entry.  nullptr does nothing.
  void FreeShader(TPANX_Shader* entry);
  size_t Count() const { return FList.size(); }

 private:
  std::vector<TPANX_Shader*> FList;
};

extern TPANX_ShaderManager PANXShaderManager;

}  // namespace render
