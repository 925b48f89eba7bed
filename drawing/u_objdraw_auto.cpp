/*
 * Builds a vehicle's picture by listing shadow, wheels, body, driver's head, engine, control and
 * weapon frames in its draw_rp. Both drawing functions turn the phase of the current activity into
 * position and direction; predraw_auto_ gets these from auto_pose, along with tilt. A body frame
 * is then chosen, and the attachment points stored with it place the other parts. Both also write
 * back the drawn position, direction and muzzle point, which other code reads from the vehicle.
 * The shake of wheels comes from a shared random table, filled at module start or on the first
 * predraw_auto_.
 */
#include "drawing/u_objdraw_auto.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "drawing/u_objdraw_zbran.h"
#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace drawing {

// Bits 0 to 5 of an entry add 1 to the y of the wheel with that index; bit 6 tilts a vehicle of
// movement type 1 one step further.
std::array<std::uint8_t, 256> rndtab_kolecka{};

namespace {

constexpr const char* kModule = "U_objdraw_auto";
bool rndtab_filled = false;

// With checks off this returns normally even when ok is false, so callers must still cope with the
// bad value afterwards.
void check(bool ok, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

// In the default rounding mode halves go to the even neighbour: 4.5 gives 4 and 3.5 gives 4.
std::int32_t round_i(double v) { return std::int32_t(std::nearbyint(v)); }
// The second remainder brings negative values into 0..35 as well: -3 gives 33.
std::int32_t mod36(std::int32_t v) { return ((v % 36) + 36) % 36; }
bool in(std::int32_t a, std::int32_t lo, std::int32_t hi) { return a >= lo && a <= hi; }
bool bouncing(std::int32_t movement) { return in(movement, 1, 3) || movement == 5 || movement == 6; }

// A missing or unready set counts as 0 frames, so the exact-count tests for engines and controls
// also reject it.
std::int32_t frames(const pictures::TPicSet* set) { return set != nullptr && set->ready ? set->GetPics_count() : 0; }

// Frame pid of a ready set; a frame past the set's end is logged, not drawn.
void add_frame(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t z, const pictures::TPicSet* set,
               std::int32_t pid, const pictures::tpal* pal) {
  if (set == nullptr || !set->ready) return;
  // Picture numbers start at 1 here, while the log prints them from 0.
  if (pid < 1 || pid > set->GetPics_count()) {
    foundation::DebugLog(foundation::LOG_GRERROR, set->Fname + " pic:" + std::to_string(pid - 1) + " mimo sadu (" +
                                                      std::to_string(set->GetPics_count()) + ")");
    return;
  }
  rp.add_(x, y, z, set, pid, pal);
}

bool zero(const TPoint3& p) { return p.x == 0 && p.y == 0 && p.z == 0; }

// A zero point is logged with the set and picture; drawing goes on with it.
void log_zero(const TPoint3& p, const char* what, const pictures::TPicSet* set, std::int32_t pid) {
  if (zero(p)) foundation::DebugLog(foundation::LOG_GRERROR, std::string(what) + set->Fname + " pic:" + std::to_string(pid - 1));
}

// The step's directions in 36 steps; a turn across 5 and 0 goes the short way.
void step_directions(const world::TKQUnit& u, std::int32_t& ds, std::int32_t& de) {
  // From 5 to 0 the pair becomes 30 and 36 rather than 30 and 0. Values can therefore reach 36,
  // and callers wrap the interpolated result with mod36.
  ds = 6 * u.b_s;
  de = 6 * u.e_s;
  if (u.b_s == 5 && u.e_s == 0) de += 36;
  if (u.b_s == 0 && u.e_s == 5) ds += 36;
}

// The product is formed in 64 bits and the division truncates toward zero: from 100 to 90 at 1/4
// gives 98. den must not be 0.
std::int32_t lerp(std::int32_t b, std::int32_t e, std::int64_t num, std::int64_t den) {
  return std::int32_t(b + (std::int64_t(e) - b) * num / den);
}

// The wheel picture of movement types 5 and 6 for a wheel picture mode.
std::int32_t mode_picture(std::int32_t mode, std::int32_t r, std::int32_t p2, std::int32_t ss, std::int32_t a,
                          double f) {
  // The wheel set holds five rows of 72 pictures (1..360) and then rows of 36 from 361. Mode 1
  // rolls through the first three rows, modes 2 to 5 are still pictures, and mode 6 walks the six
  // rows of 36, in reverse order for activities 4 to 6 and 40. At f = 0.5, k is 3, so the picture
  // is ss + 469 going forward.
  switch (mode) {
    case 1: return 72 * r + p2;
    case 2: return p2;
    case 3: return p2 + 216;
    case 4: return p2 + 288;
    case 5: return ss + 361;
    case 6: {
      const std::int32_t k = round_i(6 * f) % 6;
      if (in(a, 1, 3) || a == 39) return ss + 361 + 36 * k;
      if (in(a, 4, 6) || a == 40) return ss + 361 + 36 * (5 - k);
      return ss + 361;
    }
    default: return 0;
  }
}

// Frame q div v of an animation of `phases` rows of 72 pictures; `count`
// pictures the set must hold for it.
std::int32_t animated(std::int32_t p1, std::int32_t q, std::int32_t v, std::int32_t phases) {
  // A speed of 0 is treated as 1 to avoid dividing by zero. With p1 10, q 8, v 2 and 3 phases the
  // row is 4 % 3 = 1 and the picture 82.
  return 72 * ((q / std::max(v, 1)) % phases) + p1;
}

}  // namespace

// Each entry is the previous one with a few bits flipped, so neighbouring entries are alike and a
// wheel tends to keep its state for several steps instead of flickering.
void objdraw_auto_start() {
  std::uint8_t value = std::uint8_t(foundation::rand_dranim(256));
  for (std::uint8_t& entry : rndtab_kolecka) {
    for (int bit = 0; bit < 8; ++bit)
      if (foundation::rand_dranim(100) < (bit < 6 ? 15 : 10)) value ^= std::uint8_t(1u << bit);
    entry = value;
  }
  rndtab_filled = true;
}

// Pictures 1..36 are the level directions. Tilted ones exist just for the six hex directions:
// 37..54 for n 1..3 and 55..72 for n -1..-3. Direction 12 with n 2 gives 45, with n -2 gives 63;
// direction 13 gives 14 whatever the tilt.
std::int32_t chassis_picture(std::int32_t ss, std::int32_t n) {
  if (ss % 6 != 0 || n == 0) return ss + 1;
  if (n > 0) return 37 + 6 * (n - 1) + ss / 6;
  return 55 + 6 * (-n - 1) + ss / 6;
}

// An active vehicle whose phase or phase count is below 1 gets a pose with drawn unset, and the
// caller must then add nothing. The phase is capped at nfazi, so interpolation cannot run past the
// end hex.
TAutoPose auto_pose(const world::TKQVehicle& v) {
  TAutoPose pose;
  const std::int32_t a = v.activity;
  std::int32_t ds = 0, de = 0;
  step_directions(v, ds, de);
  if (a != 0) {
    if (v.faze < 1 || v.nfazi < 1) return pose;
    pose.faze = std::min(v.faze, v.nfazi);
    pose.nfazi = v.nfazi;
  }
  const std::int64_t f = pose.faze, n = pose.nfazi;
  if (a == 0) {
    pose.x = v.b_x;
    pose.y = v.b_y;
    pose.ss = mod36(ds);
  } else {
    std::int64_t num = f, den = n;
    // For typ_utoku 12, activities 39 and 40 share one path: with n 10, activity 39 ends at 10/20
    // and 40 goes on from 11/20. Direction and tilt still use f / n.
    if (v.typ_utoku == 12 && a == 39) den = 2 * n;
    if (v.typ_utoku == 12 && a == 40) num = f + n, den = 2 * n;
    pose.x = lerp(v.b_x, v.e_x, num, den);
    pose.y = lerp(v.b_y, v.e_y, num, den);
    pose.ss = mod36(lerp(ds, de, f, n));
  }
  // The +1 gives the tilt one extra stage, split so that the wheels' t2 runs one step ahead of the
  // body's nakl when tilting upwards. From 0 to 2, t goes 0, 1, 2, 3; nakl is then 0, 0, 1, 2 and
  // t2 is 0, 1, 2, 2.
  const std::int32_t t = a == 0 ? v.b_nakl : std::int32_t(v.b_nakl + (v.e_nakl - v.b_nakl + 1) * f / n);
  pose.nakl = t == v.b_nakl ? t : t - 1;
  pose.t2 = t == v.e_nakl + 1 ? v.e_nakl : t;
  // The head turns at twice the body's speed and already faces the end direction from the middle
  // of the step.
  pose.head_ss = 2 * f <= n ? mod36(lerp(ds, de, 2 * f, n)) : mod36(de);
  pose.drawn = true;
  return pose;
}

// Gives a row 0..2, running through all three rows three times per step. The activities in the
// second test count down: at f = 0.2, round_i(1.8) is 2, so the first group gets row 2 and the
// second row 0.
std::int32_t rolling_phase(std::int32_t a, std::int32_t faze, std::int32_t nfazi, std::int32_t size) {
  const double f = nfazi > 0 ? double(faze) / nfazi : 0.0;
  if (in(a, 1, 3) || a == 11 || a == 39) return round_i(9 * f) % 3;
  if (in(a, 4, 6) || a == 40) return 2 - round_i(9 * f) % 3;
  if (a == 25 || a == 51) return round_i((size == 3 ? 27 : 36) * f) % 3;
  return 0;
}

// The result stays within 1..36 and falls as q grows: q 20, speed 2 and ss 6 give 36 - 16 = 20. An
// antenna that does not work rests on picture 1.
std::int32_t antenna_picture(std::int32_t q, std::int32_t speed, std::int32_t ss, bool works) {
  if (!works) return 1;
  return 36 - (q / std::max(speed, 1) + ss) % 36;
}

// A raised vehicle floats at 16 and, in activities 0 and 9, sways between 14 and 18 with a period
// of 80 in stav3. Activity 12 climbs from 0 to 16 and 13 sinks back.
std::int32_t hover_height(std::int32_t a, std::int32_t stav3, std::int32_t faze, std::int32_t nfazi) {
  const double f = nfazi > 0 ? double(faze) / nfazi : 0.0;
  if (stav3 >= 1 && (a == 0 || a == 9)) return 16 + round_i(2 * std::sin(std::numbers::pi * stav3 / 40));
  if (a == 12) return round_i(16 * f);
  if (a == 13 && stav3 >= 1) return round_i(16 * (1 - f));
  return stav3 >= 1 ? 16 : 0;
}

void kresli_hlavu_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t picture,
                   const world::TKQHuman& human) {
  // The ranges are tested before these values index the head sets; a person outside them is drawn
  // without a head.
  if (!in(human.pohlavi, 1, 2) || !in(human.chlavy, 1, 9)) return;
  add_frame(rp, x, y, z, pictures::pg_hlavy[human.pohlavi][human.chlavy], picture, human.hlavapal);
}

// draw_rp must already be made and emptied, because pictures are just added to it. The early
// returns all come before the first picture is added, so they leave it empty, and the muzzle point
// keeps its former value.
void predraw_auto_(world::TKQVehicle& v) {
  // A new activity begun after this tick's step shows the last step until the next tick.
  if (!rndtab_filled) objdraw_auto_start();
  if (!in(v.podvozek, 1, world::maxchassis)) return;
  const TAutoPose pose = auto_pose(v);
  if (!pose.drawn) return;
  pictures::TRegPic& rp = *v.draw_rp;
  const world::tdefchassis& chassis = world::defvehicles.chassis[v.podvozek];
  const std::int32_t a = v.activity, movement = v.typ_pohybu, tick = simulation::tick;
  const double f = double(pose.faze) / pose.nfazi;
  v.draw_x = pose.x;
  v.draw_y = pose.y;
  v.draw_ss = std::uint8_t(pose.ss);
  std::int32_t x = pose.x, y = pose.y, z = 34;
  std::int32_t nakl = pose.nakl;

  // Wheel seed; a wheeled vehicle now and then bumps its tilt.
  std::int32_t seed = 0;
  // During activities 1 to 6 the seed advances by up to 10 table entries per step: phase 3 of 6
  // adds 5. Other movement types stay on entry 0, whose bits they never use.
  if (bouncing(movement)) seed = v.anim_kola + (in(a, 1, 6) ? 10 * pose.faze / pose.nfazi : 0);
  const std::uint8_t bits = rndtab_kolecka[std::size_t(seed % 256)];
  // The limit of 3 matters: tilt 4 would give picture 55 and up, which belong to the backward
  // range of n -1.
  if (movement == 1 && (bits & 0x40) != 0 && nakl < 3) ++nakl;
  v.draw_nakl = std::int8_t(nakl);

  const std::int32_t p1 = chassis_picture(pose.ss, nakl), p2 = chassis_picture(pose.ss, pose.t2);
  const pictures::TPicSet* body = pictures::pg_npodv[v.podvozek];
  // Without point data in the body frame no part could be placed, so the vehicle is left out
  // altogether.
  if (pic_point_bytes(body, p1) <= 4) return;
  const TPoint3 head = pic_triple(body, p1, 1);
  TPoint3 weapon = pic_triple(body, p1, 2);
  std::array<TPoint3, 6> wheel{};
  // At most six wheels are read, as triples 3..8; a seventh would overrun the array and take
  // triple 9, which is the control's.
  const std::int32_t nwheels = std::clamp(chassis.nwheels, 0, 6);
  for (std::int32_t i = 0; i < nwheels; ++i) wheel[std::size_t(i)] = pic_triple(body, p1, 3 + i);
  const TPoint3 control = pic_triple(body, p1, 9);

  // Rolling and the working swing.
  const std::int32_t r = rolling_phase(a, pose.faze, pose.nfazi, v.velikost);
  std::int32_t swing_w = 0;
  if (a == 19 || a == 20) {
    // Two triangular swings made from the tick: s goes 0..20 and back in 80 ticks, swing_w goes
    // -2..2 and back in 64. Tick 50 gives s = 40 - 25 = 15. Base weapon 13 is lifted by s, which
    // moves its muzzle point too.
    std::int32_t s = (tick / 2) % 40;
    if (s >= 20) s = 40 - s;
    swing_w = (tick / 8) % 8;
    if (swing_w >= 4) swing_w = 8 - swing_w;
    swing_w -= 2;
    if (in(v.zbran, 1, world::maxweapons) && world::defvehicles.weapons[v.zbran].base_weapon == 13) {
      weapon.z += s;
      weapon.y -= s;
    }
  }
  if (bouncing(movement))
    for (std::int32_t i = 0; i < nwheels; ++i)
      if ((bits >> i & 1) != 0) ++wheel[std::size_t(i)].y;

  // The wheel picture mode of the changing vehicles, which moves the whole vehicle.
  std::int32_t mode_pic = 0;
  if (movement == 5 || movement == 6) {
    std::int32_t mode = movement == 5 ? 6 : 1;
    // Activity 10 passes through the still modes, 2 up to 5 for movement type 5 and 5 down to 2
    // for type 6. At f = 0.2, type 5 rounds 1.4 to 1 and is held at 2, while type 6 rounds 5.6 to
    // 6 and is held at 5.
    if (a == 10) mode = std::clamp(round_i(7 * (movement == 5 ? f : 1 - f)), 2, 5);
    mode_pic = mode_picture(mode, r, p2, pose.ss, a, f);
    // Entry 1 is the first wheel, since the wheel list is read from index 1. The distance between
    // its points in the mode picture and in plain picture p2 shifts the origin, and all parts
    // follow.
    const std::int32_t k1 = chassis.nwheels >= 1 ? chassis.wheels[1] : 0;
    const pictures::TPicSet* w1 = in(k1, 1, world::maxwheels) ? pictures::pg_kola[k1] : nullptr;
    if (pic_point_bytes(w1, mode_pic) <= 4 || pic_point_bytes(w1, p2) <= 4) return;
    const TPoint3 hm = pic_triple(w1, mode_pic, 1), h2 = pic_triple(w1, p2, 1);
    x += hm.x - h2.x;
    y += hm.y - h2.y;
    z += hm.z - h2.z + 1;
  }

  // Shadow, and the lift of a hovering vehicle.
  const pictures::TPicSet* shadow = pictures::pg_npodv_stin[v.podvozek];
  if (movement == 7) {
    const std::int32_t u = hover_height(a, v.stav3, pose.faze, pose.nfazi);
    // The shadow is added before the lift, so it stays near the ground and slides aside with
    // height. At u 16 it moves by +5 and -2, while the vehicle goes up 16 and gains 8 in depth.
    add_frame(rp, x + round_i(0.3 * u), y + round_i(-0.1 * u), z + 2 + round_i(1.5 * u), shadow, p1, nullptr);
    y -= u;
    z += u / 2;
  } else {
    add_frame(rp, x, y, z + 2, shadow, p1, nullptr);
  }

  // Wheels.
  const bool busy = a != 0 || v.stav3 != 0;
  for (std::int32_t i = 0; i < nwheels; ++i) {
    const std::int32_t k = chassis.wheels[std::size_t(i + 1)];
    if (!in(k, 1, world::maxwheels)) continue;
    std::int32_t pic = 0;
    // Type 1 ignores tilt and has rows of 36, while type 2 follows the tilt in rows of 72. Type 3
    // has a picture just for movement types 5 and 6; otherwise mode_pic is 0 and the wheel is
    // skipped.
    switch (world::defvehicles.wheels[k].wheeltype) {
      case 1: pic = pose.ss + 1 + 36 * r; break;
      case 2: pic = p2 + 72 * r; break;
      case 3: pic = mode_pic; break;
      case 4: pic = busy ? p2 + 72 * (pictures::DrawTick % 3) : p2; break;
      default: pic = 0;
    }
    const pictures::TPicSet* set = pictures::pg_kola[k];
    if (frames(set) == 0 || pic < 1) continue;
    const TPoint3& wp = wheel[std::size_t(i)];
    log_zero(wp, "kulicka pro kolecka: ", body, p1);
    // Subtracting the wheel picture's own point puts its hub on the body's wheel point: body point
    // x 12 and hub x 4 draw the wheel at x + 8.
    const TPoint3 hub = pic_triple(set, pic, 1);
    log_zero(hub, "kulicka kolecka: ", set, pic);
    add_frame(rp, x + wp.x - hub.x, y + wp.y - hub.y, z + wp.z - hub.z, set, pic, pictures::pp_kola[k]);
  }

  add_frame(rp, x, y, z, body, p1, v.podvpal);

  if (v.controler == world::controler_human && v.driver != nullptr)
    if (const world::TKQHuman* driver = world::as_human(v.driver)) {
      log_zero(head, "kulicka pro hlavicku: ", body, p1);
      kresli_hlavu_(rp, x + head.x, y + head.y, z + head.z, pose.head_ss + 1, *driver);
    }

  // Engine.
  if (in(v.motor, 1, 3)) {
    const pictures::TPicSet* set = pictures::pg_motory[v.podvozek][v.motor];
    // The vehicle's cislo shifts the animation, so that vehicles of the same type do not all run
    // in step.
    const std::int32_t q = tick + v.cislo + v.motor, speed = chassis.anim_speed_engine[v.motor];
    const std::int32_t kind = chassis.anim_engine[v.motor];
    std::int32_t pic = 0;
    // Kinds 2 and 3 need exactly two or three rows of 72 frames; with another count the engine is
    // silently not drawn.
    if (kind == 1) pic = p1;
    else if (kind == 2) pic = frames(set) == 144 ? animated(p1, q, speed, 2) : 0;
    else if (kind == 3) pic = frames(set) == 216 ? animated(p1, q, speed, 3) : 0;
    else check(false, "objdraw_auto - anim_engine " + std::to_string(kind), __LINE__);
    // This combination overrides the animation chosen above and holds the second row of the engine
    // set.
    if ((v.podvozek == 2 || v.podvozek == 3) && v.zbran == 12 && v.motor == 2) pic = p1 + 72;
    if (pic != 0) add_frame(rp, x, y, z, set, pic, v.motorpal);
  } else {
    check(false, "objdraw_auto - obj.motor not in [1..maxengines]", __LINE__);
  }

  // Control.
  if (in(v.controler, 1, world::maxcontrols)) {
    const pictures::TPicSet* set = pictures::pg_rizeni[v.podvozek][v.controler];
    const std::int32_t q = tick + v.cislo + v.podvozek, speed = chassis.anim_speed_control[v.controler];
    const std::int32_t n = frames(set);
    switch (chassis.anim_control[v.controler]) {
      case 1: if (n == 72) add_frame(rp, x, y, z, set, p1, v.rizenipal); break;
      case 2: if (n == 144) add_frame(rp, x, y, z, set, animated(p1, q, speed, 2), v.rizenipal); break;
      case 3: if (n == 216) add_frame(rp, x, y, z, set, animated(p1, q, speed, 3), v.rizenipal); break;
      case 35:
        if (n == 36) {
          // A radar antenna turns just while a remote driver able to control the vehicle is
          // present; antennas of other controls turn all the time.
          const bool works = v.controler != world::controler_radar ||
                             (v.Remote_driver != nullptr && world::Unit_can_control_remote_vehicle(*v.Remote_driver));
          add_frame(rp, x + control.x, y + control.y, z + control.z, set, antenna_picture(q, speed, pose.ss, works),
                    v.rizenipal);
        }
        break;
      default: check(false, "objdraw_auto - anim_control " + std::to_string(chassis.anim_control[v.controler]), __LINE__);
    }
    if (v.controler == world::controler_radar && chassis.nation == 2)
      add_frame(rp, x, y, z, pictures::pg_rizeni[v.podvozek][1], p1, pictures::pp_rizeni[v.podvozek][1]);
  }

  // Taken after the hover lift, the wheel mode shift and the swing, so shots start where the
  // weapon is actually drawn.
  v.hlaven_draw_x = x + weapon.x;
  v.hlaven_draw_y = y + weapon.y;
  v.hlaven_draw_z = z + weapon.z;

  // Values from 1 up use palette 0 and -1..-8 use palettes 1..8, so -3 picks palette 3; at 0 or
  // below -8 there is no flag.
  if (v.ma_vlajecku >= 1)
    add_frame(rp, x + weapon.x, y + weapon.y, z + weapon.z, pictures::pg_vlajka_masha, pose.ss + 1,
              pictures::pp_vlajka_masha[0]);
  else if (v.ma_vlajecku <= -1 && v.ma_vlajecku >= -8)
    add_frame(rp, x + weapon.x, y + weapon.y, z + weapon.z, pictures::pg_vlajka_masha, pose.ss + 1,
              pictures::pp_vlajka_masha[-v.ma_vlajecku]);

  if (in(v.zbran, 1, world::maxweapons)) {
    // A modchassis weapon is a picture of the whole vehicle size placed at its origin with the
    // body's picture number; others hang on the weapon point.
    if (!world::defvehicles.weapons[v.zbran].modchassis) {
      log_zero(weapon, "kulicka pro zbran: ", body, p1);
      kresli_zbran_univ_(rp, x + weapon.x, y + weapon.y, z + weapon.z, v, v.zbran, v.podvozek, p1, v.zbranpal,
                         swing_w);
    } else {
      add_frame(rp, x, y, z, pictures::pg_modzbrane[v.zbran][v.podvozek], p1, v.zbranpal);
    }
  }
}

// Separate path without tilt, wheels, engine or control. Like predraw_auto_ it adds to a draw_rp
// that must already be emptied.
void predraw_behemoth_(world::TKQVehicle& v) {
  if (!in(v.podvozek, 1, world::maxchassis)) return;
  check(v.smer <= 5, "objdraw_auto - behemoth smer", __LINE__);
  const std::int32_t a = v.activity;
  const bool moving = a != 0 && v.nfazi >= 1;
  check(a == 0 || (v.faze >= 1 && v.faze <= v.nfazi), "objdraw_auto - behemoth faze", __LINE__);
  std::int32_t x = 0, y = 0, ss = 6 * (v.smer % 6);
  // With checks off a bad phase is clamped here, and n is 1 when not moving, so the divisions
  // below stay defined.
  const std::int32_t f = moving ? std::clamp(v.faze, 0, v.nfazi) : 0, n = moving ? v.nfazi : 1;
  if (moving) {
    std::int32_t ds = 0, de = 0;
    step_directions(v, ds, de);
    x = lerp(v.b_x, v.e_x, f, n);
    y = lerp(v.b_y, v.e_y, f, n);
    ss = mod36(lerp(ds, de, f, n));
  } else {
    pictures::hex_coordinates(v.xs, v.ys, x, y);
  }
  v.draw_x = x;
  v.draw_y = y;
  v.draw_ss = std::uint8_t(ss);
  // The body stands 5 above its shadow; in activity 57 it rises there from 0, for example 5 * 4 /
  // 10 = 2 at phase 4 of 10. The shadow does not move with p.
  const std::int32_t p = a == 57 ? 5 * f / n : 5, depth = p + 32, pic = ss + 1;
  pictures::TRegPic& rp = *v.draw_rp;
  const pictures::TPicSet* body = pictures::pg_npodv[v.podvozek];
  std::array<TPoint3, 7> point{};
  for (std::int32_t k = 0; k < 7; ++k) point[std::size_t(k)] = pic_triple(body, pic, k + 1);
  add_frame(rp, x, y, 34, pictures::pg_npodv_stin[v.podvozek], pic, nullptr);
  add_frame(rp, x, y - p, depth, body, pic, v.podvpal);
  check(v.zbran_smer >= 0 && v.zbran_smer <= 35, "objdraw_auto - behemoth zbran_smer", __LINE__);
  v.hlaven_draw_x = x + point[0].x;
  v.hlaven_draw_y = y - p + point[0].y;
  v.hlaven_draw_z = depth + point[0].z;
  kresli_zbran_univ_(rp, x + point[0].x, y - p + point[0].y, depth + point[0].z, v, v.zbran, v.podvozek, pic,
                     v.zbranpal, 0);
  // Weapon units 1, 2, 3, 4, 6, 5 on points 2..7; 7 and 8 at the body; 9 not drawn.
  static constexpr std::array<std::int32_t, 8> kUnit = {1, 2, 3, 4, 6, 5, 7, 8};
  for (std::size_t i = 0; i < kUnit.size(); ++i) {
    world::TKQVehicle* w = v.BehemothWeapons[kUnit[i]];
    check(w != nullptr, "objdraw_auto - behemoth weapon " + std::to_string(kUnit[i]), __LINE__);
    if (w == nullptr) continue;
    const TPoint3 at = i < 6 ? point[i + 1] : TPoint3{};
    // WeaponDirection is relative to the body: body direction 30 plus 12 wraps to 6. It is stored
    // before the weapon is handed on for drawing.
    w->draw_ss = std::uint8_t(mod36(ss + w->WeaponDirection));
    kresli_zbran_univ_(rp, x + at.x, y - p + at.y, depth + at.z, *w, w->zbran, v.podvozek, pic, w->zbranpal, 0);
  }
}

}  // namespace drawing
