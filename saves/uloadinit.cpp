/*
 * Starts the game loading code by building its keyword lookup.
 */
#include "saves/uloadinit.h"

#include "foundation/usaveloadutils.h"

namespace saves {

void ULoadInit() { foundation::build_ident_lookup(); }

}  // namespace saves
