// Unit records of the map state stream: NEW_UNITS and FOGOBJ.
//
// A record is the unit's kind, its definition (what the unit-creation
// routines need to make it again) and its game state (copied field by
// field into the unit made).  A definition that can no longer be created
// drops the unit: its state is read into a scratch unit and thrown away.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "saves/umapstream_internal.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/umikrotasks.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"
#include "world/ushapes.h"
#include "world/uview.h"

namespace saves {

using namespace world;
using foundation::ind;
using foundation::ln;
using foundation::rdi;
using foundation::rdl;
using foundation::rds;
using foundation::unind;
using foundation::wrc;
using foundation::wrcln;
using foundation::wri;
using foundation::wrl;
using foundation::wrs;

namespace {

// ---- Writing --------------------------------------------------------------------------------

bool has_action_params(std::int32_t a) { return a == 18 || a == 45 || a == 46 || a == 54 || a == 55; }

// Writes the part of the record that read_definition parses and create_from turns into a new unit.
// Optional entries are left out at their default, so a change to a condition here needs the
// matching default in read_definition. The kind heading (HUMAN, VEHICLE, BUILDING or CRATE) comes
// after the common entries and carries no values of its own.
void save_definition(const TKQUnit& u) {
  wrcln(kw::DEFINITION);
  ind();
  if (!u.ident.empty()) {
    wrc(kw::IDENT);
    wrs(u.ident.view());
    ln();
  }
  // A unit with activity 59 is written as unplaced even when its placed flag is set. The creation
  // routine then makes it off the map, and StateReader::read sets placed again when it meets
  // activity 59 in the ACTION entry. The two tests on 59 have to stay together.
  if (!u.placed || u.activity == 59) wrcln(kw::UNPLACED);
  if (u.DeadUnit) wrcln(kw::DEADUNIT);
  kv(kw::POS, {u.xs, u.ys, u.smer});
  kv(kw::SIDE, {u.strana});
  kv(kw::NATION, {u.narod});
  kv(kw::HP, {u.health});
  if (const TKQHuman* h = as_human(&u)) {
    wrcln(kw::HUMAN);
    wrc(kw::NAME);
    wrs(h->jmeno.view());
    ln();
    kv(kw::SEX, {h->pohlavi});
    kv(kw::ATTR, {h->attr[1], h->attr[2]});
    kv(kw::CLASS, {h->povolani});
    if (h->dulezitost > 0) kv(kw::IMPORTANCE, {h->dulezitost});
    if (h->typxichtu == 1) {
      wrc(kw::GALERY);
      wrs(h->galery);
      wri(h->cxichtu);
      ln();
    }
    if (h->last_mission != 0) kv(kw::LAST_MISSION, {h->last_mission});
    kv(kw::BSKILLS, {h->bskills[1], h->bskills[2], h->bskills[3], h->bskills[4]});
    kv(kw::EXPERIENCES, {h->experiences[1], h->experiences[2], h->experiences[3], h->experiences[4]});
    kv(kw::COLORS, {h->barvakuze, h->barvavlasu});
    wrc(kw::COLOR_CODE);
    wrs(h->colorkod.view());
    ln();
    kv(kw::FACE, {h->cxichtu});
    if (h->agresivita != 0) kv(kw::AGGRESSIVITY, {h->agresivita});
    wrc(kw::SPEAKER);
    wrs(std::string(1, h->Herec));
    ln();
    if (h->Voice != 0) kv(kw::VOICE, {h->Voice});
    if (h->plizi) wrcln(kw::CRAWL);
    kv(kw::RANDOM_SEED, {h->randomseed});
  } else if (const TKQVehicle* v = as_vehicle(&u)) {
    wrcln(kw::VEHICLE);
    kv(kw::CHASSIS, {v->podvozek});
    kv(kw::COMBINATION, {v->motor, v->controler, v->zbran});
  } else if (const TKQBuilding* b = as_building(&u)) {
    wrcln(kw::BUILDING);
    kv(kw::TYPE, {b->druh});
    kv(kw::LEVEL, {b->level});
    kv(kw::BASE, {b->base});
    if (b->multi) kv(kw::PARAMS, {b->druh1, b->druh2});
  } else {
    wrcln(kw::CRATE);
    // The time is stored as ticks left, since the tick counter may differ after loading. With tick
    // 1000 and stav2 1035 it is 35; a stav2 at or below the current tick gives -1, which
    // create_from takes as no waiting and turns into stav2 0.
    const std::int32_t left = u.stav2 > simulation::tick ? u.stav2 - simulation::tick : -1;
    kv(kw::SIZE, {u.stav1, left});
    kv(kw::CRATE_TYPE, {u.CrateType});
  }
  unind();
  wrcln(kw::END_OF_DEFINITION);
}

// The smoke is a ring of 15 slots running from begi up to, but not including, endi. The elements
// are written oldest slot first, so the reader can lay them out again from slot 0 without knowing
// where the ring started.
void save_smoke(const TKQVehicle& v) {
  const tkour& k = v.kour;
  if (k.rand2 != 0) kv(kw::SMOKE_INTENSITY, {k.rand1, k.rand2, k.maxst});
  // Adding 15 before the remainder keeps the count non-negative when the ring has wrapped: begi 13
  // and endi 2 give (2 + 15 - 13) % 15 = 4, the slots 13, 14, 0 and 1. Equal ends mean empty, so
  // the count can't exceed 14, the limit StateReader::smoke checks.
  const std::int32_t n = (k.endi + 15 - k.begi) % 15;
  if (n == 0) return;
  wrc(kw::SMOKE_ELEMENTS);
  wri(n);
  for (std::int32_t i = 0, at = k.begi; i < n; ++i, at = (at + 1) % 15) {
    const auto& e = k.prvky[at];
    wri(e.anim);
    // An element with no running animation is stored as its anim value alone. The reader makes the
    // same test on the value just read, so both sides must agree on when the five further numbers
    // follow.
    if (e.anim > 0) {
      wri(e.typ);
      wri(e.xr);
      wri(e.yr);
      wri(e.vxr);
      wri(e.vyr);
    }
  }
  ln();
}

// Writes the fields that belong to one kind of unit, after the common state. Links to other units
// go out as numbers from ref_number, because the unit meant may come later in the stream.
// StateReader::kind_entry reads these entries back; the number and order of values after each
// keyword must match there.
void save_kind_state(const TKQUnit& u) {
  if (const TKQHuman* h = as_human(&u)) {
    wrcln(kw::HUMAN);
    if (h->limits[1] >= 0) kv(kw::LIMITS, {h->limits[1], h->limits[2], h->limits[3], h->limits[4]});
    if (h->jeuvnitr != nullptr) kv(kw::INSIDE, {ref_number(h->jeuvnitr)});
    wrc(kw::ANIM_LEGS);
    wrl(h->leva_noha);
    ln();
    if (h->TrvaniUkolu != 0) kv(kw::TASKDELAY, {h->TrvaniUkolu});
    if (h->RemoteCount != 0) kv(kw::REMOTECOUNT, {h->RemoteCount});
    if (h->Tamer != nullptr) kv(kw::TAMER, {ref_number(h->Tamer)});
    if (h->AktivniUtok != 0) kv(kw::ACTIVE_ATTACK, {h->AktivniUtok});
    if (get_class_type(*h) == 6) kv(kw::APEMAN_PARAMS, {h->OldStrach, h->OldDuvera, h->Ochoceni, h->chovani});
    if (h->charge != 0) kv(kw::CHARGE, {h->charge});
    if (h->conese > 0) kv(kw::CARGO, {h->conese, h->koliknese});
    // The OTHER entry is a prefix of four fields, and n is the position of the last one that
    // differs from its default. Later tests overwrite earlier ones, so the order of these ifs
    // matters. With cimbude 0, cislo_stavby 12 and Slept 0, n is 3 and the entry holds 3, 0, the
    // cil_lezi flag and 12.
    std::int32_t n = 0;
    if (h->cimbude != 0) n = 1;
    if (h->cil_lezi) n = 2;
    if (h->cislo_stavby != 0) n = 3;
    if (h->Slept != 0) n = 4;
    if (n > 0) {
      wrc(kw::OTHER);
      wri(n);
      wri(h->cimbude);
      if (n >= 2) wrl(h->cil_lezi);
      if (n >= 3) wri(h->cislo_stavby);
      if (n >= 4) wri(h->Slept);
      ln();
    }
  } else if (const TKQVehicle* v = as_vehicle(&u)) {
    wrcln(kw::VEHICLE);
    if (v->motor != 3) {
      wrc(kw::NEW_FUEL);
      wri(v->fuel);
      wrl(v->out_of_fuel);
      ln();
    }
    // Just a flag is stored for nastup_vystup, not the time in it. The reader starts a full
    // nvlimit again when the flag is true and sets 0 when it is false, so the time already passed
    // is not kept.
    if (v->driver != nullptr || v->nastup_vystup > simulation::tick + nvlimit) {
      wrc(kw::IS_DRIVER);
      wri(ref_number(v->driver));
      wrl(v->nastup_vystup > 0);
      ln();
    }
    if (v->Remote_driver != nullptr) kv(kw::IS_REMOTE_DRIVER, {ref_number(v->Remote_driver)});
    kv(kw::WEAPON_DEST_DIR, {v->zbran_cilsmer});
    save_smoke(*v);
    wrc(kw::ANIM);
    wri(v->anim_kola);
    wrl(v->leva_noha);
    ln();
    kv(kw::LEAN, {v->draw_nakl, v->b_nakl, v->e_nakl});
    // Each kind carried gets a CARGO entry of its own, holding kind and amount. Element 0 of the
    // array is not written: the reader adds every amount to it as the entries come in.
    for (int m = 1; m <= 4; ++m)
      if (v->Kolik_ceho_veze[m] > 0) kv(kw::CARGO, {m, v->Kolik_ceho_veze[m]});
    if (v->nuvnitr != 0) {
      wrc(kw::IS_INSIDE);
      wri(v->nuvnitr);
      for (int i = 1; i <= v->nuvnitr; ++i) wri(ref_number(v->uvnitr[i]));
      ln();
    }
    if (v->typ_vozidla == 2) {
      wrc(kw::COPY);
      wri(9);
      for (int i = 1; i <= 9; ++i) wri(ref_number(v->BehemothWeapons[i]));
      ln();
    }
    // The leading 4 is the number of values that follow. The reader also accepts 3, for an entry
    // without the weapon reference.
    if (v->podvozek == 26)
      kv(kw::SPECS, {4, v->WeaponDirection, v->WeaponDX, v->WeaponDY, ref_number(v->BehemothWeapons[1])});
    if (v->Full_search) wrcln(kw::TREE);
  } else if (const TKQBuilding* b = as_building(&u)) {
    wrcln(kw::BUILDING);
    if (b->zednik != nullptr) kv(kw::IS_MASON, {ref_number(b->zednik)});
    if (b->nuvnitr != 0) {
      wrc(kw::IS_INSIDE);
      wri(b->nuvnitr);
      for (int i = 1; i <= b->nuvnitr; ++i) wri(ref_number(b->uvnitr[i]));
      ln();
    }
    if (b->zbran != 0) kv(kw::TURRET_WEAPON, {b->zbran});
    if (!b->bname.empty()) {
      wrc(kw::ADVANTAGE);
      wrs(b->bname.view());
      ln();
    }
    // The building's kind and activity decide which production entries are written. CONSTRUCT is
    // tied to four activities, while USER_INTERFACE below depends on the kind alone and so is kept
    // for an idle building too.
    const std::uint8_t k = get_kind(b->druh);
    const std::int32_t a = b->activity;
    if ((k == 2 || k == 3) && (a == 23 || a == 24 || a == 29 || a == 30))
      kv(kw::CONSTRUCT, {b->crchassis, b->crengine, b->crcontrol, b->crweapon});
    else if (k == 6 || k == 7 || k == 8)
      kv(kw::RESEARCH, {b->research});
    else if (k == 34)
      kv(kw::TELEPORT_EXIT, {b->TeleportExit.x, b->TeleportExit.y});
    if (a == 29) kv(kw::SUSPEND, {b->suspend});
    if (b->transport != nullptr) {
      // Material 5 has no keyword of its own and is written as CANS followed by OIL. The order
      // counts: the reader sets 1 on CANS, and OIL then turns a non-zero value into 5, whereas OIL
      // on its own gives 2.
      switch (b->transport_mat) {
        case 1: wrcln(kw::CANS); break;
        case 2: wrcln(kw::OIL); break;
        case 3: wrcln(kw::DODIREZA); break;
        case 5: wrcln(kw::CANS); wrcln(kw::OIL); break;
        default: break;
      }
    }
    if (k == 2 || k == 3 || k == 32 || k == 33)
      kv(kw::USER_INTERFACE, {b->conchassis, b->conengine, b->concontrol, b->conweapon});
    if (b->Dismantlement != 0 || b->health < b->DismantleLife) {
      wrc(kw::DISMANTLE);
      // The reader demands true as the first value and refuses the load otherwise. A building that
      // doesn't meet the condition above writes no DISMANTLE entry at all, rather than one with
      // false.
      wrl(true);
      wri(b->Dismantlement);
      wri(b->DismantleLife);
      ln();
    }
  }
}

// Writes what is copied field by field into a unit that exists already. Zero and null fields are
// mostly left out and rely on the value the new unit starts with. The order is free for most
// entries, but UNITMODE must come before STATE, and the PARAMS and PATROL entries of a task must
// follow their TASK.
void save_game_state(const TKQUnit& u) {
  wrcln(kw::GAME_STATE);
  ind();
  // A crate's offset, or a person's contamination mark (127).
  if (u.CrateDX != 0 || u.CrateDY != 0) kv(kw::CRATERS, {2, u.CrateDX, u.CrateDY});
  // A crate stops here. Its amount, remaining time and type were written with the definition, and
  // none of the activity, movement or combat entries below apply to it.
  if (u.Typ() == typ_unit) {
    if (u.dluh != 0) kv(kw::POOL, {u.dluh});
    unind();
    wrcln(kw::END_OF_GAME_STATE);
    return;
  }
  wrc(kw::ACTION);
  wri(u.activity);
  wrl(u.novacinnost);
  wri(u.nfazi);
  wri(u.faze);
  ln();
  if (has_action_params(u.activity)) kv(kw::ACTION_PARAMS, {u.cincilx, u.cincily, u.cinparam});
  if (u.cilcinnosti != nullptr) kv(kw::ACTION_PARAMS2, {ref_number(u.cilcinnosti)});
  wrc(kw::MOVE);
  wri(u.dalsix);
  wri(u.dalsiy);
  wri(u.dalsismer);
  wri(u.smerpoh);
  wrl(u.nadvou);
  ln();
  wrc(kw::UNITMODE);
  wrl(u.freemode);
  wri(u.domovx);
  wri(u.domovy);
  ln();
  // This has to follow UNITMODE. On reading, UNITMODE derives zavazeni as 3 or 4 from freemode,
  // and the exact value stored here then replaces that guess.
  kv(kw::STATE, {u.zavazeni, u.nervozita});
  kv(kw::WEAPON_LOADING, {u.strileni, u.nabijeni});
  wrc(kw::ATTACK);
  wri(u.faze_strelby);
  wri(u.zbran_smer);
  wrl(u.chce_strilet);
  wri(u.kdystrilel);
  ln();
  if (u.trvaninapadu != 0) kv(kw::NOSTOP, {u.trvaninapadu});
  if (u.ukol != nullptr) {
    wrcln(kw::TASKS);
    ind();
    // The list is written from its head and the reader appends at the tail, so the tasks come back
    // in the same order.
    for (const simulation::tukol* t = u.ukol; t != nullptr; t = t->dalsi) {
      wrc(kw::TASK);
      wrs(std::string(1, t->druh));
      wri(t->cilxs);
      wri(t->cilys);
      wri(ref_number(t->cilobj));
      ln();
      // PARAMS and PATROL name no task: the reader applies them to the TASK read last. They must
      // stay within the same turn of the loop as their TASK.
      if (t->param1 != 0 || t->param2 != 0) kv(kw::PARAMS, {t->param1, t->param2});
      wrc(kw::PATROL);
      wrl(t->patrol);
      ln();
    }
    unind();
    wrcln(kw::END_OF_TASKS);
  }
  wrc(kw::PLAN);
  wri(u.plan);
  wrl(u.odhrace);
  ln();
  if (u.remx != 0 || u.remy != 0) kv(kw::REMEMBER, {u.remx, u.remy});
  // The request is written when it is the unit's own, with ci pointing back at it, and has been
  // accepted. Other requests are not saved.
  if (u.zadosti != nullptr && u.zadosti->ci == &u && u.zadosti->akceptovana > 0) {
    const ai::tzadost& z = *u.zadosti;
    wrc(kw::REQUEST);
    wri(z.delka_planu);
    // The path has delka_planu + 1 points, as index 0 counts too: a length of 2 is followed by
    // three pairs. The reader loops with the same inclusive bound and refuses lengths above
    // max_plan_cesty - 1.
    for (int i = 0; i <= z.delka_planu && i < ai::max_plan_cesty; ++i) {
      wri(z.plan_cesty[std::size_t(i)].x);
      wri(z.plan_cesty[std::size_t(i)].y);
    }
    ln();
  }
  if (u.plnena_zadost != nullptr) kv(kw::SERVE_FOR, {ref_number(u.plnena_zadost->ci)});
  if (u.transport != nullptr) kv(kw::TRANSPORT, {ref_number(u.transport)});
  kv(kw::ANIM_STATES, {u.typanim, u.stav1, u.stav2, u.stav3});
  kv(kw::MASHA_FLAG, {u.ma_vlajecku});
  kv(kw::DYING, {u.umira});
  kv(kw::SELECTION, {u.selected, u.activatetime, u.formdx, u.formdy});
  kv(kw::DRAW, {u.draw_x, u.draw_y, u.draw_ss});
  kv(kw::FROM_TO_POS, {u.b_hx, u.b_hy, u.b_s, u.e_hx, u.e_hy, u.e_s});
  kv(kw::FROM_TO_XY, {u.b_x, u.b_y, u.e_x, u.e_y});
  kv(kw::LAST_ACTION, {u.old_c});
  if (u.macro != 0) kv(kw::MC_COMMANDS, {u.macro});
  if (u.dluh != 0) kv(kw::POOL, {u.dluh});
  if (u.Expire != 0) kv(kw::EXPIRE_STOPS_TO_ATTACK, {u.Expire});
  // The value -1 means nobody in both fields, so the entry appears as soon as one of them is set.
  // The 3 is the number of values; the reader also takes 2, which leaves kdy_postrelil as it was.
  if (u.kdo_postrelil != -1 || u.strana_postrelila != -1)
    kv(kw::HIT, {3, u.kdo_postrelil, u.strana_postrelila, u.kdy_postrelil});
  if (u.SortNumber != 0) kv(kw::SORTNUM, {u.SortNumber});
  if (u.DeadUnit) wrcln(kw::DEADUNIT);
  // The nine values go out together if at least one differs from the default -1, since the entry
  // has no indices to mark single ones.
  bool unsuitable = false;
  for (int s = 0; s <= 8; ++s) unsuitable = unsuitable || u.Nevhodnost_cile[s] != -1;
  if (unsuitable) {
    wrc(kw::UNSUITABLE);
    for (int s = 0; s <= 8; ++s) wri(u.Nevhodnost_cile[s]);
    ln();
  }
  save_kind_state(u);
  unind();
  wrcln(kw::END_OF_GAME_STATE);
}

// Gives the keyword that follows the unit number. load_units_new maps the same four back to kinds
// 1 to 4. A unit of some other type stops the save with an exception, because no reader could make
// it again.
int kind_keyword(const TKQUnit& u) {
  switch (u.Typ()) {
    case typ_human: return kw::HUMAN;
    case typ_vehicle: return kw::VEHICLE;
    case typ_building: return kw::BUILDING;
    case typ_unit: return kw::CRATE;
    default: throw foundation::Exception("Save error: unit " + std::to_string(u.cislo) + " of no kind");
  }
}

// One record is UNIT, number and kind on a line, then the definition, then the state. The
// definition must come first: loading creates the unit from it, and the state needs that unit to
// write into.
void save_unit_new(const TKQUnit& u) {
  wrc(kw::UNIT);
  wri(u.cislo);
  wrcln(kind_keyword(u));
  ind();
  save_definition(u);
  save_game_state(u);
  unind();
}

// ---- Reading the definition --------------------------------------------------------------

struct Definition {
  int kind = 0;  // 1..4
  bool dead = false;
  thumancreate h;
  tvehiclecreate v;
  tbuildingcreate b;
  tcratecreate c;
  std::int32_t crate_left = -1;
  // Gives the common part inside the block that matches kind, by reference, so a change made
  // through it is seen by the creation routine that gets the whole block. It holds the values from
  // the stream once read_definition has returned.
  tunitcreate& common() {
    switch (kind) {
      case 1: return h.unitcr;
      case 2: return v.unitcr;
      case 3: return b.unitcr;
      default: return c.unitcr;
    }
  }
};

// Collects the entries into d until END_OF_DEFINITION, in whatever order they come. The common
// values gather in cr, as the stream gives them before the kind heading, and are copied into all
// four blocks at the end. The assignments before the loop are the defaults for entries the writer
// leaves out. Nothing is created here, so a failure leaves no unit behind.
void read_definition(Definition& d, std::int32_t number) {
  expect_kw(kw::DEFINITION);
  tunitcreate cr;
  // Crates live outside the numbered table and get -1. For the other kinds the caller passes the
  // number of the record, or 0 for a fogged copy.
  cr.ncislo = d.kind == 4 ? -1 : std::int16_t(number);
  cr.nplaced = true;
  d.h.herec = '@';
  d.h.nlastmission = mission_number;
  d.v.nfuel = 80;
  d.c.nCrateType = 1;
  for (;;) {
    const int k = rdk();
    switch (k) {
      case kw::END_OF_DEFINITION:
        d.h.unitcr = d.v.unitcr = d.b.unitcr = d.c.unitcr = cr;
        d.c.unitcr.ncislo = -1;
        return;
      case kw::IDENT: cr.nident = rds(); break;
      case kw::UNPLACED: cr.nplaced = false; break;
      case kw::DEADUNIT: d.dead = true; break;
      case kw::POS: {
        cr.x = rdi_in("Unit x", 0, kHexRowWidth - 1);
        cr.y = rdi_in("Unit y", 0, kHexRows - 1);
        const std::int32_t s = rdi_in("Unit direction", 0, 255);
        // A direction runs from 0 to 5. Larger bytes are accepted and turned into 0 rather than
        // refused, so 7 loads as 0.
        cr.sm = std::uint8_t(s > 5 ? 0 : s);
        break;
      }
      case kw::SIDE: cr.side = rdi_in("Unit side", 0, 8); break;
      case kw::NATION: cr.nnat = std::uint8_t(rdi_in("Unit nation", 0, 255)); break;
      case kw::HP: cr.nhp = rdi(); break;
      case kw::HUMAN: case kw::VEHICLE: case kw::BUILDING: case kw::CRATE: break;
      case kw::NAME: d.h.njmeno = rds(); break;
      case kw::SEX: d.h.npoh = std::uint8_t(rdi_in("Sex", 0, 255)); break;
      case kw::CLASS: d.h.npov = std::uint8_t(rdi_in("Class", 1, 99)); break;
      case kw::IMPORTANCE: d.h.nimp = std::uint8_t(rdi_in("Importance", 0, 255)); break;
      case kw::ATTR: d.h.nattr[1] = rdi(); d.h.nattr[2] = rdi(); break;
      // BSKILLS and EXPERIENCES set setexp, which makes create_from put the stored experience
      // straight into the person. The SKILLS form fills nzad but clears both nbsk and setexp, so
      // there the values set by the creation routine stand. If a definition held both forms, the
      // one read last would decide.
      case kw::BSKILLS:
        for (int i = 1; i <= 4; ++i) d.h.nbsk[i] = rdi_in("Skill", 0, 255);
        d.h.setexp = true;
        break;
      case kw::EXPERIENCES:
        for (int i = 1; i <= 4; ++i) d.h.nzad[i] = rdi();
        d.h.setexp = true;
        break;
      case kw::SKILLS:
        for (int i = 1; i <= 4; ++i) d.h.nzad[i] = rdi();
        for (int i = 1; i <= 4; ++i) d.h.nbsk[i] = 0;
        d.h.setexp = false;
        break;
      case kw::GALERY: d.h.ntypxichtu = 1; d.h.ngalery = rds(); d.h.ncxichtu = rdi(); break;
      case kw::RANDOM_SEED: d.h.nrandomseed = rdi(); break;
      case kw::LAST_MISSION: d.h.nlastmission = rdi_in("Last mission", 0, 255); break;
      case kw::AGGRESSIVITY: d.h.nagres = rdi(); break;
      case kw::SPEAKER: {
        const std::string s = rds();
        d.h.herec = s.empty() ? '@' : s[0];
        break;
      }
      case kw::VOICE: d.h.Voice = std::uint8_t(rdi_in("Voice", 0, 255)); break;
      case kw::CRAWL: d.h.nplizi = true; break;
      // COLORS, COLOR_CODE, FACE and STATE are read and dropped. Their values must still be taken
      // from the stream, or the next number would be read as a keyword.
      case kw::COLORS: rdi(); rdi(); break;
      case kw::COLOR_CODE: rds(); break;
      case kw::FACE: rdi(); break;
      case kw::STATE: rdi(); break;
      case kw::CHASSIS: d.v.chas = rdi_in("Chassis", 0, 100); break;
      case kw::COMBINATION:
        d.v.eng = rdi_in("Engine", 0, 255);
        d.v.con = rdi_in("Control", 0, 255);
        d.v.weap = rdi_in("Weapon", 0, 200);
        break;
      case kw::TYPE: {
        std::int32_t t = rdi_in("Building type", 0, 255);
        // Two type numbers are moved to others, 13 to 11 and 46 to 44, as long as get_kind puts
        // them in kind 22. The test for at least 1 keeps type 0, which rdi_in lets through, away
        // from get_kind.
        if (t >= 1 && get_kind(t) == 22) {
          if (t == 13) t = 11;
          else if (t == 46) t = 44;
        }
        d.b.ntyp = t;
        break;
      }
      case kw::LEVEL: d.b.nlevel = std::uint8_t(rdi_in("Level", 0, 255)); break;
      case kw::BASE: d.b.nbase = std::int16_t(rdi_in("Base", -1, maxbases)); break;
      case kw::PARAMS:
        d.b.ntyp1 = std::uint8_t(rdi_in("Laboratory part", 0, 255));
        d.b.ntyp2 = std::uint8_t(rdi_in("Laboratory part", 0, 255));
        break;
      case kw::SIZE: d.c.nkolik = rdi(); d.crate_left = rdi(); break;
      case kw::CRATE_TYPE: d.c.nCrateType = std::uint8_t(rdi_in("Crate type", 0, 4)); break;
      default: foundation::UnexpectedKeyword(k);
    }
  }
}

// The unit the definition makes, or nullptr when it cannot be made.
TKQUnit* create_from(Definition& d) {
  tunitcreate& cr = d.common();
  if (!valid_hex(cr.x, cr.y)) return nullptr;
  switch (d.kind) {
    case 1: {
      const bool placed = cr.nplaced;
      // A person is created as unplaced whatever the stream says, and the saved flag is set on the
      // finished unit. As cr refers into d.h, this line also changes the block handed to
      // can_create_human and create_human.
      cr.nplaced = false;
      if (!can_create_unit(cr) || !can_create_human(d.h)) return nullptr;
      d.h.njeuvnitr = nullptr;
      TKQHuman* h = create_human(d.h, d.dead);
      if (h != nullptr) {
        h->placed = placed;
        h->Voice = d.h.Voice;
        // A skill at 10 gains points still; the creation would cut them
        // back to the level's threshold.
        if (d.h.setexp)
          for (int i = 1; i <= 4; ++i) h->experiences[i] = d.h.nzad[i];
      }
      return h;
    }
    case 2: {
      if (d.v.chas < 1 || !can_create_unit(cr) || !can_create_vehicle(d.v)) return nullptr;
      TKQVehicle* v = create_vehicle(d.v);
      if (v != nullptr && !cr.nplaced) v->placed = false;
      return v;
    }
    case 3: {
      if (d.b.ntyp < 1 || d.b.ntyp > nbuildings) return nullptr;
      std::int32_t code = 0;
      if (!can_create_unit(cr) || !can_create_building(d.b, true, code, false)) {
        // A refused check may leave nbudetvar allocated, and no creation follows that could take
        // it over. Deleting it here and clearing the pointer keeps d from holding freed memory.
        delete d.b.nbudetvar;
        d.b.nbudetvar = nullptr;
        return nullptr;
      }
      TKQBuilding* b = create_building(d.b);
      if (b != nullptr && !cr.nplaced) b->placed = false;
      return b;
    }
    default: {
      d.c.nstav2 = d.crate_left;
      // The remaining time gives three cases. At -1 both flags are false and stav2 ends as 0. From
      // 0 up to Materialization_Delay - 1 just nmater is set. From Materialization_Delay on,
      // nPrediction is set as well, and the can_create_crates test is skipped.
      const bool prediction = d.crate_left >= Materialization_Delay;
      d.c.nPrediction = prediction;
      d.c.nmater = d.crate_left >= 0;
      if (!prediction && !can_create_crates(d.c)) return nullptr;
      TKQUnit* c = create_crates(d.c);
      if (c == nullptr) return nullptr;
      // The offset is the stream's: none unless its state names one.
      c->CrateDX = c->CrateDY = 0;
      // The hits the top crate has taken stay with it (creation makes it whole).
      c->health = std::clamp<std::int32_t>(cr.nhp, 0, c->maxhealth);
      if (d.crate_left >= 0)
        c->stav2 = simulation::TickWillBeCleared ? d.crate_left : simulation::tick + d.crate_left;
      else
        c->stav2 = 0;
      return c;
    }
  }
}

// ---- Reading the state ------------------------------------------------------------------

// Units made by this stream: `live` false for the scratch unit of a dropped
// record, whose references are not registered.
struct StateReader {
  // Reads a GAME_STATE block into u. The same code serves a real unit, a scratch unit and a fogged
  // copy, so every value is taken from the stream even when it has nowhere to go. That keeps the
  // stream in step for the next record. The reader doesn't own u.
  TKQUnit& u;
  bool live;
  simulation::tukol* last_task = nullptr;
  // Further keywords of the block (the fogged copy's shape); false when
  // the keyword is none of them.
  std::function<bool(int)> extra = nullptr;

  template <class T>
  void ref(std::int32_t n, T** field) {
    // 0 and negative numbers are no unit (a crate of the crate list is -1).
    if (n > maxjednotek) bad("Unit reference " + std::to_string(n) + " above 20000");
    // A registered reference keeps the address of the field and is filled in later, so the field
    // must outlive the load. A scratch unit is destroyed at the end of load_unit, which is why its
    // fields are set to nullptr at once and not registered.
    if (live)
      add_ref(n, field);
    else
      *field = nullptr;
  }

  template <world::LinkKind K>
  void ref(std::int32_t n, world::UnitLink<K>* field) {
    if (n > maxjednotek) bad("Unit reference " + std::to_string(n) + " above 20000");
    // A UnitLink is set through its own assignment, not by writing a raw pointer to its address,
    // so the reference is registered as a function that does the assignment later.
    if (live)
      add_ref(n, [field](TKQUnit* unit) { *field = unit; });
    else
      *field = nullptr;
  }

  // Reads one TASK and hangs it at the tail of the unit's list, which keeps the saved order. The
  // unit owns the task from then on; for scratch units and fogged copies discard frees it.
  void append_task() {
    auto* t = new simulation::tukol;
    t->owner = &u;
    const std::string kind = rds();
    t->druh = kind.empty() ? ' ' : kind[0];
    t->cilxs = rdi();
    t->cilys = rdi();
    ref(rdi(), &t->cilobj);
    if (u.ukol == nullptr) {
      u.ukol = t;
    } else {
      simulation::tukol* e = u.ukol;
      while (e->dalsi != nullptr) e = e->dalsi;
      e->dalsi = t;
    }
    last_task = t;
  }

  void tasks() {
    for (;;) {
      const int k = rdk();
      switch (k) {
        case kw::END_OF_TASKS: return;
        case kw::TASK: append_task(); break;
        case kw::PARAMS:
          // The pointer is null until the first TASK, so a stray PARAMS or PATROL is refused here
          // and not written through a null pointer.
          if (last_task == nullptr) bad("Task PARAMS before a TASK");
          last_task->param1 = rdi();
          last_task->param2 = rdi();
          break;
        case kw::PATROL:
          if (last_task == nullptr) bad("Task PATROL before a TASK");
          last_task->patrol = rdl();
          break;
        default: foundation::UnexpectedKeyword(k);
      }
    }
  }

  // Lists are numbered from 1. All 16 slots are cleared before the references are read, so slots
  // past the count are null. A unit that could not be made again may leave a gap inside the count;
  // check_containers closes such gaps after the references are resolved.
  void inside_list(parray<TKQUnit*, 1, 16>& list, std::uint8_t& count) {
    const std::int32_t n = rdi_in("Units inside", 0, 16);
    count = std::uint8_t(n);
    for (int i = 1; i <= 16; ++i) list[i] = nullptr;
    for (int i = 1; i <= n; ++i) ref(rdi(), &list[i]);
  }

  void smoke(TKQVehicle& v) {
    // Fourteen is the most a 15-slot ring can hold, as a fifteenth would make endi equal to begi
    // and read as empty. The elements are laid from slot 0, so four saved from slots 13, 14, 0 and
    // 1 land in 0 to 3 with endi 4.
    const std::int32_t n = rdi_in("Smoke elements", 0, 14);
    tkour& k = v.kour;
    k.begi = 0;
    k.endi = std::uint8_t(n);
    for (std::int32_t i = 0; i < n; ++i) {
      auto& e = k.prvky[i];
      e = {};
      e.anim = decltype(e.anim)(rdi());
      if (e.anim > 0) {
        e.typ = decltype(e.typ)(rdi());
        e.xr = decltype(e.xr)(rdi());
        e.yr = decltype(e.yr)(rdi());
        e.vxr = decltype(e.vxr)(rdi());
        e.vyr = decltype(e.vyr)(rdi());
      }
    }
  }

  // Reads a length n and then n + 1 points, matching the writer's inclusive loop. A live unit gets
  // a new request from nova_zadost, and one that already has a request is refused. For a scratch
  // unit z stays null and the points are read and dropped.
  void request() {
    const std::int32_t n = rdi_in("Request path length", 0, ai::max_plan_cesty - 1);
    if (live && u.zadosti != nullptr) bad("Save error: Requests.");
    ai::tzadost* z = live ? simulation::nova_zadost(&u) : nullptr;
    if (z != nullptr) z->delka_planu = std::uint8_t(n);
    for (std::int32_t i = 0; i <= n; ++i) {
      const std::int32_t x = rdi(), y = rdi();
      if (z != nullptr) z->plan_cesty[std::size_t(i)] = {x, y};
    }
  }

  // A keyword of the kind blocks; false when it is none of them.
  bool kind_entry(int k) {
    TKQHuman* h = as_human(&u);
    TKQVehicle* v = as_vehicle(&u);
    TKQBuilding* b = as_building(&u);
    switch (k) {
      case kw::HUMAN:
        // The writer leaves LIMITS out for a person without limits (a unit
        // of a campaign map, made before its mission number was read).
        if (h != nullptr) h->limits.fill(-1);
        return true;
      case kw::VEHICLE: case kw::BUILDING: return true;
      case kw::LIMITS: {
        std::int32_t l[4];
        for (std::int32_t& x : l) x = rdi();
        if (h != nullptr)
          for (int i = 1; i <= 4; ++i) h->limits[i] = l[i - 1];
        return true;
      }
      case kw::INSIDE: {
        const std::int32_t n = rdi();
        if (h != nullptr) ref(n, &h->jeuvnitr);
        return true;
      }
      case kw::ANIM_LEGS: {
        const bool f = rdl();
        if (h != nullptr) h->leva_noha = f;
        return true;
      }
      case kw::TASKDELAY: { const std::int32_t n = rdi(); if (h) h->TrvaniUkolu = n; return true; }
      case kw::REMOTECOUNT: { const std::int32_t n = rdi_in("Remote count", 0, 255); if (h) h->RemoteCount = std::uint8_t(n); return true; }
      case kw::TAMER: { const std::int32_t n = rdi(); if (h) ref(n, &h->Tamer); return true; }
      case kw::ACTIVE_ATTACK: { const std::int32_t n = rdi(); if (h) h->AktivniUtok = n; return true; }
      case kw::APEMAN_PARAMS: {
        const std::int32_t a = rdi(), c = rdi(), o = rdi(), ch = rdi_in("Apeman behaviour", 0, 255);
        if (h) { h->OldStrach = a; h->OldDuvera = c; h->Ochoceni = o; h->chovani = std::uint8_t(ch); }
        return true;
      }
      case kw::CHARGE: { const std::int32_t n = rdi(); if (h) h->charge = n; return true; }
      // The keyword is shared. For a person it is one kind and its amount; for a vehicle it is one
      // of several entries, and the amount also goes into the total in element 0. Vehicle entries
      // of 50 and 30 add 80 to that total. The range check guards the array index.
      case kw::CARGO: {
        const std::int32_t a = rdi(), n = rdi();
        if (h != nullptr) {
          h->conese = a;
          h->koliknese = n;
        } else if (v != nullptr) {
          if (a < 1 || a > 4) bad("Vehicle cargo kind " + std::to_string(a) + " outside 1..4");
          v->Kolik_ceho_veze[a] = n;
          v->Kolik_ceho_veze[0] += n;
        } else {
          bad("Fatal error in saved cargo.");
        }
        return true;
      }
      case kw::OTHER: {
        if (h == nullptr) bad("Load \"other\" type error.");
        const std::int32_t n = rdi();
        if (n < 0 || n > 4) bad("Load \"other\" error.");
        // The count tells how many of the four fields follow, so each test takes one more value.
        // Fields past the count keep what the unit already has.
        if (n >= 1) h->cimbude = rdi_in("New class", 0, 99);  // 0: none
        if (n >= 2) h->cil_lezi = rdl();
        if (n >= 3) h->cislo_stavby = rdi();
        if (n >= 4) h->Slept = rdi();
        return true;
      }
      case kw::NEW_FUEL: case kw::FUEL: {
        std::int32_t f = rdi();
        const bool out = rdl();
        // FUEL counts in units ten times as large as NEW_FUEL: a FUEL of 45 is stored as 450. The
        // factor is applied before the comparison with maxfuel below.
        if (k == kw::FUEL) f *= 10;
        if (v != nullptr) {
          v->fuel = f;
          v->out_of_fuel = out;
          // Fuel at or above the tank size is cut to it and the out_of_fuel flag cleared, whatever
          // the stream said. A vehicle whose maxfuel is 0 is left alone, as otherwise its fuel
          // would be cut to nothing.
          if (v->maxfuel > 0 && v->fuel >= v->maxfuel) {
            v->fuel = v->maxfuel;
            v->out_of_fuel = false;
          }
        }
        return true;
      }
      case kw::IS_DRIVER: {
        const std::int32_t n = rdi();
        const bool boarding = rdl();
        if (v != nullptr) {
          if (n > 0) ref(n, &v->driver);
          // A true flag starts a full nvlimit from now. As with the crates, the current tick is
          // left out when the counter is about to be cleared.
          v->nastup_vystup = !boarding ? 0 : simulation::TickWillBeCleared ? nvlimit : simulation::tick + nvlimit;
        }
        return true;
      }
      case kw::IS_REMOTE_DRIVER: { const std::int32_t n = rdi(); if (v) ref(n, &v->Remote_driver); return true; }
      case kw::WEAPON_DEST_DIR: { const std::int32_t n = rdi(); if (v) v->zbran_cilsmer = std::int16_t(n); return true; }
      case kw::SMOKE_INTENSITY: {
        const std::int32_t a = rdi(), c = rdi(), m = rdi();
        if (v) { v->kour.rand1 = std::uint8_t(a); v->kour.rand2 = std::uint8_t(c); v->kour.maxst = std::uint8_t(m); }
        return true;
      }
      case kw::SMOKE_ELEMENTS: {
        if (v != nullptr) {
          smoke(*v);
        } else {
          // The length of this entry depends on its contents, so it can't be skipped by a fixed
          // number of reads. For a unit that is no vehicle, a temporary one takes the elements and
          // is dropped.
          TKQVehicle scratch;
          smoke(scratch);
        }
        return true;
      }
      case kw::ANIM: {
        const std::int32_t a = rdi();
        const bool l = rdl();
        if (v) { v->anim_kola = std::uint8_t(a); v->leva_noha = l; }
        return true;
      }
      case kw::LEAN: {
        const std::int32_t a = rdi(), c = rdi(), e = rdi();
        if (v) { v->draw_nakl = std::int8_t(a); v->b_nakl = std::int8_t(c); v->e_nakl = std::int8_t(e); }
        return true;
      }
      case kw::IS_INSIDE: {
        if (v != nullptr) {
          inside_list(v->uvnitr, v->nuvnitr);
        } else if (b != nullptr) {
          inside_list(b->uvnitr, b->nuvnitr);
        } else {
          rdi();  // older form on a person
        }
        return true;
      }
      case kw::COPY: {
        const std::int32_t n = rdi_in("Behemoth weapons", 0, 9);
        for (int i = 1; i <= n; ++i) {
          const std::int32_t w = rdi();
          if (v) ref(w, &v->BehemothWeapons[i]);
        }
        return true;
      }
      case kw::SPECS: {
        const std::int32_t n = rdi();
        if (n < 3 || n > 4) bad("Load behemoth weapon error.");
        const std::int32_t d = rdi(), dx = rdi(), dy = rdi();
        const std::int32_t w = n >= 4 ? rdi() : 0;
        if (v) {
          v->WeaponDirection = std::int8_t(d);
          v->WeaponDX = std::int8_t(dx);
          v->WeaponDY = std::int8_t(dy);
          // This is the same slot that COPY fills as its first weapon. The writer stores it here
          // for chassis 26, and with a count of 3 the slot is left untouched.
          if (n >= 4) ref(w, &v->BehemothWeapons[1]);
        }
        return true;
      }
      case kw::TREE: if (v) v->Full_search = true; return true;
      case kw::IS_MASON: { const std::int32_t n = rdi(); if (b) ref(n, &b->zednik); return true; }
      case kw::TURRET_WEAPON: {
        const std::int32_t n = rdi_in("Turret weapon", 0, 200);
        if (b) {
          b->zbran = std::uint8_t(n);
          // The call comes after the assignment because it takes the building with its new weapon
          // already set.
          view().priprav_obrazky_budovy(b);
        }
        return true;
      }
      case kw::ADVANTAGE: { const std::string s = rds(); if (b) b->bname = s.substr(0, 20); return true; }
      case kw::CONSTRUCT: {
        const std::int32_t a = rdi(), c = rdi(), d = rdi(), e = rdi();
        if (b) { b->crchassis = a; b->crengine = c; b->crcontrol = d; b->crweapon = e; }
        return true;
      }
      case kw::RESEARCH: { const std::int32_t n = rdi_in("Research", 0, 255); if (b) b->research = std::uint8_t(n); return true; }
      case kw::TELEPORT_EXIT: { const std::int32_t x = rdi(), y = rdi(); if (b) b->TeleportExit = {x, y}; return true; }
      case kw::SUSPEND: { const std::int32_t n = rdi_in("Suspend", 0, 255); if (b) b->suspend = std::uint8_t(n); return true; }
      case kw::CANS: if (b) b->transport_mat = 1; return true;
      // OIL after another material means both, stored as 5. It relies on CANS having been read
      // first.
      case kw::OIL: if (b) b->transport_mat = b->transport_mat != 0 ? 5 : 2; return true;
      case kw::DODIREZA: if (b) b->transport_mat = 3; return true;
      case kw::USER_INTERFACE: {
        const std::int32_t a = rdi(), c = rdi(), d = rdi(), e = rdi();
        if (b) { b->conchassis = a; b->conengine = c; b->concontrol = d; b->conweapon = e; }
        return true;
      }
      case kw::DISMANTLE: {
        if (!rdl()) bad("Load dismantle error.");
        const std::int32_t d = rdi_in("Dismantlement", 0, 255), life = rdi();
        if (b) { b->Dismantlement = std::uint8_t(d); b->DismantleLife = life; }
        return true;
      }
      default: return false;
    }
  }

  // Reads entries until END_OF_GAME_STATE and hands those it doesn't know to kind_entry. An entry
  // that is missing leaves its field as creation set it. An exception may leave u half filled, so
  // callers with a unit of their own must clean up.
  void read() {
    expect_kw(kw::GAME_STATE);
    for (;;) {
      const int k = rdk();
      switch (k) {
        case kw::END_OF_GAME_STATE: return;
        case kw::CRATERS: {
          if (rdi() != 2) bad("Load crate(rs) error.");
          u.CrateDX = std::int8_t(rdi());
          u.CrateDY = std::int8_t(rdi());
          break;
        }
        case kw::ACTION:
          u.activity = rdi();
          u.novacinnost = rdl();
          u.nfazi = rdi();
          u.faze = rdi();
          // Undoes the UNPLACED that save_definition writes for activity 59: the unit was made off
          // the map and counts as placed from here on.
          if (u.activity == 59) u.placed = true;
          break;
        case kw::ACTION_PARAMS: u.cincilx = rdi(); u.cincily = rdi(); u.cinparam = rdi(); break;
        case kw::ACTION_PARAMS2: ref(rdi(), &u.cilcinnosti); break;
        case kw::MOVE: {
          u.dalsix = rdi();
          u.dalsiy = rdi();
          u.dalsismer = std::uint8_t(rdi_in("Next direction", 0, 255));
          u.smerpoh = std::uint8_t(rdi_in("Movement direction", 0, 255));
          u.nadvou = rdl();
          // With nadvou set, the next hex is one the unit also stands on, and place_second_hexes
          // will put it there. An impossible hex is therefore refused now. Without nadvou the two
          // numbers are not checked.
          if (u.nadvou && !valid_hex(u.dalsix, u.dalsiy)) bad("Next hex off the map");
          break;
        }
        case kw::UNITMODE:
          u.freemode = rdl();
          u.domovx = rdi();
          u.domovy = rdi();
          // A starting value for streams that have no STATE entry. Where STATE follows, as in the
          // streams written here, it overwrites this.
          u.zavazeni = u.freemode && unit_ready(u) ? 3 : 4;
          break;
        case kw::STATE:
          u.zavazeni = std::uint8_t(rdi_in("Unit state", 0, 255));
          u.nervozita = rdi();
          break;
        case kw::WEAPON_LOADING:
          u.strileni = std::uint8_t(rdi_in("Firing", 0, 255));
          u.nabijeni = std::uint8_t(rdi_in("Loading", 0, 255));
          break;
        case kw::ATTACK:
          u.faze_strelby = std::int8_t(rdi_in("Firing phase", -128, 127));
          u.zbran_smer = std::int8_t(rdi_in("Weapon direction", -128, 127));
          u.chce_strilet = rdl();
          u.kdystrilel = rdi();
          break;
        case kw::NOSTOP: u.trvaninapadu = rdi(); break;
        case kw::TASKS: tasks(); break;
        case kw::PLAN: u.plan = rdi(); u.odhrace = rdl(); break;
        case kw::REMEMBER: u.remx = rdi(); u.remy = rdi(); break;
        case kw::REQUEST: request(); break;
        case kw::SERVE_FOR: {
          const std::int32_t n = rdi();
          if (n > maxjednotek) bad("Unit reference " + std::to_string(n) + " above 20000");
          // What is stored is the unit whose request is being served, not the request. That unit
          // may not have been read yet, so the link is registered and resolved later. A scratch
          // unit registers nothing.
          if (live) add_serve_ref(&u, n);
          break;
        }
        case kw::TRANSPORT: ref(rdi(), &u.transport); break;
        case kw::ANIM_STATES: u.typanim = rdi(); u.stav1 = rdi(); u.stav2 = rdi(); u.stav3 = rdi(); break;
        case kw::MASHA_FLAG: u.ma_vlajecku = std::int8_t(rdi_in("Flag", -128, 127)); break;
        case kw::DYING: u.umira = rdi(); break;
        case kw::SELECTION:
          u.selected = std::uint8_t(rdi_in("Selection", 0, 255));
          u.activatetime = rdi();
          u.formdx = std::int16_t(rdi_in("Formation dx", -32768, 32767));
          u.formdy = std::int16_t(rdi_in("Formation dy", -32768, 32767));
          break;
        case kw::DRAW:
          u.draw_x = rdi();
          u.draw_y = rdi();
          u.draw_ss = std::uint8_t(rdi_in("Drawing direction", 0, 255));
          break;
        case kw::FROM_TO_POS:
          u.b_hx = std::int16_t(rdi_in("Hex x", -32768, 32767));
          u.b_hy = std::int16_t(rdi_in("Hex y", -32768, 32767));
          u.b_s = std::uint8_t(rdi_in("Direction", 0, 255));
          u.e_hx = std::int16_t(rdi_in("Hex x", -32768, 32767));
          u.e_hy = std::int16_t(rdi_in("Hex y", -32768, 32767));
          u.e_s = std::uint8_t(rdi_in("Direction", 0, 255));
          break;
        case kw::FROM_TO_XY: u.b_x = rdi(); u.b_y = rdi(); u.e_x = rdi(); u.e_y = rdi(); break;
        case kw::LAST_ACTION: u.old_c = std::uint8_t(rdi_in("Last action", 0, 255)); break;
        case kw::MC_COMMANDS: u.macro = rdi(); break;
        case kw::POOL: u.dluh = rdi(); break;
        case kw::EXPIRE_STOPS_TO_ATTACK: u.Expire = rdi(); break;
        case kw::HIT: {
          const std::int32_t n = rdi();
          if (n != 2 && n != 3) bad("Load hits error.");
          u.kdo_postrelil = rdi();
          u.strana_postrelila = std::int8_t(rdi_in("Side that shot", -1, 8));
          if (n == 3) u.kdy_postrelil = rdi();
          break;
        }
        case kw::SORTNUM: u.SortNumber = rdi(); break;
        case kw::DEADUNIT: u.DeadUnit = true; break;
        case kw::UNSUITABLE:
          for (int s = 0; s <= 8; ++s) u.Nevhodnost_cile[s] = std::int16_t(rdi_in("Unsuitability", -32768, 32767));
          break;
        case kw::AGGRESSIVITY: {
          const std::int32_t a = rdi();
          if (TKQHuman* h = as_human(&u)) h->agresivita = a;
          break;
        }
        // ANIM_BODY, BLOOD, ACTIVE and BUILDRETRIES are accepted though nothing is kept of them.
        // The number of reads has to equal the number of values each entry carries.
        case kw::ANIM_BODY: for (int i = 0; i < 4; ++i) rdi(); break;
        case kw::BLOOD: rdi(); rdi(); break;
        case kw::ACTIVE: rdi(); break;
        case kw::BUILDRETRIES: rdi(); break;
        default:
          // The kind entries are tried first, then the caller's extra keywords. A keyword neither
          // knows is refused, since there is no telling how many values follow it.
          if (!kind_entry(k) && !(extra && extra(k))) foundation::UnexpectedKeyword(k);
      }
    }
  }
};

// What a scratch unit took from a dropped record is freed.
void discard(TKQUnit& u) {
  // Tasks are the one thing a reader with live false allocates for the unit itself; requests are
  // made for live units alone. The list ends as null, so a second call does no harm.
  while (u.ukol != nullptr) {
    simulation::tukol* next = u.ukol->dalsi;
    delete u.ukol;
    u.ukol = next;
  }
}

// With separate bases every placed store building heads a base of its own:
// one joined to another base would be left with none when that base goes.
void check_store_base(const Definition& d, std::int32_t number) {
  const tbuildingcreate& b = d.b;
  // The range of ntyp is tested before get_kind uses it, and below the range of nbase before it
  // becomes an index. Store 57 with base 3 passes when base_depots[3] is 57. The test works on the
  // definition, before the building exists.
  if (!sepbases || base_depots.empty() || !b.unitcr.nplaced || b.ntyp < 1 || b.ntyp > nbuildings) return;
  if (!is_store_kind(get_kind(b.ntyp))) return;
  if (b.nbase < 1 || b.nbase > maxbases || base_depots[std::size_t(b.nbase)] != number)
    bad("Store building " + std::to_string(number) + " heads no base of its own");
}

// Reads one record from its definition to the end of its state. Both blocks have to be consumed
// even when the unit can't be made, because the next UNIT follows directly. References of a unit
// that was made are resolved after loading, not here.
void load_unit(std::int32_t number, int kind) {
  Definition d;
  d.kind = kind;
  read_definition(d, number);
  if (kind == 3) check_store_base(d, number);
  TKQUnit* u = create_from(d);
  if (u != nullptr) {
    StateReader r{*u, true};
    r.read();
    return;
  }
  // The scratch unit is of the same kind as the record, so entries such as CARGO and OTHER pass or
  // fail as they would on a real unit.
  std::unique_ptr<TKQUnit> scratch;
  switch (kind) {
    case 1: scratch = std::make_unique<TKQHuman>(); break;
    case 2: scratch = std::make_unique<TKQVehicle>(); break;
    case 3: scratch = std::make_unique<TKQBuilding>(); break;
    default: scratch = std::make_unique<TKQUnit>(); break;
  }
  StateReader r{*scratch, false};
  try {
    r.read();
  } catch (...) {
    // The tasks hang on the unit as plain pointers, so they are freed here before the error goes
    // on to the caller.
    discard(*scratch);
    throw;
  }
  discard(*scratch);
}

// Units between two hexes stand on their next hex too.
void place_second_hexes() {
  const std::int32_t last = std::min(njednotek, maxjednotek);
  for (std::int32_t i = 1; i <= last; ++i) {
    TKQUnit* u = jednotky[i];
    if (u == nullptr || !u->nadvou || !u->placed || u->Typ() == typ_human) continue;
    // Position and direction are kept aside because place_unit works from the unit's own fields.
    // Without the restoring lines below, the unit would jump to its next hex.
    const std::int32_t x = u->xs, y = u->ys;
    const std::uint8_t s = u->smer;
    u->xs = u->dalsix;
    u->ys = u->dalsiy;
    u->smer = u->dalsismer;
    simulation::place_unit(u, 0);
    if (valid_hex(u->xs, u->ys)) hexes[u->ys][u->xs].kreslit &= std::uint8_t(~1);
    u->xs = x;
    u->ys = y;
    u->smer = s;
  }
}

}  // namespace

// ---- Fogged copies of buildings -------------------------------------------------------------

void save_fogbuilding(const simulation::tfogobj& f) {
  const TKQBuilding& b = *f.fogobj;
  wrcln(kw::FOG_BUILDING);
  ind();
  wrcln(kw::DEFINITION);
  ind();
  kv(kw::POS, {b.xs, b.ys, b.smer});
  kv(kw::SIDE, {b.strana});
  kv(kw::NATION, {b.narod});
  kv(kw::HP, {b.health});
  wrcln(kw::BUILDING);
  kv(kw::TYPE, {b.druh});
  kv(kw::LEVEL, {b.level});
  kv(kw::BASE, {b.base});
  if (b.multi) kv(kw::PARAMS, {b.druh1, b.druh2});
  unind();
  wrcln(kw::END_OF_DEFINITION);
  wrcln(kw::GAME_STATE);
  ind();
  wrc(kw::ACTION);
  wri(b.activity);
  wrl(b.novacinnost);
  wri(b.nfazi);
  wri(b.faze);
  ln();
  wrc(kw::MOVE);
  wri(b.dalsix);
  wri(b.dalsiy);
  wri(b.dalsismer);
  wri(b.smerpoh);
  // The flag for standing on two hexes is written as false, which also keeps the reader from
  // checking the next hex.
  wrl(false);
  ln();
  kv(kw::STATE, {b.zavazeni, b.nervozita});
  kv(kw::WEAPON_LOADING, {b.strileni, b.nabijeni});
  wrc(kw::ATTACK);
  wri(b.faze_strelby);
  wri(b.zbran_smer);
  wrl(b.chce_strilet);
  wri(b.kdystrilel);
  ln();
  wrc(kw::PLAN);
  wri(b.plan);
  wrl(b.odhrace);
  ln();
  kv(kw::ANIM_STATES, {b.typanim, b.stav1, b.stav2, b.stav3});
  kv(kw::DYING, {b.umira});
  kv(kw::DRAW, {b.draw_x, b.draw_y, b.draw_ss});
  if (b.zbran != 0) kv(kw::TURRET_WEAPON, {b.zbran});
  const thexshape* shape = f.shape;
  const std::int32_t n = shape != nullptr ? shape_points(*shape) : 0;
  // The shape sits inside GAME_STATE, where the reader meets it through its extra keywords. It is
  // a count and that many pairs; without a shape the count is 0.
  wrc(kw::FOG_SHAPE);
  wri(n);
  for (std::int32_t i = 0; i < n; ++i) {
    wri(shape->points[std::size_t(i)].x);
    wri(shape->points[std::size_t(i)].y);
  }
  ln();
  unind();
  wrcln(kw::END_OF_GAME_STATE);
  unind();
  wrcln(kw::END_OF_FOG_BUILDING);
}

// Reads a fogged copy, creates the building for it and stores it as a fog object. Until
// fogobj_load_store is called, this function owns both the building and the shape, and each way
// out before that has to destroy them. If the copy can't be created, its data goes through a
// scratch building and is dropped.
void load_fogbuilding() {
  Definition d;
  d.kind = 3;
  read_definition(d, 0);
  thexshape* shape = nullptr;
  TKQBuilding* b = nullptr;
  if (valid_hex(d.b.unitcr.x, d.b.unitcr.y) && d.b.ntyp >= 1 && d.b.ntyp <= nbuildings)
    b = create_fogbuilding(d.b);
  std::unique_ptr<TKQBuilding> scratch;
  if (b == nullptr) scratch = std::make_unique<TKQBuilding>();
  TKQUnit& u = b != nullptr ? *b : *scratch;
  // Here live is false even when the building was created: references in the stream are set to
  // null and not registered, as the copy must not point at real units.
  StateReader r{u, false};
  r.extra = [&](int k) {
    if (k != kw::FOG_SHAPE) return false;
    const std::int32_t n = rdi_in("Fog shape points", 0, 1000);
    // Should a second FOG_SHAPE come, it replaces the first, which is destroyed here so that it
    // isn't lost.
    destroy_shape(shape);
    shape = create_blank_shape(n);
    // The points are checked as they are read, since later they serve as indices into hexes
    // without a further test. The shape is held by the outer variable all the while, so the catch
    // block can destroy it if a point is refused.
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t x = rdi_in("Fog shape x", 0, kHexRowWidth - 1);
      const std::int32_t y = rdi_in("Fog shape y", 0, kHexRows - 1);
      if (!valid_hex(x, y)) bad("Fog shape hex " + std::to_string(x) + "," + std::to_string(y) + " off the map");
      shape->points[std::size_t(i)] = {std::int16_t(x), std::int16_t(y)};
    }
    return true;
  };
  try {
    r.read();
    expect_kw(kw::END_OF_FOG_BUILDING);
  } catch (...) {
    discard(u);
    destroy_shape(shape);
    if (b != nullptr) simulation::destroy_dupl_building(b);
    throw;
  }
  // A picture remembered: no tasks.
  discard(u);
  if (b == nullptr) {
    destroy_shape(shape);
    return;
  }
  // All hexes are tested before anything is stored, so a clash on the last one leaves the map as
  // it was. The shape and the building are destroyed before the load is refused.
  for (std::int32_t i = 0; shape != nullptr && i < shape_points(*shape); ++i) {
    const tshortpoint& p = shape->points[std::size_t(i)];
    if (hexes[p.y][p.x].any_fog_obj) {
      destroy_shape(shape);
      simulation::destroy_dupl_building(b);
      bad("Fog building on a hex of another fog object");
    }
  }
  if (simulation::nfogobj >= simulation::maxfogobj) {
    destroy_shape(shape);
    simulation::destroy_dupl_building(b);
    bad("More than 1000 fog objects");
  }
  // The shape passes to the building here, and the building goes into the fog object below. A copy
  // without points gets an empty shape, not a null pointer.
  b->tvar = shape != nullptr ? shape : create_blank_shape(0);
  simulation::tfogobj f;
  f.typ = simulation::fogobj_building;
  f.x = b->xs;
  f.y = b->ys;
  f.fogobj = b;
  simulation::fogobj_load_store(f);
}

// Writes the numbered units in ascending order and then the crates, which are kept in a separate
// list.
void save_units_new() {
  wrcln(kw::NEW_UNITS);
  ind();
  // The count is capped at the size of the table, so the loop can't run past the end of jednotky.
  // The other loops over the units use the same bound.
  const std::int32_t last = std::min(njednotek, maxjednotek);
  for (std::int32_t i = 1; i <= last; ++i)
    if (jednotky[i] != nullptr) save_unit_new(*jednotky[i]);
  // Crates oldest first: the reader puts each new one at the head of the
  // list, so the list comes back in its own order.
  std::vector<const TKQUnit*> crates;
  for (const tjednabedna* c = seznam_beden; c != nullptr; c = c->next)
    if (c->obj != nullptr) crates.push_back(c->obj);
  for (auto it = crates.rbegin(); it != crates.rend(); ++it) save_unit_new(**it);
  unind();
  wrcln(kw::END_OF_NEW_UNITS);
}

// The unit table must be empty beforehand. The records are read until END_OF_NEW_UNITS, and the
// second hexes are placed after the last one. The references collected on the way are still open
// when this returns; they have to be resolved before check_containers is called.
void load_units_new() {
  view().sectors_prepare();
  view().SetLoadingPhase(426);
  for (std::int32_t i = 1; i <= std::min(njednotek, maxjednotek); ++i)
    if (jednotky[i] != nullptr) bad("Units before NEW_UNITS");
  njednotek = 0;
  for (;;) {
    const int k = rdk();
    if (k == kw::END_OF_NEW_UNITS) break;
    if (k != kw::UNIT) foundation::UnexpectedKeyword(k);
    // The range starts at -1 because crates carry no table number. For the other kinds the checks
    // below demand at least 1 before the number is used as an index, and a slot that is still
    // free.
    const std::int32_t n = rdi_in("Unit number", -1, maxjednotek);
    const int kind = rdk();
    int unit_kind = 0;
    switch (kind) {
      case kw::HUMAN: unit_kind = 1; break;
      case kw::VEHICLE: unit_kind = 2; break;
      case kw::BUILDING: unit_kind = 3; break;
      case kw::CRATE: unit_kind = 4; break;
      default: foundation::UnexpectedKeyword(kind);
    }
    if (unit_kind != 4 && n < 1) bad("Unit number " + std::to_string(n) + " outside 1..20000");
    if (unit_kind != 4 && jednotky[n] != nullptr) bad("Unit number " + std::to_string(n) + " twice");
    load_unit(n, unit_kind);
  }
  place_second_hexes();
}

}  // namespace saves

namespace saves {

namespace {

// Names a unit for error messages by its kind and number, for example "vehicle 12".
std::string unit_name(const TKQUnit* u) {
  const char* kind = as_human(u) ? "person " : as_vehicle(u) ? "vehicle " : as_building(u) ? "building " : "unit ";
  return kind + std::to_string(u->cislo);
}

bool lists(const parray<TKQUnit*, 1, 16>& list, std::uint8_t n, const TKQUnit* u) {
  for (std::int32_t i = 1; i <= n; ++i)
    if (list[i] == u) return true;
  return false;
}

// Who holds whom, checked once the references are resolved.  Every link
// found wrong is noted and cut, so that the world closes safely after the
// refusal.
class Containers {
 public:
  void check_vehicle(TKQVehicle& v) {
    if (v.driver != nullptr) {
      const TKQHuman* d = as_human(v.driver);
      // The driver must be a person whose own jeuvnitr points back to this vehicle. A driver who
      // passes that test but is already held elsewhere is removed by the hold call below.
      if (d == nullptr || d->jeuvnitr != &v) {
        fault(unit_name(&v) + " has the driver " + unit_name(v.driver) + ", who is not inside it");
        v.driver = nullptr;
      } else if (!hold(v.driver, v)) {
        v.driver = nullptr;
      }
    }
    keep(v, v.uvnitr, v.nuvnitr, [&](const TKQUnit* o) {
      const TKQHuman* h = as_human(o);
      if (h != nullptr && h->jeuvnitr == &v) return true;
      fault(unit_name(&v) + " lists " + unit_name(o) + ", who is not inside it");
      return false;
    });
  }
  void check_building(TKQBuilding& b) {
    keep(b, b.uvnitr, b.nuvnitr, [&](const TKQUnit* o) {
      const TKQHuman* h = as_human(o);
      // A vehicle in a building waits off the map.
      if (h != nullptr ? h->jeuvnitr == &b : as_vehicle(o) != nullptr && !o->placed) return true;
      fault(unit_name(&b) + " lists " + unit_name(o) + ", which it does not hold");
      return false;
    });
  }
  void check_person(TKQHuman& h) {
    const TKQUnit* c = h.jeuvnitr;
    if (c == nullptr) return;
    const TKQVehicle* v = as_vehicle(c);
    const TKQBuilding* b = as_building(c);
    // The driver's seat and the zednik link count as holding, besides the list. A container that
    // is neither vehicle nor building, such as a crate, holds nobody.
    const bool held = v != nullptr   ? v->driver == &h || lists(v->uvnitr, v->nuvnitr, &h)
                      : b != nullptr ? b->zednik == &h || lists(b->uvnitr, b->nuvnitr, &h)
                                     : false;
    if (held) return;
    fault(unit_name(&h) + " is inside " + unit_name(c) + ", which does not hold him");
    h.jeuvnitr = nullptr;
  }
  void raise_if_any() const {
    if (faults_.empty()) return;
    std::string text = "units disagree about who is inside what: " + faults_[0];
    // The message quotes at most four faults and counts the rest: with six it ends in "(and 2
    // more)".
    for (std::size_t i = 1; i < faults_.size() && i < 4; ++i) text += "; " + faults_[i];
    if (faults_.size() > 4) text += " (and " + std::to_string(faults_.size() - 4) + " more)";
    bad(text);
  }

 private:
  void fault(std::string text) { faults_.push_back(std::move(text)); }
  // Whether `by` is the unit's only container so far.
  bool hold(const TKQUnit* u, const TKQUnit& by) {
    // emplace leaves an existing entry alone, so the first container to claim a unit keeps it and
    // a different one gets false. The same container may claim it again, as when a driver is also
    // on the vehicle's list.
    const auto [at, fresh] = holder_.emplace(u, &by);
    if (fresh || at->second == &by) return true;
    fault(unit_name(u) + " is held by both " + unit_name(at->second) + " and " + unit_name(&by));
    return false;
  }
  // The list without the units that could not be made again (silently)
  // and without those it cannot hold.
  template <class Ok>
  void keep(const TKQUnit& by, parray<TKQUnit*, 1, 16>& list, std::uint8_t& n, Ok&& ok) {
    std::uint8_t kept = 0;
    // The list is closed up in place: kept can't pass i, so no unread slot is overwritten. A,
    // null, B with a count of 3 becomes A, B with a count of 2. The ok test comes before hold, so
    // a unit refused by it isn't entered as held by this container.
    for (std::int32_t i = 1; i <= std::min<std::int32_t>(n, 16); ++i)
      if (TKQUnit* o = list[i]; o != nullptr && ok(o) && hold(o, by)) list[++kept] = o;
    for (std::int32_t i = kept + 1; i <= 16; ++i) list[i] = nullptr;
    n = kept;
  }

  std::vector<std::string> faults_;
  std::map<const TKQUnit*, const TKQUnit*> holder_;
};

}  // namespace

// Two passes are needed. The first settles the driver and the lists of every container; the second
// compares each person with the result. In a single pass a person could be checked against a list
// that had not been trimmed yet.
void check_containers() {
  Containers c;
  const std::int32_t last = std::min(njednotek, maxjednotek);
  for (std::int32_t n = 1; n <= last; ++n) {
    if (TKQVehicle* v = as_vehicle(jednotky[n])) c.check_vehicle(*v);
    if (TKQBuilding* b = as_building(jednotky[n])) c.check_building(*b);
  }
  for (std::int32_t n = 1; n <= last; ++n)
    if (TKQHuman* h = as_human(jednotky[n])) c.check_person(*h);
  c.raise_if_any();
}

}  // namespace saves
