/*
 * Keeps the sound archives of two threads in step: AddRemoveSoundPak applies a mount or unmount to
 * SoundPak and SoundPak2 with the effect thread paused, and the patch, community map and language
 * mounts go through it. PSndSysInit builds the set in a fixed order, archives before the sound
 * system; PSndSysDone frees the sound system before the archives. The mod switch hooks pause and
 * resume the same thread around a change of mod.
 */
#include "media/soundpaks.h"

#include "foundation/cmdline.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pmod.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "media/aldevice.h"
#include "media/oalsound.h"
#include "media/psndsys.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace media {

namespace {

// Stops the effect thread while alive and gives it its state back at the end.
class ThreadPause {
 public:
  // Sound may still be null, as when PSndSysInit mounts the community maps; the pause then does
  // nothing. Inside an outer pause was_ is false, so the thread stays stopped until the outer one
  // ends.
  ThreadPause() : was_(Sound && Sound->SfxEnabled()) {
    if (Sound) Sound->SetSfxEnabled(false);
  }
  ~ThreadPause() {
    if (Sound) Sound->SetSfxEnabled(was_);
  }
  ThreadPause(const ThreadPause&) = delete;
  ThreadPause& operator=(const ThreadPause&) = delete;

 private:
  bool was_;
};

// The archive names "<prefix><stem>" of the files matching *.kqp in a disk folder, sorted.
std::vector<std::string> kqp_names(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  // With ec a missing folder gives an empty list instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(foundation::PakHostPath(folder), ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string file = e.path().filename().string();
    // The length test drops a file named just ".kqp"; "Voices.KQP" with the prefix "Disk2\" gives
    // "Disk2\Voices".
    if (file.size() > 4 && foundation::lower(file.substr(file.size() - 4)) == ".kqp")
      out.push_back(prefix + file.substr(0, file.size() - 4));
  }
  // Directory order is unspecified; sorting makes the mount order repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Carries the thread's state from release to restart, two separate calls that a scoped ThreadPause
// cannot span.
bool g_thread_was_on = false;
void release_for_mod_switch() {
  g_thread_was_on = Sound && Sound->SfxEnabled();
  if (Sound) Sound->SetSfxEnabled(false);
}
void restart_after_mod_switch() {
  if (Sound) Sound->SetSfxEnabled(g_thread_was_on);
}
constexpr foundation::ModSwitchHooks kModHooks{&release_for_mod_switch, &restart_after_mod_switch};

}  // namespace

void AddRemoveSoundPak(const std::string& name, bool add, std::int32_t rule) {
  ThreadPause pause;
  for (foundation::TPak* p : {foundation::SoundPak.get(), foundation::SoundPak2.get()}) {
    if (!p) continue;
    // A missing archive is reported once, by the main thread's set.
    if (add)
      p->AddPakFile(name, foundation::UseMod || p == foundation::SoundPak2.get(), rule);
    else
      p->RemovePakFile(name);
  }
}

void AddPatchKQP(const std::string& name) {
  const std::string path = foundation::PakExeDir + name + ".kqp";
  if (foundation::FileExistsOnDisk(path) && foundation::IsKQPOfficial(path)) AddRemoveSoundPak(name, true, 6);
}

void AddCommunityMaps(const std::string& folder) {
  foundation::ForceDirectories(folder);
  // A damaged map archive is warned about by the game data's own mount.
  for (const std::string& n : foundation::GetCommunityMapKQPs(folder)) {
    // Caught per archive, so a damaged one is skipped and the rest still mount; ThreadPause
    // restores the thread while the exception unwinds.
    try {
      foundation::HandledRaises handled;
      AddRemoveSoundPak(n, true, 4);
    } catch (const foundation::Exception&) {
    }
  }
}

void BuildLangKQP(const std::string& name) {
  foundation::TPak lang("LangPak", "", name, false, false, false, true);
  lang.AddPakFile("data2", false, 2);
  for (const std::string& n : kqp_names(foundation::PakExeDir + "Disk2\\", "Disk2\\")) lang.AddPakFile(n, false, 2);
  lang.SavePak(foundation::PakExeDir + name + ".kqp");
}

void PSndSysInit() {
  const std::vector<std::string>& params = foundation::ParamWords();
  if (HasNoSoundWord(params)) nosound = true;
  foundation::SoundPak = std::make_unique<foundation::TPak>("SoundPak", "", "Data2");
  foundation::SoundPak2 = std::make_unique<foundation::TPak>("SoundPak", "", "Data2");
  AddCommunityMaps(foundation::PakExeDir + "CommunityMaps\\");
  foundation::SoundPak_Dir = foundation::MakeSoundDirLayer();
  foundation::SoundPak_Dir2 = foundation::MakeSoundDirLayer();
  SfxBufSize = 325760;
  Sound = std::make_unique<TSoundSystem>();
  AddRemoveSoundPak("data5", true, -1);
  // All builds come before the mounts below, so a language archive made in this run is also
  // mounted in it: the parameter "langger", in any case, writes LangGER.kqp.
  for (const char* code : SoundLangs) {
    const std::string want = foundation::lower(std::string("lang") + code);
    if (std::any_of(params.begin(), params.end(), [&](const std::string& p) { return foundation::lower(p) == want; }))
      BuildLangKQP(std::string("Lang") + code);
  }
  for (const char* code : SoundLangs) {
    const std::string n = std::string("Lang") + code;
    if (foundation::FileExistsOnDisk(foundation::PakExeDir + n + ".kqp")) AddRemoveSoundPak(n, true, -1);
  }
  // Mounted last because rule 6 replaces entries already present: a later patch wins over an
  // earlier one and over the languages.
  for (const char* p : {"patch", "patch1", "patch2", "patch3", "patch4", "patch5", "patch6"}) AddPatchKQP(p);
  FadeDiff = 1000;
  foundation::RemoveModSwitchHooks(kModHooks);
  foundation::AddModSwitchHooks(kModHooks);
}

void PSndSysDone() {
  foundation::RemoveModSwitchHooks(kModHooks);
  // Goes before the archives, which its effect thread reads.
  Sound.reset();
  OALSoundSystem = TOALSoundSystem();  // its sounds and sources go before the device
  ALDeviceClose();
  foundation::SoundPak.reset();
  foundation::SoundPak2.reset();
  foundation::SoundPak_Dir.reset();
  foundation::SoundPak_Dir2.reset();
}

}  // namespace media
