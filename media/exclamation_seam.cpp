#include "media/exclamation_seam.h"

namespace media {

ExclamationProbe exclamation_seam_probe = nullptr;

void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                        std::int32_t param2) {
  if (exclamation_seam_probe) exclamation_seam_probe(kind, unit, param1, flag, param2);
}

}  // namespace media
