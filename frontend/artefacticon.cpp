/*
 * Holds the picked artefact use, starting at entry 1.
 */
#include "frontend/artefacticon.h"

namespace frontend {

std::int32_t ArtefactIcon = 1;

}  // namespace frontend
