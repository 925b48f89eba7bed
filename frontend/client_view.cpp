#include "frontend/client_view.h"

namespace frontend {

// ==== World model ==========================================================


// ==== AI ===================================================================


// ==== Simulation: game tick, mission start and close, orders, sight ========


// ==== Simulation: unit activities, tasks, movement, buildings ==============


// ==== Simulation: combat, dying and effects ================================


ClientView& client_view() {
  static ClientView v;
  return v;
}

}  // namespace frontend
