#include "saves/usavegame.h"

namespace saves {

bool was_quicksaved = false;

void load_game(const std::string&) {}

void unmount_save() {}

}  // namespace saves
