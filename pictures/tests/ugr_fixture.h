// A small rules set and its sprite files, written with the project's own GM
// and .p16 writers into a game folder that stands in for the archives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "pictures/u_pic2_gm.h"
#include "pictures/ugr.h"
#include "pictures/ugr_names.h"
#include "pictures/upalreg.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_vehicles.h"

namespace ugr_testing {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A set of n frames of 2 x 1 pixels.
inline Bytes gm_of(int n, char typ = 'X') {
  pictures::TGmFile f;
  f.typ = typ;
  for (int i = 0; i < n; ++i) {
    pictures::TGmFrame fr;
    fr.dx = 2;
    fr.dy = 1;
    fr.data = {0x82, std::uint8_t(5 + i)};
    f.frames.push_back(fr);
  }
  return pictures::gm_write(f);
}

// Entry i of the test palettes: a grey of level i (565).
inline pictures::tpal grey_palette() {
  pictures::tpal p{};
  for (int i = 0; i < 256; ++i) p[std::size_t(i)] = std::uint16_t(((i >> 3) << 11) | ((i >> 2) << 5) | (i >> 3));
  return p;
}

// The rules: sides 0..8, class 1 (soldier, one animation) and class 3 (two
// animations) of nation 1, one grass type, a chassis with a wheel, engine
// and control, weapons 8 and 15, a building kind, a tree, an explosion and
// a muzzle fire.
inline void fill_rules() {
  world::UGameInitInit();
  for (int s = 0; s <= 8; ++s) world::defsides.sides[s].color = 0x100000 * s + 0x2040 + 0x10 * s;
  world::tdefclass& c1 = world::defhumans.classes[1];
  c1.symbols[1][1] = "u-m-sol";
  c1.symbols[1][2] = "u-f-sol";
  c1.class_type = 1;
  c1.anim_count = 1;
  world::tdefclass& c3 = world::defhumans.classes[3];
  c3.symbols[1][1] = "u-m-mech";
  c3.class_type = 3;
  c3.anim_count = 2;
  world::ngrasstypes = 1;
  world::tdefgrasstype& g = world::defgrass.types[1];
  g.name = "E(Meadow)";
  g.count[1] = 1;
  g.count[2] = 1;
  g.symbols[1][0] = "meadow1";
  g.symbols[2][0] = "meadow1t";
  world::defvehicles.fires[1] = "fire1";
  world::ndefExplosions = 1;
  world::defExplosion[1].gma_file = "exp1.gma";
  world::defvehicles.wheels[2].symbol = "w-wheel";
  world::tdefchassis& ch = world::defvehicles.chassis[1];
  ch.name = "E(Light)";
  ch.symbol = "u-light";
  ch.nation = 1;
  ch.nwheels = 1;
  ch.wheels[1] = 2;
  world::defvehicles.engines[1] = {};
  world::defvehicles.engines[1].name = "E(Petrol)";
  world::defvehicles.engines[1].symbol = "petrol";
  world::defvehicles.engines[1].chassis[1] = true;
  world::defvehicles.controls[1].name = "E(Manual)";
  world::defvehicles.controls[1].symbol = "manual";
  world::defvehicles.controls[1].chassis[1] = true;
  world::defvehicles.weapons[8].name = "E(Gun)";
  world::defvehicles.weapons[8].symbol = "gun";
  world::defvehicles.weapons[15].name = "E(Gun top)";
  world::defvehicles.weapons[15].symbol = "guntop";
  world::defvehicles.weapons[15].base_weapon = 15;
  world::UpdateArrays(true);
  world::tdefbuilding& b = world::defbuildings.buildings[5];
  b.ident = "depot";
  b.nation = 1;
  world::tdefbuilding& t = world::defbuildings.buildings[6];
  t.ident = "tower";
  t.nation = 1;
  t.SingleDirection = true;
  world::defenviroments.enviroment_symbol = "env";
  world::defenviroments.enviroments[4].symbol = "oak";
  world::defenviroments.enviroments[4].name = "E(Oak)";
  world::defenviroments.enviroments[4].envtype = world::envtype_single_tree;
}

// A game folder mounted as GamePak, 565 pixels, an empty palette register.
class UgrTest : public ::testing::Test {
 protected:
  UgrTest() : dir_("zarn_ugr_") {
    old_ = std::move(foundation::GamePak);
    foundation::GamePak =
        std::make_unique<foundation::TPak>("GamePak", foundation::PakGamePath(dir_.path().string()), "");
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = true;
    pictures::upalreg_init();
    fill_rules();
    pictures::ugr_init();
  }
  ~UgrTest() override {
    pictures::close_gr();
    world::UGameInitInit();
    world::UpdateArrays(true);
    world::mission_campaign = 0;
    world::mission_number = 0;
    pictures::upalreg_init();
    foundation::GamePak = std::move(old_);
    foundation::PixForm565 = saved565_;
  }

  void put(const std::string& name, const Bytes& b) {
    std::string path = name;
    for (char& c : path)
      if (c == '\\') c = '/';
    zarn_testing::write_file(dir_.path() / path, std::string(b.begin(), b.end()));
  }
  // Every file the loaders may ask for, frame tables aside: six frames a set.
  void put_all() {
    const pictures::tpal grey = grey_palette();
    for (const pictures::TSpriteFile& f : pictures::ugr_file_names()) {
      if (f.optional) continue;
      put(f.name + f.ext, f.ext == ".p16" ? pictures::p16_write(grey) : gm_of(6));
    }
  }
  std::size_t registered() const { return pictures::palregs ? pictures::palregs->size() : 0; }

  zarn_testing::ScopedGameDir dir_;
  std::unique_ptr<foundation::TPak> old_;
  bool saved565_ = true;
};

}  // namespace ugr_testing
