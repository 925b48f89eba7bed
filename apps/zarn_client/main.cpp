// zarn_client and zarn_debug: the game client.
//
// The same program in two builds: the release client carries on past failed
// consistency checks, the debug client (ZARN_CLIENT_ASSERTIONS=1) raises
// them.  The client's life is the client library's (apps/client/pzarninit.h).
#include "apps/client/pzarninit.h"
#include "foundation/exception.h"
#include "platform/fs.h"
#include "platform/process.h"

#ifndef ZARN_CLIENT_ASSERTIONS
#define ZARN_CLIENT_ASSERTIONS 0
#endif

int main() {
  foundation::assertions_enabled = ZARN_CLIENT_ASSERTIONS != 0;
  // A game folder named by ZARN_HOME that is not there is refused, not made.
  if (const std::string problem = platform::game_dir_problem(); !problem.empty()) platform::fatal_exit(problem);
  client::ModuleInitialisation();
  client::ProgramBody();
  client::ModuleFinalisation();
  return 0;
}
