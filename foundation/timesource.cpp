/*
 * Keeps one shared pointer to the current clock, so all callers of GameTimeSource() switch
 * together when SetGameTimeSource replaces it.
 */
#include "foundation/timesource.h"

#include "platform/time.h"

namespace foundation {

namespace {

class TSystemTimeSource final : public TTimeSource {
 public:
  std::uint64_t NowMs() override { return platform::tick_count_ms(); }
  void SleepMs(std::uint32_t ms) override { platform::sleep_ms(ms); }
};

TSystemTimeSource g_system;
// Never null, so GameTimeSource can dereference it unchecked.
TTimeSource* g_source = &g_system;

}  // namespace

TTimeSource& GameTimeSource() { return *g_source; }

void SetGameTimeSource(TTimeSource* source) { g_source = source ? source : &g_system; }

}  // namespace foundation
