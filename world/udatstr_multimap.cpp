/*
 * Defines the single shared instances of the map description, initially default-valued.
 */
#include "world/udatstr_multimap.h"

namespace world {

TMultiMap MultiMap;
parray<TTeamDef, 0, 8> TeamDef;
parray<TSideDef, 1, 8> SideDef;

}  // namespace world
