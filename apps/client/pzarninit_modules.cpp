// The modules' starts and ends around the client's program body.
#include "apps/client/pzarninit.h"

#include "apps/client/pmod_restart.h"

#include "ai/uai_calls.h"
#include "ai/umc_script_calls.h"
#include "foundation/cmdline.h"
#include "foundation/decimalpoint.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/kte_utils.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "foundation/serrorlog.h"
#include "foundation/sfilehandler.h"
#include "foundation/slocallang.h"
#include "foundation/smodkqpmanager.h"
#include "frontend/client_view.h"
#include "frontend/fakeforms.h"
#include "frontend/mainwnd.h"
#include "frontend/scampaign.h"
#include "frontend/scharsel.h"
#include "frontend/smenuhandlers.h"
#include "frontend/sresults.h"
#include "frontend/sreward.h"
#include "frontend/slua.h"
#include "frontend/ssavegame.h"
#include "frontend/sseq.h"
#include "frontend/u_sel.h"
#include "media/music.h"
#include "media/psndsys.h"
#include "net/irc_lobby.h"
#include "net/masterserver.h"
#include "net/shttp.h"
#include "net/multi.h"
#include "net/steam.h"
#include "saves/usaves_calls.h"
#include "script/velmvm.h"
#include "simulation/gameengine.h"
#include "world/udatstr.h"
#include "world/uexp.h"

namespace client {

void ModuleInitialisation() {
  const std::vector<std::string>& params = foundation::ParamWords();
  RegisterClientHooks();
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
  world::uexp_reset();                         // experience tables
  simulation::GameEngineInit();
  script::VELMInit();
  saves::register_saves_calls();  // the simulation's and the scripts' calls into the saves
  ai::register_commander_calls();  // the scripts' calls into the AI commanders
  ai::register_ai_calls();         // the simulation's calls into the AI
  frontend::MainWndInit();
  frontend::SLuaInit();
  frontend::PANX_KQStart();  // before the sequences, whose reset hook chains to it
  frontend::SSeqInit();
  frontend::SSaveGameInit();
  frontend::FrameHooks.MusicTick = &media::MusicTick;  // the music's step of every frame
  frontend::USelInit();                       // the unit table's removal hook
  net::MultiInit();
  net::Multi->Hooks.ModInstalled = [](const std::string& dir) {
    return foundation::FileExistsOnDisk(foundation::PakHostPath("mods\\" + dir + ".ini"));
  };
  net::Multi->Hooks.ModChangeJoin = [](const std::string& dir) { client::StartModNJoin(dir); };
  net::IRCInit();  // the chat lobby's frame step and Lua hooks
  net::SHTTPInit();                           // the online services' poster
  frontend::MultiJoined = [] { return net::Multi && net::Multi->FJoined; };  // the map parameters' guard
  foundation::SModKQPManagerInit();
  foundation::InitLocalLang();
  foundation::SetDotSeparators();             // DecimalPoint
  foundation::GlobalInit();                   // BackupData
  foundation::SErrorLogInit();
}

void ModuleFinalisation() {
  foundation::GlobalDone();
  foundation::PGlobalDone();
  foundation::FreeLocalLangs();
  foundation::SModKQPManagerDone();
  frontend::MultiJoined = nullptr;
  net::IRCDone();
  net::SHTTPDone();  // waits for a running post
  net::MultiDone();
  net::Steam_Shutdown();
  frontend::USelDone();
  frontend::SSaveGameDone();
  frontend::SSeqDone();
  frontend::FakeFormsDone();
  frontend::SCampaignDone();
  frontend::SResultsDone();
  frontend::SCharSelDone();
  frontend::SRewardDone();
  frontend::SLuaDone();
  frontend::MainWndDone();
  net::MSThread.reset();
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
  UnregisterClientHooks();
}

}  // namespace client
