// The mod's extra archives (module SModKQPManager).
//
// Besides its own archive mod.kqp (or its folder), a mod folder mods\<dir>
// may hold further archives.  Every *.kqp file of the folder except mod.kqp
// and sound.kqp is linked into the mod layer GamePak_Dir taking all its
// entries, in the order the folder lists them (name order, letter case
// ignored), so that its entries replace those of the mod's own archive or
// folder and a later archive's those of an earlier one.  ModKQPList keeps
// the linked names, "mods\<dir>\<file name without extension>", so that a
// mod switch can unlink exactly them again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The extra archives linked into GamePak_Dir, in linking order.
extern std::vector<std::string> ModKQPList;

// Unlinks the previous extra archives when there are any, then links the
// extra archives of mods\<dir> into GamePak_Dir (nothing without a mod
// layer).  A damaged archive raises the archive module's error; the ones
// linked before it stay listed.
void AddModKQPs(std::string_view dir);

// Unlinks every listed archive from GamePak_Dir and empties the list.
void UnloadModKQPs();

// Module start and end: the list empty.
void SModKQPManagerInit();
void SModKQPManagerDone();

}  // namespace foundation
