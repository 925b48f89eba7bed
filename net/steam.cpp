#include "net/steam.h"

namespace net {

namespace {
bool g_initialised = false;
}

// Binds no library: Steam stays off, as with a missing library.
void Steam_Init() { g_initialised = false; }

bool SteamInitialised() { return g_initialised; }

}  // namespace net
