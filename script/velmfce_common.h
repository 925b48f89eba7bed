// Small checks the built-in families share: sides, areas and the walk over
// a list of unit numbers.  Each answers "not there" for a number a script
// passed out of range, so a built-in gives its failure value instead of
// indexing past a table.
#pragma once

#include <cstdint>

#include "script/velmfce_units.h"
#include "script/velmvalue.h"
#include "world/uareasel.h"

namespace script {

// A side of the nine, 0..8.
inline bool is_side(std::int32_t side) { return side >= 0 && side <= 8; }

// Area 1..nareas, or nullptr.
inline const world::tarea* area_of(std::int32_t area) {
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return nullptr;
  return world::areas[area];
}

// Calls f with every entry of a script list as an integer, in order.
template <class F>
void for_each_entry(const tlist* list, F&& f) {
  for (const tlist* n = list; n != nullptr; n = n->next) f(to_int(n->value));
}

}  // namespace script
