/*
 * Carries the client through a mod switch in separate stages: quieting sound, rebuilding profile,
 * dialogs and panels, and starting a mod by directory. The stages pass nothing to each other
 * directly and work on globals of other modules.
 */
#include "apps/client/pmod_restart.h"

#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/pmod.h"
#include "foundation/ssleep.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/customsettings.h"
#include "frontend/mainwnd.h"
#include "frontend/pdialogui.h"
#include "media/psndsys.h"
#include "frontend/sprofiles.h"
#include "net/clanbase.h"
#include "render/panx.h"
#include "simulation/gameengine.h"
#include "world/pgameuidef.h"
#include "world/udatstr_globals.h"

#include <chrono>
#include <string>

namespace client {

void ModSwitchRelease() {
  // A thread that does not answer must not hold the switch up for ever.
  if (!media::nosound && media::Sound && media::Sound->ThreadRunning()) {
    // The flag is a handshake: set here, it is polled until the sound thread resets it or
    // kSoundClearWaitMs runs out.
    media::Sound->ClearSoundNow = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSoundClearWaitMs);
    while (media::Sound->ClearSoundNow && std::chrono::steady_clock::now() < deadline) foundation::MySleep();
    // Still set means no answer came, so the request is withdrawn and the switch goes on.
    if (media::Sound->ClearSoundNow) {
      media::Sound->ClearSoundNow = false;
      foundation::DebugLog(foundation::LOG_UsedFiles, "StartMod: the sound thread did not drop its sounds in time");
    }
  }
  net::GotCBList = false;
}

void ModSwitchRestart() {
  // The profile is selected before its options are loaded.
  world::SwitchProfile(foundation::SavedProfile());
  frontend::LoadProfileOptions();
  frontend::InitDialogs();

  frontend::InitMouses();
  simulation::CloseGameEngine();
  frontend::CommPanelFree();
  frontend::CommPanelInit();
  world::InitGameUIDef();
}

void StartModNJoin(std::string_view dir) {
  foundation::StartModN(dir);
  frontend::LoadCustomSettings(true);
  render::PANX_Restart();
  // Raised only once PANX_Restart has returned.
  foundation::JOINROOM_AFTER_PANX_RESTART = true;
}

}  // namespace client
