// The movement step of a person that began a new activity.
//
// When the activity processing sets `novacinnost`, the step's start and
// end hex (`b_x`, `b_y` to `e_x`, `e_y`), the start and end direction
// (`b_s`, `e_s`), the leading foot and, for some activities, a fresh
// animation variant `typanim` from the activity-animation stream
// (rand_mcanim) are set up.  This is game state: it runs once per tick for
// every person on every peer, whatever the view.
//
// A negative `typanim` raises "obj_typanim<0!"; an activity without a step
// fails a consistency check.  The tick's pass swallows both per person.
#pragma once

namespace world {
class TKQHuman;
}

namespace simulation {

// The step of the person's new activity; without one only `draw_x`,
// `draw_y` are set from the hex.
void draw_cloveknewcin(world::TKQHuman& human);

// draw_cloveknewcin of one person; a failure leaves the step as it was.
void cloveknewcin_step(world::TKQHuman& human);
// cloveknewcin_step for every placed person.
void cloveknewcin_tick();
// The tick's pass: the steps of every placed person and vehicle in unit
// order, as both draw from the activity-animation stream.
void newcin_tick();

}  // namespace simulation
