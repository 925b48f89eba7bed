// The file names of the game's sprite sets (module UGr).
//
// The loaders of pictures/ugr.h compose every name they ask the archives
// for with the functions below, and ugr_file_names lists them all for the
// rules that are loaded now, so that the content generator can draw every
// file the game may ask for and a content test can check that it did.
// Names are archive paths with '\' and without extension.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

// One file a loader may read: base name and extension (".gmz", ".p16", ...).
// Frame tables (.fst) are read only in the low graphics mode: optional.
struct TSpriteFile {
  std::string name;
  std::string ext;
  bool optional = false;
  bool operator==(const TSpriteFile&) const = default;
};

// Every file the fixed and the per-kind loaders can ask for under the
// rules read now (world::read_gameinit), fixed sets first, without
// duplicates, in a stable order.
std::vector<TSpriteFile> ugr_file_names();

// ---- Fixed names -----------------------------------------------------------------

struct TCursorName {
  std::int32_t n;
  const char* name;
};
// The cursors by number; the numbers not listed have no cursor.
extern const std::vector<TCursorName> cursor_names;
extern const std::vector<std::string> animsel_names;   // the three hex-click marks
extern const std::vector<std::string> logo_names;      // after misc\loga\logo_, in table order
extern const std::vector<std::string> crate_carrier_prefixes;  // people\<prefix>-box<n>
extern const std::vector<std::string> crater_names;    // efects\craters\...
extern const std::vector<std::string> selection_names; // misc\selekce\...: frames, people, buildings, cars, cargo, partner
extern const std::vector<std::string> gmz_missile_names;  // efects\missiles\..., in table order
// Laser styles drawn: efects\lasers\lasseg_<n> and lasseg_end_<n> for n = 1..3.
inline constexpr int kLaserStyleSets = 3;

// ---- Per-kind names --------------------------------------------------------------

std::string people_name(std::int32_t nation, std::int32_t cls, std::int32_t sex);  // "" for none
std::string head_name(std::int32_t sex, std::int32_t head);
std::string chassis_name(std::int32_t chassis);
std::string wheel_name(std::int32_t wheel);
std::string engine_name(std::int32_t chassis, std::int32_t engine);
std::string control_name(std::int32_t chassis, std::int32_t control);
std::string weapon_name(std::int32_t weapon);
std::string modweapon_name(std::int32_t weapon, std::int32_t chassis);
// The building folder of a nation 1..3 ("buildings\Us\" ...); "" for another.
std::string_view building_folder(std::int32_t nation);
std::string building_name(std::int32_t kind, std::int32_t direction);
std::string building_anim_name(std::int32_t kind, std::int32_t anim, std::int32_t direction);
// The placement preview: "buildings\place\" + the building file's symbol + "-" + ident.
std::string building_place_name(std::int32_t kind);
std::string enviroment_name(std::int32_t set);
std::string grass_name(std::int32_t type, std::int32_t state, std::int32_t variant);

// The ground-section file of a ground kind of the rules, as a map names it
// (its MAP_GBI, read from groundbi\): the kind's name lower-cased, blanks
// as '_', with ".gbi"; "" for a kind without a name.
std::string ground_section_name(std::int32_t ground);

}  // namespace pictures
