// The Steam bridge binding.
//
// Steam_Init loads the bridge library from the program's folder and binds
// its functions; when the library is missing or its start fails, Steam stays
// marked as not initialised and every use of it is skipped.
#pragma once

namespace net {

// Loads and starts the bridge; no failure is reported.
void Steam_Init();

// Whether the bridge started.
bool SteamInitialised();

}  // namespace net
