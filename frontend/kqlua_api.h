// The game's names in the interface scripts' Lua state.
//
// KQLUA_Register (kqlua_hooks.h) registers the 168 game functions through
// KQLUA_RegisterGameNames, the seven custom-texture functions and the four
// custom-settings functions.  Every name is a handler of the game's API with
// the argument checks it makes; a handler whose engine service is not built
// yet makes those checks, reports "not available yet" under its own name
// through SError and gives the value that tells the scripts it failed
// (false, 0, -1, an empty text, a table of zeros or nothing).
#pragma once

#include <vector>

struct lua_State;

namespace frontend {

// The 168 game names, registered in the group order of the API (map view and
// panels, saves and settings, media and campaign, multiplayer, the script
// state dump); names whose module registers them itself are registered by
// that module (sequences, campaign tree).
void KQLUA_RegisterGameNames();

// The names of KQLUA_RegisterGameNames' table whose handlers are built, and
// those that report "not available yet", in table order.
std::vector<const char*> KQLUA_BuiltNames();
std::vector<const char*> KQLUA_UnavailableNames();

// The handler of every game name not available yet: the name's argument
// checks, the report, the name's fail value.
int KQLUA_Unavailable(lua_State* L);

// IsVersionNewer(a, b): 0 unless a is newer; 4, 3, 2 or 1 by the first part
// in which a is larger.  The text is cut at its first "_"; its parts are
// the dot-separated numbers, each 0..255 (not a number: 0; missing: 0),
// the fourth taking the rest of the text.
int IsVersionNewer(const char* a, const char* b);

}  // namespace frontend
