#include "media/speechnames.h"

#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"

namespace media {

bool GetSndExists(foundation::TPak* layer, std::string& name, std::string_view start) {
  if (layer == nullptr) return false;
  const std::string base(start);
  for (const std::string& folder : {base + foundation::LangDirExt, base + foundation::LangDirExt2, base + "\\"}) {
    const std::string path = folder + name;
    if (layer->VFS.FileExists(foundation::lower(path + ".wav"))) {
      name = path;
      return true;
    }
  }
  return false;
}

bool GetSndExists2(std::string& name) {
  foundation::TPak* const mod = foundation::SoundPak_Dir.get();
  foundation::TPak* const main = foundation::SoundPak.get();
  return GetSndExists(mod, name, "Dialogs") || GetSndExists(mod, name, "Sound\\Dialogs") ||
         GetSndExists(main, name, "Dialogs") || GetSndExists(main, name, "Sound\\Dialogs");
}

}  // namespace media
