#include "saves/umaplooks.h"

namespace saves {

TMapLooks map_looks;

}  // namespace saves
