/*
 * Keeps the running explosions in the fixed array `exp`, where `valid` alone marks a slot as
 * taken. vybuch_generuj looks a blast type up in kBlast and turns it into a picture set, a ground
 * mark and a depth style. vybuch_tick then moves the frame on and frees the slot after the last
 * picture, and vybuch_draw shows what has reached picture 1. Sounds need both InitVybuchy and a
 * hook from vybuch_set_sound; without either a blast is silent.
 */
#include "drawing/u_vybuch.h"

#include <algorithm>
#include <memory>

#include "drawing/u_fleky.h"
#include "drawing/u_overlay.h"
#include "drawing/u_sectors.h"
#include "foundation/pakhelpers.h"
#include "foundation/urandom.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_sounds.h"

namespace drawing {

std::array<texp, kMaxVybuchy> exp;

namespace {

constexpr const char* kModule = "U_vybuchy";

void fail(const char* text, int line) { world::consistency_failure(text, kModule, line); }

// What a blast type shows: the sound folder, the definition kind (on water:
// `kind_water`), the ground patch (none on water where `patch_dry`), and the
// style (-1: the caller's; on water `styl_water`).
struct TBlastType {
  const char* folder;
  std::int32_t kind, kind_water;
  std::int32_t patch;
  bool patch_dry;
  std::int32_t styl, styl_water;
};
// Indexed by blast type, with row 0 a filler. Type 2 on land uses kind 2, patch 1 and style 1; on
// water it uses kind 3 and style 0 and leaves no patch, as patch_dry is set.
constexpr TBlastType kBlast[kVybuchTypes + 1] = {
    {"", 0, 0, 0, false, 0, 0},
    {"VehicleExpl", 1, 1, 2, false, -1, -1},
    {"GunHit", 2, 3, 1, true, 1, 0},
    {"MortarHit", 4, 5, 1, true, 1, 0},
    {"Materialization", 6, 6, 0, false, -1, -1},
    {"MineExpl", 1, 1, 2, false, 0, 0},
    {"Other", 0, 0, 0, false, 0, 0},  // not accepted
    {"VevRocketHit", kVevSada, kVevSada, 4, false, -1, -1},
    {"BuildingExpl", 8, 8, 4, false, -1, -1},
    {"MortarHit", 9, 9, 0, false, 0, 0},
    {"BuildingExpl", 10, 10, 3, false, -1, -1},
    {"VehicleExpl", 11, 11, 2, false, 0, 0},
    {"MineExpl", 12, 12, 2, false, 0, 0},
    {"MortarHit", 13, 13, 0, false, 0, 0},
};

std::array<std::vector<std::string>, kVybuchTypes + 1> sounds;
TVybuchSound sound_hook = nullptr;

// Takes the lowest free slot, -1 when all are busy. The slot number also decides on which ticks
// vybuch_tick serves the explosion.
std::int32_t first_free() {
  for (std::int32_t i = 0; i < kMaxVybuchy; ++i)
    if (!exp[std::size_t(i)].valid) return i;
  return -1;
}

bool on_water(std::int32_t hx, std::int32_t hy) {
  const std::uint8_t t = world::hexes[hy][hx].teren;
  return t == 4 || t == 5;
}

void play_sound(std::int32_t hx, std::int32_t hy, std::int32_t type) {
  // Leaves before the random draw, so a silent blast takes no number from rand_onlydraw. An
  // out-of-range type is accepted here because vybuch_generuj calls this before it checks the
  // type.
  if (type < 1 || type > kVybuchTypes || sounds[std::size_t(type)].empty() || sound_hook == nullptr) return;
  const std::vector<std::string>& list = sounds[std::size_t(type)];
  const std::string& name = list[std::size_t(foundation::rand_onlydraw(std::int32_t(list.size())))];
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(hx, hy, px, py);
  // Type 4 is the one type played without a position.
  sound_hook(name, px, py, type != 4);
}

// A missing set counts as 0 pictures, which makes vybuch_tick end the explosion at its next turn
// instead of waiting for a picture that cannot come.
std::int32_t picture_count(std::int32_t sada) {
  if (sada < 1 || sada > 50) return 0;
  const pictures::TPicSet* set = pictures::pg_explosions[sada];
  return set != nullptr ? set->GetPics_count() : 0;
}

}  // namespace

void vybuch_set_sound(TVybuchSound sound) { sound_hook = sound; }

void vybuch_init() { vybuch_clear(); }

void vybuch_clear() {
  for (texp& e : exp) e.valid = false;
}

void InitVybuchy() {
  for (std::int32_t t = 1; t <= kVybuchTypes; ++t) {
    std::vector<std::string>& list = sounds[std::size_t(t)];
    // Cleared first, so a repeated call does not double the names and a missing sound archive
    // leaves the lists empty. Types that share a folder, such as 3, 9 and 13, each get their own
    // copy of its names.
    list.clear();
    if (!foundation::SoundPak) continue;
    std::unique_ptr<foundation::TFileList> files;
    foundation::SoundPak->MakeDirList(std::string("Effects\\Explosions\\") + kBlast[t].folder, "*.wav", "", files,
                                      true, nullptr, nullptr);
    if (!files) continue;
    for (const foundation::TFileInfo& f : files->Items) list.push_back(std::string(kBlast[t].folder) + "\\" + f.Name);
  }
}

void CloseVybuchy() {
  for (auto& list : sounds) list.clear();
}

const std::vector<std::string>& vybuch_sounds(std::int32_t type) {
  static const std::vector<std::string> none;
  return type >= 1 && type <= kVybuchTypes ? sounds[std::size_t(type)] : none;
}

// Draws one random start and walks the table in a circle from there until a definition accepts the
// type. With n = 5 and r = 3 the order is 5, 1, 2, 3, 4. Definition 1 is the answer when none
// accepts it.
std::int32_t priradsadu(std::int32_t type) {
  const std::int32_t n = world::ndefExplosions;
  if (n < 1) return 1;
  const std::int32_t r = foundation::rand_dranim(n);
  std::int32_t result = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t k = (r + i) % n + 1;
    if (type >= 1 && type <= world::maxexplosiontypes && world::defExplosion[k].types[type]) {
      result = k;
      break;
    }
  }
  if (result < 1 || result > n) fail("priradsadu: sada mimo rozsah", __LINE__);
  return result;
}

void vybuch_generuj(std::int32_t hx, std::int32_t hy, std::int32_t sm, bool forcedraw, std::int32_t frame,
                    std::int32_t styl, std::int32_t type) {
  // The slot is sought before anything else, so with a full table there is no sound and no ground
  // mark either.
  const std::int32_t slot = first_free();
  if (slot < 0) return;
  if (!world::valid_hex(hx, hy)) {
    fail("neplatny hex pro zalozeni vybuchu!", __LINE__);
    return;
  }
  play_sound(hx, hy, type);
  if (type < 1 || type > kVybuchTypes || type == 6) {
    fail("vybuchy: neznamy typ vybuchu pri pozadavku na novy", __LINE__);
    return;
  }
  texp& e = exp[std::size_t(slot)];
  e.valid = true;
  e.hx = hx;
  e.hy = hy;
  e.sm = std::uint8_t(sm);
  e.styl = std::uint8_t(styl);
  e.frame = std::uint8_t(frame);
  const TBlastType& b = kBlast[type];
  const bool water = on_water(hx, hy);
  const std::int32_t kind = water ? b.kind_water : b.kind;
  // The special set has no row in the rules' table, so it skips priradsadu and its random draw.
  e.sada = kind == kVevSada ? kVevSada : priradsadu(kind);
  if (b.patch != 0 && !(water && b.patch_dry)) fleky_create_new(hx, hy, sm, b.patch);
  const std::int32_t s = water ? b.styl_water : b.styl;
  // A style of 0 or more in the table replaces the caller's, which was stored above; -1 lets the
  // caller's stand.
  if (s >= 0) e.styl = std::uint8_t(s);

  if (forcedraw || world::druh_fogu == 2 || sectors_get_zobrfog_old(hx, hy) == 0) return;
  const world::TKQUnit* u = world::hexes[hy][hx].jedn;
  // Dropping the explosion means clearing `valid`, which frees the slot for the next call.
  if (u == nullptr || u->kdokolikvidi[world::ktery_fog] == 0) e.valid = false;
}

void vybuch_materializace(std::int32_t hx, std::int32_t hy, bool forcedraw) {
  // Corner 6 is the hex centre. Style 0 survives because row 4 of kBlast leaves the style to the
  // caller.
  vybuch_generuj(hx, hy, 6, forcedraw, 0, 0, 4);
}

void vybuch_tick() {
  const std::int32_t tick = simulation::tick;
  for (std::int32_t j = 0; j < kMaxVybuchy; ++j) {
    texp& e = exp[std::size_t(j)];
    if (!e.valid) continue;
    if (e.sada == kVevSada) {
      // One step every 4 ticks, so a start at frame 0 lasts 30 steps, about 120 ticks.
      if (tick % 4 == 0) ++e.frame;
      if (e.frame >= 30) {
        e.valid = false;
        e.frame = 0;
      }
      continue;
    }
    if ((tick + j) % 3 != 0) continue;
    // Tested before the step, so the last picture stays until the slot's next turn, 3 ticks later,
    // whatever the speed.
    if (e.frame >= picture_count(e.sada)) {
      e.valid = false;
      e.frame = 0;
    } else if (tick % std::max(world::defExplosion[std::clamp(e.sada, 1, 50)].speed, 1) == 0) {
      ++e.frame;
    }
  }
}

void vybuch_draw(pictures::player /*layer*/) {
  for (const texp& e : exp) {
    if (!e.valid || e.frame < 1) continue;
    // Checked again at drawing because vybuch_load_storenew stores a record's hex unchecked.
    if (!world::valid_hex(e.hx, e.hy)) {
      fail("vybuch_draw: neplatny hex", __LINE__);
      continue;
    }
    std::int32_t nx = 0, ny = 0, x = 0, y = 0;
    world::hex_to_node_with_dir(e.hx, e.hy, e.sm, nx, ny);
    if (!world::valid_node(nx, ny)) {
      fail("vybuch_draw: neplatny node", __LINE__);
      continue;
    }
    pictures::node_coordinates(nx, ny, x, y);
    x -= world::mvr.x;
    y -= world::mvr.y;
    if (e.sada == kVevSada) {
      // Frames 1 to 28 are shown; 29 is an empty pause before the tick frees the slot.
      if (e.frame >= 29) continue;
      const pictures::TPicSet* set = pictures::pg_vevexp[e.frame];
      const std::int32_t n = set != nullptr ? set->GetPics_count() : 0;
      // Here the frame selects a whole set and all its pictures are drawn together, while an
      // ordinary explosion has one set and the frame selects the picture.
      for (std::int32_t p = 1; p <= n; ++p) draw_backup_pic(x, y, set, pictures::pp_vevexp, p);
      continue;
    }
    if (e.sada < 1 || e.sada > 50) continue;
    const pictures::TPicSet* set = pictures::pg_explosions[e.sada];
    if (e.styl == 1 || e.styl == 2)
      draw_backup_picz(x, y, e.styl == 1 ? 40 : -40, nullptr, e.frame, set);
    else
      draw_backup_pic(x, y, set, nullptr, e.frame);
  }
}

// Slot numbers are not saved. After loading, the explosions close up into the free slots and may
// advance on other ticks than before.
std::vector<world::tsaveloadexp> vybuch_save() {
  std::vector<world::tsaveloadexp> out;
  for (const texp& e : exp)
    if (e.valid) out.push_back({e.hx, e.hy, e.sm, e.sada, e.frame, e.styl});
  return out;
}

void vybuch_load_storenew(const world::tsaveloadexp& s) {
  const std::int32_t slot = first_free();
  if (slot < 0) return;
  // The values follow the field order of texp, so a field added or moved there must be matched
  // here.
  exp[std::size_t(slot)] = {true, s.hx, s.hy, s.sm, s.sada, s.frame, s.styl};
}

}  // namespace drawing
