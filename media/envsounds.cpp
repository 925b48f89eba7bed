/*
 * Works out from the tick number how many nature sounds are due, draws a random hex of the view
 * for each, and picks a weighted sound by what lies there. prepare_env_sounds fills the shared
 * esounds record from a text file; while its rate is 0 nothing plays. A hex without a sound is
 * dropped and not drawn again, so the rate is an upper limit.
 */
#include "media/envsounds.h"

#include "foundation/ufiles.h"
#include "foundation/urandom.h"
#include "media/psndsys.h"
#include "media/volumes.h"
#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"

#include <algorithm>
#include <cctype>

namespace media {

tesounds esounds;

namespace {

constexpr const char* kFile = "data\\env_sounds.txt";

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::int32_t kind_of_word(const std::string& w) {
  if (w == "WATER") return est_water;
  if (w == "SWAMP") return est_swamp;
  if (w == "GRASS") return est_grass;
  if (w == "TREE") return est_tree;
  return 0;
}

// A kind's block after its word: the kept integer, then weight and name
// pairs up to a negative weight.
void read_block(foundation::tsoubor& f, tesound& e) {
  e.prob = foundation::cti_integer(f);
  for (;;) {
    const std::int32_t weight = foundation::cti_integer(f);
    if (weight < 0) return;
    if (e.nsnd >= maxessounds) continue;  // the name is read as the next weight
    ++e.nsnd;
    // The count was raised first, so the entries start at 1, as check_sound reads them.
    e.sndp[std::size_t(e.nsnd)] = weight;
    e.snds[std::size_t(e.nsnd)] = foundation::cti_slovo(f);
    e.nsndp += weight;
  }
}

// The section's words up to the next "MAP" or the end of the file.
void read_section(foundation::tsoubor& f) {
  for (;;) {
    const std::string w = foundation::cti_slovo(f);
    // The "MAP" that ends the section is used up here; the caller stops reading afterwards and
    // does not need it.
    if (foundation::is_eof_word(w) || w == "MAP") return;
    if (w == "PER_10_SEC")
      esounds.per_10_sec = foundation::cti_integer(f);
    else if (const std::int32_t k = kind_of_word(w); k != 0)
      read_block(f, esounds.envs[std::size_t(k)]);
  }
}

bool destroyable_object(const world::thex& h) {
  const world::tprekazka* p = h.prek;
  if (p == nullptr) return false;
  const std::int32_t set = p->sada;
  return set >= 1 && set <= world::nenviroments && world::defenviroments.enviroments[set].destroy;
}

}  // namespace

// The difference of two running totals, so 350 ticks in a row add up to exactly per_10_sec. At 35,
// tick 9 gives 350/350 - 315/350 rounded down, 1 - 0 = 1, and ticks 0 to 8 give none.
std::int32_t env_sounds_due(std::int32_t per_10_sec, std::int32_t t) {
  if (per_10_sec == 0) return 0;
  const std::int64_t e = per_10_sec;
  // Rounds down for negative values too, where plain division would round towards zero: -1 gives
  // -1.
  const auto fl = [](std::int64_t a) { return a >= 0 ? a / 350 : -((-a + 349) / 350); };
  return std::int32_t(fl(e * (std::int64_t(t) + 1)) - fl(e * t));
}

void prepare_env_sounds(const std::string& section) {
  esounds.per_10_sec = 0;
  // Old names and weights stay in the arrays, but a count of 0 keeps them from being read.
  for (tesound& e : esounds.envs) e.prob = e.nsnd = e.nsndp = 0;
  if (section.empty()) return;
  const std::string wanted = upper(section);
  foundation::tsoubor f;
  foundation::otevri_soubor(f, kFile);
  try {
    for (std::string w = foundation::cti_slovo(f); !foundation::is_eof_word(w);) {
      if (w != "MAP") {
        w = foundation::cti_slovo(f);
        continue;
      }
      w = foundation::cti_slovo(f);
      if (upper(w) == wanted) {
        read_section(f);
        break;
      }
    }
  } catch (...) {
    // A conversion error passes through here, so the file is closed before it goes on to the
    // caller.
    foundation::zavri_soubor(f);
    throw;
  }
  foundation::zavri_soubor(f);
}

std::string check_sound(std::int32_t kind) {
  if (kind < 1 || kind > nestypes) return {};
  const tesound& e = esounds.envs[std::size_t(kind)];
  if (e.nsndp < 1) return {};
  // With weights 3 and 1, draws 0 to 2 take the first sound and 3 takes the second, after 3 is
  // subtracted.
  std::int32_t r = foundation::rand_sound(e.nsndp);
  for (std::int32_t i = 1; i <= e.nsnd; ++i) {
    if (r < e.sndp[std::size_t(i)]) return e.snds[std::size_t(i)];
    r -= e.sndp[std::size_t(i)];
  }
  return {};
}

std::string check_hex_for_env_sounds(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return {};
  const world::thex& h = world::hexes[y][x];
  // Asked before the terrain, so a destroyable object on a water hex gives a tree sound.
  if (destroyable_object(h)) return check_sound(est_tree);
  const std::uint8_t terrain = h.teren;
  if (terrain == 4 || terrain == 5) return check_sound(est_water);
  if (terrain == 8) return check_sound(est_swamp);
  const std::int32_t g = world::kolik_travy(x, y);
  // Thin grass is ruled out first and costs no draw. An amount of 81 passes for draws below 81 of
  // 405, one in five.
  if (g > 27 && foundation::rand_sound(405) < g) return check_sound(est_grass);
  return {};
}

bool env_sound(std::int32_t& x, std::int32_t& y, std::string& name) {
  world::tmapviewrect& v = world::mvr;
  v.hx = v.x / 28;
  v.hy = v.y / 18;
  v.hdx = std::uint16_t(v.idx / 28 + 1);
  v.hdy = std::uint16_t(v.idy / 18 + 1);
  y = foundation::rand_sound(v.hdy + 1) + v.hy;
  // Needs y first: a row's columns are shifted by one for every two rows, so y = 10 adds 5.
  x = foundation::rand_sound(v.hdx + 1) + (y + 1) / 2 + v.hx;
  if (world::invalid_hex(x, y)) return false;
  name = check_hex_for_env_sounds(x, y);
  return !name.empty();
}

void do_env_sounds() {
  const std::int32_t n = env_sounds_due(esounds.per_10_sec, simulation::tick);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t x = 0, y = 0;
    std::string name;
    if (!env_sound(x, y, name)) continue;
    std::int32_t px = 0, py = 0;
    world::hex_coordinates(x, y, px, py);
    // The draws above are made even when there is no sound system.
    if (Sound) Sound->PlayXY("Effects\\Environment\\" + name + ".wav", px / 10, py / 10, false, VolumeEffects, false);
  }
}

}  // namespace media
