// Speech captions, the speaking face and side colour codes.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "testing/recording_view.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/uinfo.h"

namespace {

using namespace world;

// A view whose sound `playing` is the one still heard.
class SoundView : public zarn_testing::RecordingView {
 public:
  bool Sound_Playing(std::int32_t ident) override { return ident == playing; }
  std::int32_t playing = -1;
};

// Sets up a line being spoken: unit 5 of side 2 holds the title, and the view reports sound 7 as
// still playing. The playing number must match last_title_ident, or the next zpracuj_hlasky ends
// the caption.
class CaptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::assertions_enabled = true;
    ucaptions_reset();
    uinfo_reset();
    defsides.sides[2].text_color = 0x12AB34;
    speaker = std::make_unique<TKQHuman>();
    speaker->jmeno = "John Doe";
    speaker->strana = 2;
    jednotky[kSpeaker] = speaker.get();
    EngineOptions.Subtitles = true;
    last_title = "Move ^out";
    last_title_unit = kSpeaker;
    last_title_ident = 7;
    fake->playing = 7;
  }
  void TearDown() override {
    // The unit table only borrows the speaker, so the slot is cleared before the fixture destroys
    // the object.
    jednotky[kSpeaker] = nullptr;
    defsides.sides[2].text_color = 0;
    last_title_ident = -1;
  }

  static constexpr int kSpeaker = 5;

 public:
  SoundView view;
  SoundView* const fake = &view;
  std::unique_ptr<TKQHuman> speaker;
};

TEST(ColorCodes, SixUpperHexDigitsOfTheLow24Bits) {
  struct Case {
    std::int32_t color;
    const char* code;
  } cases[] = {
      {255, "^0000FF"}, {16777215, "^FFFFFF"}, {0, "^000000"}, {0x7FABCDEF, "^ABCDEF"}, {0x1000000, "^000000"},
  };
  // Bits above the low 24 are dropped, so 0x1000000 becomes black, and small values are padded
  // with zeros to six digits.
  for (const auto& c : cases) EXPECT_EQ(color_to_displ(c.color), c.code) << c.color;
}

TEST(ColorCodes, SidesOutsideTheTableAreWhite) {
  defsides.sides[8].text_color = 0xFF0000;
  EXPECT_EQ(better_side_color(8), "^FF0000");
  EXPECT_EQ(better_side_color(9), "^FFFFFF");
  EXPECT_EQ(better_side_color(-1), "^FFFFFF");
  // The side table is global, so the colour is put back for later tests.
  defsides.sides[8].text_color = 0;
}

TEST_F(CaptionsTest, XichtTextTurnsEveryCaretIntoColourCode) {
  std::u16string text;
  getXichtText(text);
  // Both the caret of the side's colour and the one inside the title turn into #C, and a carriage
  // return separates name and text.
  EXPECT_EQ(text, u"#C12AB34John Doe:\rMove #Cout");
}

TEST_F(CaptionsTest, SubtitlesDecideColonAndTextLine) {
  struct Case {
    bool subtitles;
    const char16_t* name;
    const char16_t* text;
  } cases[] = {
      {true, u"^12AB34John Doe:", u"Move ^out"},
      {false, u"^12AB34John Doe", u""},
  };
  for (const auto& c : cases) {
    // Without subtitles the name loses its colon and the text line is empty, but the speaker is
    // still shown.
    EngineOptions.Subtitles = c.subtitles;
    time_tick += 10;  // the face moves in both
    zpracuj_hlasky();
    EXPECT_EQ(lvypis_name, c.name);
    EXPECT_EQ(lvypis_text, c.text);
    EXPECT_EQ(lxicht_jedn, kSpeaker);
    EXPECT_EQ(last_time_tick, time_tick);
  }
}

TEST_F(CaptionsTest, BlankNameKeepsThePreviousSpeakersLine) {
  zpracuj_hlasky();
  // The first call has filled the name line. A blank or empty name must leave it alone, not clear
  // it.
  speaker->jmeno = " ";
  zpracuj_hlasky();
  EXPECT_EQ(lvypis_name, u"^12AB34John Doe:");
  speaker->jmeno = "";
  zpracuj_hlasky();
  EXPECT_EQ(lvypis_name, u"^12AB34John Doe:");
}

TEST_F(CaptionsTest, CaptionEndsWithTheSoundOrTheSpeaker) {
  struct Case {
    const char* what;
    void (*end)(CaptionsTest&);
  } cases[] = {
      {"sound stopped", [](CaptionsTest& t) { t.fake->playing = -1; }},
      {"speaker gone", [](CaptionsTest&) { jednotky[kSpeaker] = nullptr; }},
      {"no line", [](CaptionsTest&) { last_title_ident = -1; }},
  };
  for (const auto& c : cases) {
    // Each row destroys the state it needs, so the fixture is set up and torn down by hand around
    // it. The framework does both once more, so they have to bear being repeated.
    SetUp();
    zpracuj_hlasky();
    ASSERT_FALSE(lvypis_name.empty()) << c.what;
    c.end(*this);
    zpracuj_hlasky();
    EXPECT_EQ(last_title_ident, -1) << c.what;
    EXPECT_TRUE(lvypis_name.empty() && lvypis_text.empty()) << c.what;
    EXPECT_EQ(lxicht_jedn, 0) << c.what;
    TearDown();
  }
}

TEST_F(CaptionsTest, FaceMovesOnlyAfterMoreThanThreeTicks) {
  foundation::randomseeds[19] = 12345;
  // After the reset the last tick is 0, so 3 ticks have passed and the face must rest; 4 is the
  // first value that moves it. An unchanged seed shows that no random number was drawn.
  time_tick = 3;
  zpracuj_hlasky();
  EXPECT_EQ(foundation::randomseeds[19], 12345);  // no draw
  EXPECT_EQ(last_time_tick, 0);
  EXPECT_EQ(lxicht_jedn, kSpeaker);

  // Eyebrows and eyes raised: one draw each to rest them, mouth two draws.
  lxicht_oboci = 1;
  lxicht_oci = 1;
  time_tick = 4;
  foundation::randomseeds[19] = 999;
  // Repeats the draws of the face update from the same seed to learn the expected values. The
  // order of brow, mouth and eyes must match the code under test, since all draws share one
  // generator; comparing the final seed also checks their number.
  const std::int32_t d_brow = foundation::rand_onlydraw(100);
  (void)foundation::rand_onlydraw(100);
  const std::int32_t d_mouth = foundation::rand_onlydraw(4);
  const std::int32_t d_eyes = foundation::rand_onlydraw(100);
  const std::int32_t after = foundation::randomseeds[19];
  foundation::randomseeds[19] = 999;
  zpracuj_hlasky();
  EXPECT_EQ(foundation::randomseeds[19], after);
  EXPECT_EQ(lxicht_oboci, d_brow < 8 ? 0 : 1);
  EXPECT_EQ(lxicht_pusa, 1 + d_mouth);
  EXPECT_EQ(lxicht_oci, d_eyes < 50 ? 0 : 1);
  EXPECT_EQ(last_time_tick, 4);
}

TEST_F(CaptionsTest, ResolvesSpeakerNameThroughCharacterList) {
  CharNames.Add(u"header");
  CharNames.Add(u"John Doe");
  CharNames.Add(u"  Johnny  ");
  // The speaker's name is found in the list, and the entry after it is shown instead, with its
  // surrounding blanks removed.
  zpracuj_hlasky();
  EXPECT_EQ(lvypis_name, u"^12AB34Johnny:");
}

TEST_F(CaptionsTest, SpeakingFaceShowsTheCaption) {
  // Drops calls recorded so far, so that the single call counted below is the one from xicht_say.
  view.clear();
  xicht_say();
  ASSERT_EQ(view.calls.size(), 1u);
  EXPECT_EQ(view.calls[0], "FROMKQ_XICHT_SAY #C12AB34John Doe:\rMove #Cout");
}

}  // namespace
