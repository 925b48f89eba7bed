// Built-ins on the sides' attitudes, the allied-victory flags and the
// player's view of the map (module VELMFunctions, the attitudes family).
//
// Attitudes are the world's 9 by 9 byte table [from][to] (0 neutral,
// 1 friend, 2 enemy; any other byte matches none of the filter's attitude
// conditions).  Setting one also tells the interface's diplomacy table,
// once per direction written; the editor's view has no such table and
// ignores it.  Allied victory is one flag per side.
//
// The camera.  A gradual move is the world's pending centring (center_on_x,
// center_on_y, -1 for none) that the front-end scrolls towards frame by
// frame; a new request starts the scroll over.  A move at once sets the
// view rectangle so that the hex's drawing position lies in its middle and
// lets the map keep it inside the scrollable part.  The units' variants
// aim at the mean hex (fractions dropped) of the listed units that exist
// and stand on the map; people inside vehicles or buildings do not count.
//
// Sides outside 0..8 and hexes off the map give 0 and change nothing.
#pragma once

namespace script {

// Enters every routine of the family into the built-in table.
void register_attitudes_builtins();

}  // namespace script
