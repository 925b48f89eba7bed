// The video manager and its players: type by extension, slots, the loop
// flag and the stop callbacks, pausing, the Theora and AVI players on
// fixture files, and files that do not play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/avi_reader.h"
#include "media/ogl_video.h"
#include "media/tests/movie_fixture.h"

namespace {

using namespace media;
using media_testing::flat_in;
using media_testing::frame_colour;

// Receives the text of each callback through the hook that SetUp installs. It outlives the single
// tests, so it is cleared before each one.
std::vector<std::string> g_lua;

class VideoManagerTest : public media_testing::VideoFolder {
 protected:
  void SetUp() override {
    VideoFolder::SetUp();
    g_lua.clear();
    VideoToLua = [](const std::string& text) { g_lua.push_back(text); };
  }
  void TearDown() override {
    // The players go first, while the hook is still installed, because stopping a video can run
    // its callback.
    manager_.Clear();
    VideoToLua = nullptr;
    // The AVI test's clock refers to a local variable of its body, so it must not stay set for the
    // next test.
    AVIClock = nullptr;
    VideoFolder::TearDown();
  }
  TOGL_Video_Manager manager_;
};

// A known extension overrides the type passed in, whatever its case; an unknown or absent one
// keeps that type. A dot in a folder name does not count, so dir.avi\clip stays Theora. Forward
// slashes in the name become backslashes.
TEST_F(VideoManagerTest, PlayerKeepsItsLoopFlagAndTakesItsTypeFromTheExtension) {
  struct Case {
    std::int32_t type;
    const char* name;
    bool loop;
    std::int32_t want_type;
    const char* want_name;
  } cases[] = {{vtIntro, "video\\intro.AVI", true, vtAVI, "video\\intro.AVI"},
               {vtIntro, "video/end.ogv", false, vtTheora, "video\\end.ogv"},
               {vtAVI, "seq\\talk.rlx", true, vtRilx, "seq\\talk.rlx"},
               {vtIntro, "a.b\\art.frm", false, vtASCII, "a.b\\art.frm"},
               {vtTheora, "dir.avi\\clip", true, vtTheora, "dir.avi\\clip"},
               {vtRilx, "plain.mov", false, vtRilx, "plain.mov"},
               {vtIntro, "logo", false, vtIntro, "logo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOGL_Video* v = manager_.AddVideo(c.type, c.name, c.loop);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Type(), c.want_type);
    EXPECT_EQ(v->Filename(), c.want_name);
    EXPECT_EQ(v->Loop(), c.loop);
    EXPECT_FALSE(v->Playing());  // not started by being added
  }
  EXPECT_EQ(manager_.Count(), std::size(cases));
  // A refused type gives null and takes up no slot, so the count stays the same.
  EXPECT_EQ(manager_.AddVideo(5, "clip", true), nullptr);  // no such type
  EXPECT_EQ(manager_.AddVideo(-1, "clip", true), nullptr);
  EXPECT_EQ(manager_.Count(), std::size(cases));
}

TEST_F(VideoManagerTest, AFreedSlotIsReusedAndEmptySlotsAreLeftAlone) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(manager_.AddVideo(vtIntro, "v" + std::to_string(i), false)->ID, i);
  manager_.StopVideo(1, true);
  EXPECT_EQ(manager_.Video(1), nullptr);
  // The ids are one below the range, the slot just emptied and one past the last; all must be
  // ignored.
  for (const std::int32_t id : {-1, 1, 3}) {
    manager_.PlayVideo(id);
    manager_.PauseVideo(id);
    manager_.StopVideo(id, true);
  }
  EXPECT_EQ(manager_.Count(), 2u);
  // The lowest free slot is filled before the list grows, so an id kept after its video was freed
  // may later mean another video.
  EXPECT_EQ(manager_.AddVideo(vtIntro, "again", false)->ID, 1);
  EXPECT_EQ(manager_.AddVideo(vtIntro, "new", false)->ID, 3);
}

TEST_F(VideoManagerTest, PlayersWithoutTheirDecoderOrFileStopAtOnceAndRunTheirCallback) {
  // Intro movies have no library on this system; the other files are missing.
  for (const char* name : {"logo", "videos\\missing.ogv", "videos\\missing.rlx"}) {
    SCOPED_TRACE(name);
    g_lua.clear();
    TOGL_Video* v = manager_.AddVideo(vtIntro, name, false);
    // The failure is settled inside Play itself: the callback has already run before the first
    // Idle.
    v->Play("done()");
    EXPECT_FALSE(v->Ready());
    EXPECT_FALSE(v->Playing());
    EXPECT_EQ(g_lua, std::vector<std::string>{"done()"});
    manager_.Idle(1);
    EXPECT_EQ(v->Uploads(), 0);
  }
  // Files that are there but hold no video.
  const std::string junk(3000, '\x5a');
  for (const char* name : {"none.avi", "junk.avi", "junk.ogv"}) {
    SCOPED_TRACE(name);
    g_lua.clear();
    // none.avi is never written, so the AVI player meets an absent file first and an unreadable
    // one next.
    const std::string path = std::string(name) == "none.avi" ? (dir_ / name).string() : put(name, junk);
    TOGL_Video* v = manager_.AddVideo(vtIntro, path, false);
    v->Play("done()");
    EXPECT_FALSE(v->Ready());
    manager_.Idle(1);
    EXPECT_EQ(v->Uploads(), 0);
  }
}

TEST_F(VideoManagerTest, TheTheoraPlayerUploadsEachNewFramePausesAndRunsItsCallbackAtTheEnd) {
  const std::string file = put("clip.ogv", media_testing::theora_video(8, true));
  TOGL_Video* v = manager_.AddVideo(vtIntro, file, false);
  v->Play("ended()");
  ASSERT_TRUE(v->Ready());
  EXPECT_EQ(v->FVidWidthA, 64);
  EXPECT_EQ(v->FVidHeightA, 48);
  EXPECT_EQ(v->Uploads(), 1);  // the first picture at once
  EXPECT_TRUE(flat_in(v->Picture(), frame_colour(0)));
  manager_.Idle(0.01);
  EXPECT_EQ(v->Uploads(), 1);  // no new frame due
  // The steps add up to 0.25 s, where frame 3 is due. It is only the second upload, so frames 1
  // and 2 were passed over without being uploaded.
  manager_.Idle(0.24);
  EXPECT_EQ(v->Uploads(), 2);
  EXPECT_TRUE(flat_in(v->Picture(), frame_colour(3)));
  v->Pause();
  // Time handed to a paused player is dropped, not saved up: the position stays at 0.25.
  manager_.Idle(0.25);
  EXPECT_EQ(v->Uploads(), 2);
  EXPECT_NEAR(v->Time(), 0.25, 1e-9);
  // Resuming gives no callback text, yet "ended()" still arrives at the end, so the text from the
  // first Play is kept.
  manager_.PlayVideo(v->ID);
  manager_.Idle(0.25);
  EXPECT_TRUE(flat_in(v->Picture(), frame_colour(7)));
  EXPECT_TRUE(g_lua.empty());
  manager_.Idle(0.25);  // the end
  EXPECT_FALSE(v->Playing());
  EXPECT_EQ(g_lua, std::vector<std::string>{"ended()"});
  // Played again: from the start, the same decoder file.
  v->Play("ended()");
  EXPECT_TRUE(flat_in(v->Picture(), frame_colour(0)));
}

TEST_F(VideoManagerTest, ALoopingTheoraVideoStartsAgainWithoutItsCallback) {
  const std::string file = put("loop.ogv", media_testing::theora_video(4, false));
  TOGL_Video* v = manager_.AddVideo(vtTheora, file, true);
  v->Play("ended()");
  for (int i = 0; i < 6; ++i) manager_.Idle(0.125);
  EXPECT_TRUE(v->Playing());
  EXPECT_TRUE(g_lua.empty());
  // Going round does not count as an end, so a looping video's callback runs only when it is
  // stopped. The true also frees the slot.
  manager_.StopVideo(v->ID, true);
  EXPECT_EQ(g_lua, std::vector<std::string>{"ended()"});
  EXPECT_EQ(manager_.Count(), 0u);
}

TEST_F(VideoManagerTest, TheAVIPlayerStopsAtItsEnd) {
  // Starting at 50 instead of 0 shows that the position is measured from Play, not from the
  // clock's zero.
  double now = 50;
  AVIClock = [&now] { return now; };
  videowriters::TAVIWriter w({6, 2, 10, 1, 24, false, 0, 16, 8000, 0});
  // The writer gets the colour's channels in reverse, while the picture below is checked against
  // their plain order.
  for (int n = 0; n < 10; ++n) w.AddFrame(media_testing::flat_rgb(6, 2, {frame_colour(n)[2], frame_colour(n)[1], frame_colour(n)[0]}).data());
  TOGL_Video* v = manager_.AddVideo(vtIntro, put("clip.avi", w.Finish()), false);
  ASSERT_TRUE(v->Ready());
  EXPECT_EQ(v->FVidWidth, 6);
  v->Play("ended()");
  now += 0.5;
  manager_.Idle(0.5);
  EXPECT_TRUE(flat_in(v->Picture(), frame_colour(5)));
  // This makes 0.96 s. Frame 5 at 0.5 s means 0.1 s a frame, so the player counts as ended
  // slightly before the ten frames' full second.
  now += 0.46;
  manager_.Idle(0.46);
  EXPECT_FALSE(v->Playing());
  EXPECT_EQ(g_lua, std::vector<std::string>{"ended()"});
}

TEST_F(VideoManagerTest, APlayerFreedByItsOwnCallbackWhileAdvancingIsFreedAfterTheRound) {
  // Static, so that the hook can use it without capturing anything.
  static TOGL_Video_Manager* m = nullptr;
  m = &manager_;
  // The callback text is the video's own id, so the hook frees the very player that is calling it.
  VideoToLua = [](const std::string& text) { m->StopVideo(std::stoi(text), true); };
  const std::string file = put("one.ogv", media_testing::theora_video(2, false));
  TOGL_Video* v = manager_.AddVideo(vtTheora, file, false);
  v->Play(std::to_string(v->ID));
  // One second goes past the end of the two-frame clip, so the callback runs inside Idle. The
  // player must outlive its own step; the manager removes it once the round is over.
  manager_.Idle(1);
  EXPECT_EQ(manager_.Count(), 0u);
}

}  // namespace
