// The core's one boundary toward the presentation.
//
// The game core (world model, simulation, AI, scripts, saves) decides what
// happens; the presentation (pictures, drawing, sound, the interface) shows
// it.  Everything the core tells the presentation goes through the one
// `GameView` installed with `set_view`: pictures and palettes prepared or
// freed for a unit, drawing marks, sounds, remarks and exclamations, the
// selection, in-game interface calls, the fog display and the interface's
// flash clocks.  The core never includes a presentation header and never
// reads the clock itself.
//
// `GameView`'s own bodies are neutral (they do nothing and answer 0, false
// or an empty text): that is the null view the server build, the tools and
// the tests run with.  The client installs its own view at start-up; tests
// that watch the calls install a recording view (testing/recording_view.h).
// The view only shows: game state never depends on what it answers, except
// where a method says so.
#pragma once

#include <cstdint>
#include <string>

namespace world {

class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;

class GameView {
 public:
  virtual ~GameView() = default;

  // ==== World model ==========================================================


  // ==== AI ===================================================================


  // ==== Simulation: game tick, mission start and close, orders, sight ========


  // ==== Simulation: unit activities, tasks, movement, buildings ==============


  // ==== Simulation: combat, dying and effects ================================


};

// The view the core talks to: the one installed last, or the null view.
GameView& view();
// Installs a view; nullptr puts the null view back.  The caller keeps the
// view alive while it is installed.
void set_view(GameView* v);

}  // namespace world
