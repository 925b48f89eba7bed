// The map state stream's side tables, effects, interface and areas.
#include <algorithm>
#include <memory>

#include "ai/umc.h"
#include "ai/umikrosearch.h"
#include "script/velmobjectives.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "saves/umapstream_internal.h"
#include "simulation/gameengine.h"
#include "simulation/ucontact.h"
#include "simulation/umikro_activity.h"
#include "simulation/ustrely.h"
#include "simulation/uwounds_attacks.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/ubflags.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/ugameinit.h"
#include "world/detmath.h"
#include "world/upredicates.h"
#include "world/usight.h"
#include "world/uwind.h"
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

// Gives the highest side number, not a count. Callers loop from 0 up to and including it, so 8
// means nine entries per row. The clamp keeps those loops within 0..8 even when nsides is out of
// range.
std::int32_t sides() { return std::clamp(nsides, std::int32_t(0), std::int32_t(8)); }

// Reads a section whose only entries `entry` knows, up to `end`.
template <class F>
void section(int end, F&& entry) {
  // The section's opening keyword must already have been read: if it turned up here, `entry` would
  // refuse it. Entries may come in any order and repeat, unless a handler asks for more.
  for (;;) {
    const int k = rdk();
    if (k == end) return;
    // `entry` must read all the values belonging to its keyword before it returns true, because
    // the next rdk starts wherever it stopped. Returning false means the keyword is foreign to the
    // section.
    if (!entry(k)) foundation::UnexpectedKeyword(k);
  }
}

}  // namespace

// ---- Attitudes -------------------------------------------------------------------------------

void save_attitudes() {
  // The attitude table is written as a square of n + 1 rows by n + 1 columns, so with 8 sides it
  // holds 81 numbers. PARAMS and FLAG each carry their own n, which lets the loader size its loops
  // from the stream and not from nsides.
  const std::int32_t n = sides();
  wrcln(kw::ATTITUDES);
  ind();
  wrc(kw::PARAMS);
  wri(n);
  ln();
  for (std::int32_t j = 0; j <= n; ++j) {
    for (std::int32_t k = 0; k <= n; ++k) wri(attitudes[j][k]);
    ln();
  }
  wrc(kw::FLAG);
  wri(n);
  for (std::int32_t j = 0; j <= n; ++j) wrl(allied_victory[j]);
  ln();
  unind();
  wrcln(kw::END_OF_ATTITUDES);
}

void load_attitudes() {
  section(kw::END_OF_ATTITUDES, [](int k) {
    if (k == kw::PARAMS) {
      // The bound comes from the stream and is checked before it drives the loops, since it
      // indexes the tables directly. Rows and columns above it are left as they are.
      const std::int32_t n = rdi_in("Attitude sides", 0, 8);
      for (std::int32_t j = 0; j <= n; ++j)
        for (std::int32_t i = 0; i <= n; ++i) attitudes[j][i] = std::uint8_t(rdi_in("Attitude", 0, 255));
      return true;
    }
    // Read on its own count, independently of PARAMS, so the two entries may come in either order.
    if (k == kw::FLAG) {
      const std::int32_t n = rdi_in("Allied victory sides", 0, 8);
      for (std::int32_t j = 0; j <= n; ++j) allied_victory[j] = rdl();
      return true;
    }
    return false;
  });
}

// ---- Technologies ------------------------------------------------------------------------------

void save_techs() {
  const std::int32_t n = sides();
  wrcln(kw::TECHS);
  ind();
  wrc(kw::PARAMS);
  // The loader takes this as the number of technologies to read. It must match the loop below, or
  // the loader would lose its place in the flags.
  wri(200);
  wri(n);
  ln();
  for (std::int32_t t = 1; t <= 200; ++t) {
    for (std::int32_t s = 0; s <= n; ++s) {
      // The three flags have no names in the stream. Their order here must stay the same as the
      // order of the reads in load_techs.
      wrl(techs[t][s].def);
      wrl(techs[t][s].enab);
      wrl(techs[t][s].res);
    }
    ln();
  }
  // Progress is sparse, so it gets one entry per technology and side, and only where it is above
  // 0. These entries follow the flag table but are read independently of it.
  for (std::int32_t t = 1; t <= 200; ++t)
    for (std::int32_t s = 0; s <= n; ++s)
      if (techs[t][s].progress > 0) kv(kw::RESEARCH, {t, s, techs[t][s].progress});
  // Runs over all nine sides whatever sides() returns, as artifact_tech is reset over its whole
  // length on load.
  for (std::int32_t s = 0; s <= 8; ++s)
    if (artifact_tech[s]) {
      wrc(kw::ARTIFACT);
      // False selects the short form of ARTIFACT, with just a side after it. The loader expects
      // two numbers after a true flag instead.
      wrl(false);
      wri(s);
      ln();
    }
  unind();
  wrcln(kw::END_OF_TECHS);
}

void load_techs() {
  // The stream names only the sides whose flag is set, so the others must be cleared first or a
  // flag from the previous game would survive.
  artifact_tech.fill(false);
  section(kw::END_OF_TECHS, [](int k) {
    switch (k) {
      case kw::PARAMS: {
        // A count below 200 is accepted: with 150, technologies 151 to 200 are not touched by this
        // entry. 0 reads no rows.
        const std::int32_t count = rdi_in("Technology count", 0, 200);
        const std::int32_t n = rdi_in("Technology sides", 0, 8);
        for (std::int32_t t = 1; t <= count; ++t)
          for (std::int32_t s = 0; s <= n; ++s) {
            techs[t][s].def = rdl();
            techs[t][s].enab = rdl();
            techs[t][s].res = rdl();
          }
        return true;
      }
      case kw::RESEARCH: {
        // Both indexes are checked before use. Technologies count from 1, sides from 0.
        const std::int32_t t = rdi_in("Technology", 1, 200);
        const std::int32_t s = rdi_in("Technology side", 0, 8);
        techs[t][s].progress = rdi();
        return true;
      }
      case kw::ARTIFACT:
        // The long form's two numbers are read and dropped. They still have to be consumed, or the
        // next rdk would meet a number where it expects a keyword.
        if (rdl()) {
          rdi();
          rdi();
        } else {
          artifact_tech[rdi_in("Artifact side", 0, 8)] = true;
        }
        return true;
      default: return false;
    }
  });
}

// ---- Restrictions -------------------------------------------------------------------------------

void save_restricts() {
  const std::int32_t n = sides();
  wrcln(kw::RESTRICTS);
  ind();
  wrc(kw::PARAMS);
  // First and last row, then the highest side. The loader loops between the two rows it is given,
  // so these must match the loop below.
  wri(0);
  wri(40);
  wri(n);
  ln();
  for (std::int32_t r = 0; r <= 40; ++r) {
    for (std::int32_t s = 0; s <= n; ++s) wrl(restricts[r][s]);
    ln();
  }
  // Only slots that differ from zero in state or lab are written. Slots count from 1 to 15.
  for (std::int32_t s = 0; s <= 8; ++s)
    for (std::int32_t slot = 1; slot <= 15; ++slot) {
      const tartuse& a = artifact_use[s][slot];
      // The 2 is the number of values after it, state and lab. load_restricts rejects the entry if
      // it finds another number there.
      if (a.state != 0 || a.lab != 0) kv(kw::ARTIFACT, {s, slot, 2, a.state, a.lab});
    }
  unind();
  wrcln(kw::END_OF_RESTRICTS);
}

void load_restricts() {
  section(kw::END_OF_RESTRICTS, [](int k) {
    if (k == kw::PARAMS) {
      const std::int32_t first = rdi_in("Restriction row", 0, 40);
      const std::int32_t last = rdi_in("Restriction row", 0, 40);
      const std::int32_t n = rdi_in("Restriction sides", 0, 8);
      // The rows are inclusive at both ends: 0 and 40 give 41 rows. If first is above last, no
      // flags are read.
      for (std::int32_t r = first; r <= last; ++r)
        for (std::int32_t s = 0; s <= n; ++s) restricts[r][s] = rdl();
      return true;
    }
    if (k == kw::ARTIFACT) {
      const std::int32_t s = rdi_in("Artifact side", 0, 8);
      const std::int32_t slot = rdi_in("Artifact slot", 1, 15);
      // Checked before anything is stored, because a different count would mean a different set of
      // values behind it.
      if (rdi() != 2) bad("Load artifact_use error!");
      artifact_use[s][slot].state = std::int16_t(rdi_in("Artifact state", -32768, 32767));
      artifact_use[s][slot].lab = std::int16_t(rdi_in("Artifact laboratory", -32768, 32767));
      return true;
    }
    return false;
  });
}

// ---- Mission objectives -------------------------------------------------------------------------
// The objectives as the script's built-ins keep them (script/velmobjectives.h).

void save_mission_objectives() {
  // There is no closing keyword here. The count alone tells the loader where the list ends, so it
  // must equal the number of records written.
  wrc(kw::MISSION_OBJECTIVES_FULL);
  wri(std::int32_t(script::MissionObjectivesSource.size()));
  ln();
  for (const script::tobjective_params& o : script::MissionObjectivesSource) {
    wrs(o.text);
    wri(o.typ);
    wrs(o.ident);
    // The state is a single character but travels as a one-character string. The loader takes the
    // first character back out.
    wrs(std::string(1, o.state));
    ln();
  }
}

// Reads a counted list, not a keyword section, so each record must take exactly four values: text,
// typ, ident and state.
void load_mission_objectives_full() {
  const std::int32_t n = rdi_in("Objective count", 0, 10000);
  script::MissionObjectivesSource.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    script::tobjective_params o;
    o.text = rds();
    o.typ = rdi();
    o.ident = rds();
    const std::string state = rds();
    // An empty string has no first character to take, so the state falls back to 'O'.
    o.state = state.empty() ? 'O' : state[0];
    script::MissionObjectivesSource.push_back(std::move(o));
  }
  // Runs only once the whole source list is in place, since the rebuild takes the list as its
  // input.
  script::rebuild_mission_objectives();
}

// Reads the shorter form of the list, with one text per objective. The other fields keep the
// values a new tobjective_params starts with.
void load_mission_objectives() {
  const std::int32_t n = rdi_in("Objective count", 0, 10000);
  script::MissionObjectivesSource.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    script::tobjective_params o;
    o.text = rds();
    script::MissionObjectivesSource.push_back(std::move(o));
  }
}

// ---- Special hexes and battle flags -----------------------------------------------------------------

void save_specs() {
  wrcln(kw::SPECS);
  ind();
  // Keeps the count within the table even if nspecs has run past it. The same n is written and
  // used for the loop, so count and records agree.
  const std::int32_t n = std::min(nspecs, maxspecs);
  wrc(kw::PARAMS);
  wri(n);
  // The highest index of the videt flags that follow each hex, so nine flags per record.
  wri(8);
  ln();
  // Remembers the last entry whose typ is 0 or less. Miners are then written for every entry up to
  // it, including those of other types, so that position alone ties a miner to its hex. With types
  // 3, 0, 5 it ends at 2 and the miners of entries 1 and 2 are written.
  std::int32_t last_mine = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const tspec& s = specs[i];
    wri(s.hx);
    wri(s.hy);
    wri(s.typ);
    for (int f = 0; f <= 8; ++f) wrl(s.videt[f]);
    ln();
    if (s.typ <= 0) last_mine = i;
  }
  // With no such entry the UNITS line is left out altogether.
  if (last_mine > 0) {
    wrc(kw::UNITS);
    wri(last_mine);
    for (std::int32_t i = 1; i <= last_mine; ++i) wri(specs[i].miner);
    ln();
  }
  for (std::int32_t k = 1; k <= nbflags; ++k) {
    const tBflag& f = bflags[k];
    kv(kw::FLAG, {k, f.x, f.y, f.side, f.id, f.prot[1], f.prot[2], f.prot[3], f.range, f.height});
  }
  // Battle flags count from 1, which leaves index 0 free to carry bflagsid in the same kind of
  // entry. The loader tells the two apart by that 0.
  kv(kw::FLAG, {0, bflagsid});
  unind();
  wrcln(kw::END_OF_SPECS);
}

void load_specs() {
  section(kw::END_OF_SPECS, [](int k) {
    switch (k) {
      case kw::PARAMS: {
        // Each hex stores the index of its special entry in one byte, so 255 is the highest number
        // that fits.
        const std::int32_t n = rdi_in("Special hex count", 0, 255);
        const std::int32_t m = rdi_in("Special hex sides", 0, 8);
        for (std::int32_t i = 1; i <= n; ++i) {
          tspec& s = specs[i];
          // Clears the whole slot first, so that fields this entry does not carry, such as miner,
          // hold nothing from the entry that was there before.
          s = tspec{};
          s.hx = rdi_in("Special hex x", 0, kHexRowWidth - 1);
          s.hy = rdi_in("Special hex y", 0, kHexRows - 1);
          s.typ = std::int8_t(rdi_in("Special hex type", -128, 127));
          for (std::int32_t f = 0; f <= m; ++f) s.videt[f] = rdl();
          // The range checks above only keep the coordinates inside the hex table; valid_hex
          // decides whether that place belongs to the map. It must pass before the hex is written
          // to.
          if (!valid_hex(s.hx, s.hy)) bad("Special hex " + std::to_string(s.hx) + "," + std::to_string(s.hy) + " off the map");
          // Links the hex back to its entry. The specs table and this index have to agree, so both
          // are set in the same step.
          hexes[s.hy][s.hx].spec = std::uint8_t(i);
        }
        // Set once all entries are read. UNITS checks its count against it, so PARAMS has to come
        // before UNITS in the stream.
        nspecs = n;
        return true;
      }
      case kw::UNITS: {
        const std::int32_t n = rdi_in("Special hex miners", 0, nspecs);
        for (std::int32_t i = 1; i <= n; ++i) specs[i].miner = std::int16_t(rdi_in("Miner", -32768, 32767));
        return true;
      }
      case kw::FLAG: {
        const std::int32_t i = rdi_in("Battle flag", 0, maxbflags);
        // Index 0 is the bflagsid entry and has one number behind it, so it must return before the
        // flag fields are read.
        if (i == 0) {
          bflagsid = rdi();
          return true;
        }
        tBflag& f = bflags[i];
        f.x = rdi_in("Battle flag x", 0, kHexRowWidth - 1);
        f.y = rdi_in("Battle flag y", 0, kHexRows - 1);
        f.side = std::int16_t(rdi_in("Battle flag side", 0, 8));
        f.id = std::int16_t(rdi_in("Battle flag id", -32768, 32767));
        for (int p = 1; p <= 3; ++p) f.prot[p] = std::int16_t(rdi_in("Battle flag protection", -32768, 32767));
        f.range = std::int16_t(rdi_in("Battle flag range", -32768, 32767));
        f.height = std::int16_t(rdi_in("Battle flag height", -32768, 32767));
        // The count follows the highest index seen, so the flags may come in any order.
        nbflags = std::max(nbflags, i);
        // Called last, when the flag's fields are filled and nbflags already covers it.
        prepare_bflag(i);
        return true;
      }
      default: return false;
    }
  });
}

// ---- Bases and pools ------------------------------------------------------------------------------

void save_bases() {
  wrcln(kw::BASES);
  ind();
  wrc(kw::PARAMS);
  wrl(seppools);
  wrl(sepbases);
  ln();
  // Pools go before bases because a base refers to its pool by number, and the loader accepts only
  // numbers up to the pools it has already read.
  for (std::int32_t j = 1; j <= npools; ++j) {
    kv(kw::POOL, {j});
    const tpool* p = pools[j];
    if (p == nullptr) continue;
    // Amounts of 0 are left out. An entry without an index belongs to the POOL written just before
    // it.
    if (p->mats[1] != 0) kv(kw::CANS, {p->mats[1]});
    if (p->mats[2] != 0) kv(kw::OIL, {p->mats[2]});
    if (p->mats[3] != 0) kv(kw::DODIREZA, {p->mats[3]});
  }
  for (std::int32_t k = 1; k <= nbases; ++k) {
    kv(kw::BASE, {k});
    const tbase* b = bases[k];
    if (b == nullptr) continue;
    // A base holds a pointer to its pool, so the pool's number is found by comparing pointers. It
    // stays 0 when no pool matches, which the loader turns back into a null pointer.
    std::int32_t pool = 0;
    for (std::int32_t j = 1; j <= npools; ++j)
      if (pools[j] == b->pool) pool = j;
    // Must stay ahead of SIDE: on reading SIDE the loader also sets the side of the pool the base
    // has at that moment.
    kv(kw::POOL_NUM, {pool});
    kv(kw::SIDE, {b->side});
    // The depot is written as a reference number, since a pointer means nothing in another run.
    // Bases without a depot get no UNIT line.
    if (b->depot != nullptr) kv(kw::UNIT, {ref_number(b->depot)});
  }
  unind();
  wrcln(kw::END_OF_BASES);
}

// Reads with a current pool and a current base: POOL and BASE select one, and the entries after
// them fill it. An entry that arrives before anything is selected is an error.
void load_bases() {
  ubases_reset();
  // The values used when the stream has no PARAMS entry.
  seppools = sepbases = true;
  // Tells whether any POOL has come yet. Until one has, every BASE is given a pool of its own.
  bool had_pool = false;
  tpool* pool = nullptr;
  tbase* base = nullptr;
  std::int32_t base_no = 0;
  // One more than maxbases, because bases are numbered from 1 and the number is used directly as
  // the index.
  base_depots.assign(std::size_t(maxbases) + 1, 0);
  section(kw::END_OF_BASES, [&](int k) {
    switch (k) {
      case kw::PARAMS: seppools = rdl(); sepbases = rdl(); return true;
      case kw::POOL: {
        const std::int32_t j = rdi_in("Pool", 1, maxpools);
        if (pools[j] == nullptr) pools[j] = new tpool;
        pool = pools[j];
        // Takes the highest number seen, so a repeated or lower POOL does not shrink the count.
        npools = std::int16_t(std::max<std::int32_t>(npools, j));
        had_pool = true;
        return true;
      }
      case kw::BASE: {
        const std::int32_t j = rdi_in("Base", 1, maxbases);
        if (bases[j] == nullptr) bases[j] = new tbase;
        base = bases[j];
        base_no = j;
        nbases = std::int16_t(std::max<std::int32_t>(nbases, j));
        // For a stream without pools, the base gets the pool with its own number. BASE 3 makes
        // pool 3 if it is missing and raises npools to at least 3.
        if (!had_pool) {
          if (pools[j] == nullptr) pools[j] = new tpool;
          base->pool = pools[j];
          npools = std::int16_t(std::max<std::int32_t>(npools, j));
        }
        return true;
      }
      case kw::SIDE: {
        const std::int32_t s = rdi_in("Base side", 0, 8);
        if (base == nullptr) bad("Base SIDE before a BASE");
        base->side = std::uint8_t(s);
        // The pool takes over the side of its base. When several bases share a pool, the last SIDE
        // read decides.
        if (base->pool != nullptr) base->pool->side = std::uint8_t(s);
        return true;
      }
      case kw::POOL_NUM: {
        // Limited to the pools counted so far; 0 stands for no pool.
        const std::int32_t j = rdi_in("Base pool", 0, npools);
        if (base == nullptr) bad("POOL_NUM before a BASE");
        base->pool = j == 0 ? nullptr : pools[j];
        return true;
      }
      case kw::UNIT: {
        const std::int32_t n = rdi();
        if (base == nullptr) bad("Base UNIT before a BASE");
        // Only the number is known here, so it goes to add_ref with the address of the pointer to
        // fill. The raw number is also kept per base in base_depots.
        add_ref(n, &base->depot);
        base_depots[std::size_t(base_no)] = n;
        return true;
      }
      case kw::CANS: case kw::OIL: case kw::DODIREZA: {
        const std::int32_t v = rdi();
        if (pool == nullptr) bad("Pool amount before a POOL");
        // Maps the keyword to its place in mats: CANS 1, OIL 2, DODIREZA 3, the same places
        // save_bases takes them from.
        pool->mats[k == kw::CANS ? 1 : k == kw::OIL ? 2 : 3] = v;
        return true;
      }
      default: return false;
    }
  });
  // Dense lists: a gap would leave a null entry inside the counts.
  for (std::int32_t i = 1; i <= npools; ++i)
    if (pools[i] == nullptr) pools[i] = new tpool;
  for (std::int32_t i = 1; i <= nbases; ++i)
    if (bases[i] == nullptr) bases[i] = new tbase;
}

// ---- Sight areas -----------------------------------------------------------------------------------

void save_see_area() {
  // With no sight areas the whole section is left out, opening and closing keywords included.
  if (simulation::seeing == nullptr) return;
  // The list links only forwards, so its nodes are gathered here first to be able to walk it
  // backwards.
  std::vector<const simulation::tsee*> list;
  for (const simulation::tsee* s = simulation::seeing; s != nullptr; s = s->next) list.push_back(s);
  wrcln(kw::SEE_AREA);
  ind();
  // Oldest first: add_see_area puts each at the head again.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const simulation::tsee& s = **it;
    wrc(kw::AREA_EXTRA);
    wri(s.side);
    wri(s.x);
    wri(s.y);
    wri(s.r);
    wri(s.time);
    wrl(s.Fixed);
    ln();
  }
  unind();
  wrcln(kw::END_OF_SEE_AREA);
}

void load_see_area() {
  simulation::clear_see_areas();
  // Does not use section(), because words it does not know are skipped here and not reported.
  for (;;) {
    const int k = foundation::rdc();
    if (k == kw::END_OF_SEE_AREA) return;
    // Since unknown words are skipped, the end of the stream has to be caught explicitly, or the
    // loop would read on past it.
    if (k == kw::END) bad("The stream ends inside SEE_AREA");
    if (k != kw::AREA_EXTRA && k != kw::AREA) continue;
    const std::int32_t side = rdi_in("Sight area side", 0, 8);
    const std::int32_t x = rdi(), y = rdi();
    const std::int32_t r = rdi_in("Sight area radius", 0, 100);
    const std::int32_t time = rdi();
    // The plain AREA form has no flag at its end, so none may be read for it; such an area counts
    // as not fixed.
    const bool fixed = k == kw::AREA_EXTRA ? rdl() : false;
    simulation::add_see_area(side, x, y, r, time, fixed);
  }
}

// ---- Pending attacks ------------------------------------------------------------------------------
// A record's payload override follows it as "PARAMS" n when not 0.

void save_attacks() {
  // An empty list writes no section. If the list holds only deleted attacks, an empty section is
  // still written.
  if (simulation::utoky == nullptr) return;
  std::vector<const simulation::tutok*> list;
  for (const simulation::tutok* a = simulation::utoky; a != nullptr; a = a->next)
    if (!a->deleted) list.push_back(a);
  wrcln(kw::ATTACKS);
  ind();
  // Goes from the tail of the list to its head, as save_see_area does.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const simulation::tutok& a = **it;
    // The attacker is written twice over: as a reference number, and as odkoho_cislo and
    // odkoho_strana at the end, which are plain values and need no unit to be found.
    kv(kw::ATTACK, {a.cas, a.typ, ref_number(a.odkoho), a.xh, a.yh, a.sm, a.sila[1], a.sila[2], a.sila[3],
                    a.odkoho_cislo, a.odkoho_strana});
    if (a.payloadoverride != 0) kv(kw::PARAMS, {a.payloadoverride});
  }
  unind();
  wrcln(kw::END_OF_ATTACKS);
}

void load_attacks() {
  simulation::clear_attacks();
  // The attack that a following PARAMS belongs to. PARAMS has no index of its own, so it must come
  // directly after its ATTACK.
  simulation::tutok* last = nullptr;
  section(kw::END_OF_ATTACKS, [&](int k) {
    if (k == kw::ATTACK) {
      const std::int32_t cas = rdi();
      const std::int32_t typ = rdi_in("Attack kind", 0, 255);
      const std::int32_t from = rdi();
      const std::int32_t x = rdi(), y = rdi();
      const std::int32_t sm = rdi_in("Attack direction", 0, 255);
      tdamage sila;
      // The damage values are indexed from 1 to 3, in the order save_attacks writes them.
      for (int i = 1; i <= 3; ++i) sila[i] = rdi();
      const std::int32_t number = rdi(), side = rdi();
      // The attacker is passed as null because only its number is known yet. add_ref is then given
      // the address of the record's own odkoho field, so it must be the stored record and not a
      // copy.
      last = simulation::AddAttack(cas, std::uint8_t(typ), nullptr, sila, x, y, std::uint8_t(sm), number, side);
      add_ref(from, &last->odkoho);
      return true;
    }
    if (k == kw::PARAMS) {
      if (last == nullptr) bad("Attack PARAMS before an ATTACK");
      last->payloadoverride = rdi();
      return true;
    }
    return false;
  });
}

// ---- Random streams and wind ----------------------------------------------------------------------------
// Every stream's own seed is written as it stands: copying the shared
// generator into stream 1 first would hand stream 1 whichever stream drew
// last.

void save_randoms() {
  wrcln(kw::RANDOMS);
  ind();
  // The 2 counts the values behind it. The loader goes by that count, so a new value here needs a
  // higher count and a new case in load_randoms.
  kv(kw::MICROLOGIC, {2, ai::kreditu_k_dispozici, simulation::first_unit});
  for (int s = 1; s <= foundation::kRandomStreams; ++s)
    kv(kw::RANDOM_SEED, {s, foundation::randomseeds[std::size_t(s)]});
  const twind& w = world::wind;
  // Must come before the strengths and the scatter. Reading WIND_TIME sets all of those to fixed
  // values, which would wipe out any read earlier.
  kv(kw::WIND_TIME, {w.x1, w.x, w.x2});
  wrc(kw::WIND_STRENGTH);
  foundation::wrr(w.y1);
  foundation::wrr(w.y);
  foundation::wrr(w.y2);
  ln();
  wrc(kw::WIND_SCATTER);
  foundation::wrr(w.rozptyl);
  ln();
  unind();
  wrcln(kw::END_OF_RANDOMS);
}

void load_randoms() {
  section(kw::END_OF_RANDOMS, [](int k) {
    switch (k) {
      case kw::MICROLOGIC: {
        const std::int32_t n = rdi_in("Micrologic count", 0, 100);
        // Uses the first two values by position and reads past the rest, so a longer list still
        // leaves the stream at the next keyword.
        for (std::int32_t i = 0; i < n; ++i) {
          const std::int32_t v = rdi();
          if (i == 0) ai::kreditu_k_dispozici = v;
          if (i == 1) simulation::first_unit = v;
        }
        return true;
      }
      case kw::RANDOM_SEED: {
        const std::int32_t s = rdi_in("Random stream", 1, foundation::kRandomStreams);
        foundation::set_randseed(s, rdi());
        return true;
      }
      case kw::WIND_TIME: {
        // Fixed strengths for a stream that carries none; the strengths and
        // gustiness that follow replace them, so that a loaded game blows
        // on as the saved one did.
        twind& w = world::wind;
        w.x1 = rdi();
        w.x = rdi();
        w.x2 = rdi();
        w.y1 = 36.7606167791381;
        w.y = 52.0;
        w.y2 = 53.3803083895691;
        w.rozptyl = 24.1066377870272;
        // The whole-number form of the 52.0 just given to w.y. The two have to change together.
        world::sila_vetru = 52;
        return true;
      }
      case kw::WIND_STRENGTH:
        world::wind.y1 = foundation::rdr();
        world::wind.y = foundation::rdr();
        world::wind.y2 = foundation::rdr();
        // sila_vetru is not in the stream but derived from wind.y, with halves going to the even
        // neighbour: 36.5 gives 36 and 37.5 gives 38. Outside 0 to 100, or if the value is not a
        // number, it becomes 0.
        world::sila_vetru = world::wind.y >= 0 && world::wind.y <= 100
                                ? std::int32_t(world::round_half_even(world::wind.y))
                                : 0;
        return true;
      case kw::WIND_SCATTER: world::wind.rozptyl = foundation::rdr(); return true;
      default: return false;
    }
  });
  foundation::new_rand();
  // Copied after new_rand, so the copy holds the seeds as they stand after that call. seeds_read
  // then marks the copy as filled.
  seeds_loaded = foundation::randomseeds;
  seeds_read = true;
}

// ---- Corpses ------------------------------------------------------------------------------------------

void save_coldmeat() {
  std::vector<const tmrtvola*> list;
  // List nodes without a corpse attached are passed over. The section itself is written even when
  // nothing remains.
  for (const tmrtvoly* m = seznam_mrtvol; m != nullptr; m = m->next)
    if (m->meat != nullptr) list.push_back(m->meat);
  wrcln(kw::COLDMEAT);
  ind();
  // Writes the corpses from the end of the list to its start.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const tmrtvola& c = **it;
    wrcln(kw::MEAT_DEF);
    kv(kw::SIDE, {c.strana});
    kv(kw::NATION, {c.narod});
    kv(kw::SEX, {c.pohlavi});
    kv(kw::CLASS, {c.povolani});
    kv(kw::CHASSIS, {c.podvozek});
    kv(kw::COLORS, {c.barvakuze, c.barvavlasu});
    wrc(kw::COLOR_CODE);
    // The colour code is written as a string with a line to itself, apart from the two numeric
    // colours.
    wrs(c.colorkod.view());
    ln();
    kv(kw::POS, {c.hex_x, c.hex_y, c.smer, c.smerpoh});
    kv(kw::STATE, {c.stari, c.litru_krve});
    wrcln(kw::END_OF_MEAT_DEF);
  }
  unind();
  wrcln(kw::END_OF_COLDMEAT);
}

void load_coldmeat() {
  // This loader only adds corpses and does not clear the list, so the list has to be empty
  // beforehand.
  if (seznam_mrtvol != nullptr) bad("Corpses before COLDMEAT");
  // Collects one corpse's values until its closing keyword; nothing is created before that.
  tmeatcreate cr;
  auto byte = [](const char* what) { return std::uint8_t(rdi_in(what, 0, 255)); };
  section(kw::END_OF_COLDMEAT, [&](int k) {
    switch (k) {
      // Starts from a fresh record, so a value this corpse leaves out is not inherited from the
      // one before it.
      case kw::MEAT_DEF: cr = tmeatcreate{}; return true;
      case kw::SIDE: cr.strana = std::uint8_t(rdi_in("Corpse side", 0, 8)); return true;
      case kw::NATION: cr.narod = byte("Corpse nation"); return true;
      case kw::SEX: cr.pohlavi = byte("Corpse sex"); return true;
      case kw::CLASS: cr.povolani = byte("Corpse class"); return true;
      case kw::CHASSIS: cr.podv = byte("Corpse chassis"); return true;
      case kw::COLORS: cr.barvakuze = rdi(); cr.barvavlasu = rdi(); return true;
      case kw::COLOR_CODE: cr.colorkod = rds(); return true;
      case kw::POS:
        // The coordinates are taken without a range check here, and are checked at END_OF_MEAT_DEF
        // when both are known.
        cr.hex_x = rdi();
        cr.hex_y = rdi();
        cr.smer = byte("Corpse direction");
        cr.smerpoh = byte("Corpse direction");
        return true;
      case kw::STATE: cr.stari = rdi(); cr.litru_krve = rdi(); return true;
      case kw::END_OF_MEAT_DEF:
        // The position must be valid before create_coldmeat runs, as that is where the corpse
        // enters the game.
        if (!valid_hex(cr.hex_x, cr.hex_y)) bad("Corpse off the map");
        create_coldmeat(cr);
        return true;
      default: return false;
    }
  });
}

// ---- Fogged copies ----------------------------------------------------------------------------------------
// The buildings and crates the sides remember under the fog.

void save_fogobj() {
  wrcln(kw::FOGOBJ);
  ind();
  // Both limits are needed: nfogobj bounds the used slots, maxfogobj the array itself.
  for (std::int32_t i = 0; i < simulation::nfogobj && i < simulation::maxfogobj; ++i) {
    const simulation::tfogobj* f = simulation::fogobjs[i];
    if (f == nullptr) continue;
    // A building is written by save_fogbuilding, and only when it has an object behind it. The
    // continue keeps it out of the crate code below.
    if (f->typ == simulation::fogobj_building) {
      if (f->fogobj != nullptr) save_fogbuilding(*f);
      continue;
    }
    // Objects that are neither building nor crate are not written.
    if (f->typ != simulation::fogobj_crate) continue;
    wrcln(kw::FOG_CRATE);
    kv(kw::POS, {f->x, f->y, f->smer});
    kv(kw::SIZE, {f->stav1});
    kv(kw::CRATE_TYPE, {f->Cratetype});
    wrcln(kw::END_OF_FOG_CRATE);
  }
  unind();
  wrcln(kw::END_OF_FOGOBJ);
}

void load_fogobj() {
  simulation::fogobj_reset_all();
  // The crate being put together. It is stored only at END_OF_FOG_CRATE, by which time all its
  // entries have been read.
  simulation::tfogobj f;
  section(kw::END_OF_FOGOBJ, [&](int k) {
    switch (k) {
      // Buildings are read in full by their own loader, because the other cases here fill only the
      // crate in f.
      case kw::FOG_BUILDING: load_fogbuilding(); return true;
      case kw::FOG_CRATE: f = simulation::tfogobj{}; f.typ = simulation::fogobj_crate; return true;
      case kw::POS: {
        f.x = rdi();
        f.y = rdi();
        const std::int32_t s = rdi_in("Fog crate direction", 0, 255);
        // Directions run from 0 to 5 and anything higher becomes 0: 5 stays 5, 6 turns into 0.
        f.smer = std::uint8_t(s > 5 ? 0 : s);
        return true;
      }
      case kw::SIZE: f.stav1 = rdi(); return true;
      case kw::CRATE_TYPE: f.Cratetype = rdi_in("Fog crate type", 0, 4); return true;
      case kw::END_OF_FOG_CRATE:
        if (!valid_hex(f.x, f.y)) bad("Fog crate off the map");
        // Tested before storing, so that a full table ends the load with an error and not with a
        // write past the last slot.
        if (simulation::nfogobj >= simulation::maxfogobj) bad("More than 1000 fog objects");
        simulation::fogobj_load_store(f);
        return true;
      default: return false;
    }
  });
}

// ---- Interface ----------------------------------------------------------------------------------------

void save_user_interface() {
  wrcln(kw::USER_INTERFACE);
  ind();
  if (ActiveUnit != nullptr) kv(kw::ACTIVE_UNIT, {ref_number(ActiveUnit)});
  for (const tnumberedgroup& g : view().numbered_groups()) {
    // The loader rejects group numbers outside 0 to 9, so writing one would make the save
    // unreadable. Empty groups have nothing to restore.
    if (g.members.empty() || g.group < 0 || g.group > 9) continue;
    wrc(kw::NUMBERED_GROUP);
    wri(g.group);
    // The member count comes before the selected flag and the references, since the loader sizes
    // its list from it.
    wri(std::int32_t(g.members.size()));
    wrl(g.isselected);
    for (const TKQUnit* u : g.members) wri(ref_number(u));
    ln();
  }
  // Five numbers are written although the loader keeps only x and y. It still reads all five, so
  // their count is part of the format.
  kv(kw::VIEW, {mvr.x, mvr.y, mvr.dx, mvr.dy, mvr.zoom});
  wrc(kw::MASHA_FLAG);
  wri(2);
  wrl(VelmDisableExclamations);
  wrl(ExclamationsInVideo);
  ln();
  unind();
  wrcln(kw::END_OF_USER_INTERFACE);
}

// Groups wait here between load_user_interface and finish_numbered_groups, while their members are
// still only reference numbers. Each group has its own allocation, so the member addresses given
// to add_ref stay valid as this list grows.
std::vector<std::shared_ptr<tnumberedgroup>> numbered_groups_read;

// Must run after the references have been filled in. Before that every member is still null and
// would be erased.
void finish_numbered_groups() {
  for (const auto& g : numbered_groups_read) {
    // A null that remains is a member whose reference led to no unit. It is dropped, and the rest
    // keep their order.
    std::erase(g->members, nullptr);
    view().set_numbered_group(*g);
  }
  numbered_groups_read.clear();
}

void load_user_interface() {
  // The stream has no ACTIVE_UNIT line when no unit was active, so the null set here is the result
  // in that case.
  ActiveUnit = nullptr;
  numbered_groups_read.clear();
  section(kw::END_OF_USER_INTERFACE, [](int k) {
    switch (k) {
      case kw::ACTIVE_UNIT: add_ref(rdi(), &ActiveUnit); return true;
      case kw::NUMBERED_GROUP: {
        auto g = std::make_shared<tnumberedgroup>();
        g->group = rdi_in("Group", 0, 9);
        const std::int32_t n = rdi_in("Group members", 0, maxjednotek);
        g->isselected = rdl();
        // Brought to its full length before any address is taken. Adding members one by one could
        // move the elements and leave add_ref with stale addresses.
        g->members.assign(std::size_t(n), nullptr);
        for (std::int32_t i = 0; i < n; ++i) add_ref(rdi(), &g->members[std::size_t(i)]);
        numbered_groups_read.push_back(g);
        return true;
      }
      case kw::VIEW:
        mvr.x = rdi();
        mvr.y = rdi();
        // The last three numbers, dx, dy and zoom, are read and dropped, so these keep their
        // current values.
        rdi();
        rdi();
        rdi();
        return true;
      case kw::MASHA_FLAG:
        // The count has to be 2, matching the two flags that save_user_interface writes after it.
        if (rdi() != 2) bad("Load error. (Excl.)");
        VelmDisableExclamations = rdl();
        ExclamationsInVideo = rdl();
        return true;
      default: return false;
    }
  });
}

// ---- Commanders ----------------------------------------------------------------------------------------

void save_macros() { ai::save_mc_commands(); }

void load_macros() { ai::load_mc_commands(); }

// ---- Areas ----------------------------------------------------------------------------------------------

void save_areas() {
  wrcln(kw::AREAS);
  ind();
  // Written before the areas it may point to, which is why the loader checks it only after the
  // section has ended.
  kv(kw::ACTIVE, {active_area});
  kv(kw::LAST, {areanamenumber});
  for (std::int32_t k = 1; k <= nareas; ++k) {
    const tarea* a = areas[k];
    if (a == nullptr) continue;
    kv(kw::AREA, {k});
    wrc(kw::NAME);
    wrs(a->name);
    ln();
    wrc(kw::COLOR);
    foundation::wrh(a->color, 6);
    ln();
    if (a->index_minimap != 0) kv(kw::COLOR_MINIMAP, {a->index_minimap});
    // Present or absent: the keyword alone means true, and a hidden area has no line for it.
    if (a->visible) wrcln(kw::VISIBLE);
    // A space stands for no shortcut and is not written.
    if (a->shortcut != ' ') {
      wrc(kw::SHORTCUT);
      wrs(std::string(1, a->shortcut));
      ln();
    }
    if (const tselection* s = a->sel) {
      wrc(kw::LINES);
      wri(s->x0);
      wri(s->y0);
      wri(s->dx);
      wri(s->dy);
      ln();
      // An empty selection gets its position and size but no rows. The loader stops at the same
      // condition, so both sides must keep it.
      if (s->dx > 0 && s->dy > 0)
        for (std::int32_t r = 0; r < s->dy; ++r) {
          // Each row becomes a string with '+' for a selected cell. With dx = 4 and cells 0, 1, 1,
          // 0 the row reads "-++-". Cells lie row after row, so row 1, column 2 is data[1 * 4 +
          // 2], the seventh cell.
          std::string row(std::size_t(s->dx), '-');
          for (std::int32_t c = 0; c < s->dx; ++c)
            if (s->data[std::size_t(r * s->dx + c)] != 0) row[std::size_t(c)] = '+';
          wrs(row);
          ln();
        }
    }
  }
  unind();
  wrcln(kw::END_OF_AREAS);
}

void load_areas() {
  delete_areas();
  // The table is indexed by the digit character itself. 0 means that no area has that digit, as
  // areas count from 1.
  for (char c = '0'; c <= '9'; ++c) area_shortcuts[c] = 0;
  tarea* a = nullptr;
  std::int32_t number = 0;
  // Guards each entry that writes to the current area, since a is null until the first AREA.
  auto need = [&]() {
    if (a == nullptr) bad("Area entry before an AREA");
  };
  // Reads a selection in either of its two forms: DATA with all cells in one string, LINES with
  // one string per row.
  auto mask = [&](bool one_string) {
    need();
    const std::int32_t x0 = rdi(), y0 = rdi();
    const std::int32_t dx = rdi_in("Area width", -1000, kHexRowWidth), dy = rdi_in("Area height", -1000, kHexRows);
    // The old selection is released before the new one takes its place, so a second mask for the
    // same area replaces the first.
    dispose_selection(a->sel);
    a->sel = create_selection(x0, y0, dx, dy);
    // No strings follow a size of 0 or less, so reading must stop here.
    if (dx <= 0 || dy <= 0) return;
    if (one_string) {
      const std::string s = rds();
      // Ends at the shorter of string and selection. Extra characters are ignored, and cells the
      // string does not reach stay as create_selection left them.
      for (std::size_t i = 0; i < s.size() && i < std::size_t(dx * dy); ++i) a->sel->data[i] = s[i] == '+';
      return;
    }
    for (std::int32_t r = 0; r < dy; ++r) {
      // Reads dy strings whatever their lengths. A row longer than dx is cut, and a shorter one
      // leaves its remaining cells untouched.
      const std::string s = rds();
      for (std::int32_t c = 0; c < dx && std::size_t(c) < s.size(); ++c)
        a->sel->data[std::size_t(r * dx + c)] = s[std::size_t(c)] == '+';
    }
  };
  section(kw::END_OF_AREAS, [&](int k) {
    switch (k) {
      case kw::ACTIVE: active_area = rdi(); return true;
      case kw::LAST: areanamenumber = rdi(); return true;
      case kw::AREA: {
        number = rdi_in("Area", 1, maxareas);
        // Areas must arrive as 1, 2, 3 without gaps or repeats, so that every index up to nareas
        // has an area. After area 2 only 3 is accepted.
        if (number != nareas + 1) bad("Area " + std::to_string(number) + " out of order");
        a = new tarea;
        areas[number] = a;
        nareas = number;
        return true;
      }
      case kw::NAME: need(); a->name = rds(); return true;
      case kw::COLOR: need(); a->color = foundation::rdh(); return true;
      case kw::COLOR_MINIMAP: need(); a->index_minimap = std::uint8_t(rdi_in("Area minimap colour", 0, 10)); return true;
      case kw::VISIBLE: need(); a->visible = true; return true;
      case kw::SHORTCUT: {
        need();
        const std::string s = rds();
        a->shortcut = s.empty() ? ' ' : s[0];
        // Only digits are kept as shortcuts; any other character becomes a space. If two areas
        // claim the same digit, the table points to the one read last.
        if (a->shortcut >= '0' && a->shortcut <= '9') area_shortcuts[a->shortcut] = number;
        else a->shortcut = ' ';
        return true;
      }
      case kw::LINES: mask(false); return true;
      case kw::DATA: mask(true); return true;
      default: return false;
    }
  });
  // Possible only now that nareas is final. A number that names no area becomes 0.
  if (active_area < 0 || active_area > nareas) active_area = 0;
  foundation::new_rand();
  // The rectangles are derived from the areas and not stored, so they are worked out again for
  // each one before the minimap data is refreshed.
  for (std::int32_t i = 1; i <= nareas; ++i) update_area_rect(i);
  actualize_area_mmaps();
}

// ---- Battle contact ---------------------------------------------------------------------------------------

void save_contacts() {
  wrcln(kw::CONTACTS);
  ind();
  // Each pair of different sides is visited once, with the lower number first, which makes 36
  // pairs for nine sides. contact and battle are written from [a][b] alone, while intensity is
  // written for both directions.
  for (std::int32_t a = 0; a <= 8; ++a)
    for (std::int32_t b = a + 1; b <= 8; ++b) {
      const std::int32_t t = simulation::contact[a][b];
      // A pair with nothing in any of its four values is left out. The loader starts from
      // init_kontakt and fills in only the pairs it finds.
      if (t == 0 && !simulation::battle[a][b] && simulation::intensity[a][b] == 0 && simulation::intensity[b][a] == 0)
        continue;
      wrc(kw::SIDE);
      wri(a);
      wri(b);
      wri(t);
      wri(simulation::intensity[a][b]);
      wri(simulation::intensity[b][a]);
      wrl(simulation::battle[a][b]);
      ln();
    }
  unind();
  wrcln(kw::END_OF_CONTACTS);
}

void load_contacts() {
  simulation::init_kontakt();
  section(kw::END_OF_CONTACTS, [](int k) {
    if (k != kw::SIDE) return false;
    const std::int32_t a = rdi_in("Contact side", 0, 8);
    // The lower bound keeps b above a, so only the [a][b] half of contact and battle is filled.
    // With a = 3, b may be 4 to 8.
    const std::int32_t b = rdi_in("Contact side", a + 1, 8);
    simulation::contact[a][b] = rdi();
    simulation::intensity[a][b] = std::int8_t(rdi_in("Contact intensity", -128, 127));
    simulation::intensity[b][a] = std::int8_t(rdi_in("Contact intensity", -128, 127));
    simulation::battle[a][b] = rdl();
    return true;
  });
}

// ---- Side switches ------------------------------------------------------------------------------------

// Per side 0..8: "SIDE" side, then its hold/free switch and the three
// run-away switches as flags.
void save_side_options() {
  wrcln(kw::SIDE_OPTIONS);
  ind();
  // Covers all nine sides whatever sides() returns.
  for (std::int32_t s = 0; s <= 8; ++s) {
    wrc(kw::SIDE);
    wri(s);
    wrl(world::HoldFreeMode[s]);
    wrl(world::RunAwayWoundedMode[s]);
    wrl(world::RunAwayNonCombatMode[s]);
    wrl(world::RunAwayVehiclesMode[s]);
    ln();
  }
  unind();
  wrcln(kw::END_OF_SIDE_OPTIONS);
}

// A side the section leaves out keeps its switches.
void load_side_options() {
  section(kw::END_OF_SIDE_OPTIONS, [](int k) {
    if (k != kw::SIDE) return false;
    const std::int32_t s = rdi_in("Side of the side switches", 0, 8);
    world::HoldFreeMode[s] = rdl();
    world::RunAwayWoundedMode[s] = rdl();
    world::RunAwayNonCombatMode[s] = rdl();
    world::RunAwayVehiclesMode[s] = rdl();
    return true;
  });
}

}  // namespace saves

namespace saves {

// ---- Debriefing -----------------------------------------------------------------------------------------
// Per side: runs of items equal to the one before (without events) as
// "COPY" n, all-zero items as "LINES", any other as "LINE" and its values.

namespace {

// An item with events is not all zero even if its numbers are, because LINES has no room for
// events.
bool all_zero(const simulation::TDebriefingItem& d) {
  return d.Humans == 0 && d.Vehicles == 0 && d.Buildings == 0 && d.HumansStrength == 0 && d.VehiclesStrength == 0 &&
         d.BuildingsStrength == 0 && d.Crates == 0 && d.Oil == 0 && d.Veverovo == 0 && d.Events.empty();
}

// Leaves the events out of the comparison. The caller tests them separately, and only on the later
// item.
bool same_values(const simulation::TDebriefingItem& a, const simulation::TDebriefingItem& b) {
  return a.Humans == b.Humans && a.Vehicles == b.Vehicles && a.Buildings == b.Buildings &&
         a.HumansStrength == b.HumansStrength && a.VehiclesStrength == b.VehiclesStrength &&
         a.BuildingsStrength == b.BuildingsStrength && a.Crates == b.Crates && a.Oil == b.Oil &&
         a.Veverovo == b.Veverovo;
}

}  // namespace

void save_debriefing() {
  wrcln(kw::DEBRIEFING);
  ind();
  for (std::int32_t side = 0; side <= sides(); ++side) {
    // The 10 announces the layout of a LINE: nine values and the event count. Events come after
    // these and are not part of the 10.
    kv(kw::SIDE, {side, 10});
    const std::vector<simulation::TDebriefingItem>& list = simulation::Debriefing[std::size_t(side)];
    // Length of the current run of repeated items, not yet written.
    std::int32_t copies = 0;
    auto flush = [&] {
      if (copies > 0) kv(kw::COPY, {copies});
      copies = 0;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
      const simulation::TDebriefingItem& d = list[i];
      // The earlier item may have events, since the loader clears them from the copies. The first
      // item has nothing before it to match.
      if (i > 0 && d.Events.empty() && same_values(d, list[i - 1])) {
        // 32767 is the most the loader accepts in one COPY. A run of 32768 repeats is written as
        // COPY 32767 and COPY 1.
        if (++copies == 32767) flush();
        continue;
      }
      // The pending run belongs before this item, so it has to be written first to keep the order.
      flush();
      // Reached only by the first of several zero items, as the rest count as copies. Zero, zero,
      // zero, then a filled item gives LINES, COPY 2, LINE.
      if (all_zero(d)) {
        wrcln(kw::LINES);
        continue;
      }
      wrc(kw::LINE);
      for (std::int32_t v : {d.Humans, d.Vehicles, d.Buildings, d.HumansStrength, d.VehiclesStrength,
                             d.BuildingsStrength, d.Crates, d.Oil, d.Veverovo})
        wri(v);
      wri(std::int32_t(d.Events.size()));
      for (const simulation::TEventItem& e : d.Events) {
        wri(e.EventType);
        wri(e.Side);
      }
      ln();
    }
    // A run that reaches the end of the list is still pending. It must go out before the next
    // SIDE, as COPY repeats the last item of the current side.
    flush();
  }
  unind();
  wrcln(kw::END_OF_DEBRIEFING);
}

void load_debriefing() {
  for (auto& list : simulation::Debriefing) list.clear();
  std::vector<simulation::TDebriefingItem>* list = nullptr;
  std::int32_t count = 10;
  auto u16 = [](const char* what) { return std::uint16_t(rdi_in(what, 0, 65535)); };
  section(kw::END_OF_DEBRIEFING, [&](int k) {
    switch (k) {
      case kw::SIDE: {
        list = &simulation::Debriefing[std::size_t(rdi_in("Debriefing side", 0, 8))];
        count = rdi();
        // Three layouts are recognised, and only 10 is kept. The other two are read past, so that
        // side's list stays empty.
        if (count != 10 && count != 14 && count != 17) bad("Load debriefing error.");
        return true;
      }
      case kw::LINE: {
        if (list == nullptr) bad("Debriefing LINE before a SIDE");
        if (count != 10) {
          // Drops exactly the announced number of values to reach the next keyword.
          for (std::int32_t i = 0; i < count; ++i) rdi();
          return true;
        }
        simulation::TDebriefingItem d;
        d.Humans = u16("Debriefing value");
        d.Vehicles = u16("Debriefing value");
        d.Buildings = u16("Debriefing value");
        d.HumansStrength = u16("Debriefing value");
        d.VehiclesStrength = u16("Debriefing value");
        d.BuildingsStrength = u16("Debriefing value");
        d.Crates = u16("Debriefing value");
        d.Oil = u16("Debriefing value");
        d.Veverovo = u16("Debriefing value");
        // A count of 0 or below reads no events.
        const std::int32_t n = rdi_in("Debriefing events", -1000, 100000);
        for (std::int32_t i = 0; i < n; ++i) {
          simulation::TEventItem e;
          // Checked against the number of event types before the cast, so the enumeration gets
          // only values below kEventTypeCount.
          e.EventType = simulation::TEventType(rdi_in("Debriefing event", 0, simulation::kEventTypeCount - 1));
          e.Side = std::uint8_t(rdi_in("Debriefing event side", 0, 255));
          d.Events.push_back(e);
        }
        list->push_back(std::move(d));
        return true;
      }
      case kw::LINES:
        if (list == nullptr) bad("Debriefing LINES before a SIDE");
        if (count == 10) list->emplace_back();
        return true;
      case kw::COPY: {
        if (list == nullptr) bad("Debriefing COPY before a SIDE");
        const std::int32_t n = rdi_in("Debriefing copies", 0, 32767);
        // Comes before the test for an empty list, because with the other layouts the list is
        // empty by design and a COPY there is no error.
        if (count != 10) return true;
        if (list->empty()) bad("Debriefing COPY without an item before it");
        // Taken as a copy and not as a reference, because the insert below may move the list's
        // storage.
        simulation::TDebriefingItem d = list->back();
        d.Events.clear();
        list->insert(list->end(), std::size_t(n), d);
        return true;
      }
      default: return false;
    }
  });
}

}  // namespace saves

namespace saves {

// ---- Effects in flight ----------------------------------------------------------------------------------
// Projectiles are the core's slots (simulation/ustrely.h); the drawing's
// stores hand out their records and take them back (world/uview.h).

void save_missiles() {
  wrcln(kw::MISSILES);
  ind();
  std::int32_t it = 0;
  for (const simulation::TStrela* m = simulation::strely_save_getfirst(it); m != nullptr;
       m = simulation::strely_save_getnext(it)) {
    wrcln(kw::ONE_MISSILE);
    // The loader assigns these by position, so the order must match its list of fields. jevidet
    // goes last, as 1 or 0.
    kv(kw::PARAMS, {m->mode, m->start, m->stop, m->tleft, m->z_add, m->smer, m->after_effect, m->after_hx,
                    m->after_hy, m->after_sm, m->rozpx, m->rozpy, m->projektil, m->jevidet ? 1 : 0});
    kv(kw::DRAW, {m->x, m->y, m->z, m->x0, m->y0, m->z0, m->x1, m->y1, m->z1});
    wrc(kw::SMOKE_ELEMENTS);
    // The number of puffs comes first, then the values of each in turn.
    wri(simulation::kSmokePuffs);
    for (const auto& e : m->obl)
      for (std::int32_t v : e) wri(v);
    ln();
    wrcln(kw::END_OF_ONE_MISSILE);
  }
  unind();
  wrcln(kw::END_OF_MISSILES);
}

void load_missiles() {
  simulation::strely_init();
  // One projectile is gathered here and copied into a slot only at its closing keyword, so a
  // half-read one does not reach the slots.
  simulation::TStrela m;
  bool open = false;
  auto need = [&] {
    if (!open) bad("Missile entry before ONE_MISSILE");
  };
  section(kw::END_OF_MISSILES, [&](int k) {
    switch (k) {
      case kw::ONE_MISSILE: m = simulation::TStrela{}; open = true; return true;
      case kw::PARAMS:
        need();
        // Thirteen fields in the order save_missiles writes them. jevidet is read apart from them
        // because it is a flag, and only 1 counts as true.
        for (std::int32_t* f : {&m.mode, &m.start, &m.stop, &m.tleft, &m.z_add, &m.smer, &m.after_effect,
                                &m.after_hx, &m.after_hy, &m.after_sm, &m.rozpx, &m.rozpy, &m.projektil})
          *f = rdi();
        m.jevidet = rdi() == 1;
        return true;
      case kw::DRAW:
        need();
        for (std::int32_t* f : {&m.x, &m.y, &m.z, &m.x0, &m.y0, &m.z0, &m.x1, &m.y1, &m.z1}) *f = rdi();
        return true;
      case kw::SMOKE_ELEMENTS: {
        need();
        // Fewer puffs than the array holds are accepted, and the rest keep the state of a new
        // projectile. More would run past the array and are refused.
        const std::int32_t n = rdi_in("Missile smoke elements", 0, simulation::kSmokePuffs);
        for (std::int32_t i = 0; i < n; ++i)
          for (std::int32_t& v : m.obl[std::size_t(i)]) v = rdi();
        return true;
      }
      case kw::END_OF_ONE_MISSILE:
        need();
        // More projectiles than slots: the rest are not shown.
        if (simulation::TStrela* slot = simulation::strely_load_getfree(); slot != nullptr) {
          *slot = m;
          // Set after the copy, which overwrites the whole slot and this mark with it.
          slot->valid = true;
        }
        // Closes the record, so a stray entry before the next ONE_MISSILE is reported and not
        // added to an old projectile.
        open = false;
        return true;
      default: return false;
    }
  });
}

void save_explosions() {
  wrcln(kw::EXPLOSIONS);
  ind();
  for (const tsaveloadexp& e : view().vybuch_save()) kv(kw::PARAMS, {e.hx, e.hy, e.sm, e.sada, e.frame, e.styl});
  unind();
  wrcln(kw::END_OF_EXPLOSIONS);
}

void load_explosions() {
  // Takes away the explosions of the running game first, so that only the saved ones remain.
  view().vybuch_clear();
  section(kw::END_OF_EXPLOSIONS, [](int k) {
    if (k != kw::PARAMS) return false;
    tsaveloadexp e;
    e.hx = rdi();
    e.hy = rdi();
    // Checked against one byte before the cast, which would otherwise cut a larger number down
    // silently.
    e.sm = std::uint8_t(rdi_in("Explosion direction", 0, 255));
    e.sada = rdi();
    e.frame = std::uint8_t(rdi_in("Explosion frame", 0, 255));
    e.styl = std::uint8_t(rdi_in("Explosion style", 0, 255));
    view().vybuch_load_storenew(e);
    return true;
  });
}

void save_craters_new() {
  wrcln(kw::CRATERS_NEW);
  ind();
  for (const tsaveloadflek& f : view().fleky_save()) {
    wrc(kw::PARAMS);
    // Writes the record's numbers in index order; load_craters_new depends on these positions.
    for (std::int32_t v : f.v) wri(v);
    ln();
  }
  unind();
  wrcln(kw::END_OF_CRATERS_NEW);
}

void load_craters_new() {
  section(kw::END_OF_CRATERS_NEW, [](int k) {
    if (k != kw::PARAMS) return false;
    tsaveloadflek f;
    f.v[0] = rdi();
    f.v[1] = rdi();
    f.v[2] = rdi();
    // v[1] and v[2] are the hex. They are checked as soon as both are read, before the record goes
    // to the drawing.
    if (!valid_hex(f.v[1], f.v[2]))
      bad("Crater hex " + std::to_string(f.v[1]) + "," + std::to_string(f.v[2]) + " off the map");
    f.v[3] = rdi_in("Crater direction", 0, 6);
    f.v[4] = rdi_in("Crater kind", 1, 4);
    f.v[5] = rdi();
    f.v[6] = rdi_in("Crater fog", 0, 255);
    view().fleky_load_storenew(f);
    return true;
  });
}

// Steps through a CRATERS section without keeping anything: each PARAMS has four numbers, which
// are read and dropped.
void load_craters() {
  section(kw::END_OF_CRATERS, [](int k) {
    if (k != kw::PARAMS) return false;
    for (int i = 0; i < 4; ++i) rdi();
    return true;
  });
}

void save_lapser_efects() {
  wrcln(kw::LAPSER_EFECTS);
  ind();
  // The loader reads the four values back in this order, x, y, a, b.
  for (const tlapserfield& f : view().lapser_save()) kv(kw::PARAMS, {f.x, f.y, f.a, f.b});
  unind();
  wrcln(kw::END_OF_LAPSER_EFECTS);
}

void load_lapsers_efect() {
  view().lapser_clear();
  section(kw::END_OF_LAPSER_EFECTS, [](int k) {
    if (k != kw::PARAMS) return false;
    tlapserfield f;
    f.x = rdi();
    f.y = rdi();
    f.a = rdi();
    f.b = rdi();
    view().lapser_load_store(f);
    return true;
  });
}

void save_laser_efects() {
  wrcln(kw::LASER_EFECTS);
  ind();
  for (const tlasereffect& l : view().laser_save()) {
    wrc(kw::PARAMS);
    for (std::int32_t v : l.v) wri(v);
    ln();
  }
  unind();
  wrcln(kw::END_OF_LASER_EFECTS);
}

void load_lasers_efect() {
  view().laser_clear();
  section(kw::END_OF_LASER_EFECTS, [](int k) {
    if (k != kw::PARAMS) return false;
    tlasereffect l;
    // Takes as many numbers as the array has places, as the saver does. There is no count in the
    // stream, so changing the array's length changes the format.
    for (std::int32_t& v : l.v) v = rdi();
    view().laser_load_store(l);
    return true;
  });
}

}  // namespace saves
