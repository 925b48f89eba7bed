// The node file nodes.bin (module UNodesFile): the map's node grid beside
// its map state stream, eight raw bytes per node.
//
//   offset  size        field
//   0       2           length of the identifier, 12
//   2       12          "VySvOdT1T2Oj"
//   14      2           first node row (16-bit)
//   16      2           last node row
//   18      8 per node  per row first..last, per node of the row's range:
//                       vyska svetlost odstin trava1 trava2 objektek
//                       selected texture(low byte)
//
// Everything little-endian.  A file whose identifier differs is not read;
// one of another map's rows or shorter than the map's nodes is refused
// with an error naming the file.
#pragma once

#include <string>

namespace saves {

inline constexpr const char* MapSaveID = "VySvOdT1T2Oj";

// The file's bytes for the current map.
std::string nodes_bin_bytes();
// Writes <folder>nodes.bin (a game path) through a temporary file.
void save_nodes_BIN(const std::string& folder);
// Reads the file through the game's file layer: false when it is missing or
// its identifier does not match.  Raises for a file of another size.
bool Load_Nodes_Bin(const std::string& file);
bool load_nodes_bin_bytes(const std::string& name, const std::string& bytes);

}  // namespace saves
