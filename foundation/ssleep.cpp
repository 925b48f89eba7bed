/*
 * Pauses the calling thread for one millisecond through the platform layer.
 */
#include "foundation/ssleep.h"

#include "platform/time.h"

namespace foundation {

void MySleep() { platform::sleep_ms(1); }

}  // namespace foundation
