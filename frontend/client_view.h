// The client's view of the game: what the core tells the presentation
// reaches the pictures, the drawing, the sound and the interface here.
// The client installs it at start-up (world::set_view).
#pragma once

#include "world/uview.h"

namespace frontend {

class ClientView : public world::GameView {
 public:
  // ==== World model ==========================================================


  // ==== AI ===================================================================


  // ==== Simulation: game tick, mission start and close, orders, sight ========


  // ==== Simulation: unit activities, tasks, movement, buildings ==============


  // ==== Simulation: combat, dying and effects ================================


};

// The one client view of the program.
ClientView& client_view();

}  // namespace frontend
