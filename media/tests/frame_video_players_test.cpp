// The manager's Rilx and text-art players over files of the data layers:
// pictures uploaded as the clock runs, subtitles and the stop callback to
// the interface, looping, export, and files that cannot be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/frame_video_players.h"
#include "media/frame_video_writer.h"
#include "media/ogl_video.h"
#include "media/tests/frame_video_fixture.h"

namespace {

using namespace media;
using Bytes = std::vector<std::uint8_t>;

// Runs frame videos through the global OGL_Video_Manager as the interface would: files are put
// into the mod folder, AddVideo opens them by name, Play shows the first picture and Idle moves
// the clock. Two results are watched: the uploaded picture with its count, and the texts sent to
// the interface, which VideoToLua collects here.
std::vector<std::string> g_lua;

// Gives each test the registered players and a font of its own. The manager, the hook and the font
// are global, so TearDown undoes them while the mod folder still exists.
class FramePlayers : public media_testing::ModFolder {
 protected:
  void SetUp() override {
    ModFolder::SetUp();
    RegisterFrameVideoPlayers();
    g_lua.clear();
    VideoToLua = [](const std::string& s) { g_lua.push_back(s); };
    // Drops a font loaded earlier, so the next use reads the files put below.
    ResetASCIIFont();
    Bytes bright(kBrightFileCells, 40);
    put("interface/PANX/ascii.png", EncodePNG(MakeASCIIFontPicture(), 128, 210));
    put("interface/PANX/ascii.bright", bright);
  }
  void TearDown() override {
    OGL_Video_Manager.Clear();
    VideoToLua = nullptr;
    ResetASCIIFont();
    ModFolder::TearDown();
  }
  // A Rilx video of n frames of 4 x 2, frame k a flat index k + 1.
  void rilx(const std::string& name, int n) {
    std::vector<TRilxFrame> frames;
    // Index 0 is never used, so the colour of any pixel tells which frame is shown.
    for (int k = 0; k < n; ++k) frames.push_back(RilxFull(4, 2, Bytes(8, std::uint8_t(k + 1))));
    put(name, WriteRilx(RilxPalette332(), frames));
  }
};

TEST_F(FramePlayers, RilxPlayerUploadsEachFrameSendsSubtitlesAndStopsAtTheEnd) {
  rilx("videos/talk.rlx", 3);
  put("videos/talk.wri", WriteSubtitles({{1, 2, u"middle"}}));
  TOGL_Video* v = OGL_Video_Manager.AddVideo(vtIntro, "videos\\talk.rlx", false);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->Ready());
  EXPECT_EQ(v->Type(), vtRilx);
  EXPECT_EQ(v->FVidWidthA, 4);
  EXPECT_TRUE(v->LoadSubtitles("videos\\talk.wri"));
  v->Play("VideoDone()");
  ASSERT_TRUE(v->Playing());
  // Play uploads frame 0 itself, before any Idle.
  EXPECT_EQ(v->Uploads(), 1);
  const TRilxPalette pal = RilxPalette332();
  // Palette entries are red, green, blue but the picture is blue, green, red, so byte 0 is
  // compared with entry 2 and byte 2 with entry 0.
  EXPECT_EQ(v->Picture()[0], pal[1][2]);  // frame 0: index 1, blue first
  OGL_Video_Manager.Idle(0.04);
  EXPECT_EQ(v->Picture()[2], pal[2][0]);
  OGL_Video_Manager.Idle(0.04);
  EXPECT_TRUE(v->Playing());  // the last frame shows for its time
  EXPECT_EQ(v->Picture()[2], pal[3][0]);
  OGL_Video_Manager.Idle(0.04);
  EXPECT_FALSE(v->Playing());
  // The step that ends the video uploads nothing.
  EXPECT_EQ(v->Uploads(), 3);
  // The order matters: a clear on loading, the text at frame 1, a clear at frame 2, and the stop
  // callback last.
  EXPECT_EQ(g_lua, (std::vector<std::string>{"FROMKQ_VIDEO_SUBTITLE();", "FROMKQ_VIDEO_SUBTITLE([[middle]]);",
                                             "FROMKQ_VIDEO_SUBTITLE();", "VideoDone()"}));
}

TEST_F(FramePlayers, LoopingPlayerStartsAgainAtItsEnd) {
  rilx("videos/loop.rlx", 2);
  TOGL_Video* v = OGL_Video_Manager.AddVideo(vtRilx, "videos\\loop.rlx", true);
  v->Play();
  for (int i = 0; i < 5; ++i) OGL_Video_Manager.Idle(0.04);
  EXPECT_TRUE(v->Playing());
  EXPECT_EQ(v->Uploads(), 6);  // 0 1, 0 1, 0 1: frame 0 again as each round ends
  // The fifth step ends on frame 1, which is filled with index 2.
  EXPECT_EQ(v->Picture()[0], RilxPalette332()[2][2]);
}

TEST_F(FramePlayers, TextArtPlayerDrawsDoubledWhenAskedAndExportsItsFrames) {
  put("videos/art.frm", WriteFrm(3, 2, {{1, 2, 3, 4, 5, 6}, {100, 100, 100, 0, 0, 0}}));
  // The flag is global and only needs to be set while AddVideo runs; the video keeps its doubled
  // size afterwards.
  ASCII_DOUBLE = true;
  TOGL_Video* v = OGL_Video_Manager.AddVideo(vtIntro, "videos\\art.frm", false);
  ASCII_DOUBLE = false;
  ASSERT_TRUE(v->Ready());
  // Each of the 3 x 2 characters takes 16 x 30 pixels when doubled: 3 x 16 is 48 and 2 x 30 is 60.
  EXPECT_EQ(v->FVidWidthA, 48);
  EXPECT_EQ(v->FVidHeightA, 60);
  v->Play();
  EXPECT_EQ(v->Uploads(), 1);
  EXPECT_EQ(ExportASCIIFrames(*v, "export\\art", false), 2);
  // The export goes under the game folder and not into the mod.
  EXPECT_TRUE(std::filesystem::exists(path() / "export" / "art" / "output0001.png"));
}

TEST_F(FramePlayers, FilesThatCannotBePlayedAreNotReady) {
  Bytes bad = WriteFrm(2, 1, {{1, 2}}, 1);  // nonzero Zero field
  put("videos/bad.frm", bad);
  Bytes trailer = WriteRilx(RilxPalette332(), {RilxFull(4, 2, Bytes(8, 1))}, 99);
  put("videos/bad.rlx", trailer);
  for (const char* name : {"videos\\bad.frm", "videos\\bad.rlx", "videos\\missing.rlx"}) {
    SCOPED_TRACE(name);
    TOGL_Video* v = OGL_Video_Manager.AddVideo(vtIntro, name, false);
    // A file that fails still yields a video object, so callers must ask Ready instead of testing
    // for null.
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->Ready());
    EXPECT_FALSE(v->LoadSubtitles("videos\\none.wri"));
    g_lua.clear();
    v->Play("gone()");
    EXPECT_FALSE(v->Playing());
    // The callback runs even though nothing played, so an interface that waits for the end still
    // goes on.
    EXPECT_EQ(g_lua, std::vector<std::string>{"gone()"});
    OGL_Video_Manager.Idle(0.1);
    EXPECT_EQ(v->Uploads(), 0);
  }
  // Video 0 is the first one added, the bad text-art file, and has no frames to export.
  EXPECT_EQ(ExportASCIIFrames(*OGL_Video_Manager.Video(0), "export", true), 0);
}

}  // namespace
