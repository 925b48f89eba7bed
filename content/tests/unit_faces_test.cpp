// The game's own faces: generated portraits of several kinds of person, a
// gallery portrait and a dead person's face as a golden picture, the gallery read once, and the
// face pictures that the rules' classes, building kinds and vehicles look for
// present in the archives.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter=GameFaces*
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "drawing/u_draw_tables.h"
#include "drawing/unit_faces.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/sfilehandler.h"
#include "foundation/urandom.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/u_drawdat.h"
#include "pictures/xichtportret.h"
#include "render/panx_textures.h"
#include "testing/golden_image.h"
#include "pictures/u_layer.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"

namespace {

// Makes portraits from fixed seeds and from a gallery, renders them as faces and compares them
// side by side with one golden sheet. The other tests cover the gallery's lookup, the speaker's
// face drawn from global state, and the picture names that the rules' classes, buildings and
// vehicles lead to. Several globals steer the drawing, among them the random seeds, the grey
// table, the unit table and the side folder, so the tests set them before drawing and put several
// of them back afterwards.
class GameFaces : public zarn_content_testing::BuiltFacesTest {
 protected:
  // The 80 x 100 face of a person with this portrait.
  std::vector<std::uint8_t> face_of(pictures::TXichtPortret* p) {
    world::TKQHuman h;
    h.portret = p;
    // The portrait's data is loaded before the portrait is generated from it, and both come before
    // the face is drawn.
    p->NactiData();
    p->GenerujPortret();
    drawing::TFaceList fl;
    EXPECT_TRUE(drawing::GenPeopleFace(fl, h));
    EXPECT_EQ(fl.BigFaceW, drawing::kFaceW);
    EXPECT_EQ(fl.BigFace32.size(), std::size_t(drawing::kFaceW * drawing::kFaceH * 4));
    // The helper takes over the portrait and frees it, so a caller has to read its name or type
    // before the call.
    delete p;
    return fl.BigFace;
  }

};

TEST_F(GameFaces, GeneratedAndGalleryPortraitsGolden) {
  struct Person {
    std::int32_t seed, sex, nation, iface, profession;
    bool important;
  } people[] = {
      {11, 1, 1, 1, 1, false},  // a rifleman
      {12, 2, 3, 2, 4, true},   // an important scholar: the framed background
      {13, 1, 2, 3, 11, false}, // a desert rider's headcloth
      {14, 1, 0, 1, 12, false}, // a hominid from the apes' face set
      {15, 2, 0, 1, 13, false}, // an animal's snout and ears
  };
  // Two columns more than the table: the gallery portrait and the dead face. Seven faces of 80 x
  // 100 make a sheet of 560 x 100.
  const int n = int(std::size(people)) + 2;
  std::vector<std::uint16_t> sheet(std::size_t(drawing::kFaceW * n * drawing::kFaceH));
  auto paste = [&](int i, const std::vector<std::uint8_t>& face) {
    ASSERT_EQ(face.size(), std::size_t(drawing::kFaceW * drawing::kFaceH * 2));
    // Copied row by row, since a sheet row is seven faces wide: row 1 of face 2 starts at pixel 1
    // * 560 + 2 * 80 = 720.
    for (int y = 0; y < drawing::kFaceH; ++y)
      std::memcpy(&sheet[std::size_t(y * drawing::kFaceW * n + i * drawing::kFaceW)],
                  face.data() + std::size_t(y * drawing::kFaceW * 2), std::size_t(drawing::kFaceW * 2));
  };
  for (int i = 0; i < n - 2; ++i) {
    const Person& c = people[i];
    // Both seeds are set anew for each person, so a face doesn't depend on how many random numbers
    // the ones before it used. Seed 12 gives 12 and 37.
    foundation::set_randseed(13, c.seed);
    foundation::set_randseed(21, c.seed * 3 + 1);
    pictures::TXichtPortret* p =
        drawing::random_face(c.sex, 0, c.nation, c.iface, c.important, 0x2040C0, c.profession);
    ASSERT_NE(p, nullptr) << pictures::ErrTXT;
    // Class types 6 to 8 take the ape set whatever the sex; only the others are split into female
    // and male.
    const std::int32_t ct = world::defhumans.classes[c.profession].class_type;
    EXPECT_EQ(p->XichtTyp, pictures::AddXichtPak(ct >= 6 && ct <= 8 ? "ape" : c.sex == 2 ? "female" : "male"));
    paste(i, face_of(p));
  }
  pictures::TXichtPortret* g = drawing::face_from_gallery("heroes", 2, 3, 2, true, 0x20C040, 4);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Nazev, "Iris");
  paste(n - 2, face_of(g));
  // A dead person's face: the portrait's copy in grey.
  drawing::color2gray_table_gen();
  // This seed and the arguments below are those of the first person in the table.
  foundation::set_randseed(13, 11);
  std::unique_ptr<pictures::TXichtPortret> alive(drawing::random_face(1, 0, 1, 1, false, 0x2040C0, 1));
  ASSERT_NE(alive, nullptr);
  pictures::TXichtPortret* dead = alive->VytvorKopii();
  // The flag is set before the helper generates and draws the copy. The helper frees that copy,
  // while the living portrait stays with its own pointer.
  dead->dead = true;
  paste(n - 1, face_of(dead));
  // The grey table is global, so it is emptied again for the tests that follow.
  pictures::color2gray_table.fill(0);
  EXPECT_EQ(zarn_testing::match_golden("game_faces", sheet.data(), drawing::kFaceW * n, drawing::kFaceH,
                                       drawing::kFaceW * n),
            "");
}

TEST_F(GameFaces, TheGalleryIsReadOnceAndHasNoPortraitBeyondItsLast) {
  pictures::TXichtGallery* g = drawing::AddGallery("heroes");
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->Err) << g->ErrTXT;
  EXPECT_EQ(g->PortretCount(), 3);
  // The same pointer comes back, so the second request didn't build another gallery.
  EXPECT_EQ(drawing::AddGallery("heroes"), g);
  // Portraits count from 1: with three of them, 3 is the last and 4 gives null instead of falling
  // back to another.
  EXPECT_EQ(drawing::face_from_gallery("heroes", 4, 1, 1, false, 0, 1), nullptr);
  std::unique_ptr<pictures::TXichtPortret> last(drawing::face_from_gallery("heroes", 3, 1, 1, false, 0, 1));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Nazev, "Varg");
}

// The speaker's face: portrait with its talking frames, radio noise over
// it, nothing without a speaking person.
TEST_F(GameFaces, TheSpeakersFaceIsDrawnWithRadioNoiseOverTheRadio) {
  foundation::set_randseed(13, 5);
  world::TKQHuman h;
  h.cislo = 7;
  h.portret = drawing::random_face(1, 0, 1, 1, false, 0x2040C0, 1);
  ASSERT_NE(h.portret, nullptr);
  h.portret->NactiData();
  h.portret->GenerujPortret();
  // The talking frames are loaded and generated after the portrait itself.
  h.portret->NactiDataAnimaci();
  h.portret->GenerujAnimace();
  world::TKQVehicle v;
  // The global table now points at units on this test's stack, so both slots have to be cleared
  // before the test returns.
  world::jednotky[7] = &h;
  world::jednotky[8] = &v;
  pictures::player plain = pictures::create_layer(drawing::kFaceW, drawing::kFaceH, "plain");
  pictures::player noisy = pictures::create_layer(drawing::kFaceW, drawing::kFaceH, "noisy");
  auto pixels = [](pictures::player l) {
    return std::vector<std::uint16_t>(l->surface, l->surface + l->dy * l->words());
  };
  world::lxicht_jedn = 0;
  EXPECT_FALSE(drawing::draw_speaker_face(plain));
  world::lxicht_jedn = 7;
  world::last_title_radio = false;
  EXPECT_TRUE(drawing::draw_speaker_face(plain));
  const std::vector<std::uint16_t> face = pixels(plain);
  // Fails only if each pixel is zero; a single other value is enough.
  EXPECT_NE(std::count(face.begin(), face.end(), 0), std::ptrdiff_t(face.size())) << "a face was drawn";
  world::last_title_radio = true;
  // Drawn on a second layer of the same size, so the noise is the difference looked for and the
  // plain face stays as it was.
  EXPECT_TRUE(drawing::draw_speaker_face(noisy));
  EXPECT_NE(pixels(noisy), face);
  world::lxicht_jedn = 8;
  // Slot 8 holds a vehicle, and a speaker who isn't a person is an error, unlike speaker 0, which
  // just draws nothing.
  EXPECT_THROW(drawing::draw_speaker_face(noisy), foundation::Exception);
  world::lxicht_jedn = 0;
  world::last_title_radio = false;
  world::jednotky[7] = world::jednotky[8] = nullptr;
  pictures::kill_layer(plain);
  pictures::kill_layer(noisy);
  delete h.portret;
  // Cleared so that the unit isn't left pointing at the freed portrait.
  h.portret = nullptr;
}

// What the loader looks for is what the generator drew (no fallback).
TEST_F(GameFaces, EveryFacePictureOfTheRulesIsInTheArchive) {
  std::vector<std::string> names = {"Interface\\MissingFace.TGA"};
  for (int c = 1; c <= world::nclasses; ++c) {
    world::TKQHuman h;
    h.povolani = std::uint8_t(c);
    const std::string name = drawing::UnitFacePicture(h);
    // A class may have no picture of its own; its empty name is left out instead of being looked
    // up.
    if (!name.empty()) names.push_back(name);
  }
  for (std::size_t k = 0; k < world::defbuildings.buildings.size(); ++k) {
    if (world::defbuildings.buildings[k].NAME.empty()) continue;
    world::TKQBuilding b;
    b.druh = std::uint8_t(k);
    names.push_back(drawing::UnitFacePicture(b));
  }
  // The first part combination of every assembled chassis, in its nation.
  for (int c = 1; c <= world::nchassis; ++c) {
    const world::tdefchassis& ch = world::defvehicles.chassis[c];
    if (ch.name.empty() || ch.vehicle_type != world::typvozidla_kombinovane) continue;
    for (const char* side : {"Amer\\", "Arab\\"}) {
      // Set before the name is asked for, as the vehicle's picture is wanted from each side's
      // folder; the first one is put back after the loop.
      drawing::FacesSideFolder = side;
      world::TKQVehicle v;
      v.narod = ch.nation <= 3 ? ch.nation : 0;
      v.podvozek = std::uint8_t(c);
      // The loop stops at the first part that fits: if engine 1 doesn't fit and 2 and 3 do, the
      // motor is 2. Control and weapon are found the same way.
      for (int e = 1; e <= world::nengines && v.motor == 0; ++e)
        if (world::defvehicles.engines[e].chassis[c]) v.motor = std::uint8_t(e);
      for (int k = 1; k <= world::ncontrols && v.controler == 0; ++k)
        if (world::defvehicles.controls[k].chassis[c]) v.controler = std::uint8_t(k);
      for (int z = 1; z <= world::nweapons && v.zbran == 0; ++z) {
        const world::tdefweapon& w = world::defvehicles.weapons[z];
        // Both weight bounds are inclusive: a weapon for weights 2 to 3 fits a chassis of weight 3
        // but not one of 4.
        if (!w.name.empty() && w.nation == ch.nation && ch.weight >= w.weight1 && ch.weight <= w.weight2)
          v.zbran = std::uint8_t(z);
      }
      // A chassis for which some part wasn't found gives no name.
      if (v.motor && v.controler && v.zbran) names.push_back(drawing::UnitFacePicture(v));
    }
  }
  drawing::FacesSideFolder = "Amer\\";
  EXPECT_GT(names.size(), 20u);
  for (const std::string& name : names) {
    // A copy goes in, so the message shows the name as it was asked for, whatever the call does to
    // its argument.
    std::string found = name;
    EXPECT_TRUE(render::LoadImageStream(found, false)) << name;
  }
  // The pictures stand upright: a vehicle's sky above its ground.
  drawing::TFaceList fl;
  ASSERT_TRUE(drawing::GenBuildingFace(fl, names.back(), true));
  ASSERT_EQ(fl.BigFaceW, drawing::kFaceW);
  // Compares pixel 2 of row 2, at byte (80 * 2 + 2) * 4 = 648, with pixel 2 of row 97, at byte
  // 31048. Blue is the first byte of a pixel and red the third, so a picture loaded upside down
  // fails.
  const std::uint8_t* top = &fl.BigFace32[std::size_t(drawing::kFaceW * 2 + 2) * 4];
  const std::uint8_t* bottom = &fl.BigFace32[std::size_t(drawing::kFaceW * (drawing::kFaceH - 3) + 2) * 4];
  EXPECT_GT(top[0], top[2]) << "blue over red in the sky";
  EXPECT_GT(bottom[2], bottom[0]) << "red over blue on the ground";
}

}  // namespace
