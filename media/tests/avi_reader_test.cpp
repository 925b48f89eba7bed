// The AVI reader on files of the project's own writer: its clock, the end,
// pausing, looping, both row orders and pixel sizes, the sound, bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/avi_reader.h"
#include "media/oalsound.h"
#include "media/tests/movie_fixture.h"

namespace {

using namespace media;
using media_testing::flat_rgb;
using media_testing::frame_colour;
using videowriters::TAVIFormat;
using videowriters::TAVIWriter;

std::vector<int> bgr_of(std::vector<int> rgb) { return {rgb[2], rgb[1], rgb[0]}; }

std::string avi(int frames, TAVIFormat f = {}) {
  if (f.width == 0) f.width = 5, f.height = 3;  // rows padded to four bytes
  TAVIWriter w(f);
  for (int n = 0; n < frames; ++n) {
    std::vector<std::uint8_t> bgr = flat_rgb(f.width, f.height, bgr_of(frame_colour(n)));
    bgr[0] = 255;  // the top left pixel marks the row order
    w.AddFrame(bgr.data());
  }
  return w.Finish();
}

class AVIReader : public media_testing::VideoFolder {
 protected:
  void SetUp() override {
    VideoFolder::SetUp();
    AVIClock = [this] { return now_; };
  }
  void TearDown() override {
    AVIClock = nullptr;
    VideoFolder::TearDown();
  }
  // Opens the file's game path.
  void open(TAVI& a, const std::string& host, bool loop) {
    a.VidInit(host, loop, [this](void* tag) { notified_.push_back(tag); }, false);
  }
  double now_ = 100;
  std::vector<void*> notified_;
};

TEST_F(AVIReader, TenFramesAtTenASecondStopAndNotifyAtNinetySixHundredths) {
  TAVI a(this);
  open(a, put("clip.avi", avi(10)), false);
  ASSERT_EQ(a.AVIState(), aviStopped);
  EXPECT_EQ(a.FrameCount(), 10);
  a.Play();
  std::vector<int> shown;
  for (int step = 1; step <= 12; ++step) {  // to 0.96 s
    now_ += 0.08;
    if (a.Idle(false)) shown.push_back(a.CurrentFrame());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(a.AVIState(), aviStopped);
  EXPECT_EQ(notified_, std::vector<void*>{this});
  EXPECT_EQ(a.CurrentFrame(), 0);
  // Forced while stopped: frame 0 again, bottom row first.
  EXPECT_TRUE(a.Idle(true));
  const std::vector<std::uint8_t> rgb = a.GetFrameRGB();
  ASSERT_EQ(rgb.size(), 5u * 3 * 3);
  EXPECT_EQ(rgb[2 * 15], 255);  // top left is in the last row
  EXPECT_EQ(rgb[1], frame_colour(0)[1]);
}

TEST_F(AVIReader, PausedTimeDoesNotCountAndALoopingVideoRestartsSilently) {
  TAVI a(this);
  open(a, put("loop.avi", avi(10)), true);
  a.Play();
  now_ += 0.3;
  EXPECT_TRUE(a.Idle(false));
  EXPECT_EQ(a.CurrentFrame(), 3);
  a.Pause();
  now_ += 5;
  EXPECT_FALSE(a.Idle(false));
  a.Pause();  // twice: plays on
  EXPECT_EQ(a.AVIState(), aviPlaying);
  now_ += 0.1;
  EXPECT_TRUE(a.Idle(false));
  EXPECT_EQ(a.CurrentFrame(), 4);
  now_ += 0.7;
  EXPECT_FALSE(a.Idle(false));  // the end: again from the start
  EXPECT_EQ(a.AVIState(), aviPlaying);
  EXPECT_TRUE(notified_.empty());
  now_ += 0.2;
  EXPECT_TRUE(a.Idle(false));
  EXPECT_EQ(a.CurrentFrame(), 2);
}

TEST_F(AVIReader, BothRowOrdersAndPixelSizesGiveTheSamePicture) {
  for (const int bits : {24, 32})
    for (const bool top_down : {false, true}) {
      SCOPED_TRACE(std::to_string(bits) + (top_down ? " top down" : " bottom up"));
      TAVIFormat f;
      f.width = 7;
      f.height = 4;
      f.bits = bits;
      f.top_down = top_down;
      TAVI a(this);
      open(a, put("f.avi", avi(2, f)), false);
      ASSERT_EQ(a.AVIState(), aviStopped);
      EXPECT_TRUE(a.Idle(true));
      const std::vector<std::uint8_t> rgb = a.GetFrameRGB();
      ASSERT_EQ(rgb.size(), 7u * 4 * 3);
      EXPECT_EQ(rgb[3 * 7 * 3], 255);
      EXPECT_EQ(rgb[0], frame_colour(0)[2]);
    }
}

TEST_F(AVIReader, DoubleHeightAndBrightness) {
  TAVI a(this);
  open(a, put("d.avi", avi(1)), false);
  a.FDoubleHeight = true;
  a.FBrightness = 100;
  EXPECT_TRUE(a.Idle(true));
  EXPECT_EQ(a.Height(), 6);
  const std::vector<std::uint8_t> rgb = a.GetFrameRGB();  // bottom up: the last row is the black-above blend
  const int green = frame_colour(0)[1];
  EXPECT_EQ(rgb[1], std::min(255, green + 100));
  EXPECT_EQ(rgb[5 * 15 + 1], std::min(255, green / 2 + 100));
}

TEST_F(AVIReader, TheSoundBecomesOneSoundAndBadFilesLeaveNoFile) {
  TAVIWriter w({4, 4, 10, 1, 24, false, 2, 16, 8000, 0});
  const std::vector<std::uint8_t> px = flat_rgb(4, 4, {1, 2, 3});
  w.AddFrame(px.data());
  w.AddAudio(std::string(8000 * 4 / 2, '\0'));  // half a second
  TAVI sound(this);
  open(sound, put("s.avi", w.Finish()), false);
  ASSERT_EQ(sound.AVIState(), aviStopped);
  EXPECT_NEAR(OALSoundSystem.Length(sound.Sound()), 0.5, 0.01);

  TAVIWriter three({4, 4, 10, 1, 24, false, 3, 16, 8000, 0});
  three.AddFrame(px.data());
  three.AddAudio(std::string(600, '\0'));
  const std::string good = avi(3);
  TAVIWriter lying({4, 4, 10, 1, 24, false, 0, 16, 8000, 0});
  lying.AddFrame(px.data());
  std::string cut = lying.Finish();
  cut.resize(cut.size() - 60);  // the frame runs past the file
  const struct {
    const char* name;
    std::string bytes;
    bool notified;
  } bad[] = {{"three.avi", three.Finish(), false},
             {"cut.avi", cut, true},
             {"text.avi", "RIFF not a video at all", true},
             {"half.avi", good.substr(0, 100), true}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    notified_.clear();
    TAVI a(this);
    open(a, put(b.name, b.bytes), false);
    EXPECT_EQ(a.AVIState(), aviNoFile);
    EXPECT_EQ(notified_.size(), b.notified ? 1u : 0u);
    a.Play();
    EXPECT_FALSE(a.Idle(true));
  }
  // A missing file and a folder of the video's name (which once threw out
  // of the reader) are no file, with the end notified.
  std::filesystem::create_directory(dir_ / "folder.avi");
  for (const char* name : {"none.avi", "folder.avi"}) {
    SCOPED_TRACE(name);
    notified_.clear();
    TAVI a(this);
    open(a, (dir_ / name).string(), false);
    EXPECT_EQ(a.AVIState(), aviNoFile);
    EXPECT_EQ(notified_.size(), 1u);
  }
}

}  // namespace
