// Saved games: one archive per save in the player's profile.
#pragma once

#include <string>

namespace saves {

// The game carries a quick-restart point (the save "___tmp").
extern bool was_quicksaved;

// Mounts the save's archive when the profile holds one, restores the game
// (load_game) and sets mission_subcampaign from a current campaign save.
void load_game(const std::string& name);
// The archive that load_game mounted unmounted again.
void unmount_save();

}  // namespace saves
