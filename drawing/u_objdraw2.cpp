/*
 * Turns units, crates, flags and corpses into registrations of pictures (TRegPic) and draws those.
 * An object holds two, this frame's `draw_rp` and the last one's `draw_old_rp`: a prep_ function
 * swaps them, clears and refills the fresh one through a predraw_ function, then compares the two
 * to decide whether a repaint is needed. draw_obj_ and draw_obj_v_ take the finished registration,
 * so preparation has to come first. update_draw_xyz keeps positions current apart from that cycle.
 */
#include "drawing/u_objdraw2.h"

#include <cmath>
#include <exception>
#include <string>

#include "drawing/u_objdraw_auto.h"
#include "drawing/u_objdraw_budova.h"
#include "drawing/u_objdraw_clovek.h"
#include "foundation/exception.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace drawing {

namespace u_objdraw2 {
pictures::player layer = nullptr;
pictures::POGLLayer ogllayer = nullptr;
}  // namespace u_objdraw2

namespace {

constexpr const char* kModule = "U_objdraw2";

// Throws only while assertions are switched on. With them off the code after a check still runs,
// so it has to cope with the failed condition itself.
void check(bool ok, const std::string& text, int line) {
  if (!ok && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(text + " (" + kModule + ", line " + std::to_string(line) + ")");
}

// Step 1 of a unit's or crate's preparation.
void ensure_regpics(world::TKQUnit& unit, const std::string& name) {
  // The name counts only at creation. Both registrations must exist before begin_frame, because
  // the swap makes the previous one current and clears it at once.
  if (unit.draw_rp != nullptr) return;
  unit.draw_rp = new TRegPic(&unit, name);
  if (unit.draw_old_rp == nullptr) unit.draw_old_rp = new TRegPic(&unit, name);
}

// Steps 3 and 4: the fresh registration with the kind's settings.
TRegPic& begin_frame(TRegPic*& current, TRegPic*& previous, std::uint8_t fog, bool vis, bool watermode,
                     bool ignore_alpha) {
  // The registration that comes back was last filled two preparations ago, so its settings are
  // written anew. `invis` starts at 0, and a caller that needs another value sets it afterwards.
  TRegPic& rp = *switch_and_clear(current, previous);
  rp.fog = fog;
  rp.vis = vis;
  rp.invis = 0;
  rp.watermode = watermode;
  rp.ignore_alpha = ignore_alpha;
  return rp;
}

// Steps 6 and 7 of a unit.
void end_unit_frame(world::TKQUnit& unit) {
  set_change_flag(*unit.draw_rp, *unit.draw_old_rp);
  // `changed` forces a repaint even when the pictures compare equal.
  if (unit.changed) unit.draw_rp->flag = true;
}

bool drawn_fog(std::uint8_t fog) { return fog == fog_visible || fog == fog_remembered; }

bool person_kind(std::int32_t nation, std::int32_t cls, std::int32_t sex) {
  return nation >= 0 && nation <= 3 && cls >= 1 && cls <= 99 && sex >= 1 && sex <= 2;
}

// The see-through mode of a person: 43 invisible, 42 turning invisible.
std::int32_t invisibility(const world::TKQHuman& human) {
  // A side that may see the person gets it see-through (2); for the others 4 makes draw_obj_ skip
  // it.
  if (human.activity == 43) return pictures::is_visible_for_side(human.strana) ? 2 : 4;
  if (human.activity == 42) {
    static constexpr std::int32_t blink[4] = {3, 2, 1, 2};
    // The step changes every 5 ticks and the cycle takes 20: ticks 0 to 4 give 3, 5 to 9 give 2,
    // 10 to 14 give 1, 15 to 19 give 2 again.
    return blink[(simulation::tick / 5) % 4];
  }
  return 0;
}

void predraw_person(world::TKQHuman& human) {
  // person_kind must be tested first: it bounds the three numbers that index `classes` and
  // `defined`.
  const bool known = person_kind(human.narod, human.povolani, human.pohlavi) &&
                     world::defhumans.classes[human.povolani].defined[human.narod][human.pohlavi];
  if (!known) {
    predraw_dummy_clovek_(human);
    return;
  }
  switch (human.povolani) {
    case 13: predraw_critter_(human); break;
    case 14: predraw_tiger_(human); break;
    case 18: predraw_phororhacos_(human); break;
    case 19: predraw_zaba_(human); break;
    case 20: predraw_ryba_(human); break;
    case 21: predraw_prakun_(human); break;
    default: predraw_clovek_(human); break;
  }
}

// The building's drawing point from its hex and the height of the node under it.
void building_position(world::TKQBuilding& building) {
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node(building.xs, building.ys, nx, ny);
  const std::int32_t h = world::valid_node(nx, ny) ? world::nodes[ny][nx].vyska : 0;
  // Hex (10, 4) on a node of height 30 gives x = 280 - 56 = 224 and y = 72 - 30 = 42. An invalid
  // node counts as height 0.
  building.draw_x = 28 * building.xs - 14 * building.ys;
  building.draw_y = 18 * building.ys - h;
}

void set_muzzle(world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t z) {
  unit.hlaven_draw_x = x;
  unit.hlaven_draw_y = y;
  unit.hlaven_draw_z = z;
}

}  // namespace

void objdraw2_start() {
  u_objdraw2::layer = nullptr;
  u_objdraw2::ogllayer = nullptr;
}

// ---- Common frame ------------------------------------------------------------------------

TRegPic* switch_and_clear(TRegPic*& current, TRegPic*& previous) {
  // Both parameters refer to the owner's pointers, so the swap changes the object itself; last
  // frame's list survives in `previous` for the comparison.
  std::swap(current, previous);
  current->clear_list();
  return current;
}

void set_change_flag(TRegPic& now, TRegPic& old) {
  if (now.compare(&old)) {
    now.flag = false;
    return;
  }
  // The fresh registration grows over the old rectangle, so the spot an object has left is
  // repainted too.
  now.flag = true;
  old.get_rect();  // its list rectangle brought up to date
  now.expand_by_old(old);
}

TRect dummy_rect(std::int32_t hx, std::int32_t hy, std::int32_t left, std::int32_t up, std::int32_t right,
                 std::int32_t down) {
  // A rough box round the hex, used to decide whether an object can be in view before its pictures
  // are registered.
  std::int32_t x = 0, y = 0;
  pictures::hex_coordinates(hx, hy, x, y);
  return {x - left, y - up, x + right, y + down};
}

TRect get_dummy_rect_vozidlo(std::int32_t hx, std::int32_t hy) { return dummy_rect(hx, hy, 400, 400, 400, 400); }
TRect get_dummy_rect_budova(std::int32_t hx, std::int32_t hy) { return dummy_rect(hx, hy, 500, 500, 500, 500); }
TRect get_dummy_rect_mrtvola(std::int32_t hx, std::int32_t hy) { return dummy_rect(hx, hy, 200, 200, 200, 200); }
TRect get_dummy_rect_bedny(std::int32_t hx, std::int32_t hy) { return dummy_rect(hx, hy, 80, 80, 80, 80); }

void interpolate_draw_xy(world::TKQUnit& unit) {
  // No phases means no movement; this also keeps the division below from a zero divisor.
  if (unit.nfazi == 0) {
    unit.draw_x = unit.b_x;
    unit.draw_y = unit.b_y;
    return;
  }
  // 64 bits keep the product from overflowing. From 100 to 128 at phase 3 of 8 gives 100 + 28 * 3
  // / 8 = 110, the fraction cut toward the start.
  const std::int64_t f = unit.faze, n = unit.nfazi;
  unit.draw_x = std::int32_t(unit.b_x + (std::int64_t(unit.e_x) - unit.b_x) * f / n);
  unit.draw_y = std::int32_t(unit.b_y + (std::int64_t(unit.e_y) - unit.b_y) * f / n);
}

// ---- Units ---------------------------------------------------------------------------------

void prep_clovek_(world::TKQHuman& human, std::uint8_t fog) {
  try {
    ensure_regpics(human, "clovek ");
    // A new activity's step is set up by the next tick; until then the
    // person stands on its hex.
    if (human.novacinnost && world::valid_hex(human.xs, human.ys))
      pictures::hex_coordinates(human.xs, human.ys, human.draw_x, human.draw_y);
    else
      interpolate_draw_xy(human);
    TRegPic& rp = begin_frame(human.draw_rp, human.draw_old_rp, fog, true, true, false);
    rp.invis = invisibility(human);
    // Under hidden fog the fresh list stays empty; comparing it with the last one gets the place
    // of a person who just vanished repainted.
    if (drawn_fog(fog)) predraw_person(human);
    end_unit_frame(human);
  } catch (const std::exception&) {
    // A person that cannot be drawn this frame is left out of it.
  }
}

void prep_auto_(world::TKQVehicle& vehicle, std::uint8_t fog) {
  ensure_regpics(vehicle, "clovek ");
  interpolate_draw_xy(vehicle);
  begin_frame(vehicle.draw_rp, vehicle.draw_old_rp, fog, false, true, false);
  // Vehicles are predrawn whatever the fog, unlike the other kinds here; hidden ones lose their
  // pictures after the comparison below.
  if (pictures::rect_over_mvr(get_dummy_rect_vozidlo(vehicle.xs, vehicle.ys))) {
    if (vehicle.typ_vozidla == 3)
      predraw_zvire_mastodont_(vehicle);
    else if (vehicle.typ_vozidla == 2)
      predraw_behemoth_(vehicle);
    else
      predraw_auto_(vehicle);
  } else {
    set_muzzle(vehicle, vehicle.draw_x, vehicle.draw_y, 52);
  }
  set_change_flag(*vehicle.draw_rp, *vehicle.draw_old_rp);
  if (fog == fog_hidden) vehicle.draw_rp->clear_list();
  if (vehicle.changed) vehicle.draw_rp->flag = true;
}

void prep_budova_(world::TKQBuilding& building, std::uint8_t fog) {
  std::string name = "budova ";
  if (building.druh < world::defbuildings.buildings.size()) name += world::defbuildings.buildings[building.druh].ident;
  ensure_regpics(building, name);
  begin_frame(building.draw_rp, building.draw_old_rp, fog, false, false, true);
  if (pictures::rect_over_mvr(get_dummy_rect_budova(building.xs, building.ys)) && drawn_fog(fog)) {
    predraw_budova_(building);
  } else {
    // No pictures are registered here, but the drawing point and muzzle are still brought up to
    // date.
    building_position(building);
    set_muzzle(building, building.draw_x, building.draw_y, 52);
  }
  end_unit_frame(building);
}

void prep_bedny_(world::TKQUnit& crate, std::uint8_t fog) {
  ensure_regpics(crate, "bedna ");
  begin_frame(crate.draw_rp, crate.draw_old_rp, fog, true, true, false);
  if (drawn_fog(fog) && pictures::rect_over_mvr(get_dummy_rect_bedny(crate.xs, crate.ys))) predraw_bedny_(crate);
  end_unit_frame(crate);
}

// ---- Flags and corpses -------------------------------------------------------------------

void prep_flag_(world::tBflag& flag, std::uint8_t fog) {
  // Flags and corpses do not get registrations here; one lacking either is skipped.
  if (flag.draw_rp == nullptr || flag.draw_old_rp == nullptr) return;
  begin_frame(flag.draw_rp, flag.draw_old_rp, fog, false, true, false);
  if (drawn_fog(fog)) predraw_flag_(flag);
  set_change_flag(*flag.draw_rp, *flag.draw_old_rp);
}

void prep_mrtvola_(world::tmrtvola& corpse, std::uint8_t fog) {
  if (corpse.draw_rp == nullptr || corpse.draw_old_rp == nullptr) return;
  begin_frame(corpse.draw_rp, corpse.draw_old_rp, fog, false, true, false);
  if (drawn_fog(fog) && pictures::rect_over_mvr(get_dummy_rect_mrtvola(corpse.hex_x, corpse.hex_y)))
    predraw_meat_(corpse);
  set_change_flag(*corpse.draw_rp, *corpse.draw_old_rp);
}

void predraw_bedny_(world::TKQUnit& crate) {
  // `stav2` is the tick of arrival; until then the registration stays empty.
  if (simulation::tick < crate.stav2) return;
  check(crate.CrateType == world::mat_artefact || (crate.stav1 >= 1 && crate.stav1 <= 5),
        "moc beden na hexu stav1=" + std::to_string(crate.stav1), __LINE__);
  check(crate.smer <= 5, "bedny na hexu spadnej smer", __LINE__);
  pictures::hex_coordinates(crate.xs, crate.ys, crate.draw_x, crate.draw_y);
  TRegPic& rp = *crate.draw_rp;
  const std::int32_t type = crate.CrateType;
  if (type >= 1 && type <= 3) {
    // Five pictures for each direction, the largest `stav1` first: 5 at direction 0 gives picture
    // 1, 1 at direction 5 gives 5 + 25 = 30.
    rp.add_(crate.draw_x, crate.draw_y, 32, pictures::pg_bed[type], (6 - crate.stav1) + 5 * crate.smer,
            pictures::pp_bed[type]);
  } else if (type == world::mat_artefact) {
    if (crate.stav1 >= 1 && crate.stav1 <= 6)
      rp.add_(crate.draw_x, crate.draw_y, 32, pictures::pg_artefact[crate.stav1], 1,
              pictures::pp_artefact[crate.stav1]);
  } else {
    check(false, "unknown obj.CrateType", __LINE__);
  }
}

void predraw_flag_(world::tBflag& flag) {
  std::int32_t x = 0, y = 0;
  pictures::hex_coordinates(flag.x, flag.y, x, y);
  // Height 100 puts the cloth 60 pixels up. The third argument of add_ grows by the same 60, so
  // its sum with y matches that of the pole.
  const std::int32_t pos = std::int32_t(std::nearbyint(flag.height * 4 / 10.0)) + 20;
  TRegPic& rp = *flag.draw_rp;
  const pictures::TPicSet* cloth = pictures::pg_bud_flag;
  const std::int32_t n = cloth != nullptr ? cloth->GetPics_count() : 0;
  // The count test also protects the remainder from zero; picture numbers start at 1 and advance
  // every 6 ticks.
  if (n > 0) rp.add_(x, y - pos, pos + 32, cloth, (simulation::tick / 6) % n + 1, flag.pal);
  rp.add_(x, y, 32, pictures::pg_bud_flag_tyc, 1, pictures::pp_bud_flag_tyc);
}

TMeatAge meat_age(std::int32_t stari, std::int32_t litru_krve) {
  // Blood spreads, holds, then shrinks. With `litru_krve` 10 the picture goes from 1 at age 0 to
  // 11 at age 49 and stays 11 to age 999; at 5500 it is 4500 * 10 / 9000 + 1 = 6 with a sink of 7,
  // and at 11000 it is 0 with a sink of 16.
  if (stari < 50) return {(stari + 1) * litru_krve / 50 + 1, 0};
  if (stari < 1000) return {litru_krve + 1, 0};
  if (stari <= 11000) {
    const std::int32_t blood = (10000 - stari) * litru_krve / 9000 + 1;
    return {blood < 0 ? 0 : blood, (stari - 1000) * 16 / 10000};
  }
  check(false, "takhle stara mrtvola smrdi", __LINE__);
  return {0, 0};
}

void predraw_meat_(world::tmrtvola& corpse) {
  const TMeatAge age = meat_age(corpse.stari, corpse.litru_krve);
  const pictures::TPicSet* body = nullptr;
  std::int32_t picture = 0;
  if (corpse.podvozek != 0) {
    if (corpse.podvozek <= 100) body = pictures::pg_npodv[corpse.podvozek];
    // Each direction takes 89 numbers and the last is used: direction 2 gives 267. For people the
    // step is 12, giving 36.
    picture = 89 * corpse.smer + 89;
  } else {
    if (person_kind(corpse.narod, corpse.povolani, corpse.pohlavi))
      body = pictures::pg_smrti[corpse.narod][corpse.povolani][corpse.pohlavi];
    picture = 12 * corpse.smer + 12;
  }
  if (body == nullptr) return;
  TRegPic& rp = *corpse.draw_rp;
  const std::int32_t kind = corpse.druh_krve;
  if (age.blood > 0 && kind >= 1 && kind <= 4)
    rp.add_(corpse.krevx, corpse.krevy, 32, pictures::pg_krev[kind], age.blood, pictures::pp_krev[kind]);
  // What `sink` adds to y it takes from the third argument, so their sum is unchanged as the body
  // goes down.
  rp.add_(corpse.smrtx, corpse.smrty + age.sink, 32 - age.sink, body, picture, corpse.pal);
}

// ---- Drawing passes ------------------------------------------------------------------------

void draw_obj_(pictures::player layer, TRegPic& rp) {
  if (rp.invis == 4) return;
  if (rp.invis <= 0)
    rp.draw(layer);
  else
    rp.draw_spec(layer, kSeeThroughDepth);
}

void draw_obj_v_(pictures::player layer, TRegPic& rp) {
  // Objects with another `invis` were already drawn see-through by draw_obj_, or must stay hidden
  // (4).
  if (rp.invis == 0) rp.draw_spec(layer, kSeeThroughDepth);
}

// ---- Positions -------------------------------------------------------------------------

void update_draw_xyz(world::TKQUnit& unit) {
  if (simulation::tick - unit.last_draw_xyz_update < 15) return;
  unit.last_draw_xyz_update = simulation::tick;
  switch (unit.FTyp) {
    case world::typ_human:
    case world::typ_vehicle:
      interpolate_draw_xy(unit);
      // The rise in y is matched in z: -40 with 72 and, for buildings, -30 with 62 both sum to 32.
      set_muzzle(unit, unit.draw_x, unit.draw_y - 40, 72);
      break;
    case world::typ_building:
      pictures::hex_coordinates(unit.xs, unit.ys, unit.draw_x, unit.draw_y);
      set_muzzle(unit, unit.draw_x, unit.draw_y - 30, 62);
      break;
    case world::typ_unit:
      pictures::hex_coordinates(unit.xs, unit.ys, unit.draw_x, unit.draw_y);
      break;
    default:
      check(false, "Assertion failure", __LINE__);
  }
}

}  // namespace drawing
