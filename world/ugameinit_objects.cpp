/*
 * Reads four rules sections into the global tables, one keyword at a time. In the sections with
 * numbered entries, a word such as SIDE selects the current entry and resets some of its fields,
 * and the lines after it fill that entry until the next number. The counters hold the highest
 * number seen, not how many entries were listed, so gaps are possible.
 */
#include "world/ugameinit_objects.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace world {

namespace {

// nearbyint follows the current rounding mode, by default halves to even: 0 gives 178.5 and so
// 178, where std::round would give 179. 255 stays 255, so the result fits a byte.
std::uint8_t lighten(std::int32_t c) {
  return static_cast<std::uint8_t>(std::nearbyint(c + (255 - c) * 0.7));
}

}  // namespace

// Red is the lowest byte, and bits above the third byte are dropped. Pure red 0x0000FF becomes
// 0xB2B2FF.
TColor side_text_color(TColor minimap_color) {
  std::uint32_t c = static_cast<std::uint32_t>(minimap_color);
  std::uint32_t r = lighten(c & 0xFF), g = lighten((c >> 8) & 0xFF), b = lighten((c >> 16) & 0xFF);
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

void read_defobjects() {
  tdefobjects& o = defobjects;
  for (;;) {
    std::string w = read_word();
    if (w == "OBJECT_LABEL") o.OBJECT_LABEL = read_word();
    else if (w == "XCOORD_LABEL") o.XCOORD_LABEL = read_word();
    else if (w == "YCOORD_LABEL") o.YCOORD_LABEL = read_word();
    else if (w == "DIRECTION_LABEL") o.DIRECTION_LABEL = read_word();
    else if (w == "FRAME_LABEL") o.FRAME_LABEL = read_word();
    else if (w == "RANDOM_LABEL") o.RANDOM_LABEL = read_word();
    else if (w == "END_OF_OBJECTS") return;
    else read_unexpected(w, "OBJECTS");
  }
}

void read_defsides() {
  constexpr const char* S = "SIDES";
  nsides = 0;
  std::int32_t cur = 0;
  for (;;) {
    std::string w = read_word();
    if (w == "SIDE_LABEL") {
      defsides.SIDE_LABEL = read_word();
    } else if (w == "SIDE") {
      cur = read_int_in(0, 8, "SIDE", S);
      nsides = std::max(nsides, cur);
      // Only the name and the nation are reset; the colours keep their earlier values until COLOR
      // or MINIMAP_COLOR sets them.
      defsides.sides[cur].name.clear();
      defsides.sides[cur].default_nation = -1;
    } else if (w == "NAME") {
      defsides.sides[cur].name = read_word();
    } else if (w == "DEFAULT_NATION") {
      defsides.sides[cur].default_nation = read_int();
    } else if (w == "COLOR") {
      defsides.sides[cur].color = read_hexa();
    } else if (w == "MINIMAP_COLOR") {
      tdefside& s = defsides.sides[cur];
      s.minimap_color = read_hexa();
      // The text colour is derived here, so code that changes minimap_color elsewhere has to renew
      // it too.
      s.text_color = side_text_color(s.minimap_color);
    } else if (w == "END_OF_SIDES") {
      return;
    } else {
      read_unexpected(w, S);
    }
  }
}

void read_defgrounds() {
  constexpr const char* S = "GROUNDS";
  ngrounds = 0;
  std::int32_t cur = 1;
  for (;;) {
    std::string w = read_word();
    if (w == "GROUND_LABEL") {
      defgrounds.GROUND_LABEL = read_word();
    } else if (w == "GROUND") {
      cur = read_int_in(1, 20, "GROUND", S);
      ngrounds = std::max(ngrounds, cur);
      tdefground& g = defgrounds.grounds[cur];
      g.name.clear();
      g.dummy_color = 0x507090;
      g.actions = nullptr;
    } else if (w == "NAME") {
      defgrounds.grounds[cur].name = read_word();
    } else if (w == "DUMMY_COLOR") {
      defgrounds.grounds[cur].dummy_color = read_hexa();
    } else if (w == "NARTAB") {
      nartab[cur] = read_int();
    } else if (w == "ACTIONS") {
      // The words of the list are passed over without being stored, so actions keeps the null set
      // by GROUND.
      skip_words_to("END_OF_ACTIONS", "GROUNDS ACTIONS");
    } else if (w == "END_OF_GROUNDS") {
      return;
    } else {
      read_unexpected(w, S);
    }
  }
}

namespace {

// UNTRAMPLED or TRAMPLED: a count, then that many picture names.
void read_grass_symbols(tdefgrasstype& g, int which, const char* keyword) {
  constexpr const char* S = "GRASS";
  // A count of 16 fills pictures 0..15; a larger one is reported on reaching the seventeenth name.
  // The count is stored last, once all names are in.
  std::uint8_t k = read_byte(keyword, S);
  for (int i = 0; i < k; ++i) {
    std::string name = read_word();
    if (i > 15) range_error(i, 0, 15, std::string(keyword) + " picture", S);
    g.symbols[which][i] = name;
  }
  g.count[which] = k;
}

}  // namespace

void read_defgrass() {
  constexpr const char* S = "GRASS";
  ngrasstypes = 0;
  std::int32_t cur = 1;
  for (;;) {
    std::string w = read_word();
    if (w == "GRASS_TYPE") {
      cur = read_int_in(1, 10, "GRASS_TYPE", S);
      ngrasstypes = std::max(ngrasstypes, cur);
      tdefgrasstype& g = defgrass.types[cur];
      // The picture names themselves are not cleared, so the counts decide which of them are
      // valid.
      g.count[1] = 0;
      g.count[2] = 0;
      g.R = 80;
      g.G = 112;
      g.B = 8;
    } else if (w == "NAME") {
      defgrass.types[cur].name = read_word();
    } else if (w == "UNTRAMPLED") {
      read_grass_symbols(defgrass.types[cur], 1, "UNTRAMPLED");
    } else if (w == "TRAMPLED") {
      read_grass_symbols(defgrass.types[cur], 2, "TRAMPLED");
    } else if (w == "COLOR") {
      tdefgrasstype& g = defgrass.types[cur];
      g.R = read_byte("COLOR", S);
      g.G = read_byte("COLOR", S);
      g.B = read_byte("COLOR", S);
    } else if (w == "END_OF_GRASS") {
      return;
    } else {
      read_unexpected(w, S);
    }
  }
}

}  // namespace world
