// zarn_client and zarn_debug: the game client.
//
// The same program in two builds: the release client carries on past failed
// consistency checks, the debug client (ZARN_CLIENT_ASSERTIONS=1) raises
// them.  main runs the module initialisations in their fixed order, the
// program body (foundation/pzarninit.h) and the module finalisations in the
// reverse order.
#include "foundation/decimalpoint.h"
#include "foundation/exception.h"
#include "foundation/cmdline.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/pzarninit.h"
#include "foundation/serrorhelper.h"
#include "foundation/serrorlog.h"
#include "foundation/sfilehandler.h"
#include "foundation/kte_utils.h"
#include "foundation/slocallang.h"
#include "foundation/smodkqpmanager.h"
#include "frontend/client_view.h"
#include "frontend/mainwnd.h"
#include "frontend/slua.h"
#include "media/psndsys.h"
#include "net/multi.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "script/velmvm.h"
#include "simulation/gameengine.h"
#include "world/udatstr.h"
#include "world/uexp.h"

#ifndef ZARN_CLIENT_ASSERTIONS
#define ZARN_CLIENT_ASSERTIONS 0
#endif

namespace {

void module_initialisation() {
  const std::vector<std::string>& params = foundation::ParamWords();
  // The thread locale and DPI awareness have no counterpart here: no text
  // conversion reads the process locale, and the window layer scales itself.
  foundation::SErrorHelperInit(params);
  foundation::SetDotSeparators();             // S_DecimalSeperator
  foundation::GlobalDecInit();
  foundation::PGameOptInit();
  foundation::PDebugInit(params);
  foundation::SFileHandlerInit();             // the toolkit's file loader
  foundation::KTE_UtilsInit();
  world::UDatStrInit();                       // seeds the random streams
  world::set_view(&frontend::client_view());  // the core shows the game through the client
  world::init_uexp();                         // experience tables
  simulation::GameEngineInit();
  script::VELMInit();
  frontend::MainWndInit();
  frontend::SLuaInit();
  net::MultiInit();
  foundation::SModKQPManagerInit();
  foundation::InitLocalLang();
  foundation::SetDotSeparators();             // DecimalPoint
  foundation::GlobalInit();                   // BackupData
  foundation::SErrorLogInit();
}

void module_finalisation() {
  foundation::GlobalDone();
  foundation::PGlobalDone();
  foundation::FreeLocalLangs();
  foundation::SModKQPManagerDone();
  net::MultiDone();
  frontend::SLuaDone();
  frontend::MainWndDone();
  media::PSndSysDone();
  script::VELMDone();
  simulation::GameEngineDone();
  world::set_view(nullptr);
  world::UDatStrDone();
  foundation::FinalizePPak();
  foundation::PDebugDone();
  foundation::PGameOptDone();
  foundation::GlobalDecDone();
  foundation::SErrorHelperDone();
}

}  // namespace

int main() {
  foundation::assertions_enabled = ZARN_CLIENT_ASSERTIONS != 0;
  // A game folder named by ZARN_HOME that is not there is refused, not made.
  if (const std::string problem = platform::game_dir_problem(); !problem.empty()) platform::fatal_exit(problem);
  module_initialisation();
  foundation::ProgramBody();
  module_finalisation();
  return 0;
}
