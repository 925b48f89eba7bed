// A view that records every call the core makes to the presentation, for
// tests that watch what a player would be shown.  Each call is kept as one
// text, the method's name followed by its arguments separated by spaces
// (units by their number), in call order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "world/udatstr.h"
#include "world/uenv.h"
#include "world/uview.h"

namespace zarn_testing {

class RecordingView : public world::GameView {
 public:
  // Installs itself for its lifetime; the view before it comes back after.
  RecordingView() : previous_(&world::view()) { world::set_view(this); }
  ~RecordingView() override { world::set_view(previous_); }
  RecordingView(const RecordingView&) = delete;
  RecordingView& operator=(const RecordingView&) = delete;

  std::vector<std::string> calls;

  // How many calls begin with `prefix` ("name" or "name args").
  std::size_t count(std::string_view prefix) const {
    return std::size_t(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
      return c == prefix || (c.size() > prefix.size() && c.compare(0, prefix.size(), prefix) == 0 &&
                             c[prefix.size()] == ' ');
    }));
  }
  bool has(std::string_view prefix) const { return count(prefix) != 0; }
  void clear() { calls.clear(); }

  // ==== World model ==========================================================


  // ==== AI ===================================================================


  // ==== Simulation: game tick, mission start and close, orders, sight ========


  // ==== Simulation: unit activities, tasks, movement, buildings ==============
  void editor_warning(const std::string& text) override { note("editor_warning", text); }
  void vybuch_warp(std::int32_t x, std::int32_t y, std::int32_t kind) override { note("vybuch_warp", x, y, kind); }
  void flash(world::TKQUnit& unit, std::int32_t ms) override { note("flash", unit, ms); }
  void show_text(std::int32_t text_number, std::int32_t param, std::int32_t text_ms, std::int32_t hint_ms) override {
    note("show_text", text_number, param, text_ms, hint_ms);
  }
  void set_active_unit(world::TKQUnit& unit) override { note("set_active_unit", unit); }
  void find_and_set_active_unit() override { note("find_and_set_active_unit"); }
  void Update_selection(world::TKQUnit* unit, bool with_inside, bool shift) override {
    note("Update_selection", unit, with_inside, shift);
  }
  void release_face(world::TKQHuman& human) override { note("release_face", human); }
  void rebuild_pictures(world::TKQHuman& human) override { note("rebuild_pictures", human); }
  void TransferFace(std::int32_t from, std::int32_t to, bool copy) override { note("TransferFace", from, to, copy); }
  void prebarvi_vozidlo(world::TKQVehicle& vehicle) override { note("prebarvi_vozidlo", vehicle); }
  void prebarvi_jednotku(world::TKQUnit* unit) override { note("prebarvi_jednotku", unit); }


  // ==== Simulation: combat, dying and effects ================================

  // The answers of spec_sound_playing and flash_clock_ms.
  bool spec_sound_still_plays = false;
  std::uint64_t flash_clock = 4242;

  void ProcessExclamation(std::int32_t kind, world::TKQUnit* unit, std::int32_t param1, bool flag,
                          std::int32_t param2) override {
    note("ProcessExclamation", kind, unit, param1, flag, param2);
  }
  void Zapni_jednotce_spec_zvuk(world::TKQUnit& unit, std::int32_t kind) override {
    note("Zapni_jednotce_spec_zvuk", unit, kind);
  }
  bool spec_sound_playing(const world::TKQUnit& unit) override {
    note("spec_sound_playing", unit);
    return spec_sound_still_plays;
  }
  void aktualizuj_zvuk_budovy(world::TKQBuilding& building) override { note("aktualizuj_zvuk_budovy", building); }
  void strely_jednotka_vystrelila(world::TKQUnit* unit, std::int32_t flight_time, std::int32_t x, std::int32_t y,
                                  std::uint8_t sm, std::int32_t picture_kind) override {
    note("strely_jednotka_vystrelila", unit, flight_time, x, y, sm, picture_kind);
  }
  void vybuch_generuj(std::int32_t x, std::int32_t y, std::uint8_t node, std::int32_t flag,
                      std::int32_t type) override {
    note("vybuch_generuj", x, y, node, flag, type);
  }
  void priprav_obrazky_prekazky(world::tprekazka& object) override {
    note("priprav_obrazky_prekazky", object.xs, object.ys, object.sada);
  }
  void AddHint(const std::u16string& text, std::int32_t expire, std::int32_t type, std::int32_t x,
               std::int32_t y) override {
    std::string t;  // the text in ASCII, other characters as '?'
    for (char16_t c : text) t += c < 128 ? char(c) : '?';
    note("AddHint", expire, type, x, y, t);
  }
  void cursor_back_to_normal() override { note("cursor_back_to_normal"); }
  std::uint64_t flash_clock_ms() override {
    note("flash_clock_ms");
    return flash_clock;
  }


 protected:
  template <typename... Args>
  void note(std::string_view name, const Args&... args) {
    std::ostringstream s;
    s << name;
    ((s << ' ' << arg_text(args)), ...);
    calls.push_back(s.str());
  }

 private:
  template <typename T>
  static std::string arg_text(const T& v) {
    using P = std::remove_cv_t<std::remove_pointer_t<T>>;
    std::ostringstream s;
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<world::TKQUnit, P>) s << (v ? v->cislo : 0);
    else if constexpr (std::is_base_of_v<world::TKQUnit, T>) s << v.cislo;
    else if constexpr (std::is_same_v<T, bool>) s << (v ? 1 : 0);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) s << int(v);
    else s << v;
    return s.str();
  }

  world::GameView* previous_;
};

}  // namespace zarn_testing
