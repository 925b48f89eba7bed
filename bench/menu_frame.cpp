// One frame of the main menu: the frame routine (UIDrawTick) with its Lua
// tick and callbacks and the toolkit's drawing of the menu that the game's
// own scripts build, read from the built game folder's Data1.kqp, in a
// hidden 800x600 window on the software driver.  The driver draws on
// threads of its own, so the clock is real time and stops after glFinish.
#include "bench/gl_window.h"

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/sfilehandler.h"
#include "frontend/dxcontrols.h"
#include "frontend/fakeforms.h"
#include "frontend/gamescreen.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/mainwnd.h"
#include "frontend/slua.h"
#include "platform/fs.h"
#include "render/panx_desktop.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 800, kHeight = 600;
std::string g_errors;  // the scripts' errors during the start

// The client's start-up up to its message loop, on the built game folder;
// an empty text when the menu stands.
std::string start_menu() {
  const std::filesystem::path game = std::filesystem::path(ZARN_BINARY_DIR) / "game";
  if (!std::filesystem::is_regular_file(game / "Data1.kqp")) return "no built game folder at " + game.string();
  platform::set_game_dir(game.string());
  foundation::PakInit();
  foundation::NotFoundDialog = [](const std::string&) {};
  foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "Data1");
  foundation::InitLang();
  if (!bench::OpenGLWindow(kWidth, kHeight, &foundation::KQ_FileLoader)) return "no OpenGL context";
  foundation::HlavniOknoHW = render::OGL->WNDHandle();
  foundation::ScrWidth = kWidth;
  foundation::ScrHeight = kHeight;
  frontend::MainWndInit();
  frontend::SLuaInit();
  frontend::PANX_KQStart();
  frontend::Desktop = frontend::DXCreate<frontend::TDXDesktop>(kHeight, kWidth);
  frontend::Desktop->Show();
  frontend::KQLUA_InstallLoadingHooks();
  frontend::LUA_CustomRegister = &frontend::KQLUA_Register;
  render::PANXStart(kWidth, kHeight, false);
  frontend::GameScreen = frontend::DXCreate<frontend::TGameScreen>(frontend::Desktop, kHeight, kWidth, 0, 0);
  if (!frontend::LUAScript) return "the interface did not start";
  frontend::LUAScript->ErrorCallback = [](const std::string& e) { g_errors += e + "\n"; };
  frontend::LUAScript->ToLua("FROMKQ_DOLOGOS()");
  // The first frames load the menu's pictures.
  for (int i = 0; i < 20; ++i) frontend::UIDrawTick();
  frontend::LUAScript->ErrorCallback = nullptr;
  if (!g_errors.empty()) return g_errors;
  // The menu's page stands, as the player sees it after the start.
  lua_State* L = frontend::LUAScript->State();
  frontend::LUAScript->ToLua("__bench_id = MainMenu and MainMenu.main");
  lua_getglobal(L, "__bench_id");
  const render::TPANX_Element* page =
      lua_isnumber(L, -1) ? render::PANX_Registry.GetElement(std::int32_t(lua_tonumber(L, -1))) : nullptr;
  lua_pop(L, 1);
  return page && page->GetVisible() ? std::string() : "the main menu is not shown";
}

void BM_MainMenuFrame(benchmark::State& state) {
  static const std::string failure = start_menu();
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  for (auto _ : state) {
    frontend::UIDrawTick();
    platform::gl::Finish();
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
