// The palette register and colour profiles: profile files parsed, the
// commands and conditions applied to registered palettes in 565 and 555,
// fog and placement colours, and profiles chosen through the data layers.
#include "pictures/upalreg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/ucolutils.h"
#include "foundation/ufiles.h"
#include "pictures/u_layer.h"
#include "saves/uloadmission.h"
#include "testing/archives.h"
#include "testing/files.h"

namespace pictures {
namespace {

using foundation::hicolor_to_rgb;
using foundation::rgb_to_hicolor;

// Channels are plain integers on the 0..255 scale, the type hicolor_to_rgb writes its results
// into.
struct Rgb {
  std::int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Unpacks with whatever PixForm565 says at the time of the call, so a colour has to be read in the
// format it was packed in. Packing drops low bits: (200, 100, 50) comes back as (200, 100, 48) in
// 565 and as (200, 96, 48) in 555. Expected values are therefore computed from unpacked colours
// and not from the numbers first packed.
Rgb channels(std::uint16_t w) {
  Rgb c{};
  hicolor_to_rgb(w, c.r, c.g, c.b);
  return c;
}

// Runs the real reader over text held in memory, with no file on disk. The name is not used to
// find anything; it is what error messages quote, which is why the error test passes a mission
// path here.
PColorDef parse(const std::string& text, const std::string& name = "colors.txt") {
  foundation::tsoubor f;
  foundation::open_text_buffer(f, name, text);
  PColorDef def = read_coldef_from(f);
  foundation::zavri_soubor(f);
  return def;
}

// Fields not set here keep the defaults of tcolorcom. Tests compare whole entries with ==, so a
// parsed condition matches only if the reader leaves those fields at their defaults too.
tcolorcom cond(std::uint8_t typ, std::int32_t p1, bool neg = false, std::string s = {}) {
  tcolorcom c;
  c.typ = typ;
  c.param1 = p1;
  c.neg = neg;
  c.params1 = std::move(s);
  return c;
}

// Parameters a command does not use stay zero, which is also what the reader must leave there for
// the comparisons to hold.
tcolorcom cmd(std::uint8_t typ, std::int32_t p1 = 0, std::int32_t p2 = 0, std::int32_t p3 = 0) {
  tcolorcom c;
  c.typ = typ;
  c.param1 = p1;
  c.param2 = p2;
  c.param3 = p3;
  return c;
}

// Covers both layouts the reader accepts: one statement a line, and two conditions on the same
// line. The word new closes one entry and opens the next, so this text gives two entries.
constexpr const char* kExample =
    "begin\n"
    "? type human\n"
    "? not subtype 2\n"
    "! all 80\n"
    "new\n"
    "? type grass ? subtype 7\n"
    "! add 30 40A0FF\n"
    "end\n";

// The parsed form of kExample, built by hand. The keyword human stands for type 6 and grass for
// type 2, and the colour 40A0FF is read as one hexadecimal number.
tcoldef example_def() {
  tcoldef d;
  d.entries.push_back({{cond(cc_type, 6), cond(cc_subtype, 2, true)}, {cmd(cc_all, 80)}});
  d.entries.push_back({{cond(cc_type, 2), cond(cc_subtype, 7)}, {cmd(cc_add, 30, 0x40A0FF)}});
  return d;
}

// Every test starts with an empty register and no profiles, in one of the
// two pixel formats.
class PalRegTest : public ::testing::TestWithParam<bool> {
 protected:
  // The old format is saved before it is overwritten, so TearDown can put it back for tests that
  // run later in the same process.
  void SetUp() override {
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = GetParam();
    upalreg_init();
  }
  // The register is reset while local_ is still alive, because colorproc_local points into the
  // object local_ owns. Releasing local_ first would leave that pointer dangling during the reset.
  void TearDown() override {
    upalreg_init();
    local_.reset();
    foundation::PixForm565 = saved565_;
  }
  // colorproc_local only borrows the profile; local_ keeps it alive. Assigning local_ frees the
  // previous profile, so the pointer has to be renewed straight after. Call this after
  // upalreg_init, which leaves no profile in force.
  void use_local(const std::string& text) {
    local_ = parse(text);
    colorproc_local = local_.get();
  }
  // A palette of test colours: black, white, pure red, a brown, a grey,
  // then a ramp.
  static tpal test_palette() {
    // A palette has 512 entries: 256 colours and then their fog versions. Only the colours are
    // filled here and the fog half stays zero, so a test can tell whether registration wrote it.
    tpal p{};
    p[0] = rgb_to_hicolor(0, 0, 0);
    p[1] = rgb_to_hicolor(255, 255, 255);
    p[2] = rgb_to_hicolor(255, 0, 0);
    p[3] = rgb_to_hicolor(200, 100, 50);
    p[4] = rgb_to_hicolor(128, 128, 128);
    // The ramp gives each index its own mix; blue wraps round, for example j = 40 gives 280 % 256
    // = 24.
    for (std::int32_t j = 5; j < 256; ++j) p[std::size_t(j)] = rgb_to_hicolor(j, 255 - j, (j * 7) % 256);
    return p;
  }

  // Owner of the profile that colorproc_local points at.
  PColorDef local_;
  bool saved565_ = false;
};

// Runs each PalRegTest case twice, once in each pixel format, with the format as the name suffix.
INSTANTIATE_TEST_SUITE_P(Formats, PalRegTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "RGB565" : "RGB555"; });

// ---- Reading ---------------------------------------------------------------------

TEST(ColorProfileRead, ParsesStatementsAsTheFileOrdersThem) {
  struct Case {
    const char* text;
    tcoldef want;
  };
  // Text without a start word, and empty text, still give a profile with one entry that has
  // neither conditions nor commands. The reader does not return an empty list or a null pointer
  // for them.
  tcoldef one_empty;
  one_empty.entries.resize(1);
  // Words before begin and after end are ignored, so "! all 10" after end leaves no trace.
  // Repeated not does not cancel out: three of them set neg, just as one does. An unknown command
  // such as spin is kept as cc_none and its argument 5 is skipped. The colours 0000FF and
  // #00-00-ff both read as 0xFF. Each new opens an entry even when the one before is empty, hence
  // three entries in the last case.
  const std::vector<Case> cases = {
      {kExample, example_def()},
      {"no start word here ! all 50", one_empty},
      {"", one_empty},
      {"skipped words begin ! all 50 end ! all 10", {{{{}, {cmd(cc_all, 50)}}}}},
      {"begin ? not not not index 3 ! hue -30", {{{{cond(cc_index, 3, true)}, {cmd(cc_hue, -30)}}}}},
      {"begin ? type forest ! sat 5", {{{{cond(cc_type, 0)}, {cmd(cc_sat, 5)}}}}},
      // An unknown kind keyword: the words after it are statements again.
      {"begin ? colour ! contr 40", {{{{cond(cc_none, 0)}, {cmd(cc_contr, 40)}}}}},
      {"begin ! spin 5 ! rgb 1 2 3", {{{{}, {cmd(cc_none), cmd(cc_rgb, 1, 2, 3)}}}}},
      {"begin ! add 30 0000FF ! add 1 #00-00-ff", {{{{}, {cmd(cc_add, 30, 0xFF), cmd(cc_add, 1, 0xFF)}}}}},
      {"begin ? ident \"STree: big oak\" ? inident Tree",
       {{{{cond(cc_ident, 0, false, "STree: big oak"), cond(cc_inident, 0, false, "Tree")}, {}}}}},
      {"begin new new ! all 1", {{{}, {}, {{}, {cmd(cc_all, 1)}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PColorDef def = parse(c.text);
    // Stops the test here when no profile came back, since the next line dereferences it.
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(*def, c.want);
  }
}

TEST(ColorProfileRead, ANonNumberNamesTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"begin ! all x", "Missions\\m\\colors.txt(1): 'x' is not a valid integer value"},
      {"begin\r\n? type human\r\n! rgb 1 2\r\n zz\r\n", "Missions\\m\\colors.txt(4): 'zz' is not a valid integer value"},
      {"begin\n? subtype\n", "Missions\\m\\colors.txt(3): <end of file> is not a valid integer value"},
      {"begin\n\n! add 1O 00FF00\nend", "Missions\\m\\colors.txt(3): '1O' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // The profile itself is of no interest; getting past this call means that no exception was
      // thrown, which is the failure.
      parse(c.text, "Missions\\m\\colors.txt");
      ADD_FAILURE() << "no error";
    } catch (const foundation::EReadException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// ---- Writing ---------------------------------------------------------------------

TEST(ColorProfileWrite, WritesTheFileThatReadsBack) {
  // Starts from two full entries and adds three awkward ones, so that the written text shows how
  // separators, padding and quoting come out.
  tcoldef d = example_def();
  d.entries.push_back({});                                                  // empty: not written
  d.entries.push_back({{}, {cmd(cc_rgb, 10, 20, 30), cmd(cc_add, 5, 0xAB)}});  // commands only
  // A quote inside a string is written as &\" so that it does not end the string. A condition of
  // kind cc_none is written as unknown, a word the reader does not know either, so it turns into
  // cc_none again on the way back.
  d.entries.push_back({{cond(cc_ident, 0, false, "say \"hi\""), cond(cc_none, 0, true)}, {cmd(cc_contr, -7)}});
  foundation::tsoubor f;
  foundation::open_text_output_memory(f, "colors.txt");
  write_coldef(f, d);
  foundation::zavri_soubor(f);
  // The text is taken after the file is closed, when all the output has been handed over.
  const std::string text = f.txt.out.bytes();
  EXPECT_EQ(text,
            "begin\r\n"
            "? type human\r\n"
            "? not subtype 2\r\n"
            " ! all 80\r\n"
            "new\r\n"
            "? type grass\r\n"
            "? subtype 7\r\n"
            " ! add 30 40A0FF\r\n"
            "new\r\n"
            " ! rgb 10 20 30\r\n"
            " ! add 5 0000AB\r\n"
            "new\r\n"
            "? ident \"say &\"hi&\"\"\r\n"
            "? not unknown\r\n"
            " ! contr -7\r\n"
            "end\r\n");
  PColorDef back = parse(text);
  ASSERT_NE(back, nullptr);
  tcoldef want = d;
  // Index 2 is the entry without conditions and commands. The writer leaves it out together with
  // its new, so it cannot come back and has to go from the expectation.
  want.entries.erase(want.entries.begin() + 2);
  EXPECT_EQ(*back, want);
  // The copy must be equal in content, and a null profile copies to null.
  EXPECT_EQ(*copy_coldef(&d), d);
  EXPECT_EQ(copy_coldef(nullptr), nullptr);
}

// ---- Commands --------------------------------------------------------------------

TEST_P(PalRegTest, CommandsChangeTheColours) {
  // Each check gets the colours before registration, the same palette after it, and the register
  // entry, whose palrgb holds the channels before packing.
  struct Case {
    const char* profile;
    std::function<void(const tpal& base, const tpal& now, const tpalreg& reg)> check;
  };
  // Reads hue, saturation and value from palrgb and not from the packed pixel, so that the loss of
  // low bits in packing does not shift the angles under test.
  const auto hsv = [](const tpalreg& r, std::size_t j) {
    std::int32_t h, s, v;
    foundation::rgb_to_hsv(std::int32_t(r.palrgb[j][0]), std::int32_t(r.palrgb[j][1]),
                           std::int32_t(r.palrgb[j][2]), h, s, v);
    return std::array<std::int32_t, 3>{h, s, v};
  };
  // Percentages work on unpacked channels and are packed once at the end: all 50 then all 200
  // takes 248 to 124 and back to 248 exactly. Saturation is held between 0 and 100, so -5 gives
  // grey and 300 gives 100. Hue wraps round the circle: on pure red, 390 gives 30 and -750 gives
  // -750 + 1080 = 330. Colours carry red in the lowest byte, so 0000FF adds red and FF0000 blue.
  const std::vector<Case> cases = {
      {"begin ! all 50 ! all 200 end",
       [](const tpal& base, const tpal& now, const tpalreg&) {
         for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(now[j], base[j]) << j;
       }},
      {"begin ! all 50 end",
       [](const tpal& base, const tpal& now, const tpalreg&) {
         Rgb w = channels(base[1]);
         // White unpacks to (248, 252, 248) in 565, so half of it is (124, 126, 124). The
         // expectation uses the rounding form of the packer, as fractions can arise.
         EXPECT_EQ(now[1], foundation::rgb_to_hicolor_round(w.r / 2.0, w.g / 2.0, w.b / 2.0));
       }},
      {"begin ! rgb 100 0 100 end",
       [](const tpal& base, const tpal& now, const tpalreg&) {
         for (std::size_t j = 0; j < 256; ++j) {
           Rgb b = channels(base[j]);
           // The three numbers of rgb are percentages of each channel on its own: red and blue
           // stay, green goes to zero.
           EXPECT_EQ(now[j], rgb_to_hicolor(b.r, 0, b.b)) << j;
         }
       }},
      {"begin ! contr 0 end",
       [](const tpal&, const tpal& now, const tpalreg&) {
         // Contrast scales the distance from the middle value 128, so 0 per cent puts every colour
         // on mid grey, while 100 per cent in the next case leaves them alone.
         for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(now[j], rgb_to_hicolor(128, 128, 128)) << j;
       }},
      {"begin ! contr 100 end",
       [](const tpal& base, const tpal& now, const tpalreg&) {
         for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(now[j], base[j]) << j;
       }},
      {"begin ! sat -5 end",
       [](const tpal&, const tpal&, const tpalreg& r) {
         for (std::size_t j = 0; j < 256; ++j) {
           EXPECT_EQ(r.palrgb[j][0], r.palrgb[j][1]) << j;
           EXPECT_EQ(r.palrgb[j][1], r.palrgb[j][2]) << j;
         }
       }},
      {"begin ! sat 300 end", [&hsv](const tpal&, const tpal&, const tpalreg& r) { EXPECT_EQ(hsv(r, 3)[1], 100); }},
      {"begin ! hue 30 end", [&hsv](const tpal&, const tpal&, const tpalreg& r) { EXPECT_EQ(hsv(r, 2)[0], 30); }},
      {"begin ! hue -30 end", [&hsv](const tpal&, const tpal&, const tpalreg& r) { EXPECT_EQ(hsv(r, 2)[0], 330); }},
      {"begin ! hue 390 end", [&hsv](const tpal&, const tpal&, const tpalreg& r) { EXPECT_EQ(hsv(r, 2)[0], 30); }},
      {"begin ! hue -750 end", [&hsv](const tpal&, const tpal&, const tpalreg& r) { EXPECT_EQ(hsv(r, 2)[0], 330); }},
      {"begin ! add 100 0000FF end",
       [](const tpal&, const tpal& now, const tpalreg&) {
         // At 100 per cent the added colour replaces the old one completely, so every entry ends
         // up pure red whatever it was before.
         for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(now[j], rgb_to_hicolor(255, 0, 0)) << j;
       }},
      {"begin ! add 0 0000FF ! spin 4 end",
       [](const tpal& base, const tpal& now, const tpalreg&) {
         for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(now[j], base[j]) << j;
       }},
      {"begin ! add 50 FF0000 end",
       [](const tpal& base, const tpal& now, const tpalreg&) {
         Rgb b = channels(base[0]);
         // The share added and the share kept sum to 100 per cent. Entry 0 is black, so what is
         // left is half of blue, 127.5 before rounding.
         EXPECT_EQ(now[0], foundation::rgb_to_hicolor_round(b.r / 100.0 * 50, b.g / 100.0 * 50, 255 / 100.0 * 50 + b.b / 100.0 * 50));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    // Empties the register so that front() below is the entry of this case, and clears the last
    // profile before use_local sets the next. The other way round, the new profile would be lost.
    upalreg_init();
    use_local(c.profile);
    const tpal base = test_palette();
    // registry_palette changes the palette in place, so base keeps an untouched copy for the
    // comparison.
    tpal pal = base;
    registry_palette(&pal, 7, 1, "Vehicle", 1);
    ASSERT_EQ(palregs->size(), 1u);
    c.check(base, pal, *palregs->front());
    // The fog half always follows the changed colours.
    tpal fog = pal;
    // Works out the fog half once more from the changed colours. If registration had left the old
    // half in place, this would alter it and the comparison would fail.
    prepare_fogpal(&fog);
    EXPECT_EQ(fog, pal);
  }
}

// ---- Conditions ------------------------------------------------------------------

TEST_P(PalRegTest, ConditionsChooseThePalettes) {
  const std::string long_name = "Oak tree of the northern forest, very large";  // 43 + "STree: "
  // The identifier is 7 + 38 = 45 characters, five more than the 40 the register keeps.
  const std::string ident45 = "STree: " + long_name.substr(0, 38);
  ASSERT_EQ(ident45.size(), 45u);
  struct Case {
    std::string conditions;
    std::set<std::string> changed;
  };
  const std::set<std::string> all = {"eagle", "Grass: dry (7)", "Human", "STree"};
  // Conditions of one entry must all hold: subtype 7 with index 1 finds the grass, with index 2
  // nothing. ident wants the whole stored name, so the uncut 45 characters match nothing and the
  // first 40 do; inident accepts a part of it. An unknown condition holds for every palette, and
  // its negation for none. Two nots still negate once.
  const std::vector<Case> cases = {
      {"", all},
      {"? type human", {"Human"}},
      {"? type forest", {"eagle"}},
      {"? not not type human", {"eagle", "Grass: dry (7)", "STree"}},
      {"? subtype 7 ? index 1", {"Grass: dry (7)"}},
      {"? subtype 7 ? index 2", {}},
      {"? not subtype 7", {"eagle", "Human", "STree"}},
      {"? ident \"" + ident45 + "\"", {}},
      {"? ident \"" + ident45.substr(0, 40) + "\"", {"STree"}},
      {"? inident STree:", {"STree"}},
      {"? inident Grass", {"Grass: dry (7)"}},
      {"? ident eagle", {"eagle"}},
      {"? colour", all},
      {"? not colour", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conditions);
    upalreg_init();
    // The command all 0 turns a palette black, so every palette whose conditions hold changes
    // visibly.
    use_local("begin " + c.conditions + " ! all 0 end");
    struct Reg {
      std::string name;
      std::int32_t typ, subtyp, index;
      std::string ident;
      tpal pal;
    };
    // The list is complete before the first registration. The register keeps the address of each
    // palette, and adding elements later could move them.
    std::vector<Reg> regs = {{"eagle", 0, 0, 0, "eagle", test_palette()},
                             {"Grass: dry (7)", 2, 7, 1, "Grass: dry (7)", test_palette()},
                             {"Human", 6, 2, 3, "Human", test_palette()},
                             {"STree", 4, 1, 0, ident45, test_palette()}};
    for (Reg& r : regs) registry_palette(&r.pal, r.typ, r.subtyp, r.ident, r.index);
    std::set<std::string> changed;
    // Looking at entry 1 is enough: it is white in the test palette and black after all 0.
    for (const Reg& r : regs)
      if (r.pal[1] != test_palette()[1]) changed.insert(r.name);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ((*palregs)[3]->ident, ident45.substr(0, 40));
  }
}

// The order shows in the result: halving first and then replacing with full red gives pure red,
// while the reverse would give red at half strength.
TEST_P(PalRegTest, GlobalProfileRunsBeforeTheLocalOne) {
  colorproc_global = parse("begin ! all 50 end");
  use_local("begin ! add 100 0000FF end");
  tpal pal = test_palette();
  registry_palette(&pal, 1, 0, "Terrain", 0);
  EXPECT_EQ(pal[1], rgb_to_hicolor(255, 0, 0));
}

// ---- Register --------------------------------------------------------------------

TEST_P(PalRegTest, RegisteringAgainAppliesTheProfileAgain) {
  use_local("begin ! all 50 end");
  const tpal base = test_palette();
  tpal once = base;
  registry_palette(&once, 6, 0, "Human", 0);
  tpal pal = base;
  registry_palette(&pal, 6, 0, "Human", 0);
  EXPECT_EQ(pal, once);
  // The palette is already halved here, so this registration takes white down to a quarter.
  registry_palette(&pal, 6, 0, "Human", 0);  // the changed colours become the base
  EXPECT_NE(pal[1], once[1]);
  // One entry belongs to once and one to pal. Registering pal a second time replaced its entry and
  // did not add another.
  EXPECT_EQ(palregs->size(), 2u);

  reset_changes(&pal);
  EXPECT_EQ(pal, once);  // the base of the second registration
  tpal fresh = base;
  registry_palette(&fresh, 6, 0, "Human", 0);
  // Puts back all 512 entries as they were handed in, the zero fog half included; the next
  // registration then starts from the original colours and gives once again.
  reset_changes(&fresh);
  EXPECT_EQ(fresh, base);
  registry_palette(&fresh, 6, 0, "Human", 0);
  EXPECT_EQ(fresh, once);
}

TEST_P(PalRegTest, ReapplyStartsFromTheBaseColours) {
  tpal pal = test_palette();
  const tpal base = pal;
  registry_palette(&pal, 8, 3, "Building", 1);
  // Without a profile the colours must stay as they are. The comparison stops at 256 because the
  // fog half, zero in the test palette, may be written by the registration.
  EXPECT_EQ(std::vector<std::uint16_t>(pal.begin(), pal.begin() + 256),
            std::vector<std::uint16_t>(base.begin(), base.begin() + 256));
  use_local("begin ! all 50 end");
  reapply_changes(0);
  // The second call shows that changes do not pile up: both halve the stored base, so the palette
  // matches a single registration and not a quarter.
  reapply_changes(0);
  tpal want = base;
  registry_palette(&want, 8, 3, "Other", 1);
  EXPECT_EQ(pal, want);
  reapply_changes(99);  // outside the register: nothing
}

TEST_P(PalRegTest, FreePaletteDropsItsEntries) {
  tpal kept = test_palette();
  tpal* a = new tpal(test_palette());
  registry_palette(&kept, 1, 0, "Terrain", 0);
  registry_palette(a, 2, 1, "Grass", 1);
  // FreePalette takes the pointer by reference and may clear it. The second variable lets the test
  // see that this did not happen.
  tpal* alias = a;
  // With false only the register entry goes. The memory stays with the caller, so a can be
  // registered again below.
  FreePalette(alias, false);
  EXPECT_EQ(alias, a);
  ASSERT_EQ(palregs->size(), 1u);
  EXPECT_EQ(palregs->front()->pal, &kept);
  registry_palette(a, 2, 1, "Grass", 1);
  // With true the palette is deleted as well and the caller's pointer is set to null.
  FreePalette(a, true);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(palregs->size(), 1u);
  FreePalette(a, true);  // nullptr: nothing

  // A 256-colour layer gives its palette back through the register.
  player256 layer = create_layer256(4, 4, "test");
  // The layer owns this palette from here on, so the test does not delete it; kill_layer256 does
  // the freeing and drops the entry too.
  layer->pal = new tpal(test_palette());
  registry_palette(layer->pal, 1, 0, "Terrain", 0);
  EXPECT_EQ(palregs->size(), 2u);
  kill_layer256(layer);
  EXPECT_EQ(palregs->size(), 1u);

  // After the module end the register is gone and nothing happens.
  upalreg_done();
  tpal* b = new tpal{};
  // With no register the call does not free the palette even though true is passed, so b is still
  // valid and the test deletes it itself.
  FreePalette(b, true);
  EXPECT_NE(b, nullptr);
  delete b;
  registry_palette(&kept, 1, 0, "Terrain", 0);
  EXPECT_EQ(palregs, nullptr);
}

// ---- Fog and placement colours ---------------------------------------------------

TEST(PalRegFog, FogAndPlacementColours) {
  struct Case {
    bool mode565;
    Rgb in;
    Rgb fog;    // before packing
    Rgb place;  // the grey level s of the red and green variants
  };
  // The grey level is the mean of the unpacked channels, rounded down: (200 + 100 + 48) / 3 = 116
  // in 565 and (200 + 96 + 48) / 3 = 114 in 555. The formats differ only through what packing left
  // of the input.
  const std::vector<Case> cases = {
      {true, {255, 255, 255}, {145, 146, 145}, {249, 0, 0}},  // white is (248, 252, 248)
      {false, {255, 255, 255}, {144, 144, 144}, {248, 0, 0}},
      {true, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {true, {200, 100, 50}, {94, 69, 56}, {116, 0, 0}},   // (200, 100, 48)
      {false, {200, 100, 50}, {94, 68, 56}, {114, 0, 0}},  // (200, 96, 48)
  };
  const bool saved = foundation::PixForm565;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode565 << " " << c.in.r << "," << c.in.g << "," << c.in.b);
    foundation::PixForm565 = c.mode565;
    tpal pal{};
    // Fills both halves, so the fog check below also proves that the upper half was overwritten.
    pal.fill(rgb_to_hicolor(c.in.r, c.in.g, c.in.b));
    prepare_fogpal(&pal);
    for (std::size_t j = 256; j < 512; ++j) ASSERT_EQ(pal[j], rgb_to_hicolor(c.fog.r, c.fog.g, c.fog.b)) << j;
    // Runs on the same palette after the fog step. It takes its grey from the lower half, which
    // the fog step left alone, then writes red to the lower and green to the upper half.
    prepare_placepal(&pal);
    for (std::size_t j = 0; j < 256; ++j) {
      ASSERT_EQ(pal[j], rgb_to_hicolor(c.place.r, 0, 0)) << j;
      ASSERT_EQ(pal[256 + j], rgb_to_hicolor(0, c.place.r, 0)) << j;
    }
  }
  // Both functions accept a null palette.
  prepare_fogpal(nullptr);
  prepare_placepal(nullptr);
  foundation::PixForm565 = saved;
}

// ---- Profiles through the data layers --------------------------------------------

class ColorProfileFiles : public ::testing::Test {
 protected:
  // The game directory has to exist before the archives are opened on it. The global profile sits
  // in the packed Data1 archive, while mission profiles are loose files below mods/M, so both
  // sources are exercised.
  void SetUp() override {
    dir_ = std::make_unique<zarn_testing::ScopedGameDir>("zarn_palreg_");
    foundation::PakInit();
    zarn_testing::write_test_kqp(dir_->path(), "Data1.kqp",
                                 {{"data\\GlobalColorProfile\\colors.txt", "begin ! all 50 end"}});
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "Data1");
    foundation::GamePak_Dir = std::make_unique<foundation::TPak>("GamePak", "mods\\M", "");
    foundation::UseMod = true;
    foundation::ModDir = "M";
    upalreg_init();
    saves::Lastcoldef.clear();
  }
  // Profiles and archives go first and the directory last, so no archive is still open when its
  // files are removed.
  void TearDown() override {
    upalreg_init();
    foundation::GamePak.reset();
    foundation::GamePak_Dir.reset();
    foundation::UseMod = false;
    foundation::ModDir.clear();
    saves::Lastcoldef.clear();
    dir_.reset();
  }
  void write_mission_file(const std::string& file, const std::string& text) {
    zarn_testing::write_file(dir_->path() / "mods/M/Missions/m" / file, text);
  }
  // The value -1 marks a missing profile; no test file uses it as a parameter. A profile without a
  // first command makes at() throw, which fails the test.
  static std::int32_t first_param(const tcoldef* def) {
    return def ? def->entries.at(0).commands.at(0).param1 : -1;
  }

  std::unique_ptr<zarn_testing::ScopedGameDir> dir_;
};

TEST_F(ColorProfileFiles, ProfilesAreReadOnceAndAgainAfterClearing) {
  const std::string name = "Missions\\m\\colors.txt";
  write_mission_file("colors.txt", "begin ! all 80 end");
  // The second argument empties the cache before reading; the third, when true, only caches and
  // puts no mission profile in force.
  read_coldefs(name, true, false);
  EXPECT_EQ(first_param(colorproc_global.get()), 50);
  EXPECT_EQ(first_param(colorproc_local), 80);
  EXPECT_EQ(saves::Lastcoldef, name);

  write_mission_file("colors.txt", "begin ! all 20 end");
  read_coldefs(name, false, false);
  // The file on disk already says 20. The old 80 shows that the second load did not open it.
  EXPECT_EQ(first_param(colorproc_local), 80);  // from the cache
  EXPECT_EQ(coldef_list.size(), 1u);
  read_coldefs(name, true, false);
  EXPECT_EQ(first_param(colorproc_local), 20);
  // Still one entry: the cache was emptied before the file was read again.
  EXPECT_EQ(coldef_list.size(), 1u);

  // Both profiles reach a registered palette, global first.
  tpal pal{};
  pal.fill(rgb_to_hicolor(200, 200, 200));
  registry_palette(&pal, 1, 0, "Terrain", 0);
  // 200 is a multiple of 8 and so survives packing in both formats. Half of it is 100, and 20 per
  // cent of that is 20.
  EXPECT_EQ(pal[0], foundation::rgb_to_hicolor_round(200 / 100.0 * 50 / 100 * 20, 200 / 100.0 * 50 / 100 * 20,
                                                     200 / 100.0 * 50 / 100 * 20));
  destroy_coldefs();
  EXPECT_EQ(colorproc_global, nullptr);
}

TEST_F(ColorProfileFiles, MissingProfilesAreLookedForAtEveryLoad) {
  const std::string name = "Missions\\m\\colors7.txt";
  read_coldefs(name, false, false);
  read_coldefs(name, false, false);
  EXPECT_EQ(colorproc_local, nullptr);
  // A failed search adds an entry without a profile, but such an entry does not count as a hit, so
  // each load looks on disk again and the list grows by one.
  EXPECT_EQ(coldef_list.size(), 2u);
  write_mission_file("colors7.txt", "begin ! hue 10 end");
  read_coldefs(name, false, false);
  EXPECT_EQ(first_param(colorproc_local), 10);
  EXPECT_EQ(coldef_list.size(), 3u);
  // The lookup passes over the two entries without a profile and finds the third. It also tells
  // upper and lower case apart, as the next line shows.
  EXPECT_EQ(findcoldef(name), colorproc_local);
  EXPECT_EQ(findcoldef("missions\\m\\colors7.txt"), nullptr);
}

TEST_F(ColorProfileFiles, CachingLeavesTheProfileInForce) {
  write_mission_file("colors.txt", "begin ! all 80 end");
  write_mission_file("colors2.txt", "begin ! all 30 end");
  read_coldefs("Missions\\m\\colors.txt", true, false);
  cache_coldef("Missions\\m\\colors2.txt");
  EXPECT_EQ(first_param(colorproc_local), 80);
  EXPECT_EQ(saves::Lastcoldef, "Missions\\m\\colors.txt");  // what a save brings back
  EXPECT_EQ(coldef_list.size(), 2u);
  // This load is served from the cache, as the count of two below shows, yet it changes both the
  // profile in force and the remembered name.
  read_coldefs("Missions\\m\\colors2.txt", false, false);
  EXPECT_EQ(first_param(colorproc_local), 30);
  EXPECT_EQ(saves::Lastcoldef, "Missions\\m\\colors2.txt");
  EXPECT_EQ(coldef_list.size(), 2u);

  // Clearing while only caching leaves no profile of the freed cache in use.
  read_coldefs("Missions\\m\\colors.txt", true, true);
  EXPECT_EQ(colorproc_local, nullptr);
  EXPECT_EQ(saves::Lastcoldef, "");
  tpal pal{};
  pal.fill(rgb_to_hicolor(200, 200, 200));
  registry_palette(&pal, 1, 0, "Terrain", 0);  // the global profile alone
  EXPECT_EQ(pal[0], rgb_to_hicolor(100, 100, 100));
  Clear_coldef_list();
  EXPECT_TRUE(coldef_list.empty());
}

TEST_F(ColorProfileFiles, ADamagedProfileNamesFileAndLine) {
  write_mission_file("colors.txt", "begin\r\n? type human\r\n! all eighty\r\nend\r\n");
  try {
    read_coldefs("Missions\\m\\colors.txt", true, false);
    ADD_FAILURE() << "no error";
  } catch (const foundation::EReadException& e) {
    EXPECT_STREQ(e.what(), "Missions\\m\\colors.txt(3): 'eighty' is not a valid integer value");
  }
}

}  // namespace
}  // namespace pictures
