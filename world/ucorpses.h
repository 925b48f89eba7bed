// Corpses (module UUnits): the dead lying on the ground with their blood.
//
// A corpse is drawn where a person or a mastodon died and stays until the
// simulation removes it or the game ends.  Corpses are kept in the list
// `seznam_mrtvol`, newest first.  The blood picture is drawn from the
// drawing-only random stream, so corpses never touch the game streams.
#pragma once

#include <cstdint>

#include "world/udatstr_pictures.h"
#include "world/udatstr_types.h"

namespace world {

class TKQHuman;
class TKQVehicle;

struct tmrtvola {
  std::uint8_t narod = 0, pohlavi = 0, povolani = 0, strana = 0;
  std::uint8_t podvozek = 0;  // chassis of a dead mastodon
  std::int32_t hex_x = 0, hex_y = 0;
  std::int32_t smrtx = 0, smrty = 0, smrtz = 0;  // pixel position of the death
  std::int32_t krevx = 0, krevy = 0, krevz = 0;  // pixel position of the blood
  std::uint8_t smer = 0, smerpoh = 0;
  std::int32_t barvakuze = 0, barvavlasu = 0;
  ShortString<8> colorkod;
  std::uint8_t chlavy = 0;
  tpal* pal = nullptr;
  std::int32_t litru_krve = 0;  // amount of blood
  std::int32_t druh_krve = 0;   // blood picture 1..4
  std::int32_t stari = 0;       // age
  pictures::TRegPic* draw_rp = nullptr;
  pictures::TRegPic* draw_old_rp = nullptr;
};

struct tmrtvoly {
  tmrtvola* meat = nullptr;
  tmrtvoly* next = nullptr;
};
extern tmrtvoly* seznam_mrtvol;

// The creation record of a corpse.
struct tmeatcreate {
  std::int32_t hex_x = 0, hex_y = 0;
  std::uint8_t narod = 0, pohlavi = 0, povolani = 0, strana = 0, podv = 0, smer = 0, smerpoh = 0;
  std::int32_t barvakuze = 0, barvavlasu = 0, stari = 0, litru_krve = 0;
  ShortString<8> colorkod;
};

// Creates a corpse at the front of the list; the death is drawn one hex
// behind the direction of movement (at the hex itself when that hex is off
// the map), the blood at the hex.
tmrtvola* create_coldmeat(const tmeatcreate& cr);
// The corpse of a person: blood 2 for classes 13 and 20, 5 for 14 and 18,
// 12 for all others.  A null pointer fails the consistency check and creates nothing.
tmrtvola* create_coldmeat_human(const TKQHuman* person);
// The corpse of a mastodon: blood 12, no colours.
tmrtvola* create_coldmeat_mastodont(const TKQVehicle* vehicle);
// Unlinks the corpse, releases its palette and drawing and frees it.  A
// corpse not in the list fails the consistency check and is left alone.
void destroy_coldmeat(tmrtvola* corpse);

// Frees every corpse (module start and tests).
void ucorpses_reset();

}  // namespace world
