/*
 * Removes units from the game: destroy_unit cuts the links to a unit, takes it off the map, lets
 * the routine for its kind release what it owns, and then frees the object. It calls itself for
 * units that go down with the first one, such as behemoth parts or occupants that are not persons.
 * Links are usually cleared before such a nested call, so that the inner destruction does not come
 * back to the outer unit. The work rests on shared tables, namely jednotky for units, hexes for
 * the map, bases and the crate list, and these must still exist while units are being destroyed.
 * destroy_game_structures therefore frees the map last.
 */
#include "world/udestroy.h"

#include <exception>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/ubases.h"
#include "world/ubflags.h"
#include "world/ucargo.h"
#include "world/ucorpses.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/uenv.h"
#include "world/ugameinit_game.h"
#include "world/uinfo.h"
#include "world/ulasers.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uscript_events.h"
#include "world/ushapes.h"
#include "world/usight.h"
#include "world/usimulation_calls.h"
#include "world/utasks.h"
#include "world/utick.h"
#include "world/uview.h"

namespace world {

void (*ukony_predchazejici_zruseni_jednotky)(TKQUnit* unit) = nullptr;

namespace {

constexpr const char* kModule = "UUnits";
constexpr std::int32_t kind_wall = 40;

// Compares addresses without reading the unit, so a slot that meanwhile holds another unit under
// the same number is left alone.
void clear_slot(std::int32_t n, const TKQUnit* u) {
  if (decltype(jednotky)::in_range(n) && n > 0 && jednotky[n] == u) jednotky[n] = nullptr;
}

void release_faces(std::int32_t n) {
  if (!decltype(UnitFaces)::in_range(n)) return;
  view().DestroyFaceList(UnitFaces[n]);
}

void free_portrait(TKQHuman& h) {
  if (h.portret != nullptr) view().free_portrait(h);
}

// Raises the error again with the function's heading in front.
template <typename F>
void with_procedure(const char* procedure, F&& body) {
  // Nested destructions each add their heading, so an error in a behemoth part carries the heading
  // once for the part and again for the behemoth.
  try {
    body();
  } catch (const foundation::Exception& e) {
    throw foundation::Exception(procedure + e.message());
  } catch (const std::exception& e) {
    throw foundation::Exception(procedure + std::string(e.what()));
  }
}

// The number a multiplayer death takes so that every peer numbers alike;
// none (0) once the table's last number is handed out.
std::int32_t take_multiplayer_number() {
  // With njednotek at 57 this returns 58 and empties that slot; at maxjednotek it changes nothing.
  if (njednotek >= maxjednotek) return 0;
  ++njednotek;
  jednotky[njednotek] = nullptr;
  return njednotek;
}

// The artefact units that fall out of a dying unit.
std::int32_t falling_artefact(TKQUnit& u) {
  // A unit that passes unit_carry is judged by its own load, and otherwise a vehicle is judged by
  // what its driver carries. A person yields at most 1; a vehicle yields a tenth of its load
  // rounded down, so 25 gives 2 and 9 gives none.
  if (unit_carry(u, true)) {
    if (TKQHuman* h = as_human(&u)) return h->conese == mat_artefact ? 1 : 0;
    if (TKQVehicle* v = as_vehicle(&u)) {
      const std::int32_t a = v->Kolik_ceho_veze[mat_artefact] / 10;
      return a > 0 ? a : 0;
    }
    return 0;
  }
  if (TKQVehicle* v = as_vehicle(&u))
    if (TKQHuman* d = as_human(v->driver)) return d->conese == mat_artefact ? 1 : 0;
  return 0;
}

// Removes the person from the occupant list; false when it is not there.
bool leave_occupants(parray<TKQUnit*, 1, 16>& uvnitr, std::uint8_t& nuvnitr, const TKQUnit* person) {
  const std::int32_t n = nuvnitr < 16 ? nuvnitr : 16;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (uvnitr[i] != person) continue;
    // Closes the gap and keeps the order: taking B out of A, B, C leaves A, C and an empty third
    // place.
    for (std::int32_t j = i; j < n; ++j) uvnitr[j] = uvnitr[j + 1];
    uvnitr[n] = nullptr;
    --nuvnitr;
    return true;
  }
  return false;
}

// The builder of a building that leaves the map steps out onto the first
// entrance or neighbour hex it can stand on; with none it is destroyed.
void release_builder(TKQBuilding& b) {
  TKQUnit* z = b.zednik;
  if (z == nullptr) return;
  // The link goes first, so neither the placing nor the destruction of the builder finds it still
  // tied to this building.
  b.zednik = nullptr;
  // Entrances are tried before the surrounding hexes. Shape points are offsets, so a point (1, 0)
  // of a building at (10, 5) means hex (11, 5).
  for (const thexshape* s : {b.vchody, b.okoli}) {
    if (s == nullptr) continue;
    const std::int32_t n = shape_points(*s);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t x = b.xs + s->points[std::size_t(i)].x, y = b.ys + s->points[std::size_t(i)].y;
      if (call_zkus_jet1(z, x, y, 6) <= 0) continue;
      z->xs = x;
      z->ys = y;
      // A person with odhrace set also gets the new hex as home position.
      if (z->odhrace) {
        z->domovx = x;
        z->domovy = y;
      }
      if (TKQHuman* h = as_human(z)) h->jeuvnitr = nullptr;
      z->novacinnost = true;
      simulation::place_unit_extra_correctly(z, 1);
      update_unit_parameters_simple(*z);
      return;
    }
  }
  destroy_unit(z, false);
}

// Every base that has the building for its depot loses it: taken off the
// map, a depot's own base number is cleared while its base still names it.
void remove_bases_of(TKQBuilding& b) {
  // Counts down and compares with nbases again in each round, because remove_base may shorten the
  // table during the loop.
  for (std::int32_t k = nbases; k >= 1; --k)
    if (k <= nbases && bases[k] != nullptr && bases[k]->depot == &b) {
      b.base = std::int16_t(k);
      remove_base(b);
    }
}

}  // namespace

TKQHuman* VytvorMrtvolku(const TKQHuman& p) {
  std::int32_t n = 0;
  if (Multiplayer) {
    n = take_multiplayer_number();
  } else {
    n = FindFreeUnitSlot();
  }
  // Covers both a table without a free number and a number whose slot is still taken; callers have
  // to accept that no record is made.
  if (n <= 0 || jednotky[n] != nullptr) return nullptr;

  auto* r = new TKQHuman;
  r->DeadUnit = true;
  r->cislo = std::int16_t(n);
  r->SortNumber = p.SortNumber;
  r->trvaninapadu = p.cislo;
  r->strana = p.strana;
  r->narod = p.narod;
  r->jmeno = p.jmeno;
  r->pohlavi = p.pohlavi;
  r->povolani = p.povolani;
  r->health = full_health;
  r->maxhealth = full_health;
  r->xs = p.xs;
  r->ys = p.ys;
  r->skills = p.skills;
  r->bskills = p.bskills;
  r->experiences = p.experiences;
  r->limits = p.limits;
  r->attr = p.attr;
  r->AktivniUtok = p.AktivniUtok;
  r->typ_utoku = p.typ_utoku;
  r->rychlost = p.rychlost;
  r->obrana = p.obrana;
  r->dulezitost = p.dulezitost;
  r->last_mission = p.last_mission;
  r->barvakuze = p.barvakuze;
  r->barvavlasu = p.barvavlasu;
  r->colorkod = p.colorkod;
  r->chlavy = p.chlavy;
  r->typxichtu = p.typxichtu;
  r->galery = p.galery;
  r->cxichtu = p.cxichtu;
  r->randomseed = p.randomseed;
  r->Herec = p.Herec;
  r->Voice = p.Voice;
  if (p.portret != nullptr) r->portret = view().dead_portrait(p);
  jednotky[n] = r;
  unitgrid_note(*r);
  // Raised only after the record stands in the table, so a script that receives the number can
  // look the record up.
  events::VELM_event1(events::SE_UnitBury, n);
  return r;
}

void destroy_unit(TKQUnit*& obj, bool CreateDeadUnit, bool) {
  with_procedure("procedure destroy_unit(obj:PKQUnit; CreateDeadUnit: Boolean = True; Force: Boolean = False); ", [&] {
    // obj stays untouched until the end, while u is the working pointer that the freeing routines
    // set to nullptr.
    TKQUnit* u = obj;
    if (u == nullptr) return;

    // A body that a script put on the map leaves it as any unit does.
    if (u->DeadUnit && !u->placed) {
      clear_slot(u->cislo, u);
      release_faces(u->cislo);
      if (TKQHuman* h = as_human(u)) free_portrait(*h);
      delete u;
      obj = nullptr;
      return;
    }

    // Number 0 means that no unit is protected. The caller's pointer stays valid on this path, so
    // a caller must not take a return from here as proof that the unit is gone.
    if (NoDestroyUnit != 0 && NoDestroyUnit == u->cislo) {
      WillBeDestroyed = u->cislo;
      return;
    }

    TKQHuman* const human = as_human(u);
    TKQVehicle* const vehicle = as_vehicle(u);
    TKQBuilding* const building = as_building(u);

    // Done while the person is still whole, since the record copies its fields. Off a running
    // game, or in the editor, neither a record nor a number is taken.
    if (CreateDeadUnit && !u->DeadUnit && world::GameRunning && !edit_mode && human != nullptr) {
      if (human->strana == ktery_hrac) {
        VytvorMrtvolku(*human);
        simulation::DialogLog(nullptr, foundation::LangGetString(385) + u": " + Get_jmeno(human->jmeno.str()),
                              simulation::lt_Dead, human->ys, human->xs, simulation::la_CenterOnPlace);
      } else if (Multiplayer) {
        // The number itself is not needed here; only the count has to advance in step with the
        // peer that makes a record.
        take_multiplayer_number();
      }
    }

    if (nvlajecek > 0 && (ktery_hrac == 0 || u->strana == ktery_hrac)) {
      nvlajecek = 0;
      mvlajecek = 0;
      ikony_zmeneny = true;
    }

    // Read now because the object is already freed when the artefact is created near the end.
    const std::int32_t x0 = u->xs, y0 = u->ys;
    const std::int32_t artefact = falling_artefact(*u);

    if (Unit_is_DoubleLaser(*u))
      Unlink_DoubleLaser(*u);
    else if (Unit_is_TimeLapser(*u))
      Unplace_TimeLapser(*u);

    if (vehicle != nullptr && vehicle->controler == controler_radar && vehicle->Remote_driver != nullptr) {
      UnlinkVehicle(vehicle);
    } else if (human != nullptr && human->RemoteCount > 0) {
      UnlinkVehiclesFromHuman(human);
    } else if (building != nullptr && Unit_is_Teleport(*u) && building->TeleportExit.x != 0) {
      Destroy_source(building->TeleportExit.x, building->TeleportExit.y, spec_TeleportExit);
    } else if ((u->activity == act_recycle ||
                (building != nullptr && u->activity == act_suspend && building->suspend == act_recycle)) &&
               u->cilcinnosti != nullptr && u->cilcinnosti != u) {
      // The link is cut before the nested call, and placed is set to false so that the target
      // takes the branch for units off the map and its hex marks are not cleared a second time.
      TKQUnit* target = u->cilcinnosti;
      u->cilcinnosti = nullptr;
      target->placed = false;
      destroy_unit(target, false);
    }

    // In the first half of a teleport the unit still stands at its old hex but already holds the
    // destination. With nfazi at 10 this covers phases 0 to 4. The position is switched to the
    // destination just for the removal and then restored, because the removal from the map further
    // down needs the real one.
    if (u->activity == act_teleport && u->faze < u->nfazi / 2) {
      const std::int32_t x = u->xs, y = u->ys;
      const std::uint8_t s = u->smer;
      u->xs = u->cincilx;
      u->ys = u->cincily;
      u->smer = std::uint8_t(u->cinparam);
      simulation::remove_unit_correctly(u, 0);
      u->xs = x;
      u->ys = y;
      u->smer = s;
    }

    if (u == ActiveUnit) {
      view().cursor_back_to_normal();
      if (SelectedUnit == u) {
        SelectedUnit = nullptr;
        u->SelectedCount = 0;
      }
      ActiveUnit = nullptr;
    }
    if (u == SelectedUnit) {
      view().cursor_back_to_normal();
      SelectedUnit = nullptr;
    }

    simulation::zrus_podane_i_plnene_zadosti(u);
    simulation_calls().forget_destroyed_unit(u);

    // Crates end here: they live in their own list instead of the unit table, so the steps below
    // do not apply to them.
    if (u->FTyp == typ_unit) {
      view().obj_draw_jednotka_opustila_mapu(u);
      destroy_crates(u);
      obj = nullptr;
      return;
    }

    jednotky_zmeneny = true;
    // The hook runs while the unit is still in the table and, if placed, on the map, so it can
    // still read the unit's number and links.
    if (ukony_predchazejici_zruseni_jednotky) ukony_predchazejici_zruseni_jednotky(u);
    simulation_calls().reassign_tasks_of_destroyed(u);

    if (vehicle != nullptr && vehicle->typ_vozidla == typvozidla_behemoth) {
      for (TKQVehicle*& part : vehicle->BehemothWeapons) {
        TKQUnit* w = part;
        // Emptied before the nested call, so the part's own destruction no longer finds itself in
        // this list.
        part = nullptr;
        if (w != nullptr && w != u) destroy_unit(w, false);
      }
    } else if (vehicle != nullptr && Unit_is_Behemoth(vehicle->BehemothWeapons[1])) {
      // A weapon part destroyed on its own leaves its behemoth's list: at the
      // end of a game the table order destroys a captured behemoth, which took
      // a new number, after its parts.
      for (TKQVehicle*& part : vehicle->BehemothWeapons[1]->BehemothWeapons)
        if (part == vehicle) part = nullptr;
    }

    // A placed unit goes through the full removal. The other branches only cut links, because a
    // unit that is off the map has no hex marks to clear.
    if (u->placed) {
      remove_unit_from_map(*u);
    } else if (human != nullptr && as_vehicle(human->jeuvnitr) != nullptr) {
      TKQVehicle* v = as_vehicle(human->jeuvnitr);
      // Looks around for the vehicle while the driver is still linked; the link is cut on the next
      // line.
      if (v->placed) simulation::rozhledni_se(v, 0);
      if (v->driver == human) v->driver = nullptr;
      human->jeuvnitr = nullptr;
    } else if (vehicle != nullptr && vehicle->driver != nullptr) {
      if (TKQHuman* d = as_human(vehicle->driver)) d->jeuvnitr = nullptr;
      vehicle->driver = nullptr;
    } else if (building != nullptr) {
      // Off the map: its occupants, off the map too, leave it, and a base
      // that still has it for its depot loses it.
      const std::int32_t n = building->nuvnitr < 16 ? building->nuvnitr : 16;
      for (std::int32_t i = 1; i <= n; ++i) {
        TKQUnit* occupant = building->uvnitr[i];
        building->uvnitr[i] = nullptr;
        if (TKQHuman* p = as_human(occupant))
          p->jeuvnitr = nullptr;
        else if (occupant != nullptr)
          destroy_unit(occupant, false);
      }
      building->nuvnitr = 0;
      if (TKQHuman* z = as_human(building->zednik); z != nullptr && z->jeuvnitr == building) z->jeuvnitr = nullptr;
      building->zednik = nullptr;
      remove_bases_of(*building);
    }

    view().zrus_zvuky_jednotky(u);

    if (human != nullptr) {
      destroy_human_informations(*human);
    } else if (vehicle != nullptr) {
      destroy_vehicle_informations(*vehicle);
    } else if (building != nullptr) {
      destroy_building_informations(*building);
    }

    view().obj_draw_jednotka_opustila_mapu(u);
    // Remembered as a flag because the next call frees the object and leaves human, vehicle and
    // building dangling; none of them may be used after it.
    const bool was_building = building != nullptr;
    destroy_unit_structure(u);

    // Comes after the unit has left its hex, so the artefact does not meet the dying unit there.
    if (artefact > 0) CreateArtefact(x0, y0, artefact);

    if (was_building) {
      // Extensions and power are worked out again only once the building is gone, so that it no
      // longer counts.
      update_extensions(0);
      resolve_power(0);
    }
    obj = nullptr;
  });
}

// Works in three steps: cut the links to carrier or contents, clear the unit's own hexes, then put
// released persons on the map. The persons have to wait in a list, since they can be placed only
// after the building has gone.
void remove_unit_from_map(TKQUnit& u) {
  TKQHuman* const human = as_human(&u);
  TKQVehicle* const vehicle = as_vehicle(&u);
  TKQBuilding* const building = as_building(&u);
  bool off_map = false;  // registered, but on no hex of its own
  std::vector<TKQHuman*> released;

  if (human != nullptr && as_vehicle(human->jeuvnitr) != nullptr) {
    // A person in a vehicle has no hex marks of its own, so the map removal below is skipped and
    // only the vehicle is brought up to date.
    off_map = true;
    TKQVehicle* v = as_vehicle(human->jeuvnitr);
    if (v->driver == human) v->driver = nullptr;
    simulation_calls().reassign_tasks(v, nullptr, {});
    view().prebarvi_vozidlo(*v);
    update_vehicle_parameters(*v);
    if (v->health > hranice_umirani) v->umira = 0;
  } else if (human != nullptr && as_building(human->jeuvnitr) != nullptr) {
    TKQBuilding* b = as_building(human->jeuvnitr);
    // Inside, the person's hex is the building's or another unit's: its
    // marks are not the person's to clear.
    off_map = invalid_hex(u.xs, u.ys) || hexes[u.ys][u.xs].jedn != &u;
    simulation_calls().reassign_tasks(b, nullptr, {});
    Remove_human_from_building(*b, *human);
  } else if (vehicle != nullptr) {
    if (TKQHuman* d = as_human(vehicle->driver)) {
      d->placed = false;
      d->jeuvnitr = nullptr;
    }
  } else if (building != nullptr) {
    const std::int32_t n = building->nuvnitr < 16 ? building->nuvnitr : 16;
    for (std::int32_t i = 1; i <= n; ++i) {
      TKQUnit* occupant = building->uvnitr[i];
      building->uvnitr[i] = nullptr;
      if (occupant == nullptr) continue;
      if (TKQHuman* p = as_human(occupant)) {
        // Spreads the occupants over the six neighbours: the first goes to direction 1, the sixth
        // to direction 0 and the seventh to direction 1 again. This is only a starting position,
        // tested further down.
        p->xs = building->xs + dxh[std::size_t(i % 6)];
        p->ys = building->ys + dyh[std::size_t(i % 6)];
        p->nadvou = false;
        p->jeuvnitr = nullptr;
        p->activity = 0;
        released.push_back(p);
      } else {
        // An occupant that is not a person cannot step out and is destroyed without a record.
        destroy_unit(occupant, false);
      }
    }
    building->nuvnitr = 0;
    // The range stays until the sight is taken back below.
    release_builder(*building);
    remove_bases_of(*building);
  }

  if (!off_map) simulation::remove_unit_extra_correctly(&u, 1);

  for (TKQHuman* p : released) {
    // The loss stops at 0, so health does not become negative.
    p->health = p->health > zraneni_po_vybuchle_budove ? p->health - zraneni_po_vybuchle_budove : 0;
    update_human_parameters(*p);
    p->novacinnost = true;
    if (simulation::can_place_unit(p)) {
      simulation::place_unit_extra_correctly(p, 1);
    } else {
      // Without a free place the person dies. Clearing placed keeps destroy_unit from removing it
      // from a hex it never took, and the true argument lets it leave a dead-person record.
      p->placed = false;
      TKQUnit* gone = p;
      destroy_unit(gone, true);
    }
  }
  if (!released.empty()) {
    const bool placed = u.placed;
    // The building is shown as unplaced only while sight is worked out again, then gets its flag
    // back for the code that follows.
    u.placed = false;
    simulation::reset_LOS();
    u.placed = placed;
  }

  u.dohled = 0;
  renew_inside_flags();
  if (building != nullptr) view().Update_selection(ActiveUnit, true, false);
}

void destroy_unit_informations(TKQUnit& u) {
  // The shape in tvar is freed only for velikost 0; at other sizes the pointer is left as it is.
  if (u.velikost == 0) destroy_shape(u.tvar);
  simulation::destroy_unit_tasks(&u);
}

void destroy_human_informations(TKQHuman& h) {
  destroy_unit_informations(h);
  if (h.charge > 0) simulation_calls().remove_charge(h.charge);
  // A safety net for a person still linked to a carrier at this point: it leaves both the occupant
  // list and the driver or builder field, since either would otherwise point at freed memory.
  if (TKQUnit* carrier = h.jeuvnitr) {
    if (TKQVehicle* v = as_vehicle(carrier)) {
      if (v->driver == &h) v->driver = nullptr;
      leave_occupants(v->uvnitr, v->nuvnitr, &h);
    } else if (TKQBuilding* b = as_building(carrier)) {
      leave_occupants(b->uvnitr, b->nuvnitr, &h);
      if (b->zednik == &h) b->zednik = nullptr;
    } else {
      consistency_failure("Link error: Destroy human in unknown", kModule, __LINE__);
    }
    h.jeuvnitr = nullptr;
  }
  view().zrus_paletu_cloveka(h);
}

void destroy_vehicle_informations(TKQVehicle& v) {
  destroy_unit_informations(v);
  view().zrus_paletu_vozidla(v);
}

void destroy_building_informations(TKQBuilding& b) {
  destroy_unit_informations(b);
  destroy_shape(b.vchody);
  destroy_shape(b.okoli);
  view().zrus_paletu_zbrane_pro_budovu(b);
  view().zrus_paletu_budovy(b);
  // Needs the position, so it has to run before the structure is freed.
  if (building_kind(b.druh) == kind_wall) RemoveWall(b.xs, b.ys);
}

void destroy_unit_structure(TKQUnit*& obj) {
  with_procedure("procedure destroy_unit_structure(obj:PKQUnit); ", [&] {
    TKQUnit* u = obj;
    if (u == nullptr) return;
    // The number is kept in a local because the object is gone by the time the slot is cleared.
    const std::int32_t n = u->cislo;
    if (n > 0) release_faces(n);
    if (TKQHuman* h = as_human(u)) free_portrait(*h);
    u->cislo = 0;
    // Must come before the delete, or hexes could go on pointing at freed memory.
    release_hexes_of(*u);
    delete u;
    obj = nullptr;
    if (n > 0) clear_slot(n, u);
  });
}

void destroy_crates(TKQUnit*& obj) {
  TKQUnit* crate = obj;
  if (crate == nullptr) return;
  simulation_calls().reassign_tasks(crate, nullptr, {});
  // A crate still announced is not on the map: its hex may hold another
  // unit, whose marks must stay.
  if (crate->placed) simulation::remove_unit(crate, 0);
  // link points at the pointer that leads to the node, so taking out the head of the list works
  // the same way as taking out a later node.
  tjednabedna** link = &seznam_beden;
  while (*link != nullptr && (*link)->obj != crate) link = &(*link)->next;
  ZARN_ASSERT(*link != nullptr, kModule);
  if (*link != nullptr) {
    tjednabedna* node = *link;
    *link = node->next;
    delete node;
  }
  release_hexes_of(*crate);
  delete crate;
  obj = nullptr;
}

void RemoveWall(std::int32_t x, std::int32_t y) {
  for (std::size_t d = 0; d < 6; ++d) {
    const std::int32_t nx = x + dxh[d], ny = y + dyh[d];
    if (invalid_hex(nx, ny)) continue;
    TKQBuilding* w = as_building(hexes[ny][nx].jedn);
    // The joint to drop is on the neighbour's opposite side: for the neighbour in direction 1 that
    // is bit (1 + 3) % 6 = 4. The other joints of that wall stay.
    if (w != nullptr && building_kind(w->druh) == kind_wall) w->wallframe &= std::uint8_t(~bits[(d + 3) % 6]);
  }
}

void destroy_game_structures() {
  // Comes first, because a number still held here would make destroy_unit put that unit off and
  // leave it undestroyed.
  NoDestroyUnit = 0;
  view().fleky_clear();

  ucorpses_reset();

  for (std::int32_t i = 1; i <= njednotek && i <= maxjednotek; ++i) {
    // The slot is read afresh each time, since destroying one unit can also destroy others and
    // empty their slots.
    TKQUnit* u = jednotky[i];
    if (u != nullptr) destroy_unit(u, false);
    jednotky[i] = nullptr;
  }

  while (seznam_beden != nullptr) {
    TKQUnit* crate = seznam_beden->obj;
    if (crate != nullptr) {
      // Progress depends on this call unlinking the head node. A node without an object is not
      // reached that way and is taken out in the other branch.
      destroy_unit(crate, false);
    } else {
      tjednabedna* node = seznam_beden;
      seznam_beden = node->next;
      delete node;
    }
  }

  while (nprekazek > 0) {
    // Entry 1 is destroyed again and again, which relies on the table closing up after each
    // removal; comparing the counts keeps the loop from running forever when it does not.
    const std::int32_t before = nprekazek;
    destroy_enviroment(prekazky[1]);
    if (nprekazek >= before) {  // a table out of order: forget the rest
      prekazky.fill(nullptr);
      nprekazek = 0;
    }
  }

  // Counting down still reaches each flag when a removal moves later entries forward.
  for (std::int32_t i = nbflags; i >= 1; --i) destroy_bflag(i);

  // The counts are reset only now, because destroying a building searches the bases up to nbases.
  njednotek = 0;
  nbases = 0;
  npools = 0;

  // Last, since the destructions above still read and clear hexes.
  map_kill(map);
}

}  // namespace world
