// World drawing: the time-demo measurements.
//
// With the TIMEDEMO switch the game screen measures how long each drawing
// tick and each game tick takes; at the exit request the averages go to the
// times log channel.
#pragma once

#include <cstdint>

namespace drawing {

// Adds one measured tick: milliseconds of drawing and of the game.
void timedemo_add(double draw_ms, double game_ms);

// Writes to channel 12 the line "av tick gr/mc/tot (ms):" followed by the
// average whole milliseconds per tick of drawing, " / ", of the game, " / "
// and their sum, and, when the sum is at least 1, "av fps:" followed by 1000
// divided by the sum.  Without measured ticks the averages are 0.
void timedemo_finaldump();

// Forgets the measurements (tests, a new time demo).
void timedemo_reset();

}  // namespace drawing
