#include "media/psndsys.h"

#include "foundation/text.h"
#include "platform/process.h"

#include <vector>

namespace media {

std::unique_ptr<TSoundSystem> Sound;
bool nosound = false;

bool TSoundSystem::Playing(std::int32_t) const { return false; }

bool HasNoSoundWord(std::span<const std::string> params) {
  for (const std::string& p : params)
    if (foundation::equals_nocase(p, "NOSOUND")) return true;
  return false;
}

void PSndSysInit() {
  const std::vector<std::string> params = platform::command_line_args();
  if (HasNoSoundWord(params)) nosound = true;
  Sound = std::make_unique<TSoundSystem>();
}

void PSndSysDone() { Sound.reset(); }

}  // namespace media
