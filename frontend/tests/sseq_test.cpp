// The cut-scene player: parsing, slots, the frame step, keys and branches,
// sounds waited for on the sound clock, KQ_SEQ_RUN from Lua, and the
// replay switches.
#include "frontend/tests/seqcamp_fixture.h"

#include "script/velmglobaldata.h"
#include "simulation/ureplay.h"

namespace frontend::testing {
namespace {

std::unique_ptr<TSeq> parsed(const std::string& text) {
  auto s = std::make_unique<TSeq>(nullptr, "");
  std::istringstream in(text);
  s->LoadFromStream(in);
  return s;
}

std::string actions(const TSeq& s) {
  std::string out;
  for (const TSeq_Action& a : s.Actions()) {
    if (!out.empty()) out += ";";
    out += a._Type == seqInvalid ? "?" : Seq_AT_Str[a._Type];
    if (a.HasStr) out += " '" + a.Str + "'";
    out += " " + std::to_string(a.Int);
  }
  return out;
}

// Runs the frame step until the end (at most `limit` frames); the frames used.
int run(TSeq& s, int limit = 100) {
  for (int i = 1; i <= limit; ++i)
    if (s.Tick()) return i;
  return -1;
}

TEST_F(SeqCampTest, ParsingFillsActionsSlotsAndCharacterNames) {
  const struct {
    const char* text;
    const char* actions;
    std::size_t slots;
  } cases[] = {
      {"", "", 0},
      {"\r\n   \r\n// a comment\r\n; another\r\n", "", 0},
      {"PLAY Intro.RLX\r\nplay intro.rlx\r\nfree intro.rlx\r\nplay b.frm\r\nplay intro.rlx",
       "play 'intro.rlx' 0;play 'intro.rlx' 0;free 'intro.rlx' 0;play 'b.frm' 1;play 'intro.rlx' 0", 2},
      {"result \"2\"\r\nresult x\r\nresult -3\r\nResult 12", "result 2;result 0;result -3;result 12", 0},
      {"label a\r\njmp a\r\njmp_y nowhere\r\njmp_n A\r\nesc_entry\r\nplya x\r\nkey",
       "label 'a' -1;jmp 'a' 0;jmp_y 'nowhere' -1;jmp_n 'a' 0;esc_entry 1;key -1", 0},
      {"if Tamsin\r\nif tamsin_alive\r\nif k_enter\r\nif K_ENTER\r\nsound \"Videos\\A.WAV\"",
       "if 'Tamsin' -1;if 'tamsin_alive' -1;if 'k_enter' -1;if 'K_ENTER' -1;sound 'videos\\a.wav' -1", 0},
  };
  for (const auto& c : cases) {
    auto s = parsed(c.text);
    EXPECT_EQ(actions(*s), c.actions) << c.text;
    EXPECT_EQ(s->VideoSlots(), c.slots) << c.text;
    for (std::size_t i = 0; i < s->VideoSlots(); ++i) EXPECT_EQ(s->SlotVideo(i), nullptr);
    EXPECT_EQ(s->FCurAct, s->Actions().empty() ? -1 : 0) << c.text;
  }
  // "result "2"": the quotes go, the number stays.
  EXPECT_EQ(parsed("result \"2\"")->Actions()[0].Int, 2);
  // The aliases and the name test one set; a key name in capitals is a name.
  auto s = parsed("if Tamsin\nif tamsin_alive\nif borzak_alive\nif k_enter\nif K_ENTER");
  std::vector<std::string> names;
  for (const TSeq_Char& ch : s->Chars()) names.push_back(ch.Name + "=" + (ch.Value ? "1" : "0"));
  EXPECT_EQ(names, (std::vector<std::string>{"Tamsin=1", "Borzak=1", "K_ENTER=1"}));
}

TEST_F(SeqCampTest, EmptySequenceEndsAtTheFirstFrame) {
  EXPECT_TRUE(parsed("")->Tick());
  EXPECT_TRUE(parsed("# only\n\n  \n")->Tick());
}

TEST_F(SeqCampTest, KeysWaitSkipAndBranch) {
  const struct {
    const char* text;
    std::vector<std::uint32_t> keys_before;  // pressed before the first frame
    std::vector<std::uint32_t> keys_waiting;  // pressed once it waits
    std::int32_t answer;
    std::uint32_t last_key;
  } cases[] = {
      // "key" waits for any key, which is kept as the last key.
      {"key\nresult 3", {}, {65}, 3, 65},
      // Esc jumps to the first esc_entry.
      {"key\nresult 2\nesc_entry\nresult 4\nend\nesc_entry\nresult 1", {}, {27}, 4, 0},
      {"key\nresult 2\nesc_entry\nresult 4", {}, {35}, 4, 0},
      // Without esc_entry Esc ends the sequence.
      {"key\nresult 2", {}, {27}, 1, 0},
      // Enter pressed before the "if": the jump is made and the key consumed.
      {"if k_enter\njmp_y yes\nresult 2\nend\nlabel yes\nresult 3", {13}, {}, 3, 0},
      {"if k_enter\njmp_y yes\nresult 2\nend\nlabel yes\nresult 3", {40}, {}, 2, 40},
      {"if k_down\njmp_n no\nresult 2\nend\nlabel no\nresult 3", {}, {}, 3, 0},
      // A jump to a missing label ends the sequence.
      {"jmp nowhere\nresult 2", {}, {}, 1, 0},
      // Without a selected campaign save every character tests true.
      {"if Radomir\njmp_y alive\nresult 2\nend\nlabel alive\nresult 4", {}, {}, 4, 0},
  };
  for (const auto& c : cases) {
    foundation::VideoCurrentAnswer = 1;
    auto s = parsed(c.text);
    for (std::uint32_t k : c.keys_before) s->KeyPress(nullptr, k);
    int frames = 0;
    bool ended = false;
    while (!ended && frames < 50) {
      ended = s->Tick();
      ++frames;
      if (s->FKeyWait && !c.keys_waiting.empty()) {
        EXPECT_FALSE(s->Tick()) << "waits: " << c.text;
        for (std::uint32_t k : c.keys_waiting) s->KeyPress(nullptr, k);
        EXPECT_FALSE(s->FKeyWait);
      }
    }
    EXPECT_TRUE(ended) << c.text;
    EXPECT_EQ(foundation::VideoCurrentAnswer, c.answer) << c.text;
    EXPECT_EQ(s->FLastKey, c.last_key) << c.text;
  }
}

// The character conditions read the campaign store of the selected save:
// here one the store's own writer packed into the profile, holding a set
// with a living character, a set the script emptied and one of dead
// entries only.
TEST_F(SeqCampTest, CharacterConditionsReadTheSelectedSavesCampaignStore) {
  const std::string person =
      "    DEFINE\r\n      NAME \"Tamsin Vale\"\r\n      HUMAN 2 1 1\r\n      ATTR 10 10\r\n"
      "      SKILLS 5 0 5 0 5 0 5 0\r\n      LAST_MISSION 1\r\n      CHAR a 1 20\r\n"
      "      RANDSEED 7\r\n      VOICE 1 RANDFACE\r\n    END_OF_DEFINE\r\n";
  put("Campaigns/Am/store.txt", "VARIABLES 0\r\nCHARACTERS 3\r\n  Borzak 1\r\n" + person +
                                    "  Radomir 2\r\n    DEAD\r\n    DEAD\r\n  Tamsin 1\r\n" + person + "END\r\n");
  script::load_global_data("Campaigns\\Am\\store.txt", false);
  ASSERT_EQ(script::get_global_character_set_size("Borzak", false), 1);
  // SaveCharacters of a squad that did not come back: the set stays, empty.
  script::add_character_set_to_global_data("Borzak", nullptr, false);
  script::save_global_data(saves::camp_save_folder() + "Am01-0$N.txt", false, true);
  ASSERT_TRUE(fs::is_regular_file(camp_saves() / "Am01-0$N.kqp"));
  script::clear_global_data(false);

  const std::string text =
      "if tamsin_alive\njmp_n end\nresult 2\n"
      "if Borzak\njmp_y end\nresult 3\n"
      "if radomir_alive\njmp_y end\nresult 4\n"
      "if Nobody\njmp_y end\nresult 5\nlabel end";
  const auto values = [](const TSeq& s) {
    std::vector<std::string> out;
    for (const TSeq_Char& c : s.Chars()) out.push_back(c.Name + "=" + (c.Value ? "1" : "0"));
    return out;
  };
  saves::tcampsave node;
  node.fname = "Am01-0$N";
  node.mission = 1;
  akt_save = &node;
  foundation::VideoCurrentAnswer = 1;
  auto s = parsed(text);
  EXPECT_EQ(values(*s), (std::vector<std::string>{"Tamsin=1", "Borzak=0", "Radomir=0", "Nobody=0"}));
  EXPECT_GT(run(*s), 0);
  EXPECT_EQ(foundation::VideoCurrentAnswer, 5) << "every branch taken as the store says";

  // The campaign's start (mission 0) has no store of its own: every name
  // tests true.
  node.mission = 0;
  EXPECT_EQ(values(*parsed(text)), (std::vector<std::string>{"Tamsin=1", "Borzak=1", "Radomir=1", "Nobody=1"}));
  akt_save = nullptr;
  script::clear_global_data(false);
}

TEST_F(SeqCampTest, SharedSlotIsFreedAndMadeAgain) {
  auto s = parsed("play a.rlx\nplay A.rlx\nfree a.rlx\nnop\nplay a.rlx\nend");
  ASSERT_EQ(s->VideoSlots(), 1u);
  EXPECT_FALSE(s->Tick());
  media::TOGL_Video* first = s->SlotVideo(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Type(), media::vtRilx);
  EXPECT_FALSE(first->Playing());  // no decoder: it stops at once and the sequence goes on
  EXPECT_FALSE(s->Tick());
  EXPECT_EQ(s->SlotVideo(0), first);
  EXPECT_EQ(media::OGL_Video_Manager.Count(), 1u);
  EXPECT_FALSE(s->Tick());
  EXPECT_EQ(s->SlotVideo(0), nullptr);
  EXPECT_EQ(media::OGL_Video_Manager.Count(), 0u);
  EXPECT_FALSE(s->Tick());
  EXPECT_FALSE(s->Tick());
  EXPECT_NE(s->SlotVideo(0), nullptr);
  EXPECT_TRUE(s->Tick());
  s.reset();
  EXPECT_EQ(media::OGL_Video_Manager.Count(), 0u);
}

TEST_F(SeqCampTest, DoubleSizeHoldsOnlyForItsOwnVideo) {
  auto s = parsed("playd a.frm\nplay b.frm\nend");
  s->Tick();
  EXPECT_TRUE(s->SlotVideo(0)->DoubleSize());
  s->Tick();
  EXPECT_FALSE(s->SlotVideo(1)->DoubleSize());
  EXPECT_FALSE(media::ASCII_DOUBLE);
}

TEST_F(SeqCampTest, SoundWaitLastsTheSoundsLength) {
  put("videos/talk.wav", wav_of(0.5));
  put("videos/music.wav", wav_of(0.1));
  put("videos/bad.wav", "RIFF....WAVEjunk");
  auto s = parsed("bgsound videos\\music.wav\nsound videos\\talk.wav\ns_wait\nsound videos\\bad.wav\nresult 2");
  EXPECT_FALSE(s->Tick());
  EXPECT_GE(s->FBGSound, 0);
  EXPECT_FALSE(s->Tick());
  ASSERT_GE(s->FCurSound, 0);
  EXPECT_DOUBLE_EQ(media::OALSoundSystem.Length(s->FCurSound), 0.5);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->Tick());
  EXPECT_EQ(s->FCurAct, 2);  // still on s_wait
  now_ = 0.6;
  EXPECT_FALSE(s->Tick());
  EXPECT_EQ(s->FCurAct, 3);
  EXPECT_FALSE(s->Tick());
  EXPECT_EQ(s->FCurSound, -1);  // no sound in that file: the sequence goes on
  EXPECT_FALSE(s->Tick());
  EXPECT_EQ(foundation::VideoCurrentAnswer, 2);
  EXPECT_TRUE(s->Tick());
  EXPECT_TRUE(media::OALSoundSystem.SoundPlaying(s->FBGSound));  // the loop plays on until freed
  const std::int32_t bg = s->FBGSound;
  s.reset();
  EXPECT_FALSE(media::OALSoundSystem.SoundPlaying(bg));
}

TEST_F(SeqCampTest, EndWaitsForTheCurrentSound) {
  put("videos/talk.wav", wav_of(1.0));
  auto s = parsed("sound videos\\talk.wav\njmp nowhere\nresult 2");
  EXPECT_FALSE(s->Tick());
  EXPECT_FALSE(s->Tick());  // the jump runs the sequence out
  EXPECT_EQ(s->FCurAct, -1);
  EXPECT_FALSE(s->Tick());  // but the sound still plays
  EXPECT_FALSE(s->Tick());
  now_ = 2;
  EXPECT_TRUE(s->Tick());
}

TEST_F(SeqCampTest, LuaRunsASequenceOnAnElementAndItsCallbackAtTheEnd) {
  put("cut/intro.seq", "play videos\\intro.rlx\nkey\nresult 3\n");
  render::TPANX_Element* e = render::PANX_Registry.CreateElement(0, 0);
  ASSERT_NE(e, nullptr);
  Lua("seqdone(tostring(KQ_SEQ_RUN(" + std::to_string(e->FID) + ", 'cut/intro.seq', 'seqdone(\"intro\")')))");
  ASSERT_NE(SequenceFile, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"seqdone true"}));
  for (int i = 0; i < 5; ++i) SeqTick();
  EXPECT_TRUE(SequenceFile->FKeyWait);
  e->FICallback_KeyPress(e, 'X');  // the element's key press reaches the player
  for (int i = 0; i < 5 && SequenceFile; ++i) SeqTick();
  EXPECT_EQ(SequenceFile, nullptr);
  EXPECT_EQ(foundation::VideoCurrentAnswer, 3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"seqdone intro"}));
  EXPECT_FALSE(e->FICallback_KeyPress);

  // A file that cannot be opened frees the player; no callback runs, and
  // the caller is told.
  Lua("seqdone(tostring(KQ_SEQ_RUN(" + std::to_string(e->FID) + ", 'cut/none.seq', 'seqdone(\"none\")')))");
  EXPECT_EQ(SequenceFile, nullptr);
  SeqTick();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"seqdone false"}));
  // A missing element is reported.
  Lua("KQ_SEQ_RUN(9999, 'cut/intro.seq', '')");
  EXPECT_EQ(SequenceFile, nullptr);
  EXPECT_EQ(g_reports, (std::vector<std::string>{"KQ_SEQ_RUN: Unable to find Element with ID <9999>"}));
}

// The replay switches: the flag by Lua's truth rule, the name as text (a
// value that is no text or number names none), neither touching the other.
TEST_F(SeqCampTest, LuaSwitchesReplayRecordingAndNamesTheReplayToPlay) {
  const struct {
    const char* call;
    bool enabled_before;
    bool enabled;
    const char* file;
  } cases[] = {
      {"KQ_ENABLE_REPLAY(true)", false, true, "before"},
      {"KQ_ENABLE_REPLAY(1)", false, true, "before"},
      {"KQ_ENABLE_REPLAY(0)", false, true, "before"},
      {"KQ_ENABLE_REPLAY('')", false, true, "before"},
      {"KQ_ENABLE_REPLAY(false)", true, false, "before"},
      {"KQ_ENABLE_REPLAY(nil)", true, false, "before"},
      {"KQ_ENABLE_REPLAY()", true, false, "before"},
      {"KQ_SET_REPLAY_FN('__Am/01/26 03 07 09 05 01 - 0')", true, true, "__Am/01/26 03 07 09 05 01 - 0"},
      {"KQ_SET_REPLAY_FN(12)", false, false, "12"},
      {"KQ_SET_REPLAY_FN('one\\0two')", false, false, "one"},
      {"KQ_SET_REPLAY_FN({})", true, true, ""},
      {"KQ_SET_REPLAY_FN(true)", false, false, ""},
      {"KQ_SET_REPLAY_FN()", true, true, ""},
  };
  for (const auto& c : cases) {
    simulation::ReplayEnabled = c.enabled_before;
    simulation::ReplayFilename = "before";
    Lua(c.call);
    EXPECT_EQ(simulation::ReplayEnabled, c.enabled) << c.call;
    EXPECT_EQ(simulation::ReplayFilename, c.file) << c.call;
  }
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
  simulation::ReplayEnabled = false;
  simulation::ReplayFilename.clear();
}

TEST_F(SeqCampTest, DeletedTargetAndInterfaceResetLeaveNoDanglingPlayer) {
  put("cut/a.seq", "play x.frm\nkey\n");
  render::TPANX_Element* e = render::PANX_Registry.CreateElement(0, 0);
  Lua("KQ_SEQ_RUN(" + std::to_string(e->FID) + ", 'cut/a.seq', '')");
  ASSERT_NE(SequenceFile, nullptr);
  Lua("panx_delete(" + std::to_string(e->FID) + ")");
  for (int i = 0; i < 3; ++i) SeqTick();
  render::PANXStart(800, 600, false);  // the interface reset frees the player
  EXPECT_EQ(SequenceFile, nullptr);
}

TEST(SoundLengths, WavAndOggHeadersGiveTheLength) {
  EXPECT_DOUBLE_EQ(media::WavLength(wav_of(0.25)), 0.25);
  EXPECT_EQ(media::WavLength("RIFF"), -1);
  EXPECT_EQ(media::WavLength(wav_of(0.25).substr(0, 30)), -1);  // fmt chunk cut
  // An Ogg stream: the identification page and a last page at granule 22050.
  auto page = [](std::uint64_t granule, const std::string& body) {
    std::string p = "OggS";
    p += char(0);
    p += char(0);
    for (int i = 0; i < 8; ++i) p += char((granule >> (8 * i)) & 0xFF);
    p += std::string(12, char(0));
    p += char(1);
    p += char(body.size());
    return p + body;
  };
  std::string id = std::string(1, char(1)) + "vorbis" + std::string(4, char(0)) + char(2);
  id += std::string{char(0x44), char(0xAC), 0, 0};  // 44100
  id += std::string(14, char(0));
  const std::string ogg = page(0, id) + page(22050, "x");
  EXPECT_DOUBLE_EQ(media::OggVorbisLength(ogg), 0.5);
  EXPECT_EQ(media::OggVorbisLength(ogg.substr(0, ogg.size() - 1)), -1);
  EXPECT_EQ(media::OggVorbisLength("OggS"), -1);
}

}  // namespace
}  // namespace frontend::testing
