/*
 * Serves millisecond counts from one replaceable source. GetTickCount64 keeps the function it
 * picked in g_chosen, and SetSystemTickCount clears that choice after storing the new settings, so
 * the next call picks again.
 */
#include "foundation/sgettickcount64.h"

#include <atomic>

#include "platform/time.h"

namespace foundation {
namespace {

std::atomic<TickCountSource> g_source{&platform::tick_count_ms};
std::atomic<bool> g_has_64{true};
std::atomic<TickCountSource> g_chosen{nullptr};  // the function variable

std::uint64_t system_tick_count_64() { return g_source.load(std::memory_order_relaxed)(); }

}  // namespace

std::uint64_t GetTickCount32() {
  // The cast drops the high half: a source value of 2^32 + 5 comes back as 5.
  return std::uint32_t(g_source.load(std::memory_order_relaxed)());
}

std::uint64_t GetTickCount64() {
  TickCountSource f = g_chosen.load(std::memory_order_relaxed);
  if (!f) {
    f = g_has_64.load(std::memory_order_relaxed) ? &system_tick_count_64 : &GetTickCount32;
    g_chosen.store(f, std::memory_order_relaxed);
  }
  return f();
}

void SetSystemTickCount(TickCountSource source, bool has_64bit_count) {
  g_source.store(source ? source : &platform::tick_count_ms, std::memory_order_relaxed);
  g_has_64.store(has_64bit_count, std::memory_order_relaxed);
  g_chosen.store(nullptr, std::memory_order_relaxed);
}

}  // namespace foundation
