/*
 * Turns one shot into its effect. vystreli picks the attack kind, then either wounds the target at
 * once or queues a pending attack whose flight time and landing point depend on the kind. Helpers
 * scatter mortar shells and salvos and start the animation of a close-combat blow. An opening shot
 * is shown to the target's side first, before the kind is looked at. The scatter comes from one
 * shared combat stream, so the number and order of the draws are part of the result.
 */
#include "simulation/uwounds_shots.h"

#include <algorithm>

#include "foundation/urandom.h"
#include "simulation/ucontact.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_attacks.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/hexpick.h"
#include "world/u_map.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/upredicates.h"
#include "world/usight.h"
#include "world/uview.h"

namespace simulation {

using namespace world;

// Scratch result of spocti_cile_balisty, overwritten by the next salvo, so vystreli reads it
// straight after the call. An entry with x = -1 has no landing hex and is skipped.
parray<tcil_balisty, 1, 5> cile_balisty;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;

void hex_point(std::int32_t hx, std::int32_t hy, std::int32_t& px, std::int32_t& py) {
  if (valid_hex(hx, hy)) {
    world::hex_coordinates(hx, hy, px, py);
  } else {
    px = 28 * hx - 14 * hy;
    py = 18 * hy;
  }
}

}  // namespace

// ---- The salvo -----------------------------------------------------------------------------

void spocti_cile_balisty(std::int32_t xs, std::int32_t ys, std::int32_t xc, std::int32_t yc) {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  hex_point(xs, ys, x1, y1);
  hex_point(xc, yc, x2, y2);
  const double dx = double(x2 - x1);
  // The screen's y is stretched to the salvo's plane here and squeezed back by the same factor
  // when the points are computed; both must use salvo_y_scale or the fan would be skewed.
  const double dy = double(y2 - y1) / salvo_y_scale;
  const double m = det_sqrt(dx * dx + dy * dy);
  double a0;
  // Angles run clockwise from the top of the screen: sine goes with x, minus cosine with y. A
  // level shot would divide by zero, so it gets its angle directly. For the shooter's own hex m is
  // 0, and all five points fall on the shooter.
  if (dy == 0) {
    a0 = dx >= 0 ? kHalfPi : 3 * kHalfPi;
  } else {
    a0 = det_atan(-dx / dy);
    if (dy > 0) a0 += kPi;
  }
  for (int j = 1; j <= 5; ++j) {
    // The angle is drawn before the reach, also for a missile that lands off the map. With u from
    // 0 to 40, missile 5 leaves at 20 * 0.80 = 16 to 20 * 1.20 = 24 degrees; missile 3 has a
    // nominal angle of 0 and varies only in reach.
    const std::int32_t u = foundation::rand_boj(41);
    const double a = a0 + (double((j - 3) * 10 * (u + 80)) / 100) * (kPi / 180);
    const std::int32_t w = foundation::rand_boj(41);
    const double r = double(w + 80) / 100 * m;
    const auto px = std::int32_t(round_half_even(double(x1) + det_sin(a) * r));
    const auto py = std::int32_t(round_half_even(double(y1) - det_cos(a) * r * salvo_y_scale));
    std::int32_t hx = -1, hy = -1, node = 6;
    world::find_hex_and_node(px, py, hx, hy, node);
    tcil_balisty& p = cile_balisty[j];
    if (hx < 0 || hy < 0 || !valid_hex(hx, hy)) {
      p = tcil_balisty{};
    } else {
      p.x = hx;
      p.y = hy;
      p.node = std::uint8_t(node >= 0 && node <= 6 ? node : 6);
    }
  }
}

// ---- Firing ------------------------------------------------------------------------------------

namespace {

const tdefattack* weapon_attack(const TKQUnit& u) {
  const TKQVehicle* v = as_vehicle(&u);
  if (v == nullptr || v->zbran < 1 || v->zbran > maxweapons) return nullptr;
  return &defvehicles.weapons[v->zbran].attack;
}

const tdefattack* class_attack(const TKQUnit& u) {
  const TKQHuman* h = as_human(&u);
  if (h == nullptr || h->povolani < 1 || h->povolani > 99) return nullptr;
  const std::int32_t a = std::clamp<std::int32_t>(h->AktivniUtok, 1, 3);
  return &defhumans.classes[h->povolani].attack[a];
}

std::int32_t full_time(const tdefattack* a) { return a ? a->firing_time + a->aiming_time : 0; }

void spec_sound(TKQUnit& u, GameView::TSpecSound kind, bool unless_playing) {
  if (unless_playing && u.zvukSpec != 0 && view().spec_sound_playing(u)) return;
  view().Zapni_jednotce_spec_zvuk(u, kind);
}

void start_blow(TKQUnit& u, std::int32_t typanim, std::int32_t nfazi) {
  u.activity = 11;
  u.typanim = typanim;
  u.nfazi = nfazi;
  u.faze = 1;
  u.novacinnost = true;
}

// The attack animation of a close-combat blow; the first match wins.
void close_combat_animation(TKQUnit& u, std::int32_t cilx, std::int32_t cily) {
  if (Unit_is_mastodont(&u)) {
    start_blow(u, 14, full_time(weapon_attack(u)));
    spec_sound(u, GameView::MastodontAttack, true);
    return;
  }
  if (Unit_is_tiger(&u)) {
    start_blow(u, 19, full_time(class_attack(u)));
    std::int32_t s = urci_smer(u.xs, u.ys, cilx, cily) - std::int32_t(u.smer);
    if (s > 1) s -= 6;
    if (s < -2) s = 0;
    u.zbran_smer = std::int8_t(s);
    spec_sound(u, GameView::TigerAttack, false);
    return;
  }
  if (u.FTyp != 1) return;
  const std::uint8_t cls = get_class(u);
  if (cls == class_apeman || cls == class_apeman_engineer) {
    start_blow(u, 15, full_time(class_attack(u)));
    spec_sound(u, GameView::ApemanAttack, false);
  } else if (cls == class_desert_warior) {
    start_blow(u, 22 + foundation::rand_cinnosti(4), 20);
    spec_sound(u, GameView::NobleAttack, false);
  }
}

// The target's side glimpses the shooter, and contact is recorded.
void opening_shot(TKQUnit& kdo, TKQUnit* nakoho, std::int32_t cilx, std::int32_t cily) {
  TKQUnit* seen_by = nakoho;
  // Without a target unit, whoever stands on the aimed hex is taken as the one shot at, except a
  // unit of type 4. When nobody is there, neither sight nor contact is recorded.
  if (seen_by == nullptr && valid_hex(cilx, cily)) {
    TKQUnit* on = hexes[cily][cilx].jedn;
    if (on != nullptr && on->FTyp != 4) seen_by = on;
  }
  if (seen_by == nullptr) return;
  reg_see_area(seen_by->strana, kdo.xs, kdo.ys, 1, 50, false);
  eviduj_kontakt(kdo.strana, seen_by->strana);
}

tdamage scaled(const tdamage& d, std::int32_t mul, std::int32_t div) {
  tdamage r;
  // The product comes before the division: mul / div alone would be 0 for a quarter. The result is
  // a copy, so the shooter's own strength stays as it is.
  for (int i = 1; i <= 3; ++i) r[i] = d[i] * mul / div;
  return r;
}

// The mortar shell lands on the target or next to it.
void mortar_landing(const TKQUnit& kdo, std::int32_t cilx, std::int32_t cily, std::int32_t& x, std::int32_t& y) {
  std::int32_t s1 = 6;
  // With the upgrade at 1 or more this draw is not made, so a mortar shot takes one number from
  // the combat stream instead of two.
  if (get_upgrade_value(19, kdo.strana) < 1) s1 = foundation::rand_boj(7);
  (void)foundation::rand_boj(7);  // drawn, never used
  std::int32_t s2 = 6;
  x = cilx + dxh[s1] + dxh[s2];
  y = cily + dyh[s1] + dyh[s2];
  if (!valid_hex(x, y)) {
    x = cilx;
    y = cily;
  }
}

}  // namespace

// Counts calls, not missiles: a salvo of five adds 1, and a call without a shooter adds nothing.
std::int64_t shots_fired = 0;

void vystreli(TKQUnit* kdo, TKQUnit* nakoho, std::int32_t cilx, std::int32_t cily, bool prvni,
              std::int32_t TypUtoku) {
  if (kdo == nullptr) return;
  ++shots_fired;
  TKQUnit& u = *kdo;
  if (prvni) opening_shot(u, nakoho, cilx, cily);

  // A nonzero TypUtoku replaces only the kind; the strength still comes from the shooter's current
  // utok.
  const std::int32_t kind = TypUtoku == 0 ? std::int32_t(u.typ_utoku) : TypUtoku;
  // Measured to the aimed hex, so the flight time takes no account of where a mortar shell or
  // salvo missile really lands.
  const std::int32_t d = vzdalenost(u.xs, u.ys, cilx, cily);
  const auto typ = std::uint8_t(kind);
  switch (kind) {
    case typutoku_hlavicka:
    case typutoku_kulomet:
    case typutoku_puska:
    case typutoku_pistole:
      vyhodnot_zraneni(u.utok, nakoho, u.strana, 1, kdo, 1);
      break;
    case typutoku_Dismantle:
      vyhodnot_zraneni(u.utok, nakoho, u.strana, 1, kdo, 0.5);
      break;
    case typutoku_close:
      vyhodnot_zraneni(u.utok, nakoho, u.strana, 1, kdo, 1);
      // Only the opening shot starts the blow; a later shot of the burst would throw the animation
      // back to phase 1.
      if (prvni) close_combat_animation(u, cilx, cily);
      break;
    case typutoku_delo: {
      const auto v = std::uint8_t(foundation::rand_boj(6));
      registruj_utok(d, typ, kdo, u.utok, cilx, cily, v);
      break;
    }
    case typutoku_bazuka:
    case typutoku_raketomet:
    case typutoku_SpaceShifting:
    case typutoku_TimeShifting:
    case typutoku_VeverovoRocket: {
      const auto v = std::uint8_t(foundation::rand_boj(6));
      registruj_utok(2 * d, typ, kdo, u.utok, cilx, cily, v);
      break;
    }
    case typutoku_minomet: {
      std::int32_t x = cilx, y = cily;
      mortar_landing(u, cilx, cily, x, y);
      registruj_utok(3 * d, typ, kdo, u.utok, x, y, 6);
      break;
    }
    case typutoku_laser:
    case typutoku_puskalaser:
      registruj_utok(d / 3 + 3, typ, kdo, u.utok, cilx, cily, 6);
      break;
    case typutoku_multiarrow:
      spocti_cile_balisty(u.xs, u.ys, cilx, cily);
      for (int j = 1; j <= 5; ++j) {
        const tcil_balisty& p = cile_balisty[j];
        if (p.x >= 0) registruj_utok(3 * d, typ, kdo, u.utok, p.x, p.y, p.node);
      }
      break;
    case typutoku_flame: {
      std::int32_t s = urci_smer(u.xs, u.ys, cilx, cily);
      // Within two hexes the direction is moved up by 7 to mark a near flame: direction 2 is
      // passed as 9 at distance 2 and as 2 at distance 3.
      if (d <= 2) s += 7;
      registruj_utok(4 * d + 10, typ, kdo, u.utok, cilx, cily, std::uint8_t(s));
      break;
    }
    case typutoku_bulldozer: {
      const std::int32_t s = u.smer <= 5 ? u.smer : 6;
      // The blade strikes ahead of the shooter whatever hex was aimed at; cilx and cily do not
      // enter the landing point.
      registruj_utok(1, typ, kdo, u.utok, u.xs + 2 * dxh[s], u.ys + 2 * dyh[s], std::uint8_t(s));
      if (prvni) {
        u.activity = 39;
        const tdefattack* a = weapon_attack(u);
        u.nfazi = a ? a->firing_time : 0;
        u.faze = 1;
        u.novacinnost = true;
      }
      break;
    }
    case typutoku_DoubleLaser:
      registruj_utok(10, typ, kdo, scaled(u.utok, 4, 1), cilx, cily, 6);
      break;
    case typutoku_Kamikaze:
      registruj_utok(1, typ, kdo, u.utok, u.xs, u.ys, 6);
      break;
    case typutoku_DoubleLaser2:
      registruj_utok(10, typ, kdo, scaled(u.utok, 1, 4), cilx, cily, 6);
      break;
    default:
      consistency_failure("Unknown typutoku", "UWounds", __LINE__);
      break;
  }
}

void vystreli_na_hex(TKQUnit& kdo, std::int32_t cilx, std::int32_t cily, std::int32_t TypUtoku) {
  vystreli(&kdo, nullptr, cilx, cily, true, TypUtoku);
}

}  // namespace simulation
