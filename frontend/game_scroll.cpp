/*
 * Moves the map view and feeds input into it. Key and mouse hooks leave directions and wheel units
 * in shared state, which DoScrollTick turns into pixels, while DoDrawTick refreshes the cursor,
 * captions and picture. A pending centring takes precedence over manual scrolling and is advanced
 * from both ticks. Each move goes through NormalizeMvrXY, so the code afterwards works with the
 * distance really covered.
 */
#include "frontend/game_scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/u_draw.h"
#include "foundation/pglobal.h"
#include "foundation/sgettickcount64.h"
#include "frontend/u_cursor.h"
#include "media/ugamesound.h"
#include "script/velm_events.h"
#include "simulation/umikro_activity.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace frontend {

bool GamePaused = false;
bool MultiPaused = false;
std::int32_t LastWheelDif = 0;
std::uint64_t LastCursorTick = 0;
std::int32_t center_counter = 0;

namespace {

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// Integer division drops towards zero, so 7 becomes 6, -7 becomes -6 and 1 becomes 0.
std::int32_t even_down(std::int32_t v) { return (v / 2) * 2; }

// Moves `from` towards `to` by at most `step`, never past it.
std::int32_t approach(std::int32_t from, std::int32_t to, std::int32_t step) {
  if (from < to) return std::min(from + step, to);
  if (from > to) return std::max(from - step, to);
  return from;
}

// Ticks per second of the current speed (the fastest for a speed above the
// table).
std::int32_t ticks_per_second() {
  using Speeds = decltype(world::game_speeds);
  const std::int32_t s = std::clamp<std::int32_t>(world::current_speed, 0, 7);
  return Speeds::in_range(s) ? std::max(world::game_speeds[s], 1) : 1;
}

// One centring step towards a hex's pixel position; true when done.
bool centre_on_hex(std::int32_t hx, std::int32_t hy) {
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(hx, hy, px, py);
  return CenterViewScrolling(px, py);
}

// One step of a pending centring, the unit first; false when none is pending.
bool pending_centring() {
  // The unit's position is read anew at each step, so the view follows a moving unit. A number
  // with no unit behind it falls through to the hex target.
  if (world::center_on_unit != 0) {
    const world::TKQUnit* u = world::unit_by_number(world::center_on_unit);
    if (u != nullptr) {
      if (centre_on_hex(u->xs, u->ys)) world::center_on_unit = 0;
      return true;
    }
  }
  if (world::center_on_x >= 0) {
    if (centre_on_hex(world::center_on_x, world::center_on_y)) {
      world::center_on_x = -1;
      world::center_on_y = -1;
    }
    return true;
  }
  return false;
}

}  // namespace

bool RefreshCursorIfDue(std::uint64_t now_ms) {
  // The subtraction is unsigned: a time earlier than the last refresh wraps to a huge value and
  // counts as due.
  if (now_ms - LastCursorTick < kCursorRefreshMs) return false;
  ProcessCursor();
  LastCursorTick = now_ms;
  return true;
}

void DoDrawTick(std::uint64_t now_ms) {
  world::time_tick = static_cast<std::int32_t>(now_ms / 30);
  RefreshCursorIfDue(now_ms);
  if (GamePaused || MultiPaused) simulation::zpracuj_nove_prikazy();
  world::zpracuj_hlasky();
  drawing::draw_prepare(GamePaused);
  mouse_draw(now_ms);
  pending_centring();
}

void DoDrawTick() { DoDrawTick(foundation::GetTickCount64()); }

void DoScrollTick(double frame_ms) {
  const std::int32_t t = static_cast<std::int32_t>(std::trunc(frame_ms));
  if (pending_centring()) return;
  // With no centring pending, the count restarts so that the next one gets its full 200 pixels
  // before a jump.
  center_counter = 0;
  CheckForMouseScroll();
  if (InterfaceHidden) scroll_dir_x = scroll_dir_y = scroll_dir_mx = scroll_dir_my = 0;
  // A 16 ms frame gives 8 pixels and a 15 ms frame 7, cut to 6; below 4 ms the step is 0.
  const std::int32_t step = even_down(t * kScrollPixelsPerSecond / 1000);
  const std::int32_t dx = (scroll_dir_x + scroll_dir_mx) * step;
  std::int32_t dy = (scroll_dir_y + scroll_dir_my) * step;
  if (LastWheelDif != 0 && !InterfaceHidden) {
    dy += 2 * step * sign(LastWheelDif);
    // One notch leaves 6 units, spent as 6, 4, 2 over three steps. While the interface is hidden
    // the units stay pending.
    LastWheelDif = std::abs(LastWheelDif) <= 2 ? 0 : LastWheelDif - 2 * sign(LastWheelDif);
  }
  const std::int32_t x0 = world::mvr.x, y0 = world::mvr.y;
  world::mvr.x += dx;
  world::mvr.y += dy;
  world::NormalizeMvrXY();
  // The pointer's map position and an open selection rectangle shift by the distance left after
  // normalising, not by dx and dy, so they stay in line with the view when the move was cut short.
  const std::int32_t ex = world::mvr.x - x0, ey = world::mvr.y - y0;
  MouseX += ex;
  MouseY += ey;
  if (DRAWING) {
    selrect_ex += ex;
    selrect_ey += ey;
  }
}

bool DoScrollTick2() { return false; }

bool CenterViewScrolling(std::int32_t x, std::int32_t y) {
  world::tmapviewrect& v = world::mvr;
  const std::int32_t wx = x - v.dx / 2, wy = y - v.dy / 2;
  const std::int32_t m = static_cast<std::int32_t>(std::nearbyint(1000.0 / ticks_per_second())) + 1;
  const std::int32_t ddx = wx - v.x, ddy = wy - v.y;
  const double dist = std::sqrt(double(ddx) * ddx + double(ddy) * ddy);
  // The minimum of 1 avoids dividing by zero when the view is already on the target.
  const std::int32_t d = std::max<std::int32_t>(static_cast<std::int32_t>(std::nearbyint(dist)), 1);
  const std::int64_t scale = std::int64_t(d) * 1000;
  // The step is split in proportion to each axis. With m at 30, ddx 300 and ddy 400, d is 500, so
  // sx is 9 cut to 8 and sy is 12.
  std::int32_t sx = even_down(static_cast<std::int32_t>(std::llabs(std::int64_t(m) * 500 * ddx / scale)));
  std::int32_t sy = even_down(static_cast<std::int32_t>(std::llabs(std::int64_t(m) * 500 * ddy / scale)));
  center_counter += std::max(sx, sy);
  if (center_counter > kCentreJumpAfter) {
    if (d > kCentreJumpDistance) {
      // For the same 300 and 400 the jump is 276 and 368, which leaves 24 and 32, a distance of
      // 40.
      sx = even_down(std::abs(ddx - ddx * kCentreJumpShort / d));
      sy = even_down(std::abs(ddy - ddy * kCentreJumpShort / d));
    }
    center_counter = 0;
  }
  const std::int32_t x0 = v.x, y0 = v.y;
  v.x = approach(v.x, wx, sx);
  v.y = approach(v.y, wy, sy);
  world::NormalizeMvrXY();
  // Standing still counts as done even short of the target, since normalising may undo the move or
  // both steps may round down to 0; otherwise the centring would stay pending and block scrolling.
  const bool still = v.x == x0 && v.y == y0;
  if (still) center_counter = 0;
  return still;
}

void CheckForMouseScroll() {
  if (world::map == nullptr) return;
  const std::int32_t x = FakePt.x, y = FakePt.y;
  const std::int32_t w = foundation::ScrWidth, h = foundation::ScrHeight;
  bool edge = false;
  if (x <= 3) {
    scroll_dir_mx = -1;
    edge = true;
  }
  if (w - 4 < x && x < w + 2) {
    scroll_dir_mx = 1;
    edge = true;
  }
  if (y < 4) {
    scroll_dir_my = -1;
    edge = true;
  }
  if (h - 4 < y && y < h + 2) {
    scroll_dir_my = 1;
    edge = true;
  }
  // Both axes clear together. A pointer sliding from the top left corner down the left edge
  // therefore keeps scrolling up as well.
  if (!edge) scroll_dir_mx = scroll_dir_my = 0;
}

void GameKeyDown(std::uint32_t& key, TShiftState shift) {
  if (!world::Multiplayer) {
    if (key == kKeyEnter || key == kKeyBackspace) media::Sound_Stop(world::last_title_ident);
    if (key == kKeyBackspace) {
      // The flag is set before the event is raised, so it already holds when the event is handled.
      // The key itself still goes on to game_key_down.
      world::dialogue_skipped = true;
      script::VELM_event1(script::SE_DialogueSkipped, 1);
    }
  }
  if (game_key_down(key, shift)) key = 0;
}

void GameKeyUp(std::uint32_t& key, TShiftState shift) {
  if (game_key_up(key, shift)) key = 0;
}

void GameMouse(TShiftState shift, std::int32_t x, std::int32_t y, std::int32_t wheel) {
  if (wheel != 0) {
    const std::int32_t units = static_cast<std::int32_t>(std::nearbyint(wheel * double(kWheelUnitsPerNotch) / 120.0));
    // Turning the wheel by +120 subtracts 6, and negative units move the view up; four notches
    // reach the limit.
    LastWheelDif = std::clamp(LastWheelDif - units, -kWheelLimit, kWheelLimit);
  }
  MouseChange(x, y, shift);
}

void reset_game_scroll() {
  GamePaused = MultiPaused = false;
  LastWheelDif = 0;
  LastCursorTick = 0;
  center_counter = 0;
  scroll_dir_x = scroll_dir_y = scroll_dir_mx = scroll_dir_my = 0;
}

}  // namespace frontend
