/*
 * Holds the console thread pointer, empty at load; the start does nothing.
 */
#include "server/sdedicated.h"

namespace server {

std::unique_ptr<TConsoleThread> ConsoleThread;

void SDedicated_Start() {}

}  // namespace server
