// Face types and portraits: definition files read and written back, their
// faults refused with the face error texts, the registry, component
// pictures with counted loading, reproducible random faces, shades,
// description texts and galleries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/ucolutils.h"
#include "foundation/ufiles.h"
#include "foundation/urandom.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/xichtportret.h"
#include "testing/archives.h"
#include "testing/files.h"

namespace pictures {
namespace {

namespace fs = std::filesystem;
using zarn_testing::write_file;

// Seven items, one for each entry the reading test expects. Mask and Clip are whole words that
// have to end up as their first letter, and XXX is a kind no table knows, so the last item covers
// the fallback to kind 1 instead of an error.
const char* kDro = R"(DRAWORDER
  C POZADI 1  N KRKY 1  Mask OBLICEJE 2  O OBLICEJE 1  C OCI 1  Clip PUSY 1  N XXX 3
END_OF_DRAWORDER
)";
// Words come in pairs, the parent kind first and the dependent kind second. The three pairs
// therefore give OBLICEJE a list of three kinds, while OCI gets OBLICEJE as its single parent.
const char* kDep = "DEPENDENCIES OBLICEJE OCI OBLICEJE PUSY OBLICEJE VLASY END_OF_DEPENDENCIES\n";
// The four numbers after BARVY are the colour kinds of slots 1 to 4, so SATY with 10 10 3 0 has
// two slots of kind 10, one of kind 3 and an unused one. BODY in the TYP header names the kinds
// placed on the snapping points, and a BODY inside a component must repeat the same count. Other
// tests rely on the CETNOST values: the backgrounds sum to 10 + 30 = 40. Changing a frequency, a
// kind or the order of components shifts the expected random faces.
const char* kCmp = R"(COMPONENTS
TYP POZADI PATH poz BARVY 1 0 0 0
  COMP back1 PICFILE 1 b1 CETNOST 10 END_OF_COMP
  COMP back2 PICFILE 1 b2 CETNOST 30 VL 1 90 END_OF_COMP
END_OF_TYP
TYP OBLICEJE PATH obl BARVY 1 2 0 0 BODY 3 OCI PUSY VLASY STIN 2
  COMP face1 PICFILE 1 f1 PICFILE 2 f1m OREZAT 1 REF 1 -3 4 CETNOST 5 DRUH 7 SIG F
    BODY 3 10 20 0 0 0 0 1 2 3 4  30 40 0 0 0 0 0 0 0 0  50 60 0 0 0 0 0 0 0 0
  END_OF_COMP
  COMP face1a ANIMACE CETNOST 100
    BODY 3 0 0 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0
  END_OF_COMP
  COMP face1b ANIMACE CETNOST 100
    BODY 3 0 0 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0  0 0 0 0 0 0 0 0 0 0
  END_OF_COMP
END_OF_TYP
TYP VLASY PATH vla BARVY 3 0 0 0
  COMP hair1 CETNOST 2 DRUH 4 SIG ab END_OF_COMP
  COMP hair2 CETNOST 2 DRUH 9 SIG "c d" VL 2 80 END_OF_COMP
END_OF_TYP
TYP VOUSY COMP beard1 SIG xy CETNOST 1 END_OF_COMP END_OF_TYP
TYP SATY PATH sat BARVY 10 10 3 0
  COMP sol_green CETNOST 1 END_OF_COMP
  COMP Sol_Grey CETNOST 3 END_OF_COMP
  COMP civil CETNOST 50 END_OF_COMP
END_OF_TYP
END_OF_COMPONENTS
)";
// COUNT starts with the number of colours and then the active one, counted from 1: hair has 3
// colours with C0A050 active. Colours are hexadecimal, KONT becomes ProcBile, and the third hair
// colour leaves KONT out and has frequency 0.
const char* kCol = R"(COLORS
COLOR_TYPE 1 skin COUNT 2 1 1
  COLOR E0B090 KONT 40 CETN 10 END_OF_COLOR
  COLOR 604030 KONT 20 CETN 30 VL 3 80 END_OF_COLOR
END_OF_COLOR_TYPE
COLOR_TYPE 2 eyes COUNT 1 1 1 COLOR 2050A0 CETN 1 END_OF_COLOR END_OF_COLOR_TYPE
COLOR_TYPE 3 hair COUNT 3 2 2
  COLOR 101010 KONT 60 CETN 5 END_OF_COLOR
  COLOR C0A050 KONT 30 CETN 5 END_OF_COLOR
  COLOR 803020 CETN 0 END_OF_COLOR
END_OF_COLOR_TYPE
END_OF_COLORS
)";
// Only frames 1 and 2 of face1 are given, which leaves frame 3 to the fallback.
const char* kAni = R"(ANIMACE
TYP OBLICEJE COMP face1 ANIM 1 face1a ANIM 2 face1b END_OF_COMP END_OF_TYP
END_OF_ANIMACE
)";

// Makes a one-colour 8-bit picture file. Widening to size_t before multiplying matters because two
// uint16_t values promote to int, and 65535 x 65535 does not fit there.
std::string picture8(std::uint16_t dx, std::uint16_t dy, std::uint8_t v) {
  return xicht_picture_bytes(8, dx, dy, std::vector<std::uint8_t>(std::size_t(dx) * dy, v));
}

// Fixture that points the global FacePak at a temporary Faces directory holding a complete type
// "male", and puts the former pak back afterwards. It does not reset randomseeds, so a test whose
// result depends on draws has to seed the stream itself.
class Faces : public ::testing::Test {
 protected:
  Faces() : dir_("zarn_faces_") {
    // The former pak is kept here, not destroyed, because the destructor hands it back to the
    // global.
    old_ = std::move(foundation::FacePak);
    foundation::FacePak =
        std::make_unique<foundation::TPak>("FacePak", foundation::PakGamePath((dir_.path() / "Faces").string()), "");
    fs::create_directories(dir_.path() / "Faces");
    // Types cached by an earlier test would otherwise be served from the registry instead of being
    // read from this directory.
    FreeXichtPaks();
    write_type("male");
  }
  ~Faces() override {
    // Registered types are released while the temporary pak is still the current one; only then
    // does the old pak return. PixForm565 is reset because an ASSERT can leave the picture test in
    // the middle of its loop with the flag set to true.
    FreeXichtPaks();
    foundation::FacePak = std::move(old_);
    foundation::PixForm565 = false;
  }
  void put(const std::string& rel, const std::string& bytes) { write_file(dir_.path() / "Faces" / rel, bytes); }
  // Writes the five definition files and the four pictures that have a PICFILE entry. Since every
  // definition file is written again, a call also repairs whatever a previous case broke; a test
  // that wants one faulty file overwrites it after this call.
  void write_type(const std::string& t, const std::string& cmp = kCmp, const std::string& col = kCol) {
    put(t + "/dro", kDro);
    put(t + "/dep", kDep);
    put(t + "/cmp", cmp);
    put(t + "/col", col);
    put(t + "/ani", kAni);
    put(t + "/poz/b1", picture8(4, 3, 65));
    put(t + "/poz/b2", picture8(2, 2, 1));
    put(t + "/obl/f1", picture8(8, 8, 130));
    put(t + "/obl/f1m", picture8(8, 8, 1));
  }
  // Goes round the registry, so each call parses the files anew and the caller owns the result. A
  // fault in the definitions leaves as an exception from Nacti.
  std::unique_ptr<TXichtTyp> read(const std::string& t) {
    auto x = std::make_unique<TXichtTyp>(t);
    x->Nacti();
    return x;
  }
  // Turns the outcome of a read into text, with "no error" standing for success. It catches
  // std::exception and not only the picture exception, as one of the cases fails in the conversion
  // of a number.
  std::string error_of(const std::string& t) {
    try {
      read(t);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  zarn_testing::ScopedGameDir dir_;
  std::unique_ptr<foundation::TPak> old_;
};

TEST_F(Faces, DefinitionsReadIntoTheModel) {
  auto t = read("male");
  EXPECT_EQ(t->Adresar, "male\\");
  // The size is asserted, not just expected, because the lines below index up to entry 6.
  ASSERT_EQ(t->PoradiKresleniCount(), 7);
  EXPECT_EQ(t->PoradiKresleni[2].Co, 'M');  // "Mask" counts as a mask item
  EXPECT_EQ(t->PoradiKresleni[2].SubKomp, 2);
  EXPECT_EQ(t->PoradiKresleni[5].Co, 'C');
  EXPECT_EQ(t->PoradiKresleni[6].Komp, 1);  // unknown kind keyword
  const TXichtKompKontejner& obl = *t->Typ[XK_OBLICEJE];
  EXPECT_EQ(obl.Zavislost, (std::vector<std::int32_t>{XK_OCI, XK_PUSY, XK_VLASY}));
  EXPECT_EQ(t->Typ[XK_OCI]->OpacnaZavislost, XK_OBLICEJE);
  EXPECT_EQ(obl.TypUmistBoduCount, 3);
  // The value is the place in the BODY list of the TYP header, counted from 1: OCI PUSY VLASY
  // makes PUSY number 2.
  EXPECT_EQ(obl.TypNaUmBod[XK_PUSY], 2);
  EXPECT_EQ(obl.StinSubKomp, 2);
  const TXichtKomp& f1 = *obl.komp(1);
  EXPECT_EQ(f1.Druh, 7);
  ASSERT_EQ(f1.UmistBodyCount(), 3);
  // A snapping point is ten numbers, beginning with x and y and ending with the four MaxRozesun
  // values. The first point of face1, 10 20 0 0 0 0 1 2 3 4, thus gives y = 20 and MaxRozesun[3] =
  // 4.
  EXPECT_EQ(f1.UmistBody[0].Pozice.y, 20);
  EXPECT_EQ(f1.UmistBody[0].MaxRozesun[3], 4);
  EXPECT_EQ(f1.UmistBody[2].Pozice.x, 50);
  EXPECT_TRUE(f1.Pic[1]->Orezat);
  // REF 1 -3 4 starts with the picture number, followed by x and y. Pic is indexed by that same
  // number, and a number without a PICFILE entry stays null, as Pic[3] shows.
  EXPECT_EQ(f1.Pic[1]->Ref.x, -3);
  EXPECT_EQ(f1.Pic[3], nullptr);
  // The quotes in the definition keep a signature with a space together as one word and are not
  // part of the value.
  EXPECT_EQ(t->Typ[XK_VLASY]->komp(2)->Signatura, "c d");
  EXPECT_EQ(t->Typ[1]->komp(2)->Vlastnosti[1], 90);
  // Animation frames: 1 and 2 set, 3 is the component itself.
  TXichtKomp& fm = *obl.komp(1);
  EXPECT_EQ(fm.VratAnimaci(1), obl.komp(2));
  EXPECT_EQ(fm.VratAnimaci(3), &fm);
  // Kinds without components get the placeholder.
  const TXichtKompKontejner& bry = *t->Typ[13];
  ASSERT_EQ(bry.KompCount(), 1);
  EXPECT_EQ(bry.komp(1)->Nazev, "NONE! check color depth");
  EXPECT_EQ(bry.komp(1)->Cetnost, 100);
  EXPECT_EQ(bry.KompPath, "bry");
  EXPECT_EQ(bry.Bits, 16);
  const TDruhBarvy& hair = *t->DruhyBarev[3];
  EXPECT_EQ(hair.BarvaCount(), 3);
  EXPECT_EQ(hair.Aktivni, 2);
  EXPECT_EQ(hair.Barva[0].ProcBile, 60);
  EXPECT_EQ(t->DruhyBarev[1]->Barva[1].Vlastnosti[3], 80);
  EXPECT_EQ(t->DruhyBarev[1]->Barva[1].Barva, 0x604030);
  EXPECT_TRUE(t->Nactena);
}

TEST_F(Faces, FaultyDefinitionsRaiseTheirTexts) {
  // 201 components and, below, 201 colours go one past the limit of 200. The colour text never
  // closes its blocks, so the limit has to be reported before the reader misses an end word.
  std::string many;
  for (int i = 0; i < 201; ++i) many += "COMP c" + std::to_string(i) + " END_OF_COMP ";
  std::string many_cols = "COLORS COLOR_TYPE 1 x COUNT 201 1 1 ";
  for (int i = 0; i < 201; ++i) many_cols += "COLOR 10 END_OF_COLOR ";
  // A case breaks either the components or the colours and passes the good text for the other, so
  // the message can only come from the broken one. In the first case the header promises 3 points
  // and the component gives 2.
  struct Case {
    std::string cmp, col, want;
  } cases[] = {
      {"COMPONENTS TYP OBLICEJE BODY 3 OCI PUSY VLASY COMP f BODY 2 END_OF_COMP END_OF_TYP END_OF_COMPONENTS",
       kCol, "Xicht ERROR: Wrong number of snapping points in f"},
      {kCmp, "COLORS COLOR_TYPE 12 x END_OF_COLORS", "Xicht ERROR: COLORS: Unknown COLOR type12"},
      {kCmp, "COLORS COLOR_TYPE 1 x COUNT 1 5 1 COLOR 10 END_OF_COLOR END_OF_COLOR_TYPE END_OF_COLORS",
       "Xicht ERROR: COLORS: active color 5 of COLOR_TYPE 1 outside 1..1"},
      {kCmp, "COLORS COLOR_TYPE 1 x COUNT 1 1 1 COLOR 10 KONT x", "'x' is not a valid integer value"},
      {kCmp, "COLORS COLOR_TYPE 1 x COUNT 1 1 1 COLOR 10 FOO", "END_OF_COLOR expected instead of FOO"},
      {kCmp, "COLORS COLOR_TYPE 1 x ZZ", "Xicht ERROR: END_OF_COLOR_TYPE expected instead ofZZ"},
      {kCmp, many_cols, "Xicht ERROR: Too many colors in COLOR_TYPE x (at most 200)"},
      {"COMPONENTS TYP KLOBOUK END_OF_TYP END_OF_COMPONENTS", kCol, "Xicht ERROR: Unknown TYP KLOBOUK"},
      {"COMPONENTS TYP USI BARVY 0 0 12 0 END_OF_TYP END_OF_COMPONENTS", kCol,
       "Xicht ERROR: TYP: Unknown COLOR type 12"},
      {"COMPONENTS TYP USI BODY 11 " + std::string(11 * 4, ' ') + " END_OF_TYP END_OF_COMPONENTS", kCol,
       "Xicht ERROR: Wrong number of snapping points in TYP USI: 11 (at most 10)"},
      {"COMPONENTS TYP USI " + many + "END_OF_TYP END_OF_COMPONENTS", kCol,
       "Xicht ERROR: Too many components in TYP USI (at most 200)"},
      {"COMPONENTS TYP USI COMP a", kCol, "Xicht ERROR: END_OF_COMP expected instead of "},  // end of file
      {"COMP", kCol, "TXichtTyp.NactiKomp: no components in male\\cmp, giving up"},
  };
  for (const Case& c : cases) {
    FreeXichtPaks();
    write_type("male", c.cmp, c.col);
    std::string got = error_of("male");
    const std::string& want = c.want;
    // The wanted text may be just a part of the message. The end-of-file case stops after "instead
    // of ", where the word found is empty, so this search would accept any word in that place.
    EXPECT_NE(got.find(want), std::string::npos) << "got: " << got << "\nwant: " << want;
  }
}

TEST_F(Faces, FaultyDrawOrderAndAnimationsRaiseTheirTexts) {
  // Here one file is replaced by name after a full rewrite, leaving the other four valid. Frame
  // numbers are tried on both sides of the permitted range, with 4 above it and -1 below.
  struct Case {
    std::string file, text, want;
  } cases[] = {
      {"dro", "DRAW", "TXichtTyp.NactiPoradiKresleni: not draworder male\\dro"},
      {"dro", "DRAWORDER Z POZADI 1", "Xicht ERROR: END_OF_DRAWORDER expected instead of Z"},
      {"dep", "DEPENDENCIES OCI HLAVA", "Xicht ERROR: Unknown DEPENDENCY OCI:HLAVA"},
      {"ani", "ANIMACE TYP OBLICEJE COMP nobody", "TXichtKompKontejner: NactiAnimace: no kompbyname nobody"},
      {"ani", "ANIMACE TYP OBLICEJE COMP face1 ANIM 4 face1a", "TXichtKompKontejner: NactiAnimace: too many anims"},
      {"ani", "ANIMACE TYP OBLICEJE COMP face1 ANIM -1 face1a", "NactiAnimace: negative anim -1"},
      {"ani", "ANIMACE TYP HLAVA", "Xicht ERROR: NactiAnimace: Unknown TYP HLAVA"},
  };
  std::string dro = "DRAWORDER ";
  // 201 items against a limit of 200. The text has no END_OF_DRAWORDER, and the exact comparison
  // further down proves that the limit is reported first.
  for (int i = 0; i < 201; ++i) dro += "C POZADI 1 ";
  for (const Case& c : cases) {
    FreeXichtPaks();
    write_type("male");
    put("male/" + c.file, c.text);
    EXPECT_NE(error_of("male").find(c.want), std::string::npos) << error_of("male");
  }
  write_type("male");
  put("male/dro", dro);
  EXPECT_EQ(error_of("male"), "Xicht ERROR: Too many DRAWORDER items in male\\dro (at most 200)");
  // The animations file may be absent; a missing components file fails.
  write_type("male");
  fs::remove(dir_.path() / "Faces/male/ani");
  auto t = read("male");
  // Without an animations file no frame is set, so frame 1 falls back to the component itself, as
  // frame 3 does when the file exists.
  EXPECT_EQ(t->Typ[XK_OBLICEJE]->komp(1)->VratAnimaci(1), t->Typ[XK_OBLICEJE]->komp(1));
  fs::remove(dir_.path() / "Faces/male/cmp");
  EXPECT_NE(error_of("male"), "no error");
}

TEST_F(Faces, RegistrySharesOneReadTypeAndDropsAFailedOne) {
  // Type names are case-sensitive. An unknown name yields null with the reason in ErrTXT, whereas
  // a known name with faulty files throws.
  EXPECT_EQ(AddXichtPak("Male"), nullptr);
  EXPECT_EQ(ErrTXT, "XichtPortret: Unavailable facetype Male");
  TXichtTyp* a = AddXichtPak("male");
  ASSERT_NE(a, nullptr);
  // The same pointer comes back, so the type belongs to the registry: callers must not delete it,
  // and it is gone after FreeXichtPaks.
  EXPECT_EQ(AddXichtPak("male"), a);
  // female is broken: the request fails each time and keeps nothing.
  write_type("female", "COMPONENTS TYP USI COMP", kCol);
  EXPECT_THROW(AddXichtPak("female"), foundation::EPicException);
  EXPECT_EQ(XichtPaks[2], nullptr);
  EXPECT_NE(ErrTXT.find("END_OF_COMP expected"), std::string::npos);
  // The second request must throw as well, which shows that no half-read type was kept. For the
  // same reason the request after the files are repaired succeeds without clearing the registry.
  EXPECT_THROW(AddXichtPak("female"), foundation::EPicException);
  write_type("female");
  EXPECT_NE(AddXichtPak("female"), nullptr);
}

TEST_F(Faces, PicturesLoadCountedAndChecked) {
  auto t = read("male");
  TXichtKomp& f1 = *t->Typ[XK_OBLICEJE]->komp(1);
  // Two loads need two releases. The first ZapomenData only lowers the count, the second frees the
  // pixels, and a third leaves PicRead at 0 instead of taking it negative.
  f1.NactiData();
  f1.NactiData();
  ASSERT_TRUE(f1.Pic[1]->loaded);
  EXPECT_EQ(f1.Pic[1]->dx, 8);
  // Index 63 is the last pixel of an 8 x 8 picture, so the whole picture must have been read.
  EXPECT_EQ(f1.Pic[1]->data[63], 130);
  f1.ZapomenData();
  EXPECT_TRUE(f1.Pic[1]->loaded);
  f1.ZapomenData();
  EXPECT_FALSE(f1.Pic[1]->loaded);
  EXPECT_EQ(f1.Pic[1]->FileName, "f1");  // the definition stays
  f1.ZapomenData();                      // nothing more to release
  EXPECT_EQ(f1.PicRead, 0);

  // 16-bit pictures: 400 x 320 is the largest; 555 displays convert.
  std::vector<std::uint8_t> px(400 * 320 * 2, 0);
  // Pixels are stored low byte first, so E0 07 is 0x07E0. On a 555 display the six green bits 0x3F
  // become the five bits 0x1F, which gives 0x03E0.
  px[0] = 0xE0;  // pure green, the transparent key
  px[1] = 0x07;
  put("male/big", xicht_picture_bytes(16, 400, 320, px));
  TXichtSubKomp s;
  for (bool f565 : {true, false}) {
    foundation::PixForm565 = f565;
    s.NactiSe("male\\big");
    ASSERT_EQ(s.data16.size(), 128000u);
    EXPECT_EQ(s.data16[0], f565 ? 0x07E0 : 0x03E0);
  }
  // One column more than the largest size: 401 x 320 = 128320 pixels against 128000, and the
  // message carries the pixel count.
  std::vector<std::uint8_t> px2(401 * 320 * 2, 0);
  put("male/huge", xicht_picture_bytes(16, 401, 320, px2));
  // Empty bytes mean that no file is written: "huge" already exists and "absent" must not. The
  // explicit lengths are needed because the strings contain zero bytes. In "short" the header
  // takes 5 bytes (depth and two 16-bit sizes) and a 2 x 2 picture 4 more, so 9 are needed and 8
  // are there.
  struct Case {
    std::string name, bytes, want;
  } cases[] = {
      {"huge", "", "Picture 4x bigger than size of the window: male\\huge 128320"},
      {"short", std::string("\x08\x02\x00\x02\x00\x01\x01\x01", 8), "Picture file too short: male\\short (8 bytes, 9 needed)"},
      {"tiny", std::string("\x10\x01", 2), "Picture file too short: male\\tiny"},
      {"absent", "", "Picture file missing: male\\absent"},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) put("male/" + c.name, c.bytes);
    try {
      s.NactiSe("male\\" + c.name);
      ADD_FAILURE() << c.name;
    } catch (const foundation::EPicException& e) {
      EXPECT_EQ(e.what(), c.want);
    }
    // The same object held the big picture before the first case, so a failed load also has to
    // drop what was loaded earlier.
    EXPECT_FALSE(s.loaded);
  }
  // A component whose second picture is missing loads nothing.
  fs::remove(dir_.path() / "Faces/male/obl/f1m");
  // The count must be 0 before this call, otherwise the pictures would already be in memory and
  // the missing file would not be noticed. The first picture is present on disk, yet it may not
  // stay loaded after the second one fails.
  EXPECT_THROW(f1.NactiData(), foundation::EPicException);
  EXPECT_EQ(f1.PicRead, 0);
  EXPECT_FALSE(f1.Pic[1]->loaded);
}

TEST_F(Faces, DefinitionsWrittenReadBackTheSame) {
  auto t = read("male");
  // The path is relative to the game directory, which the fixture has set to its temporary one, so
  // the copy lands beside "male" and can be read as a type of its own.
  t->UlozDefinice("Faces\\copy\\");
  // Runs the five writers into memory and joins their output, so that two types can be compared as
  // text. The bytes are taken after the file is closed.
  auto text = [](const TXichtTyp& x) {
    std::string all;
    for (auto w : {&TXichtTyp::UlozPoradiKresleni, &TXichtTyp::UlozZavislosti, &TXichtTyp::UlozKomp,
                   &TXichtTyp::UlozBarvy, &TXichtTyp::UlozAnimace}) {
      foundation::tsoubor f;
      foundation::open_text_output_memory(f, "mem");
      (x.*w)(f);
      foundation::zavri_soubor(f);
      all += f.txt.out.bytes();
    }
    return all;
  };
  auto c = read("copy");
  EXPECT_EQ(text(*c), text(*t));
  // Both texts come from the same writers, so an item missing from the output would not make them
  // differ. These checks look at the model that was read back.
  EXPECT_EQ(c->Typ[XK_OBLICEJE]->komp(1)->VratAnimaci(2)->Nazev, "face1b");
  EXPECT_EQ(c->Typ[XK_VLASY]->komp(2)->Signatura, "c d");
  EXPECT_EQ(c->Typ[13]->komp(1)->Nazev, "NONE! check color depth");
}

// ---- Portraits ---------------------------------------------------------------------------

TEST(XichtShades, RampFollowsBrightnessAndWhiteRise) {
  // Shade 32 is the colour itself. Below it the channels fall evenly to black, so 0x80 at shade 16
  // is 128 * 16 / 32 = 64 = 0x40. Above it they climb towards white by the white rise, and 128 +
  // 200 stops at 255.
  struct Case {
    std::int32_t barva, bile, shade, want;
  } cases[] = {
      {0xFFFFFF, 85, 63, 0xFFFFFF}, {0xFFFFFF, 85, 32, 0xFFFFFF}, {0x808080, 85, 0, 0},
      {0x808080, 85, 32, 0x808080}, {0x808080, 85, 16, 0x404040},
      // s = 128, t = 213: shade 63 = (255 - 128) * 85 / 127 + 128 = 213
      {0x808080, 85, 63, 0xD5D5D5},
      // white rise 0: t = s + 1, shade 63 barely above the colour
      {0x808080, 0, 63, 0x818181},
      {0x808080, 200, 63, 0xFFFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TXichtPortret::VratBarvu(c.barva, c.bile, c.shade), c.want)
        << std::hex << c.barva << " " << std::dec << c.bile << " " << c.shade;
}

TEST(XichtWeights, PropertyWeights) {
  // A wish of 0 leaves the weight at 1. A positive wish raises the property to that power, a
  // negative one does the same with 1 minus the property: -1 with 0.3 gives 0.7, and 0.5 with 0.5
  // gives the square root of 0.5.
  EXPECT_EQ(vaha_vlastnosti(0.0, 0.3), 1.0);
  EXPECT_EQ(vaha_vlastnosti(1.0, 0.3), 0.3);
  EXPECT_EQ(vaha_vlastnosti(-1.0, 0.3), 0.7);
  EXPECT_EQ(vaha_vlastnosti(1.0, 0.0), 0.0);
  EXPECT_NEAR(vaha_vlastnosti(0.5, 0.5), 0.70710678118654752, 1e-15);
  TXichtPortret p;
  // Nation 2 raises its own entry to 100 and clears entries 1 and 3, while nation 4 gets an even
  // 50. Calling both on one portrait shows that the second call overwrites the first. Entry 0
  // stays 0.
  p.SetVlast(2);
  EXPECT_EQ(p.Vlastnosti, (std::array<std::int32_t, 6>{0, 0, 100, 0, 50, 50}));
  p.SetVlast(4);
  EXPECT_EQ(p.Vlastnosti, (std::array<std::int32_t, 6>{0, 50, 50, 50, 50, 50}));
}

// Gives the state of a random stream after the stated number of draws, which lets a test prove how
// many draws were made. The arithmetic is unsigned because it has to wrap at 32 bits, and signed
// overflow would be undefined.
std::int32_t lcg(std::int32_t seed, int steps) {
  std::uint32_t s = std::uint32_t(seed);
  for (int i = 0; i < steps; ++i) s = s * 134775813u + 1u;
  return std::int32_t(s);
}

// A person's random face as the face generator makes it.
std::unique_ptr<TXichtPortret> random_person(TXichtTyp* t, std::int32_t nation, const char* prof) {
  auto p = std::make_unique<TXichtPortret>(t);
  // The order of these calls is part of the result. The wishes come first because the weighted
  // choices use them, and the signature comes last because it is put together from the chosen
  // components. The background is drawn and then replaced by back1, so its draw still moves the
  // stream on.
  p->SetVlast(nation);
  p->VyberNahodneKomponentyVl();
  p->VyberKomponentu(XK_POZADI, "back1");
  p->NastavBarvuStrany(0x2040C0);
  p->NahodneSatyVl(prof);
  p->VyberNahodneBarvyPovVl();
  p->PripravSignaturu();
  return p;
}

std::string description(const TXichtPortret& p) {
  foundation::tsoubor f;
  foundation::open_text_output_memory(f, "mem");
  p.UlozSe(f);
  foundation::zavri_soubor(f);
  return f.txt.out.bytes();
}

TEST_F(Faces, SameSeedGivesTheSameFace) {
  TXichtTyp* t = AddXichtPak("male");
  ASSERT_NE(t, nullptr);
  // Stream 13 drives the face and stream 21 the clothing. Both must be set again before the second
  // portrait, or its clothes could differ.
  foundation::randomseeds[13] = 12345;
  foundation::randomseeds[21] = 777;
  auto a = random_person(t, 1, "sol");
  // 14 component draws and 11 colour draws from the face stream, one from
  // the clothing stream.
  EXPECT_EQ(foundation::randomseeds[13], lcg(12345, 25));
  EXPECT_EQ(foundation::randomseeds[21], lcg(777, 1));
  const std::string text = description(*a);
  foundation::randomseeds[13] = 12345;
  foundation::randomseeds[21] = 777;
  auto b = random_person(t, 1, "sol");
  EXPECT_EQ(description(*b), text);
  EXPECT_EQ(b->Signatura, a->Signatura);
  EXPECT_EQ(b->VratBarvuKuze(50), a->VratBarvuKuze(50));

  // The exact face of seed 12345: the same in every build.
  std::string names;
  // Component kinds are counted from 1, so entry 0 is left out of the list.
  for (std::size_t k = 1; k <= kXichtKinds; ++k) names += a->AktKomp[k]->Nazev + ",";
  const std::string none = "NONE! check color depth,";
  EXPECT_EQ(names, "back1," + none + "face1," + none + none + none + none + none + none +
                       "hair2,beard1,Sol_Grey," + none + none);
  // The parts are the DRUH 9 of hair2, its signature "c d" and the "xy" of beard1; the SIG F of
  // the face component does not appear.
  EXPECT_EQ(a->Signatura, "9 c dxy");
  EXPECT_EQ(a->VratBarvuKuze(50), 0x6A4B3C);   // shade 50 of 604030
  EXPECT_EQ(a->VratBarvuVlasu(35), 0xC2A254);  // shade 35 of C0A050
  EXPECT_EQ(a->AktivBarvy[XK_SATY][1].Barva, 0x2040C0);  // side colour on clothing kind 10
  EXPECT_EQ(a->AktivBarvy[XK_SATY][2].Barva, 0x2040C0);
  EXPECT_EQ(a->AktivBarvy[XK_SATY][4].Barva, 0x808080);  // slot 4 is of colour kind 0 here
  EXPECT_EQ(a->AktivBarvy[XK_POZADI][2].Barva, 0x808080);  // colour kind 0: the unknown colour
  EXPECT_EQ(a->AktKomp[XK_POZADI]->Nazev, "back1");
  // The prefix "sol" matches without regard to case, so both uniforms qualify, and civil is
  // excluded in spite of its much higher frequency.
  EXPECT_TRUE(a->AktKomp[XK_SATY]->Nazev == "sol_green" || a->AktKomp[XK_SATY]->Nazev == "Sol_Grey");
}

TEST_F(Faces, PlainChoicesDrawAsTheWalkSays) {
  auto t = read("male");
  // The portrait only borrows the type, so t has to be declared first in order to outlive it.
  TXichtPortret p(t.get());
  // Frequencies 10 and 30: draws 0..9 give the first background.
  struct Case {
    std::int32_t seed;
  } seeds[] = {{1}, {99}, {123456}, {-5}};
  for (const Case& c : seeds) {
    foundation::randomseeds[13] = c.seed;
    const std::uint32_t next = std::uint32_t(lcg(c.seed, 1));
    // Scales the 32-bit state to the total frequency 10 + 30: the high half of state * 40 is 0 to
    // 39, plus one is 1 to 40. A state of 0x40000000 gives 11 and so the second background.
    const std::int32_t d = std::int32_t((std::uint64_t(next) * 40u) >> 32) + 1;
    EXPECT_EQ(p.NahodnaKomponenta(XK_POZADI), d <= 10 ? 1 : 2) << c.seed;
  }
  // All frequencies 0: one draw, position draw + 1 in the whole list.
  for (auto& k : t->Typ[XK_VLASY]->Komp) k->Cetnost = 0;
  foundation::randomseeds[13] = 42;
  const std::int32_t want = std::int32_t((std::uint64_t(std::uint32_t(lcg(42, 1))) * 2u) >> 32) + 1;
  EXPECT_EQ(p.NahodnaKomponenta(XK_VLASY), want);
  EXPECT_EQ(foundation::randomseeds[13], lcg(42, 1));
  // Weighted: five properties of 50 under wishes of 50 weigh 0.5^2.5.
  p.SetDefVlast();
  foundation::randomseeds[13] = 42;
  // The choice itself is ignored; the call is made for the weight it leaves in Vaha. That is the
  // frequency 10 of back1 times the property weight, and back1 has no VL entry, so its properties
  // stay at 50.
  p.NahodnaKomponentaVl(XK_POZADI);
  EXPECT_NEAR(t->Typ[XK_POZADI]->komp(1)->Vaha, 10 * 0.17677669529663688, 1e-12);
  // A locked colour kind keeps its colour and draws nothing.
  p.LockBarvy[1] = true;
  t->DruhyBarev[1]->Aktivni = 2;
  foundation::randomseeds[13] = 42;
  p.VyberNahodneBarvy();
  EXPECT_EQ(t->DruhyBarev[1]->Aktivni, 2);
  EXPECT_EQ(foundation::randomseeds[13], lcg(42, 2));  // eyes and hair only
  // Slot 1 of the background is of colour kind 1, so it takes over the locked second colour.
  EXPECT_EQ(p.AktivBarvy[XK_POZADI][1].Barva, 0x604030);
}

TEST_F(Faces, DescriptionTextRoundTrip) {
  TXichtTyp* t = AddXichtPak("male");
  // The clothing stream is left unseeded here; "civ" fits only the component civil, so the outcome
  // does not depend on it.
  foundation::randomseeds[13] = 9;
  auto a = random_person(t, 3, "civ");
  a->Nazev = "John Smith";
  a->Voice = 12;
  a->Posun[5] = {3, -4};
  a->Rozesun[5] = {1, 2};
  const std::string text = description(*a);
  EXPECT_NE(text.find("NAZEV \"John Smith\""), std::string::npos);
  foundation::tsoubor f;
  foundation::open_text_buffer(f, "desc", text);
  // The portrait starts without a type and gets it from the PAK word through the registry. That is
  // why the type and the components can be compared as pointers below.
  TXichtPortret b;
  b.NactiSe(f, true);
  EXPECT_EQ(description(b), text);
  EXPECT_EQ(b.XichtTyp, t);
  for (std::size_t k = 1; k <= kXichtKinds; ++k) {
    EXPECT_EQ(b.AktKomp[k], a->AktKomp[k]);
    for (std::size_t i = 1; i <= 4; ++i) {
      // Only the low 24 bits of a colour survive the text, and the frequency is not kept, so it
      // reads back as 0.
      EXPECT_EQ(b.AktivBarvy[k][i].Barva, a->AktivBarvy[k][i].Barva & 0xFFFFFF);
      EXPECT_EQ(b.AktivBarvy[k][i].ProcBile, a->AktivBarvy[k][i].ProcBile);
      EXPECT_EQ(b.AktivBarvy[k][i].Cetnost, 0);
    }
  }
  // Voice 0 and no name leave their lines out.
  TXichtPortret c(t);
  c.VyberNahodneKomponenty();
  EXPECT_EQ(description(c).find("VOICE"), std::string::npos);
  EXPECT_EQ(description(c).find("NAZEV"), std::string::npos);
  // An unknown component is chosen at random (one draw); an unknown kind is
  // skipped; kinds not named take their first component.
  foundation::open_text_buffer(f, "desc2",
                               "PORTRET PAK faces\\male PORT_COMPONENTS TYP VLASY COMP wig END_OF_TYP "
                               "TYP HLAVA COMP x BARVY 1 END_OF_TYP END_OF_PORT_COMPONENTS END_OF_PORTRET");
  foundation::randomseeds[13] = 5;
  TXichtPortret d;
  d.NactiSe(f, true);
  // The one draw belongs to the unknown "wig". Had the skipped kind HLAVA or the kinds not named
  // drawn as well, the stream would be further on. The pak name is accepted with its directory in
  // front.
  EXPECT_EQ(foundation::randomseeds[13], lcg(5, 1));
  EXPECT_EQ(d.AktKomp[XK_OBLICEJE], t->Typ[XK_OBLICEJE]->komp(1));
  struct Case {
    std::string text, want;
  } cases[] = {
      {"PORTRAIT", "Xicht ERROR: XichtPortret: PORTRET expected, expect a crash !"},
      {"PORTRET PACK", "Xicht ERROR: XichtPortret: PAK expected, expect a crash ;) "},
      {"PORTRET PAK male VOICE 300", "Xicht ERROR: XichtPortret: VOICE 300 outside 0..255"},
      {"PORTRET PAK male COMPONENTS", "Xicht ERROR: XichtPortret: PORT_COMPONENTS expected instead of COMPONENTS"},
      {"PORTRET PAK male PORT_COMPONENTS X", "Xicht ERROR: XichtPortret: END_OF_PORT_COMPONENTS expected instead of X"},
      {"PORTRET PAK male PORT_COMPONENTS TYP OCI Y", "Xicht ERROR: XichtPortret: END_OF_TYP expected instead of Y"},
      {"PORTRET PAK male PORT_COMPONENTS TYP HLAVA COMP", "Xicht ERROR: XichtPortret: END_OF_TYP expected instead of "},
      {"PORTRET PAK male PORT_COMPONENTS END_OF_PORT_COMPONENTS END",
       "Xicht ERROR: XichtPortret: END_OF_PORTRET expected, expect a crash !"},
  };
  for (const Case& c2 : cases) {
    foundation::open_text_buffer(f, "bad", c2.text);
    // A fresh portrait for each case keeps the remains of a failed read out of the next one.
    TXichtPortret e;
    try {
      e.NactiSe(f, true);
      ADD_FAILURE() << c2.text;
    } catch (const foundation::EPicException& ex) {
      EXPECT_EQ(ex.what(), c2.want);
    }
  }
  // An unknown face type is no error: the portrait stays without one.
  foundation::open_text_buffer(f, "alien", "PORTRET PAK alien PORT_COMPONENTS");
  TXichtPortret g;
  // The text breaks off after PORT_COMPONENTS, which would be an error for a known type. It raises
  // none here because reading ends once the type turns out to be unknown.
  g.NactiSe(f, true);
  EXPECT_EQ(g.XichtTyp, nullptr);
}

TEST_F(Faces, GalleriesReadWriteAndStopAtAnUnknownType) {
  TXichtTyp* t = AddXichtPak("male");
  TXichtGallery gal("Gallery\\test.xgl", "test");
  for (std::int32_t s : {1, 2, 3}) {
    foundation::randomseeds[13] = s;
    // release() passes the portrait to the gallery, which owns it from then on.
    gal.PridejPortret(random_person(t, s, "sol").release());
  }
  foundation::tsoubor f;
  foundation::open_text_output_memory(f, "gal");
  gal.UlozSe(f);
  foundation::zavri_soubor(f);
  const std::string text = f.txt.out.bytes();

  TXichtGallery back("mem", "test");
  foundation::open_text_buffer(back.ConfigFile, "mem", text);
  // Reads from ConfigFile as already opened, so the name "mem" is never looked up on disk.
  back.NactiOtevrene();
  EXPECT_FALSE(back.Err);
  EXPECT_TRUE(back.saved);
  ASSERT_EQ(back.PortretCount(), 3);
  // DejPortret counts from 1 and hands out a copy that the caller must free, hence the unique_ptr.
  // Number 2 corresponds to Portret[1], and numbers outside 1 to 3 give null.
  std::unique_ptr<TXichtPortret> copy(back.DejPortret(2));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(description(*copy), description(*gal.Portret[1]));
  EXPECT_EQ(back.DejPortret(0), nullptr);
  EXPECT_EQ(back.DejPortret(4), nullptr);

  // The second portrait names an unknown face type: reading stops there.
  std::string broken = text;
  // The inner search finds the first portrait's type, and starting one character later finds the
  // second. The replacement is a character longer, which does no harm as the text is read word by
  // word.
  const std::size_t second = broken.find("PAK male", broken.find("PAK male") + 1);
  broken.replace(second, 8, "PAK robot");
  TXichtGallery bad("mem", "bad");
  foundation::open_text_buffer(bad.ConfigFile, "mem", broken);
  bad.NactiOtevrene();
  EXPECT_TRUE(bad.Err);
  EXPECT_FALSE(bad.saved);
  EXPECT_EQ(bad.ErrTXT, "XichtPortret: Unavailable facetype robot");
  // The count is 2 because the portrait whose type was unknown stays in the gallery; the third is
  // never reached.
  EXPECT_EQ(bad.PortretCount(), 2);

  TXichtGallery junk("mem", "junk");
  foundation::open_text_buffer(junk.ConfigFile, "mem", "GALLERY PORTRET PAK male PORT_COMPONENTS END_OF_PORT_COMPONENTS END_OF_PORTRET WHAT");
  // A stray word after a complete portrait is a syntax fault and throws, unlike an unknown face
  // type, which only sets Err.
  EXPECT_THROW(junk.NactiOtevrene(), foundation::EPicException);
  TXichtGallery full("mem", "full");
  // A gallery holds at most 200 portraits, and the next one is refused by the return value, not by
  // an exception.
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(full.PridejPortret(new TXichtPortret(t)));
  EXPECT_FALSE(full.PridejPortret(new TXichtPortret(t)));
}

}  // namespace
}  // namespace pictures
