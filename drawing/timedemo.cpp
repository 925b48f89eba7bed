/*
 * Keeps running totals of drawing and game time with one shared tick count, which the dump turns
 * into averages.
 */
#include "drawing/timedemo.h"

#include "foundation/pdebug.h"

#include <cmath>
#include <string>

namespace drawing {

namespace {
double g_draw_ms = 0;
double g_game_ms = 0;
std::int64_t g_ticks = 0;

std::int64_t average(double total) {
  return g_ticks > 0 ? static_cast<std::int64_t>(std::floor(total / static_cast<double>(g_ticks))) : 0;
}
}  // namespace

void timedemo_add(double draw_ms, double game_ms) {
  g_draw_ms += draw_ms;
  g_game_ms += game_ms;
  ++g_ticks;
}

void timedemo_finaldump() {
  // Each average is floored before the sum: totals of 15 and 25 ms over 2 ticks give 7 and 12, so
  // tot is 19 and the frame rate 1000 / 19 = 52.
  const std::int64_t gr = average(g_draw_ms);
  const std::int64_t mc = average(g_game_ms);
  const std::int64_t tot = gr + mc;
  foundation::DebugLog(foundation::LOG_TIMES, "av tick gr/mc/tot (ms):" + std::to_string(gr) + " / " +
                                                  std::to_string(mc) + " / " + std::to_string(tot));
  if (tot >= 1) foundation::DebugLog(foundation::LOG_TIMES, "av fps:" + std::to_string(1000 / tot));
}

void timedemo_reset() {
  g_draw_ms = g_game_ms = 0;
  g_ticks = 0;
}

}  // namespace drawing
