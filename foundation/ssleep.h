// The polling sleep of worker threads (module SSleep).
#pragma once

namespace foundation {

// Sleeps one millisecond.
void MySleep();

}  // namespace foundation
