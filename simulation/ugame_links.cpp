/*
 * Holds the one schedule table and restores its default routines.
 */
#include "simulation/ugame_links.h"

namespace simulation {

GameLinks game_links;

void reset_game_links() { game_links = GameLinks{}; }

}  // namespace simulation
