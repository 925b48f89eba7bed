// The client's view of the game: what the core tells the presentation
// reaches the pictures, the drawing, the sound and the interface here.
// The client installs it at start-up (world::set_view).
#pragma once

#include "world/uview.h"

namespace frontend {

class ClientView : public world::GameView {
 public:
  // ==== World model ==========================================================


  // ==== AI ===================================================================


  // ==== Simulation: game tick, mission start and close, orders, sight ========
  void ToLua(const std::string& text) override;
  void DestroyFaceList(drawing::TFaceList*& list) override;
  void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) override;
  pictures::TRegPic* new_regpic(const std::string& label) override;
  void FreeRegPic(pictures::TRegPic*& rp) override;

  // ==== Simulation: unit activities, tasks, movement, buildings ==============
  void Update_selection(world::TKQUnit* unit, bool with_inside, bool shift) override;
  void release_face(world::TKQHuman& human) override;
  void rebuild_pictures(world::TKQHuman& human) override;
  void TransferFace(std::int32_t from, std::int32_t to, bool copy) override;
  void prebarvi_vozidlo(world::TKQVehicle& vehicle) override;
  void prebarvi_jednotku(world::TKQUnit* unit) override;


  // ==== Simulation: combat, dying and effects ================================

  void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                          std::int32_t param2) override;
  void priprav_obrazky_prekazky(world::tprekazka& object) override;
  void AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x,
               std::int32_t y) override;
  void cursor_back_to_normal() override;
  std::uint64_t flash_clock_ms() override;


};

// The one client view of the program.
ClientView& client_view();

}  // namespace frontend
