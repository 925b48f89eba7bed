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


  // ==== Simulation: combat, dying and effects ================================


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
