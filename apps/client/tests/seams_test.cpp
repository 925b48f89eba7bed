// The program's start-up state: every seam whose owner is built is wired to
// it, in the running program and not only in tests.  The seams: the core's
// registered calls, the installed GameView, the foundation's
// hooks, the multiplayer message hooks and the script event seam.  Seams
// whose owner is still missing are named in kMissing.
#include "apps/client/pzarninit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/exception.h"
#include "foundation/serrorhelper.h"
#include "foundation/serrorlog.h"
#include "frontend/client_view.h"
#include "frontend/game_scroll.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "script/velm_events.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/uai_calls.h"
#include "simulation/ucommander_calls.h"
#include "simulation/ugame_removal.h"
#include "simulation/uscript_calls.h"
#include "simulation/umikrotasks_global.h"
#include "simulation/umikrotasks_orders.h"
#include "testing/archives.h"
#include "testing/recording_events.h"
#include "testing/test_world.h"
#include "world/u_msg.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace client {
namespace {

// Subsystems whose routines are still neutral, with the seams they will
// fill.  An idle seam of one of them is expected; every other one fails.
const std::vector<std::string> kMissing = {
    "script machine: threads, triggers and handlers of raised events (ScriptCalls)",
    "saves, mission loading and campaign (SavesCalls)",
    "front-end game screen's mission life (UICloseGame)",
    "lockstep order exchange of a match (MultiMsgAdd, MultiGetMsg, installed at a match's start)",
};

using Problems = std::vector<std::string>;

void expect(Problems& out, bool ok, const std::string& what) {
  if (!ok) out.push_back(what);
}

// The simulation reaches the script machine and the AI through the calls
// they registered, not through the ones that do nothing.
void check_core_calls(Problems& out) {
  expect(out, typeid(simulation::script_calls()) != typeid(simulation::ScriptCalls), "simulation::ScriptCalls");
  expect(out, typeid(simulation::ai_calls()) != typeid(simulation::AICalls), "simulation::AICalls");
  expect(out, typeid(simulation::commander_calls()) != typeid(simulation::CommanderCalls),
         "simulation::CommanderCalls");
}

// The client's view is installed and takes the tick's cursor step.
void check_view(Problems& out) {
  expect(out, dynamic_cast<frontend::ClientView*>(&world::view()) != nullptr, "the installed GameView is the client's");
  frontend::LastCursorTick = 0;
  world::view().ProcessCursor();
  expect(out, frontend::LastCursorTick != 0, "GameView::ProcessCursor reaches the cursor clock");
}

// The raise hook records, the crash report reads the game's state, the
// report routine is set.
void check_foundation(Problems& out) {
  {
    foundation::HandledRaises handled;
    const foundation::Exception probe("seam probe 7731");
    expect(out, foundation::SErrorMessage().find("seam probe 7731") != std::string::npos, "raise hook");
  }
  simulation::tick = 4321;
  expect(out, foundation::CollectErrorLogState().tick == 4321, "error-log state source of the game tick");
  simulation::tick = 0;
  expect(out, foundation::DoGenerateErrorLog.load() != nullptr, "error report routine");
}

// Without a match the local queue takes the orders.
void check_multiplayer(Problems& out) {
  expect(out, simulation::MultiMsgAdd == nullptr && simulation::MultiGetMsg == nullptr,
         "no match: the multiplayer hooks are free");
}

// Events reach the seam with every value, through the routines that raise
// them in the running program.
void check_events(Problems& out) {
  zarn_testing::TestWorld w(20, 20);
  zarn_testing::RecordingEvents events;
  simulation::zpracuj_novy_prikaz("000000>\x9b" "0000 s:0002 c:1;2;3;4;5;1;");
  expect(out, events.has({script::SE_CustomCommand, 2, 1, 2, 3, 4, 5}), "CustomCommand with its six values");

  world::TKQHuman* h = w.human(3, 5, 6);
  h->health = 0;
  h->umira = -1;
  const std::int32_t n = h->cislo;
  simulation::OdstranMrtvoly();
  bool eight = false;
  for (const auto& e : events.raised)
    if (e[0] == script::SE_HumanDestroyed) eight = e.size() == 9 && e[1] == n && e[4] == 5 && e[5] == 6;
  expect(out, eight, "HumanDestroyed with its eight values");

  events.clear();
  script::VELM_eventArray(script::SE_VehicleDestroyed, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  expect(out, events.has({script::SE_VehicleDestroyed, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         "VehicleDestroyed with its ten values");
}

// A per-side option reaches the mission's goptions through the order step.
void check_goptions(Problems& out) {
  zarn_testing::TestWorld w(20, 20);
  world::TKQHuman* h = w.human(2, 4, 4);
  h->options[world::OT_GlobalSwitch] = 1;
  w.queue(w.order(0, '>', 'o', {h->cislo}, " op:0011,0007;"));
  w.run(1);
  expect(out, world::goptions[2][world::OT_FuelVeh] == 7, "order 'o' sets the side's goptions");
}

// A lost synchronisation ends the mission with result 10.
void check_sync_loss(Problems& out) {
  zarn_testing::TestWorld w(20, 20);
  world::Multiplayer = true;
  world::MultiDef.PlayerCount = 2;
  world::MultiDef.Players[0].Alive = world::MultiDef.Players[1].Alive = true;
  world::MultiDef.PlayersMyPos = 1;
  simulation::SyncLostChance = simulation::kSyncLostChances;
  simulation::zpracuj_novy_prikaz("000005>:000005,0000,0000000111");
  simulation::zpracuj_novy_prikaz("000005>:000005,0001,0000000222");
  expect(out, simulation::chybnymultiplayercrc != nullptr, "the fifth difference declares the loss");
  simulation::tick = 5 + simulation::kSyncResolveDelay + 1;
  simulation::DoGameTick();  // the majority is slot 0: this peer lost
  simulation::DoGameTick();
  expect(out, world::end_of_mission == simulation::kSyncLostResult, "a lost synchronisation ends with result 10");
  world::Multiplayer = false;
  world::MultiDef = {};
}

TEST(StartupSeams, EverySeamOfABuiltOwnerIsWiredInTheRunningProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::set_headless(true);
        bool wired = false;
        {  // the folder goes before the exit that skips every destructor
          zarn_testing::ScopedGameDir game_dir("zarn_client_seams_");
          const std::string config = (std::filesystem::path(platform::game_dir()) / "config").string();
          ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
          ModuleInitialisation();
          foundation::StrictErrorSystem = false;
          Problems problems;
          check_core_calls(problems);
          check_view(problems);
          check_foundation(problems);
          check_multiplayer(problems);
          check_events(problems);
          check_goptions(problems);
          check_sync_loss(problems);
          for (const std::string& p : problems) std::fprintf(stderr, "idle seam: %s\n", p.c_str());
          std::fflush(stderr);
          wired = problems.empty();
        }
        std::_Exit(wired ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  for (const std::string& m : kMissing) std::printf("still missing: %s\n", m.c_str());
}

}  // namespace
}  // namespace client
