/*
 * Carries the client through one start, run and teardown, with nearly all state in globals of the
 * lower layers rather than in arguments. ZarnInit fills one command-line record in two passes,
 * TakeCommandLine spreads it over those globals, and ChooseFirstLuaCall later reads them to pick
 * the script text that opens the session. run_client reports failure by exception alone. The
 * teardown follows either outcome, so it has to cope with objects that were never created. The
 * hook functions let lower layers call up into the client, and must be registered before those
 * layers need them.
 */
#include "apps/client/pzarninit.h"

#include "apps/client/pmod_restart.h"
#include "drawing/timedemo.h"
#include "foundation/cmdline.h"
#include "foundation/decimalpoint.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/pmod.h"
#include "foundation/s_autoshutdowntimer.h"
#include "foundation/serrorhelper.h"
#include "foundation/serrorlog.h"
#include "foundation/sgettickcount64.h"
#include "foundation/ssinglecore.h"
#include "foundation/text.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/customsettings.h"
#include "frontend/customtextures.h"
#include "frontend/dxcontrols.h"
#include "frontend/gamescreen.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/mainwnd.h"
#include "frontend/msgloop.h"
#include "frontend/pdialogui.h"
#include "frontend/sdiplomacy.h"
#include "frontend/slua.h"
#include "frontend/sprogvalues.h"
#include "frontend/waitfor.h"
#include "media/music.h"
#include "media/psndsys.h"
#include "frontend/sprofiles.h"
#include "net/clanbase.h"
#include "net/masterserver.h"
#include "net/multi.h"
#include "net/statistics.h"
#include "net/steam.h"
#include "pictures/textout.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "render/ogl.h"
#include "render/panx.h"
#include "simulation/gameengine.h"
#include "world/pgameuidef.h"
#include "world/u_fogobj.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace client {

using namespace foundation;

// ---- Small services --------------------------------------------------------------

bool GameFolderWritable() {
  const std::string path = platform::host_path("testlog.txt");
  // Mode "wb" empties a testlog.txt that already exists and the remove below deletes it, so no
  // other code may keep data under that name.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  std::remove(path.c_str());
  return true;
}

void WritableTest() {
  if (GameFolderWritable()) return;
  platform::show_message("Information", kWritableTestMessage, platform::MessageIcon::Information);
  platform::terminate_self(1);
}

void CauseWait(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void PostKey(std::uint32_t key) { frontend::PostWindowMessage(HlavniOknoHW, frontend::WM_KEYDOWN, key, 0); }

void GetCursorPos2(std::int32_t& x, std::int32_t& y) {
  frontend::GetCursorScreenPos(x, y);
  frontend::ScreenToClient(HlavniOknoHW, x, y);
}

void UpdateStaticScreen() {
  // The pointer is read again in each round: a callback that clears or replaces UIDrawTickProc
  // takes effect in the next one, and null makes a round do nothing.
  for (int i = 0; i < 4; ++i)
    if (TUIDrawTickProc proc = UIDrawTickProc) proc();
}

// ---- Hooks into the lower layers --------------------------------------------------------

namespace {

// SignalAppExit's part of the client, after the watchdog has started.
void request_window_close() {
  if (Timedemo) drawing::timedemo_finaldump();
  frontend::PostWindowMessage(HlavniOknoHW, frontend::WM_CLOSE, 0, 0);
}

constexpr ModSwitchHooks kModSwitchHooks{&ModSwitchRelease, &ModSwitchRestart};

// The close message stops the master-server thread before the window goes.
void stop_window_threads() { net::MSThread.reset(); }

// ModuleInitialisation registers the hooks before it runs MultiInit, so this can be called while
// net::Multi is still null; that counts as not joined.
bool multi_joined() { return net::Multi && net::Multi->FJoined; }

// The game screen's quit reports a ladder game's loss and its statistics.
std::string ladder_report(std::int32_t code) {
  std::string reply;
  net::ClanbaseSendWinLoose_KeepTrying(code, false, false, reply, "");
  return reply;
}
void send_win_lose(std::int32_t code) { net::SendWinLose(code, false, ""); }

}  // namespace

void RegisterClientHooks() {
  frontend::FrameHooks.MainWindowClose = &stop_window_threads;
  frontend::GameScreenHooks.LadderReport = &ladder_report;
  frontend::GameScreenHooks.SendWinLose = &send_win_lose;
  AddLanguageChangeHook(&pictures::textout_loadfnt);
  AddDisplayRestoreHook(&render::SetBPPEnd);
  AddAppExitHook(&request_window_close);
  AddModSwitchHooks(kModSwitchHooks);
  frontend::ProgramValueHooks.multi_joined = &multi_joined;
}

// Resetting FrameHooks as a whole also drops entries set elsewhere: MusicTick from
// ModuleInitialisation and SteamRunFrame from run_client. The Remove calls take the same function
// pointers as the Add calls, in reverse order.
void UnregisterClientHooks() {
  frontend::FrameHooks = {};
  frontend::ProgramValueHooks = {};
  RemoveModSwitchHooks(kModSwitchHooks);
  RemoveAppExitHook(&request_window_close);
  RemoveDisplayRestoreHook(&render::SetBPPEnd);
  RemoveLanguageChangeHook(&pictures::textout_loadfnt);
}

void ClientGlobalInitialization() {
  // The foundation cannot name functions of higher layers, so it receives them as pointers.
  // GlobalInitialization decides when each one runs; the order of the assignments here means
  // nothing.
  TGlobalInitSteps steps;
  steps.switch_profile = &world::SwitchProfile;
  steps.init_dialogs = &frontend::InitDialogs;
  steps.start_sound = &media::PSndSysInit;
  steps.init_command_panel = &frontend::CommPanelInit;
  GlobalInitialization(steps);
}

// Width and height come in with the size chosen so far, and each is replaced only if the line gave
// it: 1920 x 1080 with a width of 1280 alone becomes 1280 x 1080. The request flags are only ever
// raised, so an absent switch leaves the earlier value.
void TakeCommandLine(const TCommandLine& line, std::int32_t& width, std::int32_t& height) {
  world::MultiCore = line.multi_core;
  if (line.width) width = *line.width;
  if (line.height) height = *line.height;
  if (line.do_host) net::GameZoneDoHost = true;
  if (line.do_join) net::GameZoneDoJoin = true;
  if (line.join_address) net::GameZoneHostIP = *line.join_address;
  if (line.kqn_game_id) world::MultiDef.KQNGameID = *line.kqn_game_id;
  if (line.kqs_game_id) world::MultiDef.KQSGameID = *line.kqs_game_id;
  if (line.comm_panel_force_shortcuts) frontend::CommPanelForceShortcuts = true;
}

// ---- The first Lua call --------------------------------------------------------------

TMasterServerLookup DefaultMasterServerLookup() {
  // The thread is looked up at each call and not captured, so the function may be made before
  // MSThread exists.
  return [](std::uint32_t game_number) {
    return net::MSThread ? net::MSThread->GetIPFromMS(game_number) : std::string();
  };
}

bool MasterServerJoin(const TMasterServerLookup& lookup) {
  std::string invalid_reply;
  auto ask = [&](std::uint32_t game_number) {
    // Zero stands for no game number: no request is sent and GameZoneHostIP keeps its value,
    // whereas a failed lookup clears it below.
    if (game_number == 0) return false;
    const std::string reply = lookup(game_number);
    const TZoneIP r = ReadZoneIP(reply, net::GameZoneHostIP);
    if (r == TZoneIP::Valid) return true;
    // An error reply or a malformed address counts as no address.
    if (r == TZoneIP::Invalid && invalid_reply.empty()) invalid_reply = reply;
    net::GameZoneHostIP = net::TWinsockAddr{};
    return false;
  };
  CurrMasterServer = 0;
  // The lookup depends on CurrMasterServer, so it is set before each request. With KQNGameID 0 and
  // KQSGameID 57 the first ask returns at once and the second sends 57 with CurrMasterServer at 1.
  bool found = ask(world::MultiDef.KQNGameID);
  if (!found) {
    CurrMasterServer = 1;
    found = ask(world::MultiDef.KQSGameID);
  }
  CurrMasterServer = 0;
  if (!found) {
    MSMPJOIN = false;
    if (!invalid_reply.empty()) DebugWarning(true, invalid_reply + " is not valid IP address");
    return false;
  }
  net::Multi_ServerToJoin = net::GameZoneHostIP;
  return true;
}

std::string JoinRoomCall(const net::TWinsockAddr& server) {
  return "FROMKQ_MULTIPLAYER_DOJOINROOM(" + frontend::TLUA::SafeAnsiString(net::GetWSAID(server)) + "," +
         frontend::TLUA::SafeAnsiString(MyPassword) + ");";
}

namespace {
const char kJoinRoomTask[] = "FROMKQ_MULTIPLAYER_DOJOINROOM";
}  // namespace

// The order of the tests is the precedence: a host request wins over every join, and a
// master-server join over one by address.
TFirstLuaCall ChooseFirstLuaCall(const TMasterServerLookup& lookup) {
  if (net::GameZoneDoHost) return {"FROMKQ_MULTIPLAYER_HOSTGAME();", false, {}};
  if (MSMPJOIN) {
    if (MasterServerJoin(lookup)) return {JoinRoomCall(net::Multi_ServerToJoin), false, kJoinRoomTask};
    // A failed master-server join ends the choice here. The empty text means that run_client calls
    // no script, and neither the later joins nor the logos are tried.
    return {};
  }
  if (GameMSDoJoin) return {"FROMKQ_MULTIPLAYER_OPEN();", false, {}};
  if (net::GameZoneDoJoin) return {JoinRoomCall(net::GameZoneHostIP), false, kJoinRoomTask};
  // With SkipLogo the text is empty but logo_wait stays true, so the one-second wait still takes
  // place.
  return {SkipLogo ? std::string() : std::string("FROMKQ_DOLOGOS()"), true, {}};
}

// ---- Program body and ZarnInit ----------------------------------------------------

void ProgramBody() {
  DecimalSeparator = '.';
  const std::uint64_t start = GetTickCount64();
  while (GetTickCount64() - start < 2000) std::this_thread::yield();
  ZarnInit();
}

namespace {

std::string exception_text(std::exception_ptr e) {
  try {
    // An exception_ptr cannot be inspected directly; throwing it again lets the catch clauses sort
    // it by type.
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "Unknown Error";
  }
}

// Steps 10.1 to 10.11, inside the exception frame of ZarnInit.
void run_client(std::int32_t window_width, std::int32_t window_height) {
  // The setting can only switch sound off; false leaves an earlier nosound = true in place.
  if (CommonOpt && CommonOpt->ReadBool("DisableSounds", false)) media::nosound = true;
  DisableFpsCounter = CommonOpt ? CommonOpt->ReadBool("DisableFpsCounter", true) : true;
  if (EnableFPSCounter) DisableFpsCounter = false;

  InterfSide = 1;
  media::DisableMenuMusic = true;
  // The later steps read these globals and not the parameters, so they must be set before the
  // window, PANX and the game screen are made.
  ScrWidth = window_width;
  ScrHeight = window_height;

  frontend::InitDirectDraw();
  // Has to exist before ChooseFirstLuaCall runs, because without it the lookup gives an empty
  // reply and a master-server join is dropped.
  if (!net::MSThread) net::MSThread = std::make_unique<net::TMasterServerThread>();
  frontend::ShowSystemCursor(false);
  frontend::ConnLostForm = std::make_unique<frontend::TWaitFor>();
  media::DisableMenuMusic = false;
  PANX_HideMouse = false;

  frontend::LoadProfileOptions();
  frontend::LoadCustomSettings(false);
  // The game-API registration's loading hooks, before the toolkit starts.
  frontend::KQLUA_InstallLoadingHooks();
  frontend::LUA_CustomRegister = &frontend::KQLUA_Register;
  render::PANXStart(ScrWidth, ScrHeight, JapMode);
  net::Steam_Init();
  // The status reaches the overlay only through the bridge.
  frontend::StatusBridge.Initialized = &net::IsSteamInitialized;
  frontend::StatusBridge.SetRichStatus = &net::Steam_SetRich_Status;
  frontend::StatusBridge.SetRichPresence = &net::Steam_SetRichPresence;
  frontend::StatusBridge.SetRichConnect = &net::Steam_SetRich_Connect;
  frontend::FrameHooks.SteamRunFrame = [] {
    net::Steam_RunFrame();
    return net::IsSteamInitialized();
  };
  frontend::StatusBridge.MultiJoined = [] { return net::Multi && net::Multi->FJoined; };
  frontend::StatusBridge.MultiGameState = [] { return net::Multi ? std::int32_t(net::Multi->GameState.load()) : 0; };
  if (frontend::FPSTimer) {
    frontend::FPSTimer->Refresh();
    frontend::FPSTimer->Refresh();
  }

  world::InitGameUIDef();  // the game screen's interface definitions
  // The size is passed as height, then width, the reverse of PANXStart. The pointer is a plain
  // one; teardown releases it through Free.
  frontend::GameScreen =
      frontend::DXCreate<frontend::TGameScreen>(frontend::Desktop, ScrHeight, ScrWidth, 0, 0);
  if (render::PANX_GameWindow && frontend::GameScreen->GameWindow)
    frontend::BindGameWindowElement(*render::PANX_GameWindow, *frontend::GameScreen->GameWindow);

  const TFirstLuaCall call = ChooseFirstLuaCall(DefaultMasterServerLookup());
  if (call.logo_wait) CauseWait(1000);
  if (!call.text.empty() && frontend::LUAScript) frontend::LUAScript->ToLua(call.text, call.task);

  StrictErrorSystem = false;
  frontend::MsgLoop(nullptr);
  StrictErrorSystem = true;

  // ActiveForm is read again after each Hide, so three stacked forms take three rounds. A form
  // that stays active would keep the loop going for ever, hence the limit: after the 1000th Hide
  // the pointer is simply cleared.
  for (int hidden = 0; frontend::ActiveForm;) {
    frontend::ActiveForm->Hide();
    if (++hidden >= 1000) {
      frontend::ActiveForm = nullptr;
      break;
    }
  }
}

// The order runs from users to what they use: the game screen goes before the engine and PANX, and
// the window is destroyed while render::OGL still exists. An exception skips the remaining steps.
void teardown(bool normal_exit) {
  if (multi_running) {
    multi_running = false;
    if (net::Multi) net::Multi->DoneMulti();
  }
  frontend::Uklid(normal_exit);
  if (frontend::GameScreen) {
    frontend::GameScreen->Free();
    frontend::GameScreen = nullptr;
  }
  simulation::CloseGameEngine();
  render::PANXClose();
  if (frontend::LUAScript) frontend::LUAScript->Close();
  frontend::FreeCustomTextures();
  if (render::OGL) {
    render::OGL->KillWindow(HlavniOknoHW);
    HlavniOknoHW = 0;
    render::FreeOpenGL();
  }
  FlushLog();
}

}  // namespace

void ZarnInit() {
  ClientGlobalInitialization();
  WritableTest();

  TCommandLine line;
  // The processor switches are needed before anything else is configured, so they get a pass of
  // their own. The second pass goes on with the same record.
  CommandLinePass1(ParamWords(), line);
  world::MultiCore = line.multi_core;
  if (!world::MultiCore) ForceSingleCore();

  bool exit_flag = false;
  // These resets lie between the two passes, so a switch that sets one of these globals lasts only
  // if the second pass handles it.
  CBTESTMODE = false;
  TXTBINTOWRI = false;
  GameMSDoJoin = false;
  MSMPJOIN = false;
  ExternalHost = false;
  MSNoListing = false;
  VOkne = true;
  WindowFullScreen = true;

  LoadForcedInstLang();
  if (INIWindowed) WindowFullScreen = false;

  std::int32_t window_width = 0, window_height = 0;
  if (!KQResolution.empty()) {
    ExtractKQResolution(window_width, window_height);
  } else if (!frontend::GetPrimaryScreenSize(window_width, window_height)) {
    ExtractKQResolution(window_width, window_height);  // no screen: the default size
  }

  CommandLinePass2(ParamWords(), line);
  TakeCommandLine(line, window_width, window_height);

  if (!ForceInstLang.empty()) {
    FindInstalledLang();
    FindLang();
    InitLang();
    ReadMultiLangVev();
  }

  // Must follow the second pass and the reset of CBTESTMODE. The mode is off only for a mod that
  // is not official while CBTESTMODE is false.
  ModCBMode = !UseMod || CBTESTMODE || OfficialMod;
  if (TXTBINTOWRI) BuildTextBinWri();

  std::string text;
  try {
    run_client(window_width, window_height);
    exit_flag = true;
  } catch (...) {
    text = exception_text(std::current_exception());
    // An exception out of MsgLoop skips the line in run_client that turns strict mode on again, so
    // it is done here.
    StrictErrorSystem = true;
  }

  if (exit_flag) {
    if (net::ClanbaseStarted) {
      std::string reply;
      net::ClanbaseSendWinLoose_KeepTrying(4, false, false, reply, "KQ CLOSING");
    }
    net::SendWinLose(4, false, "KQ CLOSING");
  } else {
    DebugLog(LOG_CRASH, "Crash:");
    DebugLog(LOG_CRASH, "-> " + text);
    DebugLog(LOG_CRASH, "Entering CleanUp sequence.");
    GenerateErrorLog(text, true);
    // The report already holds the text. Once it is cleared, a non-empty text further down can
    // only come from the teardown.
    text.clear();
  }

  try {
    teardown(exit_flag);
  } catch (...) {
    // After a crash this leaves "[!] ", which selects fatal_exit below; a teardown without an
    // exception leaves the text empty and terminate_self ends the process. After a normal run
    // exit_flag is still true, so ZarnInit returns all the same.
    text = "[!] " + text;
  }

  render::SetBPPEnd();
  // Stopped only after the teardown, so that the watchdog still covers a teardown that hangs.
  AbortAutoShutdown();

  if (exit_flag) {
    simulation::fogobj_reset_all();
    return;
  }
  // Neither way out returns to ProgramBody, so ModuleFinalisation runs only after a normal exit.
  if (!text.empty()) platform::fatal_exit(cp1252_to_utf8(text), platform::kExitFatal);
  platform::terminate_self(platform::kExitFatal);
}

}  // namespace client
