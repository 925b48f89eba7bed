// Faces of units: the picture each unit looks for, the missing-face
// fallback, moving and freeing face lists, the 32-bit copies and the
// gallery list.  Pictures are the test's own TGA files in a game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/unit_faces.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "pictures/xichtportret.h"
#include "testing/archives.h"
#include "testing/test_world.h"
#include "world/pgameuidef.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace drawing {
namespace {

namespace fs = std::filesystem;

// An uncompressed 16-bit TGA of one 555 colour.
void write_tga(const fs::path& file, int w, int h, std::uint16_t colour) {
  // The game folder starts without the Interface folders, and opening a file does not create them.
  fs::create_directories(file.parent_path());
  std::vector<std::uint8_t> b(18, 0);
  // Type 2 is uncompressed true colour; width and height are stored low byte first. The rest of
  // the 18 header bytes stay 0, and row order does not matter with a single colour.
  b[2] = 2, b[12] = std::uint8_t(w), b[13] = std::uint8_t(w >> 8), b[14] = std::uint8_t(h),
  b[15] = std::uint8_t(h >> 8), b[16] = 16;
  for (int i = 0; i < w * h; ++i) b.push_back(std::uint8_t(colour)), b.push_back(std::uint8_t(colour >> 8));
  // The stream is a temporary and closes at the end of the statement, so the file is complete when
  // the function returns.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Gives each test a game folder and a world, and puts back the global definitions and the side
// folder that tests change.
class UnitFaces : public ::testing::Test {
 protected:
  UnitFaces() : dir_("unit_faces_") {
    saved_classes_ = world::defhumans.classes;
    // The swap leaves the global list empty, and the resize below fills it with three blank
    // definitions. Tests use 1 and 2.
    saved_buildings_.swap(world::defbuildings.buildings);
    saved_folder_ = FacesSideFolder;
    world::defbuildings.buildings.resize(3);
  }
  ~UnitFaces() override {
    // The face lists hang on raw pointers in a global table and outlive the world, so they are
    // freed here by number. Empty entries are passed over.
    for (std::int32_t n = 1; n <= world::maxjednotek; ++n) DestroyFaceList(world::UnitFaces[n]);
    world::defhumans.classes = saved_classes_;
    world::defbuildings.buildings.swap(saved_buildings_);
    FacesSideFolder = saved_folder_;
  }
  // Declared before the world, so the folder is there when the world is built and goes after it.
  zarn_testing::ScopedGameDir dir_;
  zarn_testing::TestWorld w_{{.width = 20, .height = 20, .seed = 1, .movement = false, .running = false}};
  decltype(world::defhumans.classes) saved_classes_;
  std::vector<world::tdefbuilding> saved_buildings_;
  std::string saved_folder_;
};

TEST_F(UnitFaces, EachUnitLooksForThePictureOfItsKind) {
  world::defhumans.classes[14].icon = "face_cat";
  world::defbuildings.buildings[1].icon = "ico_depot";
  world::defbuildings.buildings[2].kind = 0;  // a depot without a picture name
  world::TKQHuman* cat = w_.human(1, 0, 0, 14);
  world::TKQHuman* man = w_.human(1, 0, 0, 1);
  world::TKQVehicle* v = w_.vehicle(1);
  // Numbers are padded to two digits, so chassis 1 becomes 01, while weapon 159 keeps its three.
  // Nation 2 gives the letter a, nation 0 gives n.
  v->narod = 2, v->podvozek = 1, v->motor = 2, v->controler = 1, v->zbran = 11;
  world::TKQVehicle* big = w_.vehicle(1);
  big->narod = 0, big->podvozek = 25, big->motor = 3, big->controler = 3, big->zbran = 159;
  world::TKQBuilding* depot = w_.building(1, 1);
  world::TKQBuilding* plain = w_.building(2, 1);
  plain->narod = 3;
  // Goes into the path as it stands, so it has to bring its own backslash.
  FacesSideFolder = "Rus\\";
  const world::TechType t = world::GetUnitTechType(plain);
  const std::string tech = world::TechNames[std::size_t(world::GetTechTypeIndex(t))].Name;
  // The expected name is built from this one. If it were empty, the case would no longer test the
  // technology part.
  ASSERT_FALSE(tech.empty());
  struct Case {
    const world::TKQUnit* unit;
    // A picture name in the definition leads to the common folder. Without one, a building is
    // looked up in the side's folder by nation digit and technology name.
    std::string want;
  } cases[] = {
      {cat, "Interface\\Faces\\face_cat.tga"},
      {man, ""},  // generated
      {v, "interface\\Rus\\Faces\\vehimg-a-01-02-01-11.TGA"},
      {big, "interface\\Rus\\Faces\\vehimg-n-25-03-03-159.TGA"},
      {depot, "Interface\\Faces\\ico_depot.tga"},
      {plain, "Interface\\Rus\\Faces\\3" + tech + ".tga"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnitFacePicture(*c.unit), c.want) << c.want;
}

TEST_F(UnitFaces, AMissingPictureShowsTheMissingFaceAndWithoutThatNone) {
  world::defbuildings.buildings[1].icon = "ico_depot";
  world::defbuildings.buildings[2].icon = "ico_lab";
  // 0x7C00 sets only the five red bits and 0x001F only the blue ones. Together with the different
  // sizes, this tells which file a face came from.
  write_tga(dir_.path() / "Interface/Faces/ico_depot.tga", 80, 100, 0x7C00);
  write_tga(dir_.path() / "Interface/MissingFace.TGA", 40, 50, 0x001F);
  world::TKQBuilding* depot = w_.building(1, 1);
  world::TKQBuilding* lab = w_.building(2, 1);

  GenUnitFace(*depot);
  const TFaceList* f = world::UnitFaces[depot->cislo];
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->BigFaceW, 80);
  EXPECT_EQ(f->BigFaceH, 100);
  ASSERT_EQ(f->BigFace32.size(), 80u * 100u * 4u);
  EXPECT_EQ(f->BigFace32[2], 0xFF);  // red, blue-green-red-alpha
  // A five-bit 0 becomes 0 * 8 + 7 = 7 and 31 becomes 31 * 8 + 7 = 255, so dark channels end at 7,
  // not 0.
  EXPECT_EQ(f->BigFace32[0], 0x07);
  EXPECT_EQ(f->BigFace32[3], 0xFF);
  EXPECT_EQ(UnitFaceTexture(f), 0u) << "no texture without a window";

  // Asked by number this time. No ico_lab.tga was written, so the fallback has to step in.
  GenUnitFace(lab->cislo);
  ASSERT_NE(world::UnitFaces[lab->cislo], nullptr);
  EXPECT_EQ(world::UnitFaces[lab->cislo]->BigFaceW, 40) << "the missing face";
  EXPECT_EQ(world::UnitFaces[lab->cislo]->BigFace32[0], 0xFF);

  fs::remove(dir_.path() / "Interface/MissingFace.TGA");
  // Frees the fallback face first, so the null below speaks for the new attempt alone.
  DestroyFaceList(world::UnitFaces[lab->cislo]);
  GenUnitFace(*lab);
  EXPECT_EQ(world::UnitFaces[lab->cislo], nullptr);
  // A damaged picture gives no face either.
  std::ofstream(dir_.path() / "Interface/Faces/ico_depot.tga", std::ios::trunc) << "broken";
  // The depot still has its face from above and it is not freed here, so the null also shows that
  // a failed load drops the old face.
  GenUnitFace(*depot);
  EXPECT_EQ(world::UnitFaces[depot->cislo], nullptr);
}

TEST_F(UnitFaces, FacesMoveToAnEmptyNumberAndAreFreed) {
  world::UnitFaces[3] = new TFaceList;
  world::UnitFaces[3]->BigFaceW = 7;
  TFaceList* moved = world::UnitFaces[3];
  TransferFace(3, 9, true);
  EXPECT_EQ(world::UnitFaces[3], nullptr);
  // The same address: the list itself changes its number and nothing is copied.
  EXPECT_EQ(world::UnitFaces[9], moved);
  world::UnitFaces[4] = new TFaceList;
  // Three refusals: number 4 already has a face, 0 is no target, and 20001 is no valid source.
  // Each must leave face 9 where it was.
  for (auto [from, to] : {std::pair{9, 4}, std::pair{9, 0}, std::pair{20001, 9}}) {
    EXPECT_THROW(TransferFace(from, to, false), foundation::Exception) << from << " to " << to;
    EXPECT_EQ(world::UnitFaces[9], moved);
  }
  DestroyFaceList(world::UnitFaces[9]);
  EXPECT_EQ(world::UnitFaces[9], nullptr);
  // DestroyFaceList clears the pointer it is given, which is what makes a second call harmless.
  DestroyFaceList(world::UnitFaces[9]);  // nothing
}

TEST(FacePixels, LoadedPixelsBecomeBlueGreenRedAlpha) {
  TFaceList fl;
  fl.BigFaceW = 2, fl.BigFaceH = 1;
  fl.BigFace = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(CreateBigFace32_V2(fl, 3));
  // With three bytes a pixel the order stays and a full alpha of 255 is added after each pixel.
  EXPECT_EQ(fl.BigFace32, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
  fl.BigFace = {9, 8, 7, 6, 5, 4, 3, 2};
  ASSERT_TRUE(CreateBigFace32_V2(fl, 4));
  // Four bytes a pixel are taken over as they are, alpha included.
  EXPECT_EQ(fl.BigFace32, fl.BigFace);
  const bool saved = foundation::PixForm565;
  foundation::PixForm565 = true;
  // Low byte first: 0x00, 0xF8 is 0xF800, the five red bits, and 0x1F, 0x00 is the five blue ones.
  fl.BigFace = {0x00, 0xF8, 0x1F, 0x00};  // 565 red, blue
  ASSERT_TRUE(CreateBigFace32_V2(fl, 2));
  // Green has six bits in this format, so its 0 fills up to 3, while five-bit red and blue fill up
  // to 7.
  EXPECT_EQ(fl.BigFace32, (std::vector<std::uint8_t>{0x07, 0x03, 0xFF, 255, 0xFF, 0x03, 0x07, 255}));
  foundation::PixForm565 = saved;
  EXPECT_FALSE(CreateBigFace32_V2(fl, 1));
  // A picture of 2 by 1 needs 8 bytes at four a pixel; only 2 are left.
  fl.BigFace.resize(2);
  EXPECT_FALSE(CreateBigFace32_V2(fl, 4)) << "fewer pixels than the size says";
}

TEST(FaceGalleries, GalleriesAreKeptOncePerNameAndFreedByName) {
  auto* a = new pictures::TXichtGallery("a.xgl", "crew");
  EXPECT_EQ(AddGallery2("crew", a), a);
  auto* again = new pictures::TXichtGallery("b.xgl", "crew");
  // The pointer returned is the one kept, so a caller has to go on with it and not with the
  // gallery it passed in.
  EXPECT_EQ(AddGallery2("crew", again), a) << "the first of the name stays";
  EXPECT_EQ(FindGallery("crew"), a);
  // Names are compared with case.
  EXPECT_EQ(FindGallery("Crew"), nullptr);
  EXPECT_EQ(AddGallery("crew"), a);
  // A gallery file that is not there is kept empty: no portrait from it.
  pictures::TXichtGallery* none = AddGallery("nobody");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->PortretCount(), 0);
  // The empty gallery stays listed under its name, so asking again returns the same object.
  EXPECT_EQ(AddGallery("nobody"), none);
  EXPECT_EQ(face_from_gallery("nobody", 1, 1, 1, false, 0, 1), nullptr);
  FreeGallery("crew");
  EXPECT_EQ(FindGallery("crew"), nullptr);
  // Freeing by name takes out that one gallery and leaves the others.
  EXPECT_EQ(FindGallery("nobody"), none);
  FreeGalleries();
  EXPECT_EQ(FindGallery("nobody"), nullptr);
}

TEST(FacePortraits, AnUnreadableFaceSetGivesNoPortraitAndABadSexFails) {
  EXPECT_EQ(random_face(1, 0, 1, 1, false, 0, 1), nullptr);  // no face archive mounted
  // A bad sex throws even though no archive is mounted, where a valid one only returns null.
  EXPECT_THROW(random_face(4, 0, 1, 1, false, 0, 1), foundation::Exception);
  // Nothing is compared for these two; it is enough that a null picture is taken without a fault.
  face_background_iface(nullptr, true, 1);  // nothing
  face_critter_iface(nullptr, 13, 1);
}

}  // namespace
}  // namespace drawing
