#include "media/exclamation_seam.h"

namespace media {

void ProcessExclamation(std::int32_t, world::TKQUnit*, std::int32_t, bool, std::int32_t) {}

}  // namespace media
