// The client's half of a mod switch (module PMod; the archive half is
// foundation/pmod.h).
//
// StartMod runs ModSwitchRelease before it rebuilds the archive layers and
// ModSwitchRestart after it has loaded the language of the new layers
// again; RegisterClientHooks (apps/client/pzarninit.h) adds both.
#pragma once

#include <string_view>

namespace client {

// How long a mod switch waits for the sound thread to drop its sounds.
inline constexpr int kSoundClearWaitMs = 2000;

// Tells the sound thread to drop every sound and waits until it has, at
// most kSoundClearWaitMs; the ladder's content list is to be fetched again.
void ModSwitchRelease();

// The profile remembered for the current mod (language text 419 when none
// is) with its volumes, the dialog answers, the mouse cursors; the game engine closed (its
// rules are the old mod's) and the command panel made anew.
void ModSwitchRestart();

// StartModN, then the profile's custom settings with the Lua notification,
// a PANX restart and JOINROOM_AFTER_PANX_RESTART.
void StartModNJoin(std::string_view dir);

}  // namespace client
