// The core's one boundary toward the presentation.
//
// The game core (world model, simulation, AI, scripts, saves) decides what
// happens; the presentation (pictures, drawing, sound, the interface) shows
// it.  Everything the core tells the presentation goes through the one
// `GameView` installed with `set_view`: pictures and palettes prepared or
// freed for a unit, drawing marks, sounds, remarks and exclamations, the
// selection, in-game interface calls, the fog display and the interface's
// flash clocks.  The core never includes a presentation header and never
// reads the clock itself.
//
// `GameView`'s own bodies are neutral (they do nothing and answer 0, false
// or an empty text): that is the null view the server build, the tools and
// the tests run with.  The client installs its own view at start-up; tests
// that watch the calls install a recording view (testing/recording_view.h).
// The view only shows: game state never depends on what it answers, except
// where a method says so.
#pragma once

#include <cstdint>
#include <string>

namespace world {

class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;

class GameView {
 public:
  virtual ~GameView() = default;

  // ==== World model ==========================================================


  // ==== AI ===================================================================


  // ==== Simulation: game tick, mission start and close, orders, sight ========


  // ==== Simulation: unit activities, tasks, movement, buildings ==============
  // The editor build's warning dialog with one OK button.
  virtual void editor_warning(const std::string& /*text*/) {}
  // The teleport glow at a hex: kind 1 where the unit leaves, 2 where it arrives.
  virtual void vybuch_warp(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*kind*/) {}
  // The unit flashes on the panel for the milliseconds.
  virtual void flash(TKQUnit& /*unit*/, std::int32_t /*ms*/) {}
  // The local player's language text with one number, shown as text and as interface hint.
  virtual void show_text(std::int32_t /*text_number*/, std::int32_t /*param*/, std::int32_t /*text_ms*/,
                         std::int32_t /*hint_ms*/) {}
  // The unit becomes the active one of the interface.
  virtual void set_active_unit(TKQUnit& /*unit*/) {}
  // The interface chooses another active unit among the selected ones.
  virtual void find_and_set_active_unit() {}
  // The selection follows a human who entered or left a vehicle or building.
  virtual void Update_selection(TKQUnit* /*unit*/, bool /*with_inside*/, bool /*shift*/) {}
  // A human's face pictures released before he changes class.
  virtual void release_face(TKQHuman& /*human*/) {}
  // A human's pictures and palette rebuilt for his new class.
  virtual void rebuild_pictures(TKQHuman& /*human*/) {}
  // The face portrait of a unit number moves (copy false) or is copied to another number.
  virtual void TransferFace(std::int32_t /*from*/, std::int32_t /*to*/, bool /*copy*/) {}
  // A vehicle's palettes rebuilt in its side's colour.
  virtual void prebarvi_vozidlo(TKQVehicle& /*vehicle*/) {}
  // A unit's palettes rebuilt in its side's colour.
  virtual void prebarvi_jednotku(TKQUnit* /*unit*/) {}


  // ==== Simulation: combat, dying and effects ================================

  // Kinds of the special sounds of a unit (Zapni_jednotce_spec_zvuk).
  enum TSpecSound : std::int32_t {
    MakeInvisible, Teleportation, LimTeleportation, ApemanAttack, TigerSelect, TigerAttack,
    VakomysSelect, VakomysDeath, MastodontAttack, EonSelect, EonWork, NobleAttack,
  };

  // A unit's voice remark: action kind, exclamation, forced, and a parameter.
  virtual void ProcessExclamation(std::int32_t /*kind*/, TKQUnit* /*unit*/, std::int32_t /*param1*/, bool /*flag*/,
                                  std::int32_t /*param2*/) {}
  // A special sound at the unit, of a kind of TSpecSound.
  virtual void Zapni_jednotce_spec_zvuk(TKQUnit& /*unit*/, std::int32_t /*kind*/) {}
  // Whether the unit's special sound (`zvukSpec`) still plays.
  virtual bool spec_sound_playing(const TKQUnit& /*unit*/) { return false; }
  // The work sound of a building follows its changed activity.
  virtual void aktualizuj_zvuk_budovy(TKQBuilding& /*building*/) {}
  // The projectile or beam picture of one shot; picture kind -1: the unit's own attack kind.
  virtual void strely_jednotka_vystrelila(TKQUnit* /*unit*/, std::int32_t /*flight_time*/, std::int32_t /*x*/,
                                          std::int32_t /*y*/, std::uint8_t /*sm*/, std::int32_t /*picture_kind*/) {}
  // An explosion picture of `type` at the hex and node.
  virtual void vybuch_generuj(std::int32_t /*x*/, std::int32_t /*y*/, std::uint8_t /*node*/, std::int32_t /*flag*/,
                              std::int32_t /*type*/) {}
  // The pictures of an environment object whose kind or shape changed.
  virtual void priprav_obrazky_prekazky(struct tprekazka& /*object*/) {}
  // A hint of the in-game interface at hex (x, y) for `expire` ms.
  virtual void AddHint(const std::u16string& /*text*/, std::int32_t /*expire*/, std::int32_t /*type*/,
                       std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The pointer back to normal and the pending command of the selection cleared.
  virtual void cursor_back_to_normal() {}
  // Wall-clock milliseconds of the interface's flash clocks (hit flash, lost store).
  virtual std::uint64_t flash_clock_ms() { return 0; }


};

// The view the core talks to: the one installed last, or the null view.
GameView& view();
// Installs a view; nullptr puts the null view back.  The caller keeps the
// view alive while it is installed.
void set_view(GameView* v);

}  // namespace world
