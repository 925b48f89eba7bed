// The map view's centring target and the gameplay options (module UGame).
//
// The gameplay options (the GO_ keys of the options tree) are read once per
// engine set-up and re-applied to the sides during the first game ticks.
#pragma once

namespace simulation {

// The gameplay options read from the options tree.
void LoadGameOptions();
// The gameplay options applied to the sides again (ticks 1, 11, ..., 91).
void SetGameOptions();
// No pending centring of the view: center_on_x, center_on_y = -1,
// center_on_unit = 0.
void reset_view_centre();

}  // namespace simulation
