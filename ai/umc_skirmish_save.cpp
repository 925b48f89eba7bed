// The skirmish commander: its block in the save record.

#include "ai/umc_skirmish_internal.h"

namespace ai {

using namespace mcs;

// ---- Save and load ---------------------------------------------------------------------------

void Save_McSkirmish(std::int32_t slot) {
  using namespace foundation;
  // The pointer is null when the slot holds no skirmish record, and then nothing at all is
  // written.
  const TMcSkirmish* r = slot_at(slot).ski;
  if (r == nullptr) return;
  save_keyword_int(kw_IDENT, r->id);
  save_keyword_int(kw_SIDE, r->side);
  save_keyword_int(kw_NATION, r->nation);
  save_keyword_int(kw_BASE, r->depot);
  save_keyword_int(kw_SEQ_REC, r->internal);
  // The count is the highest filled index, not the number of filled entries. With positions 1 and
  // 4 set it becomes 4, and the empty entries 2 and 3 are written too, so each position keeps its
  // index after loading. Groups start at 0, positions at 1.
  for (std::int32_t g = 0; g <= maxposgroup; ++g) {
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= maxpos; ++i)
      if (!r->defb[g][i].empty()) count = i;
    if (count == 0) continue;
    wrc(kw_BUILDING);
    wri(g);
    wri(count);
    ln();
    ind();
    for (std::int32_t i = 1; i <= count; ++i) {
      wri(r->defb[g][i].x);
      wri(r->defb[g][i].y);
      wri(r->defb[g][i].s);
      ln();
    }
    unind();
  }
  for (std::int32_t n = 1; n <= maxvehgroup; ++n) {
    const tvehgroup& g = r->vehgroup[n];
    // A group is skipped only when every part of it is unset. One that is merely enabled, with no
    // lists, is still written, since the flag itself has to survive.
    if (g.chassis == nullptr && g.control == nullptr && g.engine == nullptr && g.weapon == nullptr &&
        g.parking.typ == areadef_none && g.vehnumbers.n == 0 && !g.enabled)
      continue;
    wrc(kw_VEHICLE);
    wri(n);
    // The state is stored as 1 or 2, and Load_McSkirmish rejects any other number.
    wri(g.enabled ? 1 : 2);
    ln();
    ind();
    // These fields carry no keywords of their own, so their order here must match the order in
    // which Load_McSkirmish reads them.
    save_plist(g.chassis);
    save_plist(g.control);
    save_plist(g.engine);
    save_plist(g.weapon);
    save_areadef0(g.parking);
    ln();
    save_sezn(g.vehnumbers);
    unind();
  }
  for (std::int32_t n = 1; n <= maxdeftur; ++n) {
    const tdeftur& d = r->deftur[n];
    if (d.kind == nullptr && d.weapon == nullptr) continue;
    wrc(kw_TURRET_WEAPON);
    wri(n);
    // This fixed 2 is part of the format: the loader stops on any other number after the
    // fortification index.
    wri(2);
    ln();
    ind();
    save_plist(d.kind);
    save_plist(d.weapon);
    unind();
  }
  if (!r->mainlist.empty()) {
    wrcln(kw_TASKS);
    ind();
    for (const tmainitem& m : r->mainlist) {
      // Several keywords here also open blocks at the outer level, for example BUILDING and CRATE,
      // with other contents. The closing END_OF_TASKS is what lets the loader tell where the list
      // stops and the outer meaning returns.
      switch (m.itemtype) {
        case i_building: wrc(kw_BUILDING); wri(m.kind); wri(m.pos); break;
        case i_turret: wrc(kw_TURRET_WEAPON); wri(m.deft); wri(m.pos); break;
        case i_turret_upg: wrc(kw_ADVANTAGE); wri(m.deft); wri(m.pos); break;
        case i_vehicle: wrc(kw_VEHICLE); wri(m.vehg); wri(m.num); break;
        case i_research: wrc(kw_RESEARCH); wri(m.tech); break;
        case i_material: wrc(kw_CRATE); wri(m.amount); break;
        case i_blank: wrc(kw_LINES); wri(m.extralines); break;
        // An unlisted item type has written no keyword at this point, so the continue also skips
        // the line end below.
        default: world::consistency_failure("Save error.", kModule, __LINE__); continue;
      }
      ln();
    }
    unind();
    wrcln(kw_END_OF_TASKS);
  }
  if (r->park.n > 0) {
    wrc(kw_UNITS);
    wri(0);
    ind();
    save_sezn(r->park);
    unind();
  }
  wrc(kw_AREA);
  wri(0);
  save_areadef0(r->parking);
  ln();
  for (std::int32_t l = 1; l <= kCratesUnr; ++l) {
    if (r->crates[l].n == 0) continue;
    wrc(kw_CRATE);
    wri(l);
    ind();
    save_sezn(r->crates[l]);
    unind();
  }
  // The flag is stored by the presence of the keyword alone, with no value after it.
  if (r->nejsoubedny) wrcln(kw_CRATERS);
}

// Builds a new record from keyword blocks, which may come in any order because each pass
// dispatches on the keyword just read. The caller owns the returned pointer.
TMcSkirmish* Load_McSkirmish(std::int32_t slot) {
  using namespace foundation;
  auto r = std::make_unique<TMcSkirmish>();
  // The slot's id is the starting value and stands unless an IDENT entry replaces it.
  r->id = slot_at(slot).id;
  // The number is checked at full width before it is narrowed: a side of 40000 is reported as an
  // error instead of wrapping to -25536 in 16 bits.
  auto ranged = [](std::int64_t lo, std::int64_t hi, const char* what) {
    const std::int32_t v = rdi();
    if (v < lo || v > hi) error(std::string("Load error: ") + what + " " + std::to_string(v));
    return v;
  };
  auto read16 = [&](const char* what) { return std::int16_t(ranged(-32768, 32767, what)); };
  auto load_error = [] { error("Load error."); };
  for (;;) {
    const int k = rdc();
    switch (k) {
      case kw_IDENT: r->id = rdi(); break;
      case kw_SIDE: r->side = read16("skirmish side"); break;
      case kw_NATION: r->nation = read16("skirmish nation"); break;
      case kw_BASE: r->depot = read16("skirmish depot"); break;
      case kw_SEQ_REC: r->internal = read16("skirmish call counter"); break;
      case kw_BUILDING: {
        const std::int32_t g = ranged(0, maxposgroup, "position group");
        const std::int32_t count = ranged(0, maxpos, "position count");
        for (std::int32_t i = 1; i <= count; ++i) {
          tbpos& p = r->defb[g][i];
          p.x = read16("position");
          p.y = read16("position");
          p.s = read16("position");
        }
        break;
      }
      case kw_VEHICLE: {
        const std::int32_t n = ranged(1, maxvehgroup, "vehicle group");
        const std::int32_t state = rdi();
        if (state != 1 && state != 2) load_error();
        tvehgroup& g = r->vehgroup[n];
        // The lists are freed first, so a second block for the same group replaces them instead of
        // losing the earlier ones.
        for (tlist** l : {&g.chassis, &g.control, &g.engine, &g.weapon}) {
          plist_destroy(*l);
          load_plist(*l);
        }
        load_areadef(g.parking);
        load_sezn(g.vehnumbers);
        g.enabled = state == 1;
        break;
      }
      case kw_TURRET_WEAPON: {
        const std::int32_t n = ranged(1, maxdeftur, "fortification");
        if (rdi() != 2) load_error();
        tdeftur& d = r->deftur[n];
        plist_destroy(d.kind);
        plist_destroy(d.weapon);
        load_plist(d.kind);
        load_plist(d.weapon);
        break;
      }
      case kw_TASKS: {
        r->mainlist.clear();
        for (bool more = true; more;) {
          const int item = rdc();
          // A fresh item for each entry keeps fields of the previous one from leaking into a
          // different item type.
          tmainitem m;
          switch (item) {
            case kw_BUILDING:
              m.itemtype = i_building;
              m.kind = std::uint8_t(ranged(0, 255, "building kind"));
              m.pos = read16("building position");
              break;
            case kw_TURRET_WEAPON:
            case kw_ADVANTAGE:
              m.itemtype = item == kw_ADVANTAGE ? i_turret_upg : i_turret;
              m.deft = rdi();
              m.pos = read16("fortification position");
              break;
            case kw_VEHICLE:
              m.itemtype = i_vehicle;
              m.vehg = rdi();
              m.num = read16("vehicle count");
              break;
            case kw_RESEARCH:
              m.itemtype = i_research;
              m.tech = read16("technology");
              break;
            case kw_CRATE:
              m.itemtype = i_material;
              m.amount = rdi();
              break;
            case kw_LINES:
              m.itemtype = i_blank;
              m.extralines = rdi();
              break;
            // The continue goes to the loop condition and skips the push_back, so the terminator
            // adds no item.
            case kw_END_OF_TASKS: more = false; continue;
            case 0: UnknownKeyword();
            default:
              if (item == kEndOfStream) expected("END_OF_TASKS");
              UnexpectedKeyword(item);
          }
          r->mainlist.push_back(m);
        }
        break;
      }
      case kw_UNITS:
        if (rdi() != 0) load_error();
        load_sezn(r->park);
        break;
      case kw_AREA:
        if (rdi() != 0) load_error();
        load_areadef(r->parking);
        break;
      case kw_CRATE: {
        const std::int32_t l = rdi();
        // The number indexes the crates array, whose lists are saved from 1 up, so it is checked
        // before use.
        if (l < 1 || l > kCratesUnr) load_error();
        load_sezn(r->crates[l]);
        break;
      }
      case kw_CRATERS: r->nejsoubedny = true; break;
      // Up to this keyword the unique_ptr owns the record; release hands it over.
      case kw_END_OF_SPECS: return r.release();
      case 0: UnknownKeyword();
      default:
        if (k == kEndOfStream) expected("END_OF_SPECS");
        UnexpectedKeyword(k);
    }
  }
}

}  // namespace ai
