#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/upredicates.h"
#include "world/usimulation_calls.h"

namespace world {

namespace {

struct SlowdownScan {
  std::int32_t x = 0, y = 0;
  std::int32_t intensity = 0;
};

// The strength of one slowdown area at the scanned hex, kept when it is the
// strongest so far.
void scan_attack(const TSlowdownAttack& a, void* context) {
  auto& s = *static_cast<SlowdownScan*>(context);
  if (a.typ != typutoku_TimeSlowDown) return;
  const std::int32_t upgrade = get_upgrade_value(upgr_TauRad, a.odkoho_strana);
  const std::int32_t dist = vzdalenost(s.x, s.y, a.xh, a.yh);
  if (dist > TimeShifting_Range) return;
  // Both products wrap at 32 bits as the stored integers would.
  const auto strength = static_cast<std::int32_t>(static_cast<std::uint32_t>(TimeShifting_Strength) *
                                                  static_cast<std::uint32_t>(a.cas));
  const std::int32_t duration =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(TimeShifting_Duration) *
                                static_cast<std::uint32_t>(upgrade)) / 100;
  if (duration == 0) return;  // an area that cannot last slows nothing
  std::int64_t c = round_half_even(double(strength) / double(duration));
  c = round_half_even((double(TimeShifting_Range) - det_sqrt(double(dist)) + 1.0) * double(c) /
                      double(TimeShifting_Range + 1));
  if (c >= TimeShifting_MinLimit && c > s.intensity) s.intensity = static_cast<std::int32_t>(c);
}

}  // namespace

bool Unit_can_process_tick(TKQUnit* unit, bool NewTick) {
  if (!unit) return false;
  if (NewTick && hex_time_shifts == 0 && TimeLapser_MinLimit > 0) {
    // No time shift anywhere: nothing slows the unit, its credit is a whole tick.
    unit->Time = 1;
    return true;
  }
  std::int32_t px = unit->xs, py = unit->ys;
  if (const auto* h = as_human(unit); h && h->jeuvnitr) {
    px = h->jeuvnitr->xs;
    py = h->jeuvnitr->ys;
  }
  if (NewTick) {
    if (unit->Time >= 1) unit->Time -= 1;
    const bool on_map = valid_hex(px, py);
    // Without a time shift anywhere both fields of the hex are 0.
    const bool shifts = hex_time_shifts != 0;
    SlowdownScan scan{px, py, 0};
    if (!side_has_tech(unit->strana, tech_Lapser) && on_map &&
        (shifts ? hexes[py][px].TimeShifting.get() : 0) >= TimeLapser_MinLimit)
      scan.intensity = TimeLapser_Intensity;
    if (!side_has_tech(unit->strana, tech_TauRad) && on_map && shifts && hexes[py][px].TimeShiftingCount > 0)
      simulation_calls().visit_attacks(scan_attack, &scan);
    if (scan.intensity != 0)
      unit->Time = static_cast<float>(double(unit->Time) + double(1000 - scan.intensity) / 1000.0);
    else
      unit->Time = 1;
  }
  return unit->Time >= 1;
}

}  // namespace world
