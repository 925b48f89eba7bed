// Built-ins of fog, sound, music, Lua, the debug log and settings.
//
// Fog: each side sees the map through the fog of `side_fog`[side] (itself by
// default).  ChangeSideFog moves a side to another side's view; when that
// side is the local player's, the screen follows: the watched side becomes
// the new one, the remembered fog images are forgotten, the displayed fog
// and the grass under it are recomputed and the selection is cleared.
// Every real change recomputes sight.  FogOff switches the fog kind
// (`druh_fogu`) between 0 (normal) and 2 (off), recomputing only on a
// change.
//
// Sounds reach the presentation through the game view: the name is looked
// up among the dialogue sounds (which may complete it), then name + ".wav"
// plays at the screen position of the hex, or without position for a hex
// off the map.  The music built-ins other than MusicIsPlaying are obsolete
// and only report so.
//
// ToLua hands the first 50 characters of a command to the interface's Lua
// state through the view; the Lua host runs it in its sandbox as source
// text only.
//
// DebugLog writes a value to the script log channel in the debug text form:
//
//   void    ---              integer  decimal        real  3.0, 2.5
//   string  "text"           list     [a,b,...]      address  GLOBAL 4,
//           KQ n (built-in variable), EXPORT n, MODULE n, VAR[level] n
#pragma once

#include <cstdint>
#include <string>

#include "script/velmvalue.h"

namespace script {

// Enters the family's routines into the built-in table.
void register_media_builtins();

// A value in the debug text form (above).
std::string debug_text(const tvalue& value);

// The longest command ToLua hands on.
inline constexpr std::size_t kToLuaMaxLength = 50;

}  // namespace script
