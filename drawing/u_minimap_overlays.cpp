/*
 * Paints what the shown side knows beyond plain sight into the minimap buffer. The fog-object and
 * detection passes colour single hexes, and detection leaves marks in UnitDetected. The effect
 * pass works in two stages: helpers restore the hexes under old circles with RefreshMinimap and
 * collect new circles in a table local to the call, and the outlines are drawn once the collecting
 * is over. LastRefreshTick paces that pass from one call to the next.
 */
#include "drawing/u_minimap_overlays.h"

#include <cmath>
#include <numbers>

#include "drawing/u_minimap.h"
#include "simulation/gameengine.h"
#include "simulation/uwounds_attacks.h"
#include "world/hexgeom.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace drawing {

using namespace u_minimap;

namespace {

constexpr std::int32_t kDetectionUpgrade = 45;  // reach of the bio detection
constexpr std::uint8_t kDetectedBio = 1, kDetectedVeverovo = 2;

bool researched(std::int32_t tech, std::int32_t side) { return world::techs[tech][side].res; }

bool weapon_costs_veverovo(std::int32_t weapon) {
  return weapon >= 1 && weapon <= 200 && world::defvehicles.weapons[weapon].material[world::mat_dodireza] > 0;
}

// A unit the veverovo laboratory finds, and the hex it shows on.
bool veverovo_found(const world::TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  x = u.xs;
  y = u.ys;
  if (const world::TKQHuman* h = world::as_human(&u)) return h->conese == world::mat_dodireza;
  if (const world::TKQVehicle* v = world::as_vehicle(&u)) {
    if (world::Unit_is_mastodont(v)) return false;
    if (v->motor != world::motor_veverovy && v->Kolik_ceho_veze[world::mat_dodireza] <= 0 &&
        !weapon_costs_veverovo(v->zbran))
      return false;
    // The mark goes one step against the direction `smer`, not on the vehicle's own hex. The
    // outputs move only on success, and the result can lie off the map, so the caller tests it.
    if (v->smer < 6) {
      x -= world::dxh[v->smer];
      y -= world::dyh[v->smer];
    }
    return true;
  }
  if (const world::TKQBuilding* b = world::as_building(&u)) {
    // A base's pooled stock is credited to its depot alone. Other buildings, or a depot with too
    // little, are still judged by kind below.
    if (b->base >= 1 && b->base <= world::nbases) {
      const world::tbase* base = world::bases[b->base];
      if (base && base->depot == b && base->pool && base->pool->mats[world::mat_dodireza] > world::MatDiff)
        return true;
    }
    switch (b->druh) {
      case 11:
      case 14:
      case 21:
      case 28:
      case 30:
      case 34: return true;
      case 32:
      case 33: return weapon_costs_veverovo(b->zbran);
      default: return false;
    }
  }
  return false;
}

// A unit the bio laboratory finds at detection reach `reach`.
bool bio_found(const world::TKQUnit& u, std::int32_t reach) {
  // Reach works as a ladder. At 0 people outdoors and mastodonts are found, at 1 also vehicles
  // with a human driver aboard or an apeman controller, and at exactly 2 also buildings with
  // someone inside.
  if (const world::TKQHuman* h = world::as_human(&u)) return h->jeuvnitr.get() == nullptr;
  if (const world::TKQVehicle* v = world::as_vehicle(&u)) {
    if (world::Unit_is_mastodont(v)) return true;
    return reach >= 1 && ((v->controler == world::controler_human && v->driver != nullptr) ||
                          v->controler == world::controler_apeman);
  }
  if (const world::TKQBuilding* b = world::as_building(&u)) return reach == 2 && b->nuvnitr > 0;
  return false;
}

void draw_deposits(bool veverovo_detection) {
  const bool fog = world::druh_fogu == 0;
  const std::int32_t view = world::side_fog[world::ktery_hrac];
  for (std::int32_t i = 1; i <= world::nspecs && i <= world::maxspecs; ++i) {
    const world::tspec& s = world::specs[i];
    if (s.typ >= 3 && s.typ <= 9) break;
    // Units are already on the picture when this pass runs, so a deposit under one is left out to
    // keep the unit's pixel.
    if (!world::valid_hex(s.hx, s.hy) || world::hexes[s.hy][s.hx].jedn.get() != nullptr) continue;
    const bool seen = !fog || (view >= 0 && view <= 8 && s.videt[view]);
    if (s.typ == 1 && seen) set_minimap_pixel(s.hx, s.hy, OilColor);
    if (s.typ == 2 && (seen || veverovo_detection)) set_minimap_pixel(s.hx, s.hy, VevColor);
  }
}

void detect_units(bool veverovo_detection, bool bio_detection, std::int32_t reach) {
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    world::TKQUnit* u = world::jednotky[n];
    if (u == nullptr || !u->placed || u->strana == world::ktery_hrac || u->FTyp == world::typ_unit) continue;
    if (u->kdokolikvidi[world::ktery_fog] != 0) continue;
    u->UnitDetected = 0;
    std::int32_t x = u->xs, y = u->ys;
    std::uint32_t colour = 0;
    if (veverovo_detection && veverovo_found(*u, x, y)) {
      colour = VevColor;
      u->UnitDetected = kDetectedVeverovo;
    }
    // Bio detection runs second and wins. The position is set back because veverovo_found may have
    // shifted it: a vehicle with a veverovo motor and a human driver, at reach 1, ends in BioColor
    // on its own hex.
    if (bio_detection && bio_found(*u, reach)) {
      x = u->xs;
      y = u->ys;
      colour = BioColor;
      u->UnitDetected = kDetectedBio;
    }
    if (colour != 0 && world::valid_hex(x, y)) set_minimap_pixel(x, y, colour);
  }
}

void detect_crates(bool veverovo_detection) {
  for (world::tjednabedna* c = world::seznam_beden; c != nullptr; c = c->next) {
    world::TKQUnit* u = c->obj;
    if (u == nullptr) continue;
    u->UnitDetected = 0;
    if (!veverovo_detection || u->CrateType != world::mat_dodireza || u->stav2 > simulation::tick) continue;
    if (world::valid_hex(u->xs, u->ys)) set_minimap_pixel(u->xs, u->ys, VevColor);
    u->UnitDetected = kDetectedVeverovo;
  }
}

// ---- Effects ----

struct TEffectPass {
  // The caller's flag: true means the whole picture was just redrawn, so local refreshes can be
  // skipped. The helpers leave it alone and report through `draw`.
  bool& refreshed;
  bool draw = false;
  bool due = false;
  std::int32_t tick = 0;
  TMinimapCircles circles;

  // Paints the last circle over and marks the pass as drawing.
  void refresh_round(std::int32_t x, std::int32_t y, std::int32_t r) {
    if (!refreshed) RefreshMinimap(x, y, r);
    draw = true;
  }

  // The shrinking and growing circle of something that materialises at
  // tick `at`.
  void materialisation(std::int32_t x, std::int32_t y, std::int32_t at) {
    const std::int32_t D = world::Materialization_Delay, Rm = world::Materialization_Radius;
    if (!due || D <= 0) return;
    // R runs from -Rm at D ticks before arrival through 0 at half time to Rm at arrival; its sign
    // picks the colour. With D 100 and Rm 8, 75 ticks before gives (-150 + 100) * 8 / 100 = -4,
    // and 25 ticks before gives 4.
    const double R = double((tick - at) * 2 + D) * Rm / D;
    if (R == 0) return;
    refresh_round(x, y, Rm);
    if (std::fabs(R) < 10)
      AddCircle(x, y, R > 0 ? CrateMaterializationColor2 : CrateMaterializationColor1, std::fabs(R), circles);
  }

  // The pulsing circle of a predicted arrival at tick `at`.
  void prediction(std::int32_t x, std::int32_t y, std::int32_t at, std::uint32_t colour) {
    if (!due) return;
    const double Rp = world::Prediction_Radius;
    // The radius swings between Rp / 3 and Rp once every 60 ticks: full size 15 ticks before
    // arrival, one third at 45. The refresh of Prediction_Radius below therefore covers any
    // earlier circle.
    const double R = std::sin(double(at - tick) * 2 * std::numbers::pi / 60) * Rp / 3 + Rp * 2 / 3;
    if (R == 0) return;
    AddCircle(x, y, colour, R, circles);
    refresh_round(x, y, world::Prediction_Radius);
  }
};

void crate_circles(TEffectPass& p, const world::TMikroItem& side) {
  const std::int32_t D = world::Materialization_Delay;
  const bool opto = researched(world::tech_MatDet, world::ktery_hrac) && side.OptoLab;
  const bool comp = researched(world::tech_MatPred, world::ktery_hrac) && side.CompLab;
  for (world::tjednabedna* c = world::seznam_beden; c != nullptr; c = c->next) {
    const world::TKQUnit* u = c->obj;
    if (u == nullptr || u->stav2 < p.tick) continue;
    // The last D ticks show the materialisation circle and longer waits the prediction, with a gap
    // of five ticks between. With D 100, 100 ticks left materialise, 101 to 105 show nothing and
    // 106 or more predict, up to Prediction_Duration.
    if (p.tick + D >= u->stav2) {
      const bool seen = world::valid_hex(u->xs, u->ys) && world::hexes[u->ys][u->xs].jakvidet[world::ktery_fog] >= 1;
      if (opto || seen || world::druh_fogu != 0) p.materialisation(u->xs, u->ys, u->stav2);
    }
    if (comp && p.tick + D + 5 < u->stav2 && u->stav2 <= p.tick + world::Prediction_Duration)
      p.prediction(u->xs + u->CrateDX, u->ys + u->CrateDY, u->stav2, CratePredictionColor);
  }
}

void rocket_circles(TEffectPass& p) {
  const std::int32_t range = world::VeverovoRocket_Range, duration = world::VeverovoExplosion_Duration;
  if (duration <= 0) return;
  for (const simulation::tutok* a = simulation::utoky; a != nullptr; a = a->next) {
    if (a->deleted || a->typ != world::typutoku_VeverovoExplosion) continue;
    const std::int32_t t = a->cas;
    // Redraws when R is a whole number: with range 10 and duration 50, t = 5 gives R 9 and t = 6
    // is skipped. A redraw already happening, in full or by another effect, lets every t through.
    if ((range * t) % duration != 0 && !p.refreshed && !p.draw) continue;
    const double R = double(range) * (duration - t) / duration;
    if (!p.refreshed) RefreshMinimap(a->xh, a->yh, std::int32_t(std::nearbyint(R)));
    if (range - 1 > R) AddCircle(a->xh, a->yh, VeverovoExplosionColor, R, p.circles);
    p.draw = true;
  }
}

void people_circles(TEffectPass& p) {
  const std::int32_t D = world::Materialization_Delay;
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    const world::TKQUnit* u = world::jednotky[n];
    if (u == nullptr || u->FTyp != world::typ_human || u->placed || u->stav2 < p.tick) continue;
    if (p.tick + D >= u->stav2) p.materialisation(u->xs, u->ys, u->stav2);
    if (p.tick + D + 5 < u->stav2) p.prediction(u->xs + u->CrateDX, u->ys + u->CrateDY, u->stav2, HumanPredictionColor);
  }
}

}  // namespace

std::uint32_t minimap_crate_colour(std::int32_t crate_type) {
  switch (crate_type) {
    case world::mat_cans: return CrateColor;
    case world::mat_oil: return OilColor;
    case world::mat_dodireza: return VevColor;
    case world::mat_artefact: return ArtefactColor;
    default: return 0;
  }
}

void DrawMinimapFogsObj() {
  for (std::int32_t i = 0; i < simulation::nfogobj && i < simulation::maxfogobj; ++i) {
    const simulation::tfogobj* o = simulation::fogobjs[i];
    if (o == nullptr) continue;
    if (o->typ == simulation::fogobj_building && o->shape && o->fogobj) {
      const std::uint32_t colour = SideColor[o->fogobj->strana % 9];
      for (const world::tshortpoint& p : o->shape->points)
        if (world::valid_hex(p.x, p.y)) set_minimap_pixel(p.x, p.y, colour);
    } else if (o->typ == simulation::fogobj_crate && world::valid_hex(o->x, o->y)) {
      const std::uint32_t colour = minimap_crate_colour(o->Cratetype);
      // Colour 0 must not reach set_minimap_pixel, which would take it as a request for the hex's
      // own colour.
      if (colour != 0) set_minimap_pixel(o->x, o->y, colour);
    }
  }
}

void DrawMinimapDetections() {
  const std::int32_t side = world::ktery_hrac;
  const world::TMikroItem& m = world::MikroParams[side];
  const bool bio = researched(world::tech_BioDet, side) && m.BioLab;
  const bool vev = researched(world::tech_VevLoc, side) && m.VevLab;
  const std::int32_t reach = world::get_upgrade_value(kDetectionUpgrade, side);
  draw_deposits(vev);
  // Without fog no unit is hidden, so there is nothing to detect; deposits are still painted.
  if (world::druh_fogu != 0) return;
  detect_units(vev, bio, reach);
  detect_crates(vev);
}

void DrawMinimapEffects(bool& Refreshed) {
  if (world::map == nullptr) return;
  TEffectPass p{Refreshed, false, false, 0, {}};
  p.tick = simulation::tick;
  // After this line the difference is 0, 1 or 2 while ticks run forward: with the last refresh at
  // 100, ticks 101 and 102 are not due, and 103 moves the mark and is.
  if (p.tick - LastRefreshTick >= 3) LastRefreshTick = p.tick;
  p.due = (p.tick - LastRefreshTick) % 3 == 0 || Refreshed;
  const std::int32_t side = world::ktery_hrac;
  const world::TMikroItem& m = world::MikroParams[side];
  if (m.CrateEffect) crate_circles(p, m);
  if (m.VeverovoExplosionEffect) rocket_circles(p);
  if (m.CrateEffect && researched(world::tech_MatPred, side) && m.CompLab) people_circles(p);
  // Outlines wait until here because a later effect's RefreshMinimap would paint over a circle
  // drawn earlier.
  for (std::int32_t i = 0; i < p.circles.count; ++i) {
    const TMinimapCircle& c = p.circles.items[std::size_t(i)];
    DrawMinimapCircle(c.x, c.y, c.colour, c.R);
  }
  // Written last: `p.refreshed` refers to this flag, and setting it earlier would switch off the
  // local refreshes of the effects that follow.
  Refreshed = Refreshed || p.draw;
}

void AddCircle(std::int32_t x, std::int32_t y, std::uint32_t colour, double R, TMinimapCircles& list) {
  if (list.count >= kMaxMinimapCircles) return;
  list.items[std::size_t(list.count++)] = {x, y, R, colour};
}

void DrawMinimapCircle(std::int32_t x, std::int32_t y, std::uint32_t colour, double R) {
  // With the size locked, outline pixels outside the picture are dropped instead of growing
  // `actrect32`.
  LockMinimapSize = true;
  std::int32_t cx = 0, cy = 0;
  Hex_to_minimap_pixel(x, y, cx, cy);
  // Hexes become pixel rows here, at least 1 so a tiny circle still shows. R 4.5 gives 9 at 20
  // rows per ten hexes, and 4 at 10 rows, since halves round to even.
  const std::int32_t ri = std::max(1, std::int32_t(std::nearbyint(minimap_rows_per_ten() * R / 10)));
  // Walks a quarter arc and mirrors it four ways. The fine step serves the steep sides, where b
  // changes fastest; with ri 5 the first step, a = -5, gives b = 0 and the two side points.
  for (double a = -ri; a < 0; a += 0.1) {
    const double b = std::sqrt(double(ri) * ri - a * a);
    const std::int32_t A = std::int32_t(std::trunc(a)), B = std::int32_t(std::trunc(b));
    set_pixel(cx + A, cy - B, colour);
    set_pixel(cx - A, cy - B, colour);
    set_pixel(cx + A, cy + B, colour);
    set_pixel(cx - A, cy + B, colour);
  }
  LockMinimapSize = false;
}

}  // namespace drawing
