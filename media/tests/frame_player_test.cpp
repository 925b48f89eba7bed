// The manager's Rilx player on a file of the data layers: its picture in
// the texture's corner, and the loop that runs the callback at each end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/frame_video_writer.h"
#include "media/ogl_video.h"
#include "media/tests/frame_video_fixture.h"

namespace {

using namespace media;

std::vector<std::string> g_lua;

class FramePlayer : public media_testing::ModFolder {
 protected:
  void SetUp() override {
    ModFolder::SetUp();
    g_lua.clear();
    VideoToLua = [](const std::string& text) { g_lua.push_back(text); };
    // Three 24 x 10 frames of flat colours of the 3-3-2 palette.
    std::vector<std::vector<std::uint8_t>> frames;
    for (const std::uint8_t red : {0, 255, 0}) {
      std::vector<std::uint8_t> rgb(24 * 10 * 3, 0);
      for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = red;
      frames.push_back(rgb);
    }
    put("videos/talk.rlx", WriteRilxVideo(frames, 24, 10));
  }
  void TearDown() override {
    manager_.Clear();
    VideoToLua = nullptr;
    ModFolder::TearDown();
  }
  TOGL_Video_Manager manager_;
};

TEST_F(FramePlayer, ALoopingRilxVideoRunsItsCallbackAtEachEndAndStartsAgain) {
  TOGL_Video* v = manager_.AddVideo(vtIntro, "videos/talk.rlx", true);
  ASSERT_EQ(v->Type(), vtRilx);
  ASSERT_TRUE(v->Ready());
  EXPECT_EQ(v->FVidWidthA, 24);
  EXPECT_EQ(v->FVidWidth, 32);  // the texture's size, a power of two
  EXPECT_EQ(v->FVidHeight, 16);
  v->Play("ended()");
  ASSERT_EQ(v->Picture().size(), 24u * 10 * 3);
  EXPECT_EQ(v->Picture()[2], 0);  // frame 0: black
  manager_.Idle(0.04);
  EXPECT_GT(v->Picture()[2], 200);  // frame 1: red (blue, green, red bytes)
  // Past its last frame every third step: the callback, and from the start.
  manager_.Idle(0.04);
  manager_.Idle(0.04);
  EXPECT_EQ(std::count(g_lua.begin(), g_lua.end(), "ended()"), 1);
  EXPECT_TRUE(v->Playing());
  EXPECT_EQ(v->Picture()[2], 0);
  for (int i = 0; i < 6; ++i) manager_.Idle(0.04);
  EXPECT_EQ(std::count(g_lua.begin(), g_lua.end(), "ended()"), 3);
  EXPECT_TRUE(v->Playing());
  // Without the loop flag it stays stopped after one end.
  g_lua.clear();
  TOGL_Video* once = manager_.AddVideo(vtRilx, "videos/talk.rlx", false);
  once->Play("once()");
  for (int i = 0; i < 12; ++i) manager_.Idle(0.04);
  EXPECT_FALSE(once->Playing());
  EXPECT_EQ(std::count(g_lua.begin(), g_lua.end(), "once()"), 1);
}

}  // namespace
