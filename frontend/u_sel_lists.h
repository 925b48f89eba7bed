// The construction lists of the selection (module U_Sel): the chassis,
// engine, control and weapon lists of a factory and the weapon list of a
// weapon building, rebuilt when the selection changes.
#pragma once

namespace world {
class TKQUnit;
}

namespace frontend {

// The lists rebuilt for the unit (nullptr: none listed).  Lists are not
// built yet: nothing changes.
void obnov_seznamy(world::TKQUnit* unit);

}  // namespace frontend
