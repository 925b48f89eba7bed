#include "frontend/client_view.h"

#include "drawing/objdraw_seam.h"
#include "foundation/sgettickcount64.h"
#include "frontend/ingame_calls.h"
#include "frontend/selection_seam.h"
#include "frontend/slua.h"
#include "media/exclamation_seam.h"
#include "pictures/objpics_seam.h"
#include "pictures/recolour_seam.h"
#include "pictures/regpic.h"
#include "pictures/unit_pictures.h"
#include "simulation/usight.h"
#include "world/udatstr_units.h"

namespace frontend {

// ==== World model ==========================================================


// ==== AI ===================================================================


// ==== Simulation: game tick, mission start and close, orders, sight ========
void ClientView::ToLua(const std::string& text) {
  if (frontend::LUAScript != nullptr) frontend::LUAScript->ToLua(text);
}

void ClientView::DestroyFaceList(drawing::TFaceList*& list) {
  drawing::DestroyFaceList(list);
}

void ClientView::sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t cls) {
  simulation::store_zobrfog(x, y, cls);
}

pictures::TRegPic* ClientView::new_regpic(const std::string& label) {
  return new pictures::TRegPic(label);
}

void ClientView::FreeRegPic(pictures::TRegPic*& rp) {
  pictures::FreeRegPic(rp);
}

// ==== Simulation: unit activities, tasks, movement, buildings ==============

void ClientView::Update_selection(world::TKQUnit* unit, bool with_inside, bool shift) {
  frontend::Update_selection(unit, with_inside, shift);
}

void ClientView::release_face(world::TKQHuman& human) {
  if (decltype(world::UnitFaces)::in_range(human.cislo)) drawing::DestroyFaceList(world::UnitFaces[human.cislo]);
}

void ClientView::rebuild_pictures(world::TKQHuman& human) {
  pictures::priprav_obrazky_cloveka(&human);
  pictures::priprav_paletu_pro_cloveka(&human);
}

// The faces of a unit number move with it; a copy keeps them where they are.
void ClientView::TransferFace(std::int32_t from, std::int32_t to, bool copy) {
  using Faces = decltype(world::UnitFaces);
  if (copy || from == to || !Faces::in_range(from) || !Faces::in_range(to)) return;
  if (world::UnitFaces[to] != nullptr) drawing::DestroyFaceList(world::UnitFaces[to]);
  world::UnitFaces[to] = world::UnitFaces[from];
  world::UnitFaces[from] = nullptr;
}

void ClientView::prebarvi_vozidlo(world::TKQVehicle& vehicle) { pictures::prebarvi_vozidlo(vehicle); }

void ClientView::prebarvi_jednotku(world::TKQUnit* unit) { pictures::prebarvi_jednotku(unit); }


// ==== Simulation: combat, dying and effects ================================

void ClientView::ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                                    std::int32_t param2) {
  media::ProcessExclamation(kind, unit, param1, flag, param2);
}

void ClientView::priprav_obrazky_prekazky(world::tprekazka& object) { pictures::priprav_obrazky_prekazky(object); }

void ClientView::AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x,
                         std::int32_t y) {
  frontend::AddHint(text, expire, type, x, y);
}

void ClientView::cursor_back_to_normal() {
  SetCursorState(CursorState_Normal);
  akt_command = 0;
}

std::uint64_t ClientView::flash_clock_ms() { return foundation::GetTickCount64(); }


ClientView& client_view() {
  static ClientView v;
  return v;
}

}  // namespace frontend
