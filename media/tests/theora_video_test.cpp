// The Theora decoder on videos of the project's own writer: pacing by the
// player's clock, colour conversion, duplicates, the end and the sound track.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "media/oalsound.h"
#include "media/tests/movie_fixture.h"
#include "media/theora_video.h"

namespace {

using namespace media;
using media_testing::flat_in;
using media_testing::frame_colour;

// The stream lives only until this function returns, so the decoder must have read everything it
// needs from it while being constructed.
std::unique_ptr<TKTE_TheoraVideo> open(const std::string& bytes, const std::string& name = "clip.ogv") {
  std::istringstream s(bytes);
  return std::make_unique<TKTE_TheoraVideo>(name, &s);
}

// Update moves the clock and decodes the frames that have become due; DecodeFrame then converts
// the latest of them into FFrameBuffer. At 16 frames a second a step of 0.25 covers four frames.
// The first step decodes only three, because frame 0 was already decoded at opening.
TEST(TheoraVideo, SixteenFramesASecondAdvancedByQuarterSecondsDecodeThreeThenFourAndConvertTheLast) {
  auto v = open(media_testing::theora_video(20, false));
  ASSERT_TRUE(v->FLoaded);
  EXPECT_EQ(v->GetWidth(), 64);
  EXPECT_EQ(v->GetHeightA(), 48);
  EXPECT_EQ(v->FFrameNum, 1);  // the first frame is decoded at opening
  // An open video can be found under its name through the manager until it is destroyed.
  EXPECT_EQ(VideoManager.GetVideo("clip.ogv", false), v.get());
  v->DecodeFrame();
  EXPECT_TRUE(flat_in(v->FFrameBuffer, frame_colour(0)));
  const struct {
    std::int64_t frame_num, decoded;
  } steps[] = {{4, 4}, {8, 8}, {12, 12}, {16, 16}};
  for (const auto& s : steps) {
    EXPECT_FALSE(v->Update(0.25));
    EXPECT_EQ(v->FFrameNum, s.frame_num);
    EXPECT_EQ(v->FDecoded, s.decoded);
    v->DecodeFrame();  // the frame whose end meets the clock exactly
    // FFrameNum counts the frames decoded so far, so the picture in the buffer has the index one
    // below it.
    EXPECT_TRUE(flat_in(v->FFrameBuffer, frame_colour(int(s.frame_num - 1)))) << s.frame_num;
  }
  // The clock reaches 1.25 seconds, exactly the length of 20 frames. The last frame is decoded,
  // but the end is not reported until the next step.
  EXPECT_FALSE(v->Update(0.25));  // frames 16 to 19
  EXPECT_EQ(v->FFrameNum, 20);
  // The end: reported once, the video continues from its first frame.
  EXPECT_TRUE(v->Update(0.25));
  // The restart decodes the first frame again, just as opening does, and the step after it brings
  // the count to 4 once more.
  EXPECT_EQ(v->FFrameNum, 1);
  v->DecodeFrame();
  EXPECT_TRUE(flat_in(v->FFrameBuffer, frame_colour(0)));
  EXPECT_FALSE(v->Update(0.25));
  EXPECT_EQ(v->FFrameNum, 4);
  v.reset();
  EXPECT_EQ(VideoManager.Count(), 0u);
}

// Three steps of one frame each pass over frame 1, its duplicate and frame 2. The count rises for
// the duplicate too, so timing is kept, while FDupFrame tells the caller that there is no new
// picture to convert. It holds for the current frame only and is cleared by the next real one.
TEST(TheoraVideo, ADuplicatePacketCountsAsAFrameWithoutANewPicture) {
  auto v = open(media_testing::theora_video(4, false, 32, 32, 1));
  ASSERT_TRUE(v->FLoaded);
  EXPECT_FALSE(v->Update(1.0 / 16));  // frame 1
  EXPECT_FALSE(v->FDupFrame);
  v->DecodeFrame();
  EXPECT_TRUE(flat_in(v->FFrameBuffer, frame_colour(1)));
  EXPECT_FALSE(v->Update(1.0 / 16));  // its duplicate
  EXPECT_EQ(v->FFrameNum, 3);
  EXPECT_TRUE(v->FDupFrame);
  EXPECT_FALSE(v->Update(1.0 / 16));
  EXPECT_FALSE(v->FDupFrame);
  v->DecodeFrame();
  EXPECT_TRUE(flat_in(v->FFrameBuffer, frame_colour(2)));
}

// Eight frames at 16 a second last half a second, and the sound must be about as long. A video
// without a sound track has -1 as its sound.
TEST(TheoraVideo, TheVorbisTrackBecomesASoundAndAVideoWithoutOnePlaysSilently) {
  auto with = open(media_testing::theora_video(8, true), "a.ogv");
  auto without = open(media_testing::theora_video(8, false), "b.ogv");
  ASSERT_TRUE(with->FLoaded);
  ASSERT_TRUE(without->FLoaded);
  EXPECT_GE(with->FSound, 0);
  EXPECT_NEAR(OALSoundSystem.Length(with->FSound), 0.5, 0.1);
  EXPECT_EQ(without->FSound, -1);
  // The id is copied because the decoder that holds it is destroyed next.
  const std::int32_t sound = with->FSound;
  with.reset();
  EXPECT_LT(OALSoundSystem.Length(sound), 0);  // freed with the decoder
}

// A file that cannot be opened still gives a usable object: its width is 0 and Update does nothing
// and never reports an end. The first sample is a good video cut off after 600 bytes, the second
// has no video structure at all.
TEST(TheoraVideo, DamagedOrForeignFilesAreNotLoaded) {
  const std::string good = media_testing::theora_video(4, true, 32, 32);
  std::string no_setup = good.substr(0, 600);
  std::string garbage(5000, 'x');
  for (const std::string* bytes : {&no_setup, &garbage}) {
    auto v = open(*bytes);
    EXPECT_FALSE(v->FLoaded);
    EXPECT_EQ(v->GetWidth(), 0);
    EXPECT_FALSE(v->Update(1));
  }
  EXPECT_FALSE(TKTE_TheoraVideo("videos\\missing.ogv").FLoaded);
  EXPECT_EQ(VideoManager.Count(), 0u);
}

// The first three checks fix both ends of the byte range, 0 and 255; the last two fix how values
// in between are rounded.
TEST(TheoraVideo, TheColourTablesClamp) {
  const TYRGBDecode& t = YRGBDecode();
  EXPECT_EQ(t.r(255, 255), 255);
  EXPECT_EQ(t.b(0, 0), 0);
  EXPECT_EQ(t.g(16, 128, 128), 0);
  EXPECT_EQ(t.r(235, 128), 254);  // the fraction is dropped
  EXPECT_EQ(t.g(126, 128, 128), 128);
}

}  // namespace
