/*
 * Chooses the frame of a unit's weapon from its aim, its chassis and the tick, and queues it with
 * its muzzle flashes into the unit's composite picture. kresli_zbran_univ_ works in sequence:
 * frame and firing direction first, then the weapon picture, then the muzzle point read by
 * pic_triple from that same frame, and last the flashes, which go through vystrel_picture for
 * their own frame. Changing the frame number therefore moves the muzzle and the flashes as well.
 * The recoil table is filled at start-up and only read while drawing.
 */
#include "drawing/u_objdraw_zbran.h"

#include <cmath>
#include <numbers>
#include <string>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "pictures/u_drawdat.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/ucargo.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace drawing {

// Stands ahead of recoil_filled because objects of one source file are initialised in order of
// definition, and the start-up fill writes into this table.
world::parray<world::parray<TRecoil, 0, 35>, 1, 2> zaskubxy;

namespace {

constexpr const char* kModule = "U_objdraw_zbran";

// With assertions off a failed check simply returns, so callers must still leave the bad path
// themselves.
void check(bool ok, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

// Filled at start-up; objdraw_zbran_start fills it again.
const bool recoil_filled = (objdraw_zbran_start(), true);

bool usable(const pictures::TPicSet* set) { return set != nullptr && set->ready; }

// Joins two bytes, low one first, and keeps the sign: FE FF reads as -2.
std::int32_t read16(const std::uint8_t* p) { return std::int16_t(p[0] | p[1] << 8); }

const pictures::TPic* frame_of(const pictures::TPicSet* set, std::int32_t pid) {
  return set == nullptr ? nullptr : set->GetPic(pid);
}

// A flash at (x, y) + point, depth plus its z.
void flash_at(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t depth, const TPoint3& m,
              const world::tdefattack& attack, std::int32_t f, std::int32_t phase) {
  kresli_vystrel_(rp, x + m.x, y + m.y, depth + m.z, attack.anim_type, f, phase, attack.anim_file);
}

}  // namespace

void objdraw_zbran_start() {
  for (int d = 1; d <= 2; ++d)
    for (int j = 0; j <= 35; ++j) {
      // The angle is (j + 3) * 10 degrees. For j = 6 that is 90 degrees, so strength 2 gives dx =
      // -2 and dy = 0.
      const double a = (j + 3) * 2 * std::numbers::pi / 36;
      zaskubxy[d][j].dx = std::int8_t(-std::nearbyint(std::sin(a) * d));
      zaskubxy[d][j].dy = std::int8_t(std::nearbyint(std::cos(a) * d));
    }
}

// ---- Attachment points ---------------------------------------------------------------------

std::int32_t pic_point_bytes(const pictures::TPicSet* set, std::int32_t pid) {
  const pictures::TPic* pic = frame_of(set, pid);
  return pic == nullptr ? 0 : pic->get_spec_size();
}

TPoint3 pic_pair(const pictures::TPicSet* set, std::int32_t pid) {
  const pictures::TPic* pic = frame_of(set, pid);
  // A pair takes four bytes; shorter data counts as no pair.
  if (pic == nullptr || pic->get_spec_size() < 4) return {};
  return {read16(pic->get_spec()), read16(pic->get_spec() + 2), 0};
}

TPoint3 pic_triple(const pictures::TPicSet* set, std::int32_t pid, std::int32_t k) {
  const pictures::TPic* pic = frame_of(set, pid);
  // Four bytes or fewer mean a picture without triples, which is normal and not logged. The test
  // on k keeps the offset below from going negative.
  if (pic == nullptr || pic->get_spec_size() <= 4 || k < 1) return {};
  // Triples are six bytes each after the pair: k = 1 starts at byte 4, k = 2 at 10. With 16 bytes
  // of data k = 3 would need 22 and is logged.
  const std::int32_t at = 4 + 6 * (k - 1);
  if (at + 6 > pic->get_spec_size()) {
    foundation::DebugLog(foundation::LOG_GRERROR, pic->get_ident() + " chybi bod " + std::to_string(k) + " (" +
                                                      std::to_string(pic->get_spec_size()) + " bytu)");
    return {};
  }
  const std::uint8_t* p = pic->get_spec() + at;
  return {read16(p), read16(p + 2), read16(p + 4)};
}

// ---- Muzzle flashes --------------------------------------------------------------------------

std::int32_t vystrel_picture(std::int32_t type, std::int32_t direction, std::int32_t phase, std::int32_t drawn_tick) {
  // Directional types hold blocks of 36 frames, so direction 5 in phase 4 of type 2 gives frame 6,
  // and in phase 10 frame 78. Types 3 and 5 show at negative phases, and type 6 ignores the
  // direction.
  switch (type) {
    case 1:
      // Two drawn ticks dark, two lit: ticks 2, 3, 6 and 7 show the flash.
      return phase >= 1 && (drawn_tick / 2) % 2 == 1 ? direction + 1 : 0;
    case 2:
    case 4:
      if ((phase >= 1 && phase <= 3) || (phase >= 7 && phase <= 9)) return direction + 37;
      if (phase >= 4 && phase <= 6) return direction + 1;
      if (phase >= 10 && phase <= 12) return direction + 73;
      return 0;
    case 3:
      return phase >= -30 && phase <= -28 ? direction + 1 : 0;
    case 5:
      return phase >= -10 && phase <= -8 ? direction + 1 : 0;
    case 6:
      return phase >= 1 && phase <= 6 ? phase : 0;
    default:
      return 0;
  }
}

void kresli_vystrel_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t type,
                     std::int32_t direction, std::int32_t phase, std::int32_t file) {
  if (direction < 0 || direction > 35) {
    check(false, "vystrel dir != 0..35", __LINE__);
    return;
  }
  // Guards the index into pg_vystrely; a file number outside the range means no flash.
  if (file < 1 || file > 10) return;
  const std::int32_t pid = vystrel_picture(type, direction, phase, pictures::DrawTick);
  if (pid > 0) rp.add_(x, y, -depth, pictures::pg_vystrely[file], pid, nullptr);
}

// ---- Weapons ---------------------------------------------------------------------------------

bool weap_can_rotate(const world::TKQUnit& unit) {
  if (const world::TKQBuilding* b = world::as_building(&unit)) {
    const world::tdefbuilding* def = world::building_def(b->druh);
    // Only a bunker with nobody inside is held; a building without a definition may turn.
    return !(def != nullptr && def->kind == world::b_bunker && b->nuvnitr == 0);
  }
  if (const world::TKQVehicle* v = world::as_vehicle(&unit)) {
    if (v->controler == world::controler_human && v->driver == nullptr) return false;
    if (v->controler == world::controler_radar && v->Remote_driver == nullptr) return false;
  }
  return true;
}

void kresli_zbran_univ_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t depth,
                        world::TKQUnit& unit, std::int32_t weapon, std::int32_t chassis, std::int32_t body,
                        const pictures::tpal* pal, std::int32_t swing) {
  // Keeps the number inside the range used to index the weapon tables below.
  if (weapon <= 1 || weapon > 200) return;
  const world::tdefweapon& def = world::defvehicles.weapons[weapon];
  const bool building = chassis <= 0;
  const std::int32_t tick = simulation::tick;
  unit.last_draw_xyz_update = tick;

  // p is the frame to draw and f the firing direction for recoil and flashes; -1 means the
  // rotation type chose none.
  std::int32_t p = -1, f = -1;
  switch (def.rotate_type) {
    case 1:
      p = body;
      f = unit.draw_ss;
      break;
    case 2:
      if (building) {
        f = unit.zbran_smer;
        p = f + 1;
      } else {
        // Adding 36 before the remainder keeps a negative aim in range: heading 2 with aim -5
        // gives 33.
        f = (unit.draw_ss + 36 + unit.zbran_smer) % 36;
        // Body pictures above 36 have five weapon frames each, centred on aim 0: body 38 with aim
        // -1 gives 5 + 39 - 1 = 43. Aims beyond -2..2 would run into the neighbouring body's
        // frames.
        p = body > 36 ? 5 * (body - 37) + 39 + unit.zbran_smer : f + 1;
      }
      // Discharge moves only p to another block of frames; f stays, so the flashes keep their
      // direction.
      switch (def.discharge_type) {
        case 0:
        case 3:
          break;
        case 1:
          if (unit.faze_strelby != 0 && pictures::DrawTick % 2 == 1) p += 216;
          break;
        case 2:
          if (unit.faze_strelby != 0) {
            if (pictures::DrawTick % 3 == 0) p += 216;
            if (pictures::DrawTick % 3 == 1) p += 432;
          }
          break;
        default:
          check(false, "unknown discharge type " + std::to_string(def.discharge_type), __LINE__);
          return;
      }
      break;
    case 3: {
      const std::int32_t g = (swing + unit.zbran_smer + 36) % 36;
      f = g;
      p = g + 1;
      // Bodies from 37 up go in groups of 18, whose first six use the level frames. Body 44 gives
      // s = 1 and p = g + 109; body 62 also starts at s = 1, but the shift by three makes it 4 and
      // p = g + 217.
      if (body > 36 && ((body - 37) % 18) / 6 + 1 >= 2) {
        std::int32_t s = (body - 37) % 6;
        if (body > 54) s = (s + 3) % 6;
        p = g + 73 + 36 * s;
      }
      break;
    }
    case 4:
      // Without swing the aim is taken unwrapped, so it must already lie in 0..35.
      f = swing == 0 ? std::int32_t(unit.zbran_smer) : (swing + unit.zbran_smer + 36) % 36;
      p = f + 1;
      break;
    case 7:
      // The picture spins one frame every two ticks whatever the aim, while f still follows the
      // aim.
      p = weap_can_rotate(unit) ? (tick / 2) % 36 + 1 : 1;
      f = unit.zbran_smer;
      break;
    default:
      break;
  }

  // These weapons have a picture set per chassis; this path returns without touching the muzzle
  // point or drawing flashes.
  if (def.modchassis && !building) {
    if (chassis <= 100) rp.add_(x, y, depth, pictures::pg_modzbrane[weapon][chassis], p, pal);
    return;
  }
  const pictures::TPicSet* set = pictures::pg_zbrane[weapon];
  if (!usable(set)) return;

  const std::int32_t base = world::getBaseWeapon(weapon);
  if (base == 13) {
    // The shift is made on the parameters themselves, so the muzzle point and flashes move with
    // the picture.
    y += 40;
    depth -= 40;
  } else if (base == 49) {
    check(def.rotate_type == 1, "sprav si konstantu!", __LINE__);
    // Steps through three blocks of 72 frames, eight ticks each: tick 20 adds 144.
    p += 72 * ((tick / 8) % 3);
  }

  if (base == 8 || base == 48) {
    const TPoint3 m1 = pic_triple(set, p, 1);
    const TPoint3 m2 = pic_triple(set, p, 2);
    unit.hlaven_draw_x = x + m1.x;
    unit.hlaven_draw_y = y + m1.y;
    unit.hlaven_draw_z = depth + m1.z;
    rp.add_(x, y, depth, set, p, pal);
    if (unit.activity == 55) {
      // The 36 directions shrink to six: heading 13 gives k = 2. Once a fifth of the activity has
      // passed, d alternates every four ticks, and d = 1 makes that frame 9.
      const std::int32_t k = (building ? std::int32_t(unit.zbran_smer) : std::int32_t(unit.draw_ss)) / 6;
      const std::int32_t d = unit.faze > unit.nfazi / 5 ? (tick / 4) % 2 : 0;
      rp.add_(x + m2.x, y + m2.y, -depth - m2.z, pictures::pg_veverovka_start, k + 6 * d + 1, nullptr);
    }
    return;
  }

  const world::tdefattack& attack = def.attack;
  const bool fires = def.canattack && attack.anim_count > 0;
  std::int32_t wx = x, wy = y;
  // The range test protects the table index, as f may still be -1.
  if (fires && unit.faze_strelby == 1 && attack.anim_type == 2 && f >= 0 && f <= 35) {
    wx += zaskubxy[1][f].dx;
    wy += zaskubxy[1][f].dy;
  }
  rp.add_(wx, wy, depth, set, p, pal);

  // Measured from x and y, not from the recoiled wx and wy, so the kick moves the picture but not
  // the muzzle.
  const TPoint3 m0 = pic_triple(set, p, 1);
  unit.hlaven_draw_x = x + m0.x;
  unit.hlaven_draw_y = y + m0.y;
  unit.hlaven_draw_z = depth + m0.z;

  // Only zero means not shooting; negative phases must pass, since flash types 3 and 5 show there.
  if (!fires || unit.faze_strelby == 0) return;
  const std::int32_t phase = unit.faze_strelby;
  if (def.BarrelUseED) {
    // Triples 3 and 4 are skipped: four barrels use 1, 2, 5 and 6.
    for (std::int32_t j = 1; j <= attack.anim_count; ++j)
      flash_at(rp, x, y, depth, pic_triple(set, p, j <= 2 ? j : j + 2), attack, f, phase);
    return;
  }
  // Discharge type 3 moves through triples 1..6, two ticks each (tick 7 gives 4); m2 then equals
  // m1, so several flashes fall on one point.
  const TPoint3 m1 = pic_triple(set, p, def.discharge_type == 3 ? (tick / 2) % 6 + 1 : 1);
  const TPoint3 m2 = def.discharge_type == 3 ? m1 : pic_triple(set, p, 2);
  flash_at(rp, x, y, depth, m1, attack, f, phase);
  if (attack.anim_count == 3)
    flash_at(rp, x, y, depth, {(m1.x + m2.x) / 2, (m1.y + m2.y) / 2, (m1.z + m2.z) / 2}, attack, f, phase);
  if (attack.anim_count >= 2) flash_at(rp, x, y, depth, m2, attack, f, phase);
}

}  // namespace drawing
