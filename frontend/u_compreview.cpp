/*
 * Works out what the active unit will be once its queued tasks are done, and from that the command
 * panel's icon states, panel type, research state and map markers. zjisti_tlacitka runs the pass:
 * it copies the unit into the shared fictive_* objects and, with Shift held, plays the current
 * activity and then each queued task on those copies while adding markers to world::vlajecky.
 * Results stay in globals until the next pass. The functions at the end turn technology tables
 * into a TIconState; valid_tech reads fictive_techs, so its answer depends on the last pass.
 */
#include "frontend/u_compreview.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/plang.h"
#include "frontend/selection_seam.h"
#include "frontend/u_commstates.h"
#include "frontend/u_infopanel.h"
#include "frontend/u_sel_lists.h"
#include "frontend/wndmsg.h"
#include "simulation/umikro_taskexec.h"
#include "simulation/umikrotasks.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace frontend {

using simulation::tukol;
using world::TIconState;
using world::TIconStateState;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Queue head of the considered unit, saved at the end of the pass just before clear_tasks resets
// the copies.
tukol* fictive2_ukol = nullptr;
world::TechType cpTechType = world::TT_None;
std::int32_t cpTechTypePANX = 0;
// The copy the icons are judged for: the building when the preview person sits in one, otherwise
// the preview unit itself. It is nullptr when there is no preview unit.
TKQUnit* fictive_considered = nullptr;
bool fictive_ready = false;

namespace {

constexpr const char* kModule = "UUIData";
// Inclusive range of building kinds for which zjisti_tlacitka swaps in the building found in
// exts[1].
constexpr std::int32_t kFirstExtension = 16, kLastExtension = 25;

// Enables the assertions on the preview links. When it is false the code carries on with the
// fallback that follows each assertion.
bool strict_checks() { return foundation::UseEditor || world::UIDefStrictLookups; }

bool shift_down() { return (KeyboardShiftState() & ssShift) != 0; }

// Technologies count from 1 and sides from 0; both upper bounds are inclusive.
bool tech_in_range(std::int32_t t) { return t >= 1 && t <= world::maxtechs; }
bool side_in_range(std::int32_t s) { return s >= 0 && s <= 8; }

// Reads the real table, not fictive_techs, so queued research has no effect on the Tech2ISH
// functions. An index outside the table gives nullptr, which they treat as neither researched nor
// enabled.
const world::ttech* tech_of(std::int32_t t, std::int32_t s) {
  return tech_in_range(t) && side_in_range(s) ? &world::techs[t][s] : nullptr;
}

// Clears the reason for every state but Disabled, so a text left by an earlier rule cannot stick
// to a button that later becomes usable or hidden.
void set_state(TIconState& r, TIconStateState s) {
  r.State = s;
  if (s != TIconStateState::Disabled) r.DisReason.clear();
}
void disable(TIconState& r, std::u16string reason) {
  r.State = TIconStateState::Disabled;
  r.DisReason = std::move(reason);
}
// Only numbers from 1 up are looked up; the 0 that CS2IS starts from means that there is no reason
// to show.
std::u16string lang_reason(std::int32_t text) { return text >= 1 ? foundation::LangGetString(text) : u""; }

// The reason of technology t: the missing-requirement text of its research icon.
std::u16string tech_reason(std::int32_t t) { return t >= 1 && t <= 72 ? IT2DisReason(world::Tech2IT(t)) : u""; }

std::int32_t kind_of(const TKQBuilding& b) { return world::building_kind(b.druh); }

// A person's class and the attack type of its first attack (0 without one).
void take_class(TKQHuman& h, std::int32_t cls) {
  // A class outside the table leaves the person unchanged, so the class and the attack type always
  // change together.
  if (!decltype(world::defhumans.classes)::in_range(cls)) return;
  h.povolani = static_cast<std::uint8_t>(cls);
  const world::tdefclass& c = world::defhumans.classes[cls];
  h.typ_utoku = c.attacks >= 1 ? c.attack[1].anim_type : 0;
}

// Writes only to the preview table, so research that is running or queued can count as finished
// for the buttons while world::techs keeps its real state.
void mark_researched(std::int32_t t) {
  if (tech_in_range(t)) world::fictive_techs[t].res = true;
}

bool patrols(const TKQUnit& u) { return u.ukol != nullptr && u.ukol->patrol; }

// The crate lying on hex (x, y); nullptr for none.
const TKQUnit* crate_at(std::int32_t x, std::int32_t y) {
  for (const world::tjednabedna* c = world::seznam_beden; c != nullptr; c = c->next)
    if (c->obj != nullptr && c->obj->placed && c->obj->xs == x && c->obj->ys == y) return c->obj;
  return nullptr;
}

// Slot 0 holds the total of all materials, so it has to change with the material's own slot:
// adding 50 raises both by 50. Materials outside mat_cans..mat_artefact are ignored.
void add_cargo(TKQVehicle& v, std::int32_t material, std::int32_t amount) {
  if (material < world::mat_cans || material > world::mat_artefact) return;
  v.Kolik_ceho_veze[material] += amount;
  v.Kolik_ceho_veze[0] += amount;
}

// Replaces the load instead of adding to it, since a person holds one material at a time; carry(h,
// 0, 0) empties the hands.
void carry(TKQHuman& h, std::int32_t material, std::int32_t amount) {
  h.conese = material;
  h.koliknese = amount;
}

// The marker of a move-like task: its target unit, else its hex.
void target_marker(const tukol& t) {
  if (t.cilobj != nullptr)
    zjisti_tlacitka_vlajecka(t.cilobj);
  else
    zjisti_tlacitka_vlajeckaxy(t.cilxs, t.cilys);
}

// Marks both ends of the teleport: the target building and its exit hex. An exit of (0, 0) is
// dropped by zjisti_tlacitka_vlajeckaxy.
void teleport_markers(const tukol& t) {
  zjisti_tlacitka_vlajecka(t.cilobj);
  if (const TKQBuilding* b = world::as_building(t.cilobj.get()))
    zjisti_tlacitka_vlajeckaxy(b->TeleportExit.x, b->TeleportExit.y);
}

bool is_move_like(char k) {
  switch (k) {
    case '6': case 'A': case 'G': case 'M': case 'T': case 'a': case 'n': case 'p': case '}': return true;
    default: return false;
  }
}
// preview_task exempts 'C' and 's' from its early return for this group, because they also load
// the crate lying on the hex.
bool is_hex_kind(char k) {
  switch (k) {
    case '%': case '&': case 'B': case 'L': case 'g': case '|': case 'C': case 's': return true;
    default: return false;
  }
}
// Only '<', 'O', 'm' and 'v' of this group have their own case in preview_task; the rest reach its
// default branch and just get a marker.
bool is_unit_kind(char k) {
  switch (k) {
    case '<': case 'O': case 'Q': case 'V': case 'X': case 'Y': case 'h': case 'k': case 'l': case 'o': case 'r':
    case 't': case 'm': case 'v': return true;
    default: return false;
  }
}

// The markers of a task of a unit other than the preview unit.
void other_task_markers(const TKQUnit& u, const tukol& t) {
  const char k = t.druh;
  if (is_hex_kind(k)) {
    zjisti_tlacitka_vlajeckaxy(t.cilxs, t.cilys);
  } else if (is_move_like(k)) {
    target_marker(t);
  } else if (is_unit_kind(k)) {
    zjisti_tlacitka_vlajecka(t.cilobj);
  } else if (k == 'q') {
    teleport_markers(t);
  } else if (k == 'E') {
    if (world::as_vehicle(t.cilobj.get()) != nullptr) zjisti_tlacitka_vlajecka(t.cilobj);
  } else if (k == 'e') {
    if (world::as_building(t.cilobj.get()) != nullptr) zjisti_tlacitka_vlajecka(t.cilobj);
  } else if (k == 'i') {
    // Queued research counts only for a selected building of the player's side. Once marked,
    // valid_tech no longer offers that technology as Normal.
    if (u.selected != 0 && u.strana == world::ktery_hrac && world::as_building(&u) != nullptr && t.param1 > 0)
      mark_researched(t.param1);
  }
}

// Side 0 as the player, or a side outside the table, counts as sharing the fog; the range test
// also protects the side_fog index.
bool same_fog_as_player(std::int32_t side) {
  return world::ktery_hrac == 0 || !side_in_range(side) || world::side_fog[side] == world::ktery_fog;
}

// ---- The preview of the queue -------------------------------------------------------

// What the queue does to the preview unit as it runs.
struct Preview {
  // Whether the preview unit could take orders after the tasks played so far. Leaving a building
  // or vehicle sets it, entering a building clears it.
  bool ready = false;
};

TKQHuman* first_person_inside(TKQBuilding& b) {
  return b.nuvnitr >= 1 ? world::as_human(b.uvnitr[1]) : nullptr;
}

// Makes h the only occupant and sets the link in both directions. The other slots are emptied so
// that first_person_inside finds this person and nobody else. Slots run from 1 to 16.
void seat_alone(TKQBuilding& b, TKQHuman& h) {
  b.nuvnitr = 1;
  for (std::int32_t i = 1; i <= 16; ++i) b.uvnitr[i] = nullptr;
  b.uvnitr[1] = &h;
  h.jeuvnitr = &b;
}

// A person in a building leaves it.
void leave_building(TKQHuman& h, Preview& p) {
  // Only the preview building is emptied. A person whose link still points to another building
  // loses just their own link, and that building keeps its occupants.
  if (TKQBuilding* b = world::as_building(h.jeuvnitr.get()); b == world::fictive_building) {
    b->nuvnitr = 0;
    b->uvnitr[1] = nullptr;
  }
  h.jeuvnitr = nullptr;
  p.ready = true;
}

// The first person inside the preview building becomes the preview unit.
TKQHuman* hand_to_occupant(Preview& p) {
  // Returns nullptr, with nothing changed, when the preview unit is not a building or has nobody
  // in slot 1.
  TKQBuilding* b = world::as_building(world::fictive_unit);
  TKQHuman* h = b != nullptr ? first_person_inside(*b) : nullptr;
  if (h == nullptr) return nullptr;
  // After seat_alone the occupant can already be fictive_human, and then there is nothing to copy.
  if (h != world::fictive_human) world::fictive_human->CopyFrom(*h, true);
  world::fictive_unit = world::fictive_human;
  p.ready = true;
  return world::fictive_human;
}

void preview_task(const tukol& t, Preview& p) {
  // Looked up anew for each task, because 'E', 'U', 'e' and 'M' can replace the preview unit.
  // After 'E', for example, the next task sees a vehicle in v and nullptr in h.
  TKQUnit* const u = world::fictive_unit;
  TKQHuman* const h = world::as_human(u);
  TKQVehicle* const v = world::as_vehicle(u);
  TKQBuilding* const b = world::as_building(u);
  const char k = t.druh;
  if (is_hex_kind(k) && k != 'C' && k != 's') {
    zjisti_tlacitka_vlajeckaxy(t.cilxs, t.cilys);
    return;
  }
  if (is_move_like(k)) {
    // Moving from inside a building means stepping out first. When the preview unit is the
    // building itself, its first occupant takes over as the preview unit and makes the move.
    if (k == 'M') {
      if (h != nullptr && world::as_building(h->jeuvnitr.get()) != nullptr)
        leave_building(*h, p);
      else if (b != nullptr && hand_to_occupant(p) != nullptr)
        leave_building(*world::fictive_human, p);
    }
    if (k == 'p' && t.param1 == 1 && h != nullptr) h->charge = 99;
    target_marker(t);
    return;
  }
  switch (k) {
    case '!': {
      std::int32_t cls = t.param1;
      // Judged at the place the person is in at this point of the queue, so an earlier 'e' task
      // that seated them in a building influences the outcome.
      if (h != nullptr && world::Unit_can_change_profession(*h, h->jeuvnitr, cls)) take_class(*h, cls);
      return;
    }
    case '*':
      if (h != nullptr) h->charge = 0;
      return;
    case '<':
      zjisti_tlacitka_vlajecka(t.cilobj);
      // The amounts are fixed assumptions, not read from the target: a person ends up with 10
      // whatever they held, while a vehicle gains 50 on top of its load.
      if (h != nullptr) carry(*h, t.param1, 10);
      if (v != nullptr) add_cargo(*v, t.param1, 50);
      return;
    case 'C': case 's': {
      zjisti_tlacitka_vlajeckaxy(t.cilxs, t.cilys);
      const TKQUnit* crate = crate_at(t.cilxs, t.cilys);
      // The crate may be gone by now; the marker stays, but the load does not change.
      if (crate == nullptr) return;
      if (h != nullptr) carry(*h, crate->CrateType, 10);
      if (v != nullptr) add_cargo(*v, crate->CrateType, 10);
      return;
    }
    case 'E': {
      const TKQVehicle* target = world::as_vehicle(t.cilobj.get());
      zjisti_tlacitka_vlajecka(target);
      if (h == nullptr || target == nullptr) return;
      // The person boards a copy, so the real vehicle keeps its driver and side. The copy takes
      // the person's side because zjisti_tlacitka shows usable icons only for a unit of the
      // player's side.
      world::fictive_vehicle->CopyFrom(*target, true);
      world::fictive_vehicle->strana = h->strana;
      world::fictive_vehicle->driver = h;
      h->jeuvnitr = world::fictive_vehicle;
      world::fictive_unit = world::fictive_vehicle;
      p.ready = world::unit_ready(*world::fictive_vehicle);
      return;
    }
    case 'O':
      zjisti_tlacitka_vlajecka(t.cilobj);
      if (h != nullptr) carry(*h, 0, 0);
      return;
    case 'm': case 'v':
      zjisti_tlacitka_vlajecka(t.cilobj);
      if (h != nullptr) carry(*h, 0, 0);
      if (v != nullptr) v->Kolik_ceho_veze = {};
      return;
    case 'U':
      // The driver becomes the preview unit, with the link cut on both ends. A vehicle without a
      // driver ignores the task.
      if (v != nullptr && v->driver != nullptr) {
        const TKQHuman* d = world::as_human(v->driver);
        if (strict_checks()) ZARN_ASSERT(d == world::fictive_human, kModule);
        if (d == nullptr) return;
        if (d != world::fictive_human) world::fictive_human->CopyFrom(*d, true);  // never a real unit
        v->driver = nullptr;
        world::fictive_human->jeuvnitr = nullptr;
        world::fictive_unit = world::fictive_human;
        p.ready = true;
      }
      return;
    case 'W':
      if (b != nullptr) {
        // The weapon number is packed above the low byte of param2: 1283 / 256 gives weapon 5, and
        // the remainder 3 is dropped here. Weapon 0 is stored too, but leaves the range and attack
        // type as they were.
        const std::int32_t w = t.param2 / 256;
        if (w < 0 || w > world::maxweapons) return;
        b->zbran = static_cast<std::uint8_t>(w);
        if (w >= 1) {
          const world::tdefattack& a = world::defvehicles.weapons[w].attack;
          // The range is raised to at least 1, even for a weapon whose table entry says 0.
          b->max_dosah_utoku = static_cast<std::uint8_t>(std::max<std::int32_t>(a.maxrange, 1));
          b->typ_utoku = a.anim_type;
        }
      }
      return;
    case 'b':
      if (b != nullptr) {
        const world::tdefbuilding* def = world::building_def(b->druh);
        const std::int32_t up = def != nullptr ? def->upgraded_to : -1;
        // upgraded_to is a kind, while druh indexes the definitions, so the kind and the nation
        // are looked up together. If nothing is found the building stays as it is.
        const std::int32_t d = up >= 0 ? world::try_find_building(up, b->narod) : 0;
        if (d <= 0) return;
        b->druh = static_cast<std::uint8_t>(d);
        const std::int32_t ext = world::try_find_building(t.param1, b->narod);
        // param1 is the kind of the extension. It fills the first slot when the upgrade ends in
        // b_lab_half and the second when it ends in b_lab_full.
        if (up == world::b_lab_half && ext > 0) b->druh1 = static_cast<std::uint8_t>(ext);
        if (up == world::b_lab_full && ext > 0) b->druh2 = static_cast<std::uint8_t>(ext);
      }
      return;
    case 'e': {
      TKQBuilding* target = world::as_building(t.cilobj.get());
      zjisti_tlacitka_vlajecka(target);
      if (target == nullptr) return;
      TKQHuman* person = h;
      if (b != nullptr) {
        // When b is fictive_building, the copy of the target below overwrites its occupant list,
        // so the person has to be fetched and copied out first.
        person = first_person_inside(*b);
        if (person == nullptr) return;
        if (person != world::fictive_human) world::fictive_human->CopyFrom(*person, true);
        person = world::fictive_human;
        world::fictive_unit = person;
      }
      if (person == nullptr) return;
      world::fictive_building->CopyFrom(*target, true);
      seat_alone(*world::fictive_building, *person);
      // Provisional only: for a person inside a building zjisti_tlacitka takes readiness from the
      // building instead.
      p.ready = false;
      return;
    }
    case 'i':
      if (t.param1 > 0) mark_researched(t.param1);
      return;
    case 'q':
      teleport_markers(t);
      return;
    case 'u':
    case simulation::ukol_everybody_out:
      // Applies only when the preview unit is a person in a building; for a building as preview
      // unit the task changes nothing.
      if (h != nullptr && world::as_building(h->jeuvnitr.get()) != nullptr) leave_building(*h, p);
      return;
    default:
      if (is_unit_kind(k)) zjisti_tlacitka_vlajecka(t.cilobj);
      return;
  }
}

// The current activity of the preview unit, as if it were done.
void preview_activity(Preview& p) {
  TKQUnit* u = world::fictive_unit;
  // cimbude is the class being changed to, so the queue starts with the person already in the new
  // class.
  if (TKQHuman* h = world::as_human(u); h != nullptr && h->activity == world::act_change_class)
    take_class(*h, h->cimbude);
  if (TKQBuilding* b = world::as_building(u)) {
    if (b->activity == world::act_research) mark_researched(b->research);
    // A building under construction counts as finished, and so ready, before its queue is played.
    if (b->activity == world::act_build) p.ready = true;
  }
  u->activity = world::act_none;
}

// Markers of every other unit the player commands.
void other_units_markers(const TKQUnit* preview_of) {
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    const TKQUnit* u = world::jednotky[n];
    if (u == nullptr || u == preview_of || !u->placed || !u->odhrace) continue;
    if (const TKQBuilding* b = world::as_building(u)) {
      const world::tdefbuilding* def = world::building_def(b->druh);
      // Buildings whose definition has no room for people are passed over.
      if (def == nullptr || def->humans == 0) continue;
    }
    if (const TKQHuman* h = world::as_human(u); h != nullptr && world::as_vehicle(h->jeuvnitr.get()) != nullptr)
      continue;
    const bool own_selected_building =
        world::as_building(u) != nullptr && u->selected != 0 && u->strana == world::ktery_hrac;
    // Done before the queue and fog tests below, because a building that is researching may have
    // no queued tasks at all.
    if (own_selected_building && u->activity == world::act_research)
      mark_researched(static_cast<const TKQBuilding*>(u)->research);
    if (u->ukol == nullptr || !same_fog_as_player(u->strana)) continue;
    // A full list takes nothing more: only the research a building's queue holds still counts.
    if (world::nvlajecek >= world::maxvlajecek && !own_selected_building) continue;
    // Opens the unit's group with a header, -2 for a selected unit and -3 for others. The markers
    // of its tasks follow, and the end test removes the header if none did.
    zjisti_tlacitka_vlajeckaspec(u->selected != 0 ? -2 : -3, u->cislo);
    for (const tukol* t = u->ukol; t != nullptr; t = t->dalsi) other_task_markers(*u, *t);
    if (patrols(*u)) zjisti_tlacitka_vlajecka(u);
    zjisti_tlacitka_vlajeckaendtest();
  }
}

// zjisti_tlacitka resets this and sets the starting readiness; zjisti_tlacitka_SeShiftem then
// updates it task by task.
Preview g_preview;

// Takes the queues off the copies at the end of the pass. fictive2_ukol must be read before this,
// since its source is the ukol of one of these copies.
void clear_tasks() {
  world::fictive_human->ukol = nullptr;
  world::fictive_vehicle->ukol = nullptr;
  world::fictive_building->ukol = nullptr;
}

}  // namespace

// ---- Markers -----------------------------------------------------------------------

void zjisti_tlacitka_reset_vlajecek() {
  // Markers are counted from 1. Slot 0 is reserved for the preview unit, which also lets the end
  // test read the slot at index nvlajecek when the list is empty.
  world::nvlajecek = 0;
  world::mvlajecek = 0;
  world::vlajecky[0] = {};
  if (world::fictive_unit != nullptr) world::vlajecky[0] = {-1, world::fictive_unit->cislo};
}

// The first value tells how to read the pair: -1 means that number is a unit's, -2 or -3 that it
// heads a unit's group, anything else that the pair is a hex. A full list silently drops the
// entry.
void zjisti_tlacitka_vlajeckaspec(std::int32_t a, std::int32_t number) {
  if (world::nvlajecek >= world::maxvlajecek) return;
  world::vlajecky[++world::nvlajecek] = {a, number};
}

void zjisti_tlacitka_vlajecka(const TKQUnit* unit) {
  // The unit must be the very object registered under its number, so a pointer whose number leads
  // to a different object adds no marker.
  if (unit == nullptr || unit->FTyp == world::typ_unit || world::unit_by_number(unit->cislo) != unit) return;
  zjisti_tlacitka_vlajeckaspec(-1, unit->cislo);
}

void zjisti_tlacitka_vlajeckaxy(std::int32_t x, std::int32_t y) {
  // (0, 0) stands for a task without a hex and gets no marker.
  if ((x == 0 && y == 0) || !world::valid_hex(x, y)) return;
  zjisti_tlacitka_vlajeckaspec(x, y);
}

// Drops a group header that nothing followed. With 4 entries, a header makes 5; if the tasks add
// none, entry 5 still starts with -2 or -3 and the count returns to 4. The comparison with
// mvlajecek protects the preview unit's own markers.
void zjisti_tlacitka_vlajeckaendtest() {
  const std::int32_t x = world::vlajecky[world::nvlajecek].x;
  if (world::nvlajecek > world::mvlajecek && (x == -2 || x == -3)) --world::nvlajecek;
}

// ---- The pass --------------------------------------------------------------------------

TKQUnit* CopyToFictive(const TKQUnit* unit) {
  // There is one copy object per kind, so a second unit of the same kind overwrites the first. The
  // result is nullptr when the unit is none of the three kinds.
  TKQUnit* to = nullptr;
  if (world::as_human(unit) != nullptr) to = world::fictive_human;
  if (world::as_vehicle(unit) != nullptr) to = world::fictive_vehicle;
  if (world::as_building(unit) != nullptr) to = world::fictive_building;
  if (to != nullptr) to->CopyFrom(*unit, true);
  return to;
}

void zjisti_tlacitka_SeShiftem() {
  TKQUnit* u = world::fictive_unit;
  if (u != nullptr && !same_fog_as_player(u->strana)) return;
  const TKQUnit* real = world::ActiveUnit;
  if (u != nullptr) {
    // The running activity comes before the queue, so that the first task already sees, for
    // example, the new class or the finished building.
    preview_activity(g_preview);
    // t follows the list itself, so the starting unit's tasks go on playing even after one of them
    // makes another copy the preview unit.
    for (const tukol* t = u->ukol; t != nullptr; t = t->dalsi) preview_task(*t, g_preview);
    if (real != nullptr && patrols(*real)) zjisti_tlacitka_vlajecka(real);
  }
  // Records where the preview unit's own markers end; the end test relies on it while the other
  // units are added.
  world::mvlajecek = world::nvlajecek;
  other_units_markers(real);
}

void zjisti_tlacitka() {
  using namespace world;
  if (fictive_human == nullptr) return;  // the unit data is not set up
  TKQUnit* const active = ActiveUnit;
  fictive_unit = CopyToFictive(active);
  fictive_considered = nullptr;
  g_preview = {};
  TKQHuman* h = as_human(fictive_unit);
  if (h != nullptr) {
    // Inside a building the person stays the preview unit and is seated alone in the building's
    // copy. Inside a vehicle the vehicle becomes the preview unit, with the person as its driver.
    if (const TKQBuilding* in = as_building(h->jeuvnitr.get())) {
      fictive_building->CopyFrom(*in, true);
      seat_alone(*fictive_building, *h);
      fictive_building->selected = 1;
    } else if (const TKQVehicle* car = as_vehicle(h->jeuvnitr.get())) {
      fictive_vehicle->CopyFrom(*car, true);
      fictive_vehicle->driver = h;
      h->jeuvnitr = fictive_vehicle;
      fictive_unit = fictive_vehicle;
    }
  } else if (TKQVehicle* v = as_vehicle(fictive_unit); v != nullptr && v->driver != nullptr) {
    // The driver is copied as well and linked to the vehicle's copy, so that tasks such as 'U'
    // change neither real unit.
    fictive_human->CopyFrom(*v->driver, true);
    fictive_human->jeuvnitr = v;
    v->driver = fictive_human;
  }
  if (fictive_unit != nullptr) {
    g_preview.ready = unit_ready(*fictive_unit) && fictive_unit->activity != act_build;
    if (TKQBuilding* b = as_building(fictive_unit)) {
      const std::int32_t k = building_kind(b->druh);
      TKQBuilding* factory = as_building(b->exts[1]);
      if (k >= kFirstExtension && k <= kLastExtension && factory != nullptr) {
        // An extension is shown as its factory. fictive_building is the preview unit here, so this
        // overwrites it in place; the kind and the factory pointer were read beforehand, and
        // readiness is taken again from the factory.
        fictive_building->CopyFrom(*factory, true);
        g_preview.ready = unit_ready(*factory) && factory->activity != act_build;
      }
    }
    const std::int32_t side = fictive_unit->strana;
    // Has to run before the Shift part, because copying the real state afterwards would wipe out
    // what mark_researched sets for running and queued research.
    for (std::int32_t t = 1; t <= maxtechs; ++t)
      if (side_in_range(side) && techs[t][side].def) fictive_techs[t] = techs[t][side];
  }

  const bool shift = shift_down();
  // Runs on every pass, so releasing Shift clears the markers. It needs fictive_unit to be set,
  // since slot 0 takes its number.
  zjisti_tlacitka_reset_vlajecek();
  if (shift) zjisti_tlacitka_SeShiftem();

  // A person inside a building is treated as the building.
  TKQUnit* considered = fictive_unit;
  bool ready = g_preview.ready;
  h = as_human(fictive_unit);
  if (h != nullptr && as_building(h->jeuvnitr.get()) != nullptr) {
    TKQBuilding* b = as_building(h->jeuvnitr.get());
    if (strict_checks()) ZARN_ASSERT(b == fictive_building, kModule);
    if (b != fictive_building) {  // the pass changes copies only
      fictive_building->CopyFrom(*b, true);
      seat_alone(*fictive_building, *h);
      b = fictive_building;
    }
    // With Shift the building's present activity counts as done, so it does not influence
    // unit_ready on the next line.
    if (shift) b->activity = act_none;
    ready = unit_ready(*b);
    const TKQHuman* real = as_human(active);
    const TKQBuilding* real_b = real != nullptr ? as_building(real->jeuvnitr.get()) : nullptr;
    // Selection comes from the real building the person is in. For a building entered only in the
    // preview it is 0, unless the real person is in some other building, whose flag is then used.
    b->selected = real_b != nullptr ? real_b->selected : 0;
    considered = b;
  }
  fictive_considered = considered;
  fictive_ready = ready;
  cpTechType = GetUnitTechType(considered);
  cpTechTypePANX = GetUnitTechType_PANX(considered);

  // Icon states.
  const TCursorState mode = GetCursorState();
  // In a cursor mode other than these two the pass leaves the icon states as they are.
  if (mode == CursorState_Normal) {
    const bool usable = considered != nullptr && considered->strana == ktery_hrac && ready;
    // Gives every icon a common starting state; the construction rules below then refine it for
    // builders.
    for (TIconName& n : IconNames) set_state(n.State, usable ? TIconStateState::Normal : TIconStateState::Hidden);
    // Builders are people and vehicles whose base weapon is one of the two cranes.
    const bool builder = usable && (as_human(considered) != nullptr ||
                                    (as_vehicle(considered) != nullptr &&
                                     (unit_base_weapon(*considered) == us_crane || unit_base_weapon(*considered) == ru_crane)));
    if (builder) {
      TButtonStateRules rules;
      rules.DescribeUnit(considered, shift);
      rules.FCurUnitReady = ready;
      // Feeds the icon's present state in as the default and writes the result back to the same
      // entry. Icons without an index are skipped.
      auto rule = [&](int icon) {
        const int i = GetIconTypeIndex(icon);
        if (i >= 0) rules.GetButtonState_Engineer(icon, IconNames[i].State.State, IconNames[i].State);
      };
      for (int icon = IT_B_Depot; icon <= IT_B_Turret; ++icon) rule(icon);
      for (int icon = IT_FE_Track; icon <= IT_FE_Laser; ++icon) rule(icon);
      // Set after the loops, so that no rule run there can leave this icon visible.
      if (const int i = GetIconTypeIndex(IT_FE_Radio); i >= 0) set_state(IconNames[i].State, TIconStateState::Hidden);
      rule(ITG_BuildResources);
      rule(ITG_Build_Fortification);
      rule(ITG_FactoryAddExtension);
    }
  } else if (mode == CursorState_WaitForTarget) {
    for (TIconName& n : IconNames)
      set_state(n.State, n.Icon == IT_Stop || n.Icon == IT_FortStop ? TIconStateState::Normal : TIconStateState::Hidden);
  }

  // With no preview unit the panel type follows a selected unit of another side, unless that side
  // is a friend of the player.
  if (fictive_unit == nullptr) {
    const TKQUnit* sel = SelectedUnit;
    if (sel != nullptr && sel->strana != ktery_hrac && side_in_range(sel->strana) &&
        attitudes[ktery_hrac][sel->strana] != attitude_friend) {
      if (as_human(sel) != nullptr) cpTechType = TT_Human;
      if (as_vehicle(sel) != nullptr) cpTechType = TT_Vehicle;
      if (as_building(sel) != nullptr) cpTechType = TT_Building;
    }
    // Tested last, so a vehicle in ipdata overrides the type taken from the selection.
    if (ipdata.number != 0 && ipdata.utype == typ_vehicle) cpTechType = TT_Vehicle;
  }
  fictive2_ukol = considered != nullptr ? considered->ukol : nullptr;
  clear_tasks();
}

// ---- Group and base queries -----------------------------------------------------

bool zjisti_tlacitka_IsSomeTechVisible(int icon) { return world::IconGroupVisible(icon); }
bool IsSomeTechEnabled(int icon) { return world::IconGroupEnabled(icon); }

// A workshop is enough; it does not have to be upgraded to a factory. Buildings that are not
// placed do not count.
bool zjisti_tlacitka_FactoryExists(std::int32_t side, std::int32_t nation) {
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    const TKQBuilding* b = world::as_building(world::jednotky[n]);
    if (b == nullptr || !b->placed || b->strana != side || b->narod != nation) continue;
    const std::int32_t k = kind_of(*b);
    if (k == world::b_workshop || k == world::b_factory) return true;
  }
  return false;
}

std::int32_t zjisti_tlacitka_BasesCount(std::int32_t side) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= world::nbases; ++i)
    if (world::bases[i] != nullptr && world::bases[i]->side == side) ++n;
  return n;
}

bool UUIData_GetRestricts(std::int32_t kind, std::int32_t side) {
  // A negative kind gives true, unlike GetRestricts in frontend/u_commstates.h. A kind or side
  // outside the table gives false.
  if (kind < 0) return true;
  return world::trestricts::in_range(kind) && side_in_range(side) && world::restricts[kind][side];
}

// ---- Technology states -------------------------------------------------------------

void Tech2ISH(TIconState& r, std::int32_t a, std::int32_t b, bool plus) {
  // a is the technology and b the side. Researched gives Normal, enabled but not researched gives
  // greyed with the missing-requirement text, and anything else is hidden, as is everything when
  // plus is false.
  const world::ttech* t = tech_of(a, b);
  if (!plus || t == nullptr) return set_state(r, TIconStateState::Hidden);
  if (t->res) return set_state(r, TIconStateState::Normal);
  if (t->enab) return disable(r, tech_reason(a));
  set_state(r, TIconStateState::Hidden);
}

void Tech2ISHR(TIconState& r, std::int32_t a, std::int32_t b, bool plus, bool req) {
  Tech2ISH(r, a, b, plus);
  if (plus && !req) set_state(r, TIconStateState::Hidden);
}

// With plus and req met, a false d greys the button with the given reason whatever the
// technology's state, even where Tech2ISH had hidden it. Tech2ISHD below differs: it greys only a
// button that came out Normal.
void Tech2ISHRD(TIconState& r, std::int32_t a, std::int32_t b, bool plus, bool req, bool d, std::int32_t reason) {
  Tech2ISH(r, a, b, plus);
  if (!plus) return;
  if (!req)
    set_state(r, TIconStateState::Hidden);
  else if (!d)
    disable(r, lang_reason(reason));
}

void Tech2ISHD(TIconState& r, std::int32_t a, std::int32_t b, bool plus, bool disable_it, std::int32_t reason) {
  Tech2ISH(r, a, b, plus);
  if (r.State == TIconStateState::Normal && disable_it) disable(r, lang_reason(reason));
}

// One researched technology of the two is enough. The last test still hides the button unless
// plus1 with r1, or plus2 with r2, holds. A greyed button names the reason of the first
// technology, a.
void Tech2ISHR2(TIconState& r, std::int32_t a, std::int32_t b, bool plus1, bool r1, std::int32_t c, std::int32_t d,
                bool plus2, bool r2) {
  const world::ttech* t1 = tech_of(a, b);
  const world::ttech* t2 = tech_of(c, d);
  if (plus1 || plus2) {
    if ((t1 != nullptr && t1->res) || (t2 != nullptr && t2->res))
      set_state(r, TIconStateState::Normal);
    else if (!(t1 != nullptr && t1->enab) && !(t2 != nullptr && t2->enab))
      set_state(r, TIconStateState::Hidden);
    else
      disable(r, tech_reason(a));
  } else {
    set_state(r, TIconStateState::Hidden);
  }
  if (!((plus1 && r1) || (plus2 && r2))) set_state(r, TIconStateState::Hidden);
}

// Needs both technologies. The reason names the first one still missing: with tech1 researched and
// tech2 only enabled, the text is that of tech2. If either is not even enabled, the button is
// hidden.
void TechTech2ISH(TIconState& r, std::int32_t tech1, std::int32_t tech2, std::int32_t side, bool plus) {
  const world::ttech* t1 = tech_of(tech1, side);
  const world::ttech* t2 = tech_of(tech2, side);
  if (!plus || t1 == nullptr || t2 == nullptr) return set_state(r, TIconStateState::Hidden);
  if (t1->res && t2->res) return set_state(r, TIconStateState::Normal);
  if (!t1->enab || !t2->enab) return set_state(r, TIconStateState::Hidden);
  disable(r, tech_reason(t1->res ? tech2 : tech1));
}

// b decides whether the button shows at all and plus whether there is anything left to research.
void TechResearch2HD(TIconState& r, bool b, bool plus) {
  if (!b) return set_state(r, TIconStateState::Hidden);
  if (plus) return set_state(r, TIconStateState::Normal);
  disable(r, lang_reason(TID_msg_all_technologies_invented));
}

void Bool2HD(TIconState& r, bool b, bool d, std::int32_t reason) {
  if (!b) return set_state(r, TIconStateState::Hidden);
  if (d) return set_state(r, TIconStateState::Normal);
  disable(r, lang_reason(reason));
}

std::u16string IT2DisReason(int icon) {
  const int i = world::GetIconTypeIndex(icon);
  return i >= 0 ? lang_reason(world::IconNames[i].HintReq) : u"";
}

void CS2IS(const TKQBuilding* budova, bool enab, TIconState& r) {
  if (!enab || budova == nullptr) return set_state(r, TIconStateState::Hidden);
  // Filled in by je_mozne_tohle_vozidlo when it refuses the design. It stays 0, and the button is
  // greyed without a text, when the lists are not valid or a choice lies beyond its table.
  std::int32_t reason = 0;
  if (seznamiValid()) {
    // Lists 1 to 4 hold chassis, engine, control and weapon; this takes the part number of the
    // selected row in list l.
    auto chosen = [](std::int32_t l) { return Seznam[std::size_t(l)][std::size_t(SeznamI[std::size_t(l)])].i; };
    const std::int32_t chassis = chosen(1), engine = chosen(2), control = chosen(3), weapon = chosen(4);
    const bool in_tables = chassis <= world::maxchassis && engine <= world::maxengines &&
                           control <= world::maxcontrols && weapon <= world::maxweapons;
    if (in_tables && world::je_mozne_tohle_vozidlo(chassis, engine, control, weapon, budova, reason))
      return set_state(r, TIconStateState::Normal);
  }
  disable(r, lang_reason(reason));
}

void valid_tech(std::int32_t t, std::int32_t s, std::int32_t n, TIconState& r, const TKQBuilding* /*budova*/) {
  if (!tech_in_range(t) || !side_in_range(s)) return set_state(r, TIconStateState::Hidden);
  const world::ttech& ft = world::fictive_techs[t];
  const world::tdeftech& def = world::deftechs[t];
  // These technologies come in lines of three levels, and only the first two have a successor.
  // Offset 4 from tech_Tech1 gives 4 % 3 = 1 and has one; offset 5 gives 2 and ends its line. A
  // researched level is hidden once the next is enabled, so the line shows one step at a time.
  const bool numbered_line = t >= world::tech_Tech1 && t <= world::tech_Bio3 && (t - world::tech_Tech1) % 3 != 2;
  if (numbered_line && ft.res && world::fictive_techs[t + 1].enab) return set_state(r, TIconStateState::Hidden);
  const bool nation_may = n >= 1 && n <= 3 && def.nations[n];
  // Tested before enab, so a researched technology shows as Invented even if it is no longer
  // enabled.
  if (ft.res && nation_may) return set_state(r, TIconStateState::Invented);
  if (!(nation_may && ft.enab)) return set_state(r, TIconStateState::Hidden);
  bool people = false;
  // The side must have at least one nation that the technology's definition also allows; otherwise
  // the button is hidden.
  for (std::int32_t k = 1; k <= 3; ++k) people = people || (world::MikroParams[s].Nations[k] && def.nations[k]);
  if (!people) return set_state(r, TIconStateState::Hidden);
  // A requirement of 0 means none. Requirements are checked in the preview table, so with Shift
  // held queued research already satisfies them. The first one missing supplies the reason.
  for (const std::int32_t req : {std::int32_t(def.req1), std::int32_t(def.req2)})
    if (req != 0 && tech_in_range(req) && !world::fictive_techs[req].res) return disable(r, tech_reason(req));
  if (t == world::tech_Artifact) {
    // Checked after the requirements, so a missing requirement is reported before the side's
    // artifact switch.
    if (world::artifact_tech[s]) return set_state(r, TIconStateState::Normal);
    return disable(r, lang_reason(TID_msg_Artefact_tech_disabled));
  }
  set_state(r, TIconStateState::Normal);
}

}  // namespace frontend
