/*
 * Shares effect programs between their users through a list of counted entries, searched by the
 * pair of shader file names. CreateShader looks a pair up before it opens or compiles anything, so
 * each entry it returns must be matched by one FreeShader call, which unlists the entry before
 * deleting it.
 */
#include "render/shader_manager.h"

#include "render/panx_filesystem.h"

#include <algorithm>

namespace render {

TPANX_ShaderManager PANXShaderManager;

TPANX_ShaderManager::~TPANX_ShaderManager() {
  // The entries belong to their users; the list only is freed.
  FList.clear();
}

TPANX_Shader* TPANX_ShaderManager::FindShader(std::string_view vs_file_name, std::string_view fs_file_name) const {
  for (TPANX_Shader* e : FList)
    if (e->Shader && e->Shader->VertexShader()->Filename() == vs_file_name &&
        e->Shader->FragmentShader()->Filename() == fs_file_name)
      return e;
  return nullptr;
}

TPANX_Shader* TPANX_ShaderManager::CreateShader(std::string_view vs_file_name, std::string_view fs_file_name,
                                                std::istream* vs_stream, std::istream* fs_stream) {
  if (TPANX_Shader* e = FindShader(vs_file_name, fs_file_name)) {
    ++e->UseCount;
    return e;
  }
  // These own the streams opened here and must outlive LoadFromStream, since vs_stream and
  // fs_stream merely borrow from them.
  foundation::TKQStream vs_own, fs_own;
  if (!vs_stream) {
    vs_own = OpenDataFile(vs_file_name, false);
    vs_stream = vs_own.get();
  }
  if (!fs_stream) {
    fs_own = OpenDataFile(fs_file_name, false);
    fs_stream = fs_own.get();
  }
  // Checked before an entry is made, so a failed call leaves the list as it was.
  if (!vs_stream || !fs_stream) return nullptr;
  auto* e = new TPANX_Shader();
  e->UseCount = 1;
  e->Shader = std::make_unique<TGLSL_Program>();
  e->Shader->LoadFromStream(vs_file_name, fs_file_name, vs_stream, fs_stream);
  FList.push_back(e);
  return e;
}

void TPANX_ShaderManager::FreeShader(TPANX_Shader* entry) {
  if (!entry) return;
  if (entry->UseCount > 0) --entry->UseCount;
  if (entry->UseCount != 0) return;
  FList.erase(std::remove(FList.begin(), FList.end(), entry), FList.end());
  delete entry;
}

}  // namespace render
