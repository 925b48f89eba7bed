// The map state stream (module UMapStream): the whole world in one keyword
// stream.
//
// A mission keeps its world as map.txt (text form) or map.bin2 / map.bin
// (binary forms, four-byte and one-byte string lengths); a saved game keeps
// it as map.bin2.  The stream is a row of sections, each a keyword, its
// entries and an end keyword (foundation/usaveloadutils.h gives the item
// encodings).  save_map writes them in this fixed order:
//
//    1 MAIN_DEFINITIONS   map size, tick, player, fog, ground and water
//    2 HEXES              per row: LINE y x0 x1, one packed record per hex
//    3 EXTERNAL_NODES     "nodes.bin", the node grid beside the stream
//    4 ENVIROMENT         SET k name ..., ON_HEX x y record per object
//    5 EXTERNAL_SECTORS   "sectors.bin" (never written: rebuilt from the map)
//    6 ATTITUDES  7 TECHS  8 RESTRICTS  9 MISSION_OBJECTIVES_FULL
//   10 SPECS     11 BASES  12 SEE_AREA  13 ATTACKS  14 RANDOMS
//   15 NEW_UNITS          one UNIT record per unit (umapstream_units.cpp)
//   16 COLDMEAT  17 FOGOBJ  18 MISSILES  19 EXPLOSIONS  20 CRATERS_NEW
//   21 LAPSER_EFECTS  22 LASER_EFECTS  23 USER_INTERFACE  24 MC_COMMANDS
//   25 DEBRIEFING  26 AREAS
//
// The effects in flight (18..22), the wind and the numbered groups are
// what the view's stores hand out and take back (world/uview.h).
//
// followed by the end of the stream (the end byte 255 in binary form).
// load_map takes the sections in any order, and the older ones (NODES,
// MISSION_OBJECTIVES, CRATERS) too.
//
// Packed hex record (letters with one value character each; a field at its
// default is left out):
//
//   t typ (1)   r teren (1)   v vyska2   s svah   h hladina   f fog
//   u unreachable   S selected (a bare letter)   p (older, skipped)
//
// Units refer to units by number.  While a stream is read every such field
// is registered in the reference table (add_ref) and set only after the
// last section (finish_ref), so a unit may name one that comes later.
//
// Every count and index read is checked against the table it fills; a
// damaged stream ends the load with an error that names the file and the
// fault ("<file>: <fault>").  Nothing of a load is rolled back: the caller
// starts a fresh mission after a failed load.
//
// The stream uses keywords 1..245 only.  What a running game holds beyond
// it (battle contact, the side switches, kept targets, sight counts) goes
// into the companion of a saved game (saves/umapextra.h).  The reader
// still takes the two sections that earlier versions wrote with keywords
// 246..249: "CONTACTS" ... "END_OF_CONTACTS" (per pair of sides a < b,
// "SIDE" a, b, contact tick, the two intensities and the battle flag) and
// "SIDE_OPTIONS" ... "END_OF_SIDE_OPTIONS" (per side, "SIDE" side and the
// four switches as flags).
#pragma once

#include <string>
#include <string_view>

namespace saves {

// Writes the stream <folder><name> in the form the keyword stream's `bin`
// switch selects, and <folder>nodes.bin beside it.  The folder is a game
// path ending in '\' (or empty).
void save_map(const std::string& folder, const std::string& name);
// Reads the stream <folder><name> through the game's file layer and builds
// the world from it; nodes.bin is read from the same folder.
void load_map(const std::string& folder, const std::string& name);

// The same over memory.  `name` picks the form: ".txt" text, ".bin2" long
// strings, ".bin" short strings.
struct MapBytes {
  std::string stream;
  std::string nodes;  // the nodes.bin beside it
  std::string extra;  // the companion (saves/umapextra.h); empty for none
};
MapBytes save_map_bytes(const std::string& name);
void load_map_bytes(const std::string& name, const MapBytes& bytes);

}  // namespace saves
