#include "frontend/kqlua_hooks.h"

#include "foundation/text.h"
#include "render/panx_textures.h"

#include <string_view>

namespace frontend {

namespace {

std::string fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The extension of a name: from its last '.' after the last separator, or
// empty.
std::string extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t sep = name.find_last_of("\\/:");
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
  return std::string(name.substr(dot));
}

std::string change_extension(std::string_view name, std::string_view ext) {
  const std::string old = extension_of(name);
  return std::string(name.substr(0, name.size() - old.size())) + std::string(ext);
}

// The name with its first occurrence of the macro (any case) removed, when
// it holds one.
bool remove_macro(const std::string& name, std::string_view macro, std::string& rest) {
  const std::size_t at = fold(name).find(macro);
  if (at == std::string::npos) return false;
  rest = name.substr(0, at) + name.substr(at + macro.size());
  return true;
}

}  // namespace

foundation::TKQStream KQ_TextureLoader_Try(std::string& Path) {
  const std::string came_with = fold(extension_of(Path));
  if (foundation::TKQStream s = foundation::KQ_FileLoader(Path, false)) return s;
  if (came_with != ".png") {
    Path = change_extension(Path, ".png");
    if (foundation::TKQStream s = foundation::KQ_FileLoader(Path, false)) return s;
  }
  if (came_with != ".tga") {
    Path = change_extension(Path, ".tga");
    if (foundation::TKQStream s = foundation::KQ_FileLoader(Path, false)) return s;
  }
  return nullptr;
}

foundation::TKQStream KQ_TextureLoader(std::string& FileName) {
  std::string rest;
  std::string path;
  if (remove_macro(FileName, "%profile%", rest)) {
    const std::string profile =
        foundation::ProfilePathProc ? foundation::utf16_to_cp1252(foundation::ProfilePathProc()) : std::string();
    path = "\\UserProfiles\\" + profile + rest;
  } else if (remove_macro(FileName, "%missions%", rest)) {
    path = "\\missions" + rest;
  } else if (remove_macro(FileName, "%custom%", rest)) {
    path = rest;
  } else {
    path = std::string(render::TextureDirectory) + FileName;
  }
  foundation::TKQStream stream = KQ_TextureLoader_Try(path);
  FileName = change_extension(FileName, extension_of(path));
  return stream;
}

void KQLUA_InstallLoadingHooks() {
  render::CustomTextureLoader = &KQ_TextureLoader;
  foundation::CustomFileLoader = &foundation::KQ_FileLoader;
}

}  // namespace frontend
