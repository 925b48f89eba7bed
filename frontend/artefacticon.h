// The artefact use the player has picked in the interface.
#pragma once

#include <cstdint>

namespace frontend {

// 1 to 15: the entry of `artifact_use` the next artefact click means.
extern std::int32_t ArtefactIcon;

}  // namespace frontend
