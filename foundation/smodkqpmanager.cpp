#include "foundation/smodkqpmanager.h"

#include "foundation/dirlist.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/text.h"

#include <memory>

namespace foundation {

std::vector<std::string> ModKQPList;

void AddModKQPs(std::string_view dir) {
  if (!ModKQPList.empty()) UnloadModKQPs();
  if (!GamePak_Dir) return;
  const std::string folder = "mods\\" + std::string(dir) + "\\";
  std::unique_ptr<TFileList> list;
  MakeDirList(PakExeDir + folder, "*.kqp", "", list, true, nullptr, nullptr);
  if (!list) return;
  for (const TFileInfo& f : list->Items) {
    std::string_view n = f.Name;
    if (n.size() < 4 || !equals_nocase(n.substr(n.size() - 4), ".kqp")) continue;
    if (equals_nocase(n, "mod.kqp") || equals_nocase(n, "sound.kqp")) continue;
    std::string name = folder + std::string(n.substr(0, n.size() - 4));
    // A mod's archive that cannot be found shows no box (UseMod).
    GamePak_Dir->AddPakFile(name, true, -1);
    if (GamePak_Dir->IsSubPakFile(name)) ModKQPList.push_back(std::move(name));
  }
}

void UnloadModKQPs() {
  // Each name leaves the list once it is unlinked, so a refused unlink
  // (an entry still in use) keeps the list true to the layer.
  while (!ModKQPList.empty()) {
    if (GamePak_Dir) GamePak_Dir->RemovePakFile(ModKQPList.front());
    ModKQPList.erase(ModKQPList.begin());
  }
}

void SModKQPManagerInit() { ModKQPList.clear(); }

void SModKQPManagerDone() { ModKQPList.clear(); }

}  // namespace foundation
