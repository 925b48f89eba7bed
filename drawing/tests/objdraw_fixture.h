// Sprite sets made in memory and a small map for the object drawing tests:
// the sets go into the picture tables of pictures/ugr.h for the test's
// life and leave them empty again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/u_overlay.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_pic2.h"
#include "pictures/u_rectman.h"
#include "pictures/u_rp.h"
#include "pictures/tests/sprite_sets.h"
#include "simulation/gameengine.h"
#include "testing/test_world.h"
#include "world/u_map.h"

namespace objdraw_testing {

using pictures_testing::Bytes;
using pictures_testing::make_set;
using pictures_testing::palette;
using pictures_testing::s_stream;
using pictures_testing::z_stream;

// A 24 x 20 map at tick 0, the view over all of it, shadows on, the
// dirty-rectangle lists empty.
class ObjScene : public ::testing::Test {
 protected:
  ObjScene() : world_({.width = 24, .height = 20, .seed = 3, .movement = false, .running = false}) {
    world::mvr = {};
    world::mvr.x = -100;
    world::mvr.y = -100;
    world::mvr.idx = 800;
    world::mvr.idy = 600;
    pictures::EngineOptions = {};
    pictures::rectman_startup();
    simulation::tick = 0;
  }
  ~ObjScene() override {
    world::mvr = {};
    simulation::tick = 0;
  }

  // Every dirty object rectangle queued so far.
  static std::vector<world::TRect> dirty() {
    std::vector<world::TRect> v;
    for (std::int32_t i = 0; i < pictures::u_rectman::or_count; ++i)
      if (pictures::u_rectman::or_list[std::size_t(i)].valid) v.push_back(pictures::u_rectman::or_list[std::size_t(i)].r);
    return v;
  }

  zarn_testing::TestWorld world_;
};

// One item of a registered picture as the tests compare it.
struct Item {
  std::int32_t x, y, z;
  const pictures::TPicSet* set;
  std::int32_t pid;
  const pictures::tpal* pal;
  bool operator==(const Item&) const = default;
};
// The overlay items of one frame drawn over `layer`; the frame is undone.
inline std::int32_t overlay_items_of_a_frame(pictures::player layer) {
  drawing::anim_prepare(layer);
  const std::int32_t n = drawing::overlay_store()->ItemCount();
  drawing::anim_undo();
  return n;
}

inline std::vector<Item> items(const pictures::TRegPic& rp) {
  std::vector<Item> v;
  for (std::int32_t i = 0; i < rp.pic_count(); ++i) {
    const pictures::TRegPicItem& it = rp.item(i);
    v.push_back({it.x, it.y, it.z, it.picset, it.pid, it.pal});
  }
  return v;
}
inline std::ostream& operator<<(std::ostream& o, const Item& i) {
  return o << "(" << i.x << "," << i.y << " z" << i.z << " pid " << i.pid << ")";
}

}  // namespace objdraw_testing
