// Refresh of the parameters stored in unit records.
#pragma once

namespace world {

// jeuvnitrvidet of every placed human: 0 outside a rampart, 1 inside a
// breastwork, 2 inside an armoury, barracks or fort.  Nothing while loading.
void update_jeuvnitrvidet();

}  // namespace world
