// The intro's frame videos in the built game: the Rilx and text-art files
// with their subtitles play from data5 with the game's own text-art font.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "media/sascii.h"
#include "media/sbrennvideo.h"

namespace {

using zarn_content_testing::BuiltGameTest;

// Plays the video to its end at 0.04 s a step; the subtitle texts it sent,
// in order, each once; the pictures drawn and the most lit bytes of one.
std::vector<std::string> play(media::TBrennVideo& v, int& pictures, std::ptrdiff_t& lit) {
  std::vector<std::string> calls;
  v.OnLua = [&](const std::string& s) {
    if (calls.empty() || calls.back() != s) calls.push_back(s);
  };
  v.LoadSubtitles("videos\\intro.wri");
  pictures = 0;
  lit = 0;
  const std::size_t n = std::size_t(v.Width()) * std::size_t(v.Height()) * 3;
  while (!v.Finished()) {
    if (!v.Idle(0.04)) continue;
    ++pictures;
    lit = std::max(lit, std::count_if(v.GetRGB(), v.GetRGB() + n, [](std::uint8_t b) { return b > 40; }));
  }
  return calls;
}

class IntroFrameVideos : public BuiltGameTest {
 protected:
  void TearDown() override {
    media::ResetASCIIFont();
    BuiltGameTest::TearDown();
  }
};

TEST_F(IntroFrameVideos, PlayWithTheirTitlesAsSubtitles) {
  const std::vector<std::string> titles = {"FROMKQ_VIDEO_SUBTITLE();", "FROMKQ_VIDEO_SUBTITLE([[Frontier]]);",
                                           "FROMKQ_VIDEO_SUBTITLE([[The squad marches at dawn]]);",
                                           "FROMKQ_VIDEO_SUBTITLE();"};
  media::ResetASCIIFont();
  for (bool doubled : {false, true}) {
    for (const char* name : {"videos\\intro.rlx", "videos\\intro.frm"}) {
      SCOPED_TRACE(name);
      std::unique_ptr<media::TBrennVideo> v = media::OpenFrameVideo(name, doubled);
      ASSERT_NE(v, nullptr);
      ASSERT_TRUE(v->Ready()) << v->Error();
      const bool art = std::string(name).ends_with(".frm");
      const int scale = art && doubled ? 2 : 1;
      EXPECT_EQ(v->Width(), 320 * scale);
      EXPECT_EQ(v->Height(), 240 * scale);
      EXPECT_EQ(v->FrameCount(), 112);  // 4.5 s at 25 frames a second
      int pictures = 0;
      std::ptrdiff_t lit = 0;
      EXPECT_EQ(play(*v, pictures, lit), titles);
      EXPECT_EQ(pictures, 111);  // the first step of the clock lands on frame 1
      EXPECT_GT(lit, v->Width() * v->Height() * 3 / 10);
    }
  }
  EXPECT_TRUE(media::ASCIIFont.Loaded);  // the game's font from data5
}

}  // namespace
