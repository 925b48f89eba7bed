/*
 * Registers one building's pictures for the frame. For the main part, and two more when the
 * building is multi, building_needs turns the game state into demands, count_frame picks the first
 * phase meeting them, and that phase selects shadow, body and effect points. People firing from
 * inside are added with the main part. The firing-place tables are shared between buildings and
 * filled during static initialisation; their busy marks are scratch data, cleared before places
 * are handed out, so buildings must be drawn one after another. The muzzle position found on the
 * way is written back into the building.
 */
#include "drawing/u_objdraw_budova.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/u_objdraw_zbran.h"
#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "pictures/u_drawdat.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/bldanim.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/upower.h"

namespace drawing {

TFirePos firepos[6][6][50];
TFirePlace firepos_d[6][6][50];

namespace {

constexpr const char* kModule = "U_objdraw_budova";

// With checks switched off a failed condition passes silently, so callers carry on with a fallback
// after the call.
void check(bool ok, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

bool usable(const pictures::TPicSet* set) { return set != nullptr && set->ready; }

// The firing places of every row and direction: a reference point over the
// roof and places round the walls, turned with the building.
void fill_firepos() {
  // Slot 0 is the reference point and slots 1..8 are fixed places, the same for each row and
  // direction; the ring added below is what turns.
  static const TFirePos first[] = {{0, -23, 0}, {11, 7, 0},   {29, -3, 0},   {38, -16, 0}, {38, -31, 0},
                                   {41, -23, 0}, {35, -11, 0}, {21, 4, 0},    {-39, -13, 0}};
  for (int r = 0; r < 6; ++r)
    for (int d = 0; d < 6; ++d) {
      TFirePos* e = firepos[r][d];
      int n = 0;
      for (const TFirePos& p : first) e[n++] = p;
      const int ring = 16 + 2 * r;  // 24..34 places
      for (int k = 0; k < ring; ++k) {
        // Six directions make 60 degrees each, and y is subtracted because it grows downwards. For
        // r = 0, d = 0, k = 0 the angle is 10 degrees, giving (43, -27). The ring's y stays within
        // -45..-1, so no ring place can be (0, 0) and end the list early.
        const double a = (k * 360.0 / ring + 60.0 * d + 10.0) * 3.14159265358979 / 180.0;
        e[n++] = {std::int32_t(std::lround(44 * std::cos(a))), std::int32_t(std::lround(-23 - 22 * std::sin(a))), 0};
      }
      // At most 9 + 26 slots are used, so zero slots remain to stop the scan in
      // objdraw_budova_start.
      for (; n < 50; ++n) e[n] = {};
    }
}

// The limits belong to the worse level: 250 gives 3, 251 and 500 give 2, 501 gives 1.
std::int32_t health_level(std::int32_t health) { return health < 251 ? 3 : health < 501 ? 2 : 1; }

std::int32_t kind_of(std::int32_t druh) {
  const world::tdefbuilding* def = world::building_def(druh);
  // An unknown type becomes -1, which matches none of the kinds tested here.
  return def == nullptr ? -1 : def->kind;
}

// A part's type, direction, hex and palette.
struct TPart {
  std::int32_t druh, smer, xs, ys;
  const pictures::tpal* pal;
};
TPart part_of(const world::TKQBuilding& b, std::int32_t part) {
  if (part == 1) return {b.druh1, b.smer1, b.xs1, b.ys1, b.budpal1};
  if (part == 2) return {b.druh2, b.smer2, b.xs2, b.ys2, b.budpal2};
  return {b.druh, b.smer, b.xs, b.ys, b.budpal};
}

// The aiming time of the building's weapon (1 at least).
std::int32_t aiming_time(const world::TKQBuilding& b) {
  const std::int32_t a = b.zbran >= 1 && b.zbran <= 200 ? world::defvehicles.weapons[b.zbran].attack.aiming_time : 0;
  // The result divides nabijeni in indicator, so it must not be 0.
  return std::max(a, 1);
}

// The effect points of the phase at the part's origin; false ends the list.
class TEffects {
 public:
  TEffects(world::TKQBuilding& b, pictures::TRegPic& rp, const TPart& part, std::int32_t xx, std::int32_t yy,
           bool working)
      : b_(b), rp_(rp), part_(part), xx_(xx), yy_(yy), working_(working) {}

  void draw(const world::tdefbuilding& type, std::int32_t phase) {
    // A phase number that matches nothing, or an empty slot, draws no effects instead of reading
    // past the table.
    if (phase < 0 || phase > world::kMaxBuildingPhase || !type.phases[phase]) return;
    const std::int32_t dir = type.SingleDirection ? 0 : part_.smer;
    if (dir < 0 || dir > 5) return;
    const world::tdbdir& d = type.phases[phase]->dirs[dir];
    for (std::int32_t i = 0; i < std::min(d.npoints, world::kMaxPhasePoint + 1); ++i)
      if (!point(d.points[i])) return;
  }

 private:
  bool point(const world::tdbpoint& pt) {
    const pictures::TPicSet* set = nullptr;
    const pictures::tpal* pal = nullptr;
    std::int32_t mode = 0;
    // Negative numbers pick one of the building's own animation sets, -1 to -3 giving sets 1 to 3
    // with their own palettes; numbers from 0 to 300 pick a shared set, which is drawn without a
    // palette.
    if (pt.efect < 0) {
      const std::int32_t a = -pt.efect;
      if (a > 3 || !pictures::pg_budovy_anim.in_range(part_.druh)) return false;
      set = pictures::pg_budovy_anim[part_.druh][part_.smer][a];
      pal = b_.budpalanim[a];
      if (!usable(set) || pal == nullptr) return false;
    } else {
      if (pt.efect > 300) return false;
      set = pictures::pg_budovy_efect[pt.efect];
      if (!usable(set)) return false;
      mode = world::defbuildings.efects[pt.efect].efmode;
    }
    const bool zset = set->typ == 'Z';
    const std::int32_t x = xx_ + pt.x, y = yy_ + pt.y;
    const std::int32_t n = set->GetPics_count();
    const std::int32_t tick = simulation::tick;
    switch (pt.efstyle) {
      case 0:
      case 1: {
        std::int32_t z = 32;
        if (!zset) {
          check(mode == 1 || mode == 2, "building unknow alpha mode " + std::to_string(mode), __LINE__);
          // The alpha mode decides the sign of the depth: with pt.z = 10, mode 1 gives -42 and
          // mode 2 gives 42. Sets of type 'Z' keep 32.
          z = mode == 1 ? -pt.z - 32 : pt.z + 32;
        }
        bool frozen = false;
        // In an idle building a shared effect ends the whole list, so points placed after it
        // vanish too. The building's own animation stays visible, stopped on picture 1.
        if (pt.ifworking && !working_) {
          if (pt.efect >= 0) return false;
          frozen = true;
        }
        const std::int32_t pid = frozen ? 1 : effect_frame(pt.efstyle, n, pt.par1, pt.par2, pt.par3, pt.par4, tick);
        // Frame 0 is the pause of the loop: nothing is added, but the list goes on.
        if (pid > 0) rp_.add_(x, y, z, set, pid, pal);
        return true;
      }
      case 2:
        return turret(pt, set, pal, zset, x, y);
      case 3:
        indicator(pt, set, pal, zset, x, y, n);
        return true;
      default:
        check(false, "building unknow efect style", __LINE__);
        return false;
    }
  }

  bool turret(const world::tdbpoint& pt, const pictures::TPicSet* set, const pictures::tpal* pal, bool zset,
              std::int32_t x, std::int32_t y) {
    std::int32_t dir = b_.zbran_smer;
    check(dir >= 0 && dir <= 35, "attack_build dir != 0..35", __LINE__);
    if (dir < 0 || dir > 35) dir = 0;
    if (pt.ifworking && !working_) {
      if (pt.efect >= 0) return false;
      dir = 0;
    }
    const std::int32_t pid = dir + 1;
    rp_.add_(x, y, zset ? 32 : -1, set, pid, pal);
    if (b_.zbran == 0) return true;
    // The turret picture carries the weapon's point as its first triple and the gunner's head as
    // its second, so both follow the turret as it turns.
    const TPoint3 w = pic_triple(set, pid, 1);
    b_.hlaven_draw_x = x + w.x;
    b_.hlaven_draw_y = y + w.y;
    b_.hlaven_draw_z = w.z + 32;
    kresli_zbran_univ_(rp_, x + w.x, y + w.y, w.z + 32, b_, b_.zbran, 0, pid, b_.budzbranpal, 0);
    if (b_.nuvnitr > 0) {
      const world::TKQHuman* gunner = world::as_human(b_.uvnitr[1]);
      const TPoint3 h = pic_triple(set, pid, 2);
      // The head takes dir and not pid, because kresli_hlavu_ adds the 1 itself.
      if (gunner != nullptr) kresli_hlavu_(rp_, x + h.x, y + h.y, dir, *gunner, h.z + 32);
    }
    return true;
  }

  void indicator(const world::tdbpoint& pt, const pictures::TPicSet* set, const pictures::tpal* pal, bool zset,
                 std::int32_t x, std::int32_t y, std::int32_t n) {
    if (b_.zbran == 0) return;
    const std::int32_t a = aiming_time(b_);
    std::int32_t pid = 2;
    if (b_.strileni != 0) {
      pid = n + 1;
    } else if (b_.AttackTarget.get() != nullptr) {
      // The picture rises as nabijeni falls: with 8 pictures, an aiming time of 40 and nabijeni at
      // 20 it is round(8 * 0.5) + 1 = 5.
      pid = std::int32_t(std::lround(n * (1.0 - double(b_.nabijeni) / a))) + 1;
    }
    // Idle: picture 2.  The aiming counter is game state (the firing cycle
    // reads it), so the drawing leaves it as it is.
    rp_.add_(x, y, zset ? 32 : pt.z + 32, set, pid, pal);
    // The muzzle is read from picture 1 whatever picture is shown, so it does not move while the
    // indicator runs. Without enough point data the effect's own position serves.
    if (pic_point_bytes(set, 1) >= 5) {
      const TPoint3 w = pic_triple(set, 1, 1);
      b_.hlaven_draw_x = x + w.x;
      b_.hlaven_draw_y = y + w.y;
      b_.hlaven_draw_z = w.z + 32;
    } else {
      b_.hlaven_draw_x = x;
      b_.hlaven_draw_y = y;
      b_.hlaven_draw_z = pt.z + 32;
    }
  }

  world::TKQBuilding& b_;
  pictures::TRegPic& rp_;
  TPart part_;
  std::int32_t xx_, yy_;
  bool working_;
};

// Whether the human inside is firing now.
bool fires(const world::TKQHuman& h) {
  // A wish to fire counts in any activity, a running kdystrilel only in activities 0 and 9.
  return h.chce_strilet || (h.kdystrilel > 0 && (h.activity == 0 || h.activity == 9));
}

void people_fire_reset(std::int32_t row, std::int32_t dir) {
  for (std::int32_t j = 1; j <= firepos_d[row][dir][0].dir; ++j) firepos_d[row][dir][j].busy = false;
}

void people_fire(world::TKQBuilding& b, pictures::TRegPic& rp, std::int32_t xx, std::int32_t yy) {
  const std::int32_t kind = kind_of(b.druh);
  if ((kind != 4 && kind != 5) || b.nuvnitr == 0) return;
  // Nation 1 with kind 4 gives row 0, nation 3 with kind 5 gives row 5; nation 0 gives a negative
  // row and is turned away below. A negative direction has already been rejected by
  // predraw_budova_.
  const std::int32_t row = 2 * b.narod + (kind == 5 ? 1 : 0) - 2;
  const std::int32_t dir = b.smer;
  if (row < 0 || row > 5 || dir > 5) return;
  people_fire_reset(row, dir);
  std::vector<world::TKQHuman*> inside;
  for (std::int32_t i = 1; i <= std::min<std::int32_t>(b.nuvnitr, 16); ++i)
    if (world::TKQHuman* h = world::as_human(b.uvnitr[i])) inside.push_back(h);
  // Places go out first come, first served, so a fixed order by cislo keeps the result independent
  // of the order in uvnitr.
  std::sort(inside.begin(), inside.end(), [](const world::TKQHuman* a, const world::TKQHuman* c) {
    return a->cislo < c->cislo;
  });
  for (world::TKQHuman* h : inside) {
    if (h->jeuvnitr.get() != &b || !fires(*h)) continue;
    check(h->zbran_smer >= 0 && h->zbran_smer <= 35, "people_fire dir != 0..35", __LINE__);
    const std::int32_t place = people_fire_find(row, dir, h->zbran_smer);
    if (place == 0 || h->povolani < 1 || h->povolani > 99) continue;
    const std::int32_t use = std::clamp<std::int32_t>(h->UseAttack, 1, 3);
    const world::tdefattack& attack = world::defhumans.classes[h->povolani].attack[use];
    const TFirePos& p = firepos[row][dir][place];
    kresli_vystrel_(rp, xx + p.x, yy + p.y, -112, attack.anim_type, h->zbran_smer, h->faze_strelby,
                    attack.anim_file);
  }
}

}  // namespace

// ---- Fire places ----------------------------------------------------------------------------

void objdraw_budova_start() {
  // The directions are computed from these coordinates, so they have to be filled first.
  fill_firepos();
  for (int r = 0; r < 6; ++r)
    for (int d = 0; d < 6; ++d) {
      const TFirePos& ref = firepos[r][d][0];
      int j = 1;
      for (; j < 50 && (firepos[r][d][j].x != 0 || firepos[r][d][j].y != 0); ++j) {
        const std::int32_t dx = firepos[r][d][j].x - ref.x;
        const std::int32_t dy = -(firepos[r][d][j].y - ref.y);
        check(dx != 0 || dy != 0, "firepos na referencnim bode", __LINE__);
        std::int32_t o = 0;
        // The angle is measured clockwise in 72 steps, with right at 9, down at 27, left at 45 and
        // up at 63, and a ratio stands in for the arc tangent. Place (11, 7) lies at dx = 11, dy =
        // -30 from the reference, so o = -3 + 27 = 24 and the direction is 12.
        if (std::abs(dy) < std::abs(dx))
          o = (dx <= 0 ? 45 : 9) - 9 * dy / dx;
        else if (dy != 0)
          o = 9 * dx / dy + (dy <= 0 ? 27 : 63);
        firepos_d[r][d][j] = {(o / 2) % 36, false};
      }
      if (j < 50) firepos_d[r][d][j] = {-1, true};
      firepos_d[r][d][0] = {j - 1, false};
    }
}

namespace {
// Runs as part of static initialisation, after the tables defined above in the same file, so
// drawing needs no explicit start call.
const bool fire_places_filled = (objdraw_budova_start(), true);
}

std::int32_t people_fire_find(std::int32_t row, std::int32_t dir, std::int32_t aim) {
  std::int32_t best = 0, best_diff = 0;
  for (std::int32_t j = 1; j <= firepos_d[row][dir][0].dir; ++j) {
    const TFirePlace& p = firepos_d[row][dir][j];
    if (p.busy) continue;
    const std::int32_t diff = std::abs(p.dir - aim);
    // The strict comparison lets the lowest slot win a tie.
    if (best == 0 || diff < best_diff) {
      best = j;
      best_diff = diff;
    }
  }
  if (best != 0) firepos_d[row][dir][best].busy = true;
  return best;
}

// ---- Phase choice ---------------------------------------------------------------------------

TBuildingNeeds building_needs(world::TKQBuilding& b, std::int32_t part) {
  TBuildingNeeds n;
  n.level = health_level(b.health);
  const TPart p = part_of(b, part);
  const world::tdefbuilding* type = world::building_def(p.druh);
  const std::int32_t phases2 = type == nullptr ? 0 : type->build_phases2;
  const std::int32_t kind = kind_of(b.druh);
  const std::int32_t act = b.activity;
  if (act == world::act_build) {
    // Kind 6 shows construction stages on all three parts, kind 7 on the main and second, kind 8
    // on the main and third; the remaining parts already stand finished.
    const bool staged = part == 0 || (part == 1 && (kind == 6 || kind == 7)) || (part == 2 && (kind == 6 || kind == 8));
    if (staged) {
      n.build = true;
      // Stages count from 1: with 4 stages and nfazi = 100, faze 1 gives 1, faze 50 gives 2 and
      // faze 100 gives 4.
      n.build_f = b.nfazi > 0 ? phases2 * (b.faze - 1) / b.nfazi + 1 : 1;
    } else {
      n.main = true;
    }
  } else if (act == 23 || act == 26 || act == 27 || act == 28 || act == 48 || (act == 56 && part == 0)) {
    // can_work_plus_power without its side effects (its energy count starts
    // and stops a factory's extensions): the drawing must not change the game.
    n.working = world::can_work_plus(b) && !(world::get_needmax(b) > 0 && world::zeropower(b.base));
    n.main = !n.working;
  } else {
    n.main = true;
    const bool kept = kind == 1 || kind == 5 || kind == 32 || kind == 33 || kind == 34;
    // Damaged buildings borrow the construction pictures. Yellow health takes the last stage, red
    // an earlier one: with 5 stages, health 250 gives 3 + 1 = 4 and health 100 gives 1 + 1 = 2.
    if (b.DismantleLife > 500 && !kept && phases2 > 0) {
      if (n.level == 2) {
        n.build = true;
        n.build_f = phases2;
      } else if (n.level == 3) {
        n.build = true;
        n.build_f = phases2 < 2 ? 1 : (phases2 - 2) * b.health / 250 + 1;
      }
    }
  }
  // Occupied phases replace the main ones. During construction this has no effect, since
  // count_frame looks at build first.
  if (b.nuvnitr > 0) {
    n.occupy = true;
    n.main = false;
  }
  return n;
}

std::int32_t count_frame(const world::tdefbuilding& type, TBuildingNeeds n) {
  if (type.anim_cfg_done == 0) return 0;
  // The needs came in by value, so the preview switches change this copy and not the caller's.
  if (pictures::global_working) {
    n.working = true;
    n.main = false;
  }
  if (pictures::global_occupy) {
    n.occupy = true;
    n.main = false;
  }
  for (std::int32_t p = 0; p < std::min(type.nphases, world::kMaxBuildingPhase + 1); ++p) {
    const world::tdbphase* ph = type.phases[p].get();
    if (ph == nullptr) continue;
    if (n.build) {
      if (ph->build && ph->w == n.build_f) return p;
      continue;
    }
    // Flags are demanded only when needed; a phase with additional flags still matches, which
    // makes the order of the phases significant.
    if (ph->w == n.level && (!n.occupy || ph->occupy) && (!n.working || ph->working) && (!n.main || ph->main))
      return p;
  }
  foundation::DebugLog(foundation::LOG_GRERROR, "nenalezen vhodny snimek pro " + type.NAME);
  check(false, "nenalezen vhodny snimek pro " + type.NAME, __LINE__);
  return type.nphases;
}

std::int32_t effect_frame(std::int32_t style, std::int32_t n, std::int32_t par1, std::int32_t par2, std::int32_t par3,
                          std::int32_t par4, std::int32_t tick) {
  if (par1 <= 0 || n <= 0) return 1;
  // One pass lasts t ticks, par1 being pictures per 350 ticks: 10 pictures at par1 = 70 take 50
  // ticks, 5 for each picture.
  const std::int32_t t = n * 350 / par1;
  if (style == 0) {
    const std::int32_t len = t + par3;
    if (len <= 0) return 1;
    const std::int32_t d = (tick + par2) % len;
    return d < t ? d * par1 / 350 + 1 : 0;
  }
  // par3 is the pause at the far end and par4 the one at the start. With t = 50, par3 = 30 and
  // par4 = 20, ticks 0..49 run forward, 80..129 run back from picture n to 1, and the rest show
  // nothing.
  const std::int32_t len = 2 * t + par3 + par4;
  if (len <= 0) return 1;
  const std::int32_t d = (tick + par2) % len;
  if (d < t) return d * par1 / 350 + 1;
  if (d >= t + par3 && d < 2 * t + par3) return n - (d - t - par3) * par1 / 350;
  return 0;
}

// ---- Pictures -------------------------------------------------------------------------------

void kresli_hlavu_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t direction,
                   const world::TKQHuman& human, std::int32_t depth) {
  if (human.pohlavi < 1 || human.pohlavi > 2 || human.chlavy < 1 || human.chlavy > 9) return;
  rp.add_(x, y, depth, pictures::pg_hlavy[human.pohlavi][human.chlavy], direction + 1, human.hlavapal);
}

void predraw_budova_(world::TKQBuilding& b) {
  if (b.draw_rp == nullptr) return;
  pictures::TRegPic& rp = *b.draw_rp;
  if (world::druh_fogu != 0) rp.fog = 0;
  std::int32_t main_x = 0, main_y = 0;
  const std::int32_t parts = b.multi ? 3 : 1;
  for (std::int32_t part = 0; part < parts; ++part) {
    const TPart p = part_of(b, part);
    const world::tdefbuilding* type = world::building_def(p.druh);
    if (type == nullptr || p.smer < 0 || p.smer > 5) continue;
    const TBuildingNeeds needs = building_needs(b, part);
    std::int32_t phase = count_frame(*type, needs);
    // Walls take their phase from wallframe, yet count_frame has already run, so a wall type
    // without a matching phase still fails its check.
    if (type->kind == 40) phase = b.wallframe;
    std::int32_t xx = 0, yy = 0;
    world::hex_coordinates(p.xs, p.ys, xx, yy);
    b.draw_x = xx;
    b.draw_y = yy;
    if (part == 0) {
      main_x = xx;
      main_y = yy;
      // This is the default muzzle, 30 above the origin; a turret or indicator drawn later
      // overwrites it, so it must be set before the effects.
      b.hlaven_draw_x = xx;
      b.hlaven_draw_y = yy - 30;
      b.hlaven_draw_z = 62;
    }
    if (pictures::pg_budovy_new.in_range(p.druh)) {
      rp.add_(xx, yy, 32, pictures::pg_budovy_stin_new[p.druh][p.smer], phase + 1, nullptr);
      rp.add_(xx, yy, 32, pictures::pg_budovy_new[p.druh][p.smer], phase + 1, p.pal);
    }
    TEffects(b, rp, p, xx, yy, needs.working || pictures::global_working).draw(*type, phase);
    if (part == 0) people_fire(b, rp, xx, yy);
  }
  // The loop leaves the last part's position here, so the main part's is put back.
  b.draw_x = main_x;
  b.draw_y = main_y;
}

}  // namespace drawing
