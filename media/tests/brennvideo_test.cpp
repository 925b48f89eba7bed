// The frame videos' subtitles: the file's lines, and the texts the
// interface hears at their frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/frame_video_writer.h"
#include "media/srilx.h"
#include "media/tests/frame_video_fixture.h"

namespace {

using namespace media;

// Checks the subtitle path of the frame videos in two stages: single lines go through
// ParseSubtitles, then whole subtitle files are loaded into a TRilx built in memory. The timing
// tests collect what the video passes to OnLua and step its clock with Idle. Subtitle files must
// be put into the mod folder before LoadSubtitles is called.
TEST(Subtitles, LinesAreTakenOnlyInTheirForm) {
  struct Case {
    const char16_t* line;
    bool taken;
    std::int32_t start, end;
    const char16_t* text;
  } cases[] = {
      {u"0,25:Hello", true, 0, 25, u"Hello"},
      {u"  12 , 40 :a: b ", true, 12, 40, u"a: b"},
      {u"3,4:", true, 3, 4, u""},
      {u",25:empty start", false, 0, 0, u""},
      {u"x,25:not a number", false, 0, 0, u""},
      {u"-1,25:negative", false, 0, 0, u""},
      {u"0,:empty end", false, 0, 0, u""},
      {u"0,25 no colon", false, 0, 0, u""},
      {u"0:25,x", false, 0, 0, u""},
      {u"", false, 0, 0, u""},
  };
  // The first colon ends the numbers and later ones belong to the text, so "  12 , 40 :a: b "
  // gives 12, 40 and "a: b" with its outer blanks gone.
  for (const Case& c : cases) {
    const std::vector<TSubtitleItem> got = ParseSubtitles({c.line});
    // Stops the test on a wrong count, because got[0] below needs an entry.
    ASSERT_EQ(got.size(), c.taken ? 1u : 0u) << std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line));
    if (!c.taken) continue;
    EXPECT_EQ(got[0].FrameStart, c.start);
    EXPECT_EQ(got[0].FrameEnd, c.end);
    EXPECT_EQ(got[0].SubTitle, c.text);
  }
}

class SubtitleTiming : public media_testing::ModFolder {};

TEST_F(SubtitleTiming, EntriesShowAtTheirFramesAndTheEarlierLineWins) {
  std::vector<TRilxFrame> frames;
  for (int k = 0; k < 40; ++k) frames.push_back(RilxPixels(4, 4, {{std::uint32_t(k % 16), std::uint8_t(k)}}));
  TRilx v(WriteRilx(RilxPalette332(), frames), "talk.rlx");
  ASSERT_TRUE(v.Ready()) << v.Error();
  std::vector<std::string> calls;
  v.OnLua = [&](const std::string& s) { calls.push_back(s); };
  // Frames 20 to 24 lie in the first two entries and the third lies wholly inside the second, so
  // "second" must never be heard.
  put("videos/talk.wri", WriteSubtitles({{0, 25, u"Zdravím"}, {20, 30, u"later ]] line"}, {27, 29, u"second"}}));
  v.LoadSubtitles("videos\\talk.wri");
  ASSERT_EQ(v.Subtitles().size(), 3u);
  ASSERT_EQ(calls, std::vector<std::string>{"FROMKQ_VIDEO_SUBTITLE();"});
  calls.clear();
  std::vector<std::pair<int, std::string>> seen;
  for (int k = 0; k < 40; ++k) {
    // The first step shows frame 0 and each later one moves on by one frame; the tiny surplus
    // keeps rounding from leaving a step just short.
    ASSERT_TRUE(v.Idle(k == 0 ? 0 : 0.04 + 1e-9));
    for (const std::string& c : calls) seen.push_back({v.Frame(), c});
    calls.clear();
  }
  const std::string first = "FROMKQ_VIDEO_SUBTITLE([[Zdravím]]);";
  // The text holds "]]", which would close a plain long bracket, so a level-one bracket is
  // expected.
  const std::string later = "FROMKQ_VIDEO_SUBTITLE([=[later ]] line]=]);";
  std::vector<std::pair<int, std::string>> want;
  for (int k = 0; k < 25; ++k) want.push_back({k, first});  // again for every frame
  for (int k = 25; k < 30; ++k) want.push_back({k, later});
  // End frames are exclusive: 25 passes to the second entry, and 30 sends one clearing call, with
  // nothing more up to frame 39.
  want.push_back({30, "FROMKQ_VIDEO_SUBTITLE();"});
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(v.SubtitleText().empty());
  // Loaded once: a second file is not read.
  put("videos/other.wri", WriteSubtitles({{0, 1, u"x"}}));
  v.LoadSubtitles("videos\\other.wri");
  EXPECT_EQ(v.Subtitles().size(), 3u);
}

TEST_F(SubtitleTiming, MissingOrBrokenFilesGiveNoEntries) {
  TRilx v(WriteRilx(RilxPalette332(), {RilxPixels(4, 4, {})}), "a.rlx");
  std::vector<std::string> calls;
  v.OnLua = [&](const std::string& s) { calls.push_back(s); };
  v.LoadSubtitles("videos\\none.wri");
  EXPECT_TRUE(v.Subtitles().empty());
  EXPECT_EQ(calls, std::vector<std::string>{"FROMKQ_VIDEO_SUBTITLE();"});
  // After the byte order mark come two whole UTF-16 units and half of a third, and the text has no
  // numbers to parse.
  put("videos/odd.wri", {0xFF, 0xFE, 'a', 0, ',', 0, '\r'});  // no entry, an odd length
  v.LoadSubtitles("videos\\odd.wri");
  EXPECT_TRUE(v.Subtitles().empty());
  ASSERT_TRUE(v.Idle(0));
  EXPECT_EQ(calls.size(), 2u);  // nothing shown, nothing to clear
}

}  // namespace
