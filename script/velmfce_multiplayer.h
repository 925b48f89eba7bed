// Built-ins of multiplayer queries, scores and achievements (module
// VELMFunctions, multiplayer family).
//
// A multiplayer mission learns about the players of the match from the
// match description `MultiDef`: the local player is record `PlayersMyPos`,
// the others are the records 0..PlayerCount-1 except that one, and a player
// plays the side of his `Color`.  The interface shows the per-side scores
// (sides 1..8) that scripts keep here; the kill counters per side 0..8 are
// the simulation's.  Chat lines, the question whether this computer hosts
// the match and the achievement manager belong to the online layer and are
// reached through the game view; the achievement callbacks of the interface
// script get the name as a long-bracket literal, never as Lua source.
//
// The mission editor answers IAmServer true and IAmSpec false and sends no
// chat line and no achievement; the dedicated server has no interface view,
// so its achievements go nowhere.
#pragma once

#include <cstdint>
#include <string>

namespace script {

// Enters every routine of the family.
void register_multiplayer_builtins();

// "Player <name> was defeated".
std::string defeat_line(const std::string& name);

}  // namespace script
