// A game of the scenario kit drawn by the client's view with the built
// game's pictures: the rules and units of the kit, the sprite sets of the
// game folder, the ground the overview picture of the terrain, and frames
// made by the draw driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "content/tests/built_game.h"
#include "content/tests/client_drawing.h"
#include "drawing/u_draw.h"
#include "foundation/global.h"
#include "pictures/u_layer.h"
#include "testing/scenario.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/utxtmap.h"
#include "world/uview.h"

namespace zarn_content_testing {

class ScenarioFramesTest : public BuiltPicturesTest {
 protected:
  void SetUp() override {
    BuiltPicturesTest::SetUp();
    previous_view_ = &world::view();
  }
  void TearDown() override {
    if (game_) {
      close_client_drawing();
      game_.reset();
    }
    world::set_view(previous_view_);
    world::mvr = {};
    BuiltPicturesTest::TearDown();
  }

  // Starts the game of `setup` without a view (the pictures are those of
  // the game folder, loaded already) and hands it to the client's view,
  // which shows w x h pixels at (x, y).  `shape` may change the hex heights
  // of the generated map first.
  template <class Shape = void (*)()>
  zarn_testing::Scenario& start(const zarn_testing::Scenario::Setup& setup, std::int32_t w, std::int32_t h,
                                std::int32_t x, std::int32_t y, Shape shape = [] {}) {
    world::set_view(nullptr);
    game_.emplace(setup);
    shape();
    world::uprav_mapu_bez_zmeny_vysek();
    hand_to_client_view(w, h, x, y);
    return *game_;
  }

  // One frame at the animation clock's next 30 ms step.
  void frame() {
    world::time_tick = ++clock_;
    drawing::draw_prepare(false);
  }

  // The view's pixels row by row, wherever the layer's origin has moved.
  static std::vector<std::uint16_t> view_pixels(pictures::player l) {
    std::vector<std::uint16_t> out;
    out.reserve(std::size_t(l->dx) * std::size_t(l->dy));
    for (std::int32_t j = 0; j < l->dy; ++j)
      for (std::int32_t i = 0; i < l->dx; ++i) out.push_back(l->line((l->y + j) % l->dy)[(l->x + i) % l->dx]);
    return out;
  }

  std::optional<zarn_testing::Scenario> game_;

 private:
  world::GameView* previous_view_ = nullptr;
  std::int32_t clock_ = 1000;
};

}  // namespace zarn_content_testing
