// Rilx videos written by the project's writer: each mode's deltas, the
// frame clock, and forged files and entries that point outside the picture.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "media/frame_video_writer.h"
#include "media/srilx.h"

namespace {

using namespace media;
using Bytes = std::vector<std::uint8_t>;

// The picture has 48 pixels, with offsets 0 to 47 counted as row * 8 + column; offset 18, for
// example, is row 2, column 2. The expected offsets below are worked out this way.
constexpr std::uint16_t W = 8, H = 6;

// The three channels differ for nearly every index, so swapped channels show up: index 5 gives 5,
// 250 and 2.
TRilxPalette grey_palette() {
  TRilxPalette p{};
  for (std::size_t i = 0; i < 256; ++i) p[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
  return p;
}

// Each pixel holds its own offset, so a pixel copied to the wrong place can be seen from its
// value.
Bytes ramp() {
  Bytes p(W * H);
  std::iota(p.begin(), p.end(), std::uint8_t(0));
  return p;
}

TRilx decode(const std::vector<TRilxFrame>& frames) {
  const Bytes file = WriteRilx(grey_palette(), frames);
  return TRilx(file, "t.rlx");
}

// The picture after applying the frames from a zeroed one.
Bytes applied(const std::vector<TRilxFrame>& frames) {
  Bytes p(W * H, 0);
  // Frames build on one another in the order given; a delta changes only the pixels it names and
  // leaves the rest as the previous frame left them.
  for (const TRilxFrame& f : frames) ApplyRilxFrame(f, p, W, H);
  return p;
}

// Each mode is applied over a full frame, so pixels outside its entries must keep their ramp
// value. The rectangle's end column and row are exclusive: 2, 1 to 4, 3 covers columns 2 and 3 of
// rows 1 and 2. A line entry gives its row first, so 5, 5 begins at offset 45.
TEST(Rilx, EachModeChangesThePictureAsItsEntriesSay) {
  Bytes want = ramp();
  struct Case {
    const char* name;
    TRilxFrame frame;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes;
  } cases[] = {
      {"pixels", RilxPixels(W, H, {{0, 200}, {47, 201}, {9, 202}}), {{0, 200}, {47, 201}, {9, 202}}},
      {"2x2", Rilx4Pixel(W, H, {{10, {1, 2, 3, 4}}}), {{10, 1}, {11, 2}, {18, 3}, {19, 4}}},
      {"rect", RilxRect(W, H, 2, 1, 4, 3, Bytes{50, 51, 52, 53}), {{10, 50}, {11, 51}, {18, 52}, {19, 53}}},
      {"lines", RilxLines(W, H, {{5, 5, {60, 61, 62}}, {0, 0, {63}}}), {{45, 60}, {46, 61}, {47, 62}, {0, 63}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes expect = want;
    for (const auto& [at, v] : c.changes) expect[at] = v;
    const Bytes got = applied({RilxFull(W, H, want), c.frame});
    EXPECT_EQ(got, expect);
  }
  // The 4 x 4 block at block (1, 1) covers rows 4 and 5 only in part: it
  // would reach row 7 of a 6-row picture, so it is skipped.
  EXPECT_EQ(applied({RilxFull(W, H, want), Rilx16Pixel(W, H, {{1 | 1 << 8, Bytes(16, 9)}})}), want);
  // Block (1, 0) fits: rows 0 to 3, columns 4 to 7, a row of the entry at a time.
  Bytes block(16);
  std::iota(block.begin(), block.end(), std::uint8_t(100));
  // A block entry has its column in the low byte and its row in the high byte, both in units of 4
  // pixels. Row 2, column 5 of the result is therefore 100 + 8 + 1 = 109.
  const Bytes b = applied({RilxFull(W, H, want), Rilx16Pixel(W, H, {{1, block}})});
  for (std::size_t r = 0; r < H; ++r)
    for (std::size_t c = 0; c < W; ++c)
      EXPECT_EQ(b[r * W + c], r < 4 && c >= 4 ? 100 + 4 * r + (c - 4) : want[r * W + c]) << r << "," << c;
}

// An end row equal to or above the start row still draws the start row, here row 2, columns 1 and
// 2, offsets 17 and 18. The last two data bytes are not used.
TEST(Rilx, RectangleWithEndRowNotBelowItsStartCopiesOneRow) {
  for (std::uint16_t y2 : {1, 2}) {
    const Bytes p = applied({RilxRect(W, H, 1, 2, 3, y2, Bytes{7, 8, 9, 10})});
    Bytes want(W * H, 0);
    want[17] = 7;
    want[18] = 8;
    EXPECT_EQ(p, want) << "y2 " << y2;
  }
}

// All three frames still carry a well-formed entry that would set pixel 3, so only the count or
// the mode holds them back.
TEST(Rilx, FramesOfNoEntriesOrUnknownModesChangeNothing) {
  TRilxFrame none = RilxPixels(W, H, {{3, 9}});
  none.RawDiffCount = 0;
  TRilxFrame negative = none;
  negative.RawDiffCount = -4;
  TRilxFrame unknown = RilxPixels(W, H, {{3, 9}});
  unknown.Mode = 5;
  EXPECT_EQ(applied({none, negative, unknown}), Bytes(W * H, 0));
}

TEST(Rilx, ForgedEntriesOutsideThePictureAreSkippedAndRunsClipped) {
  TRilxFrame past_size = RilxPixels(W, H, {{4, 1}, {5, 2}});
  past_size.RawDiffCount = 1000;  // more entries than its data holds
  // Pixels and blocks are dropped whole when any part falls outside, while rectangles and lines
  // are clipped. The 2x2 block at 41 starts in the last row, so none of it is drawn; the rectangle
  // from 6, 4 keeps columns 6 and 7 of rows 4 and 5. Short data drops a row that is not complete.
  // A line never wraps into the next row: from row 1, column 6 only offsets 14 and 15 are set.
  struct Case {
    const char* name;
    TRilxFrame frame;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes;
  } cases[] = {
      {"pixel past the picture", RilxPixels(W, H, {{48, 1}, {0xFFFFFF, 2}, {3, 3}}), {{3, 3}}},
      {"count past the data", past_size, {{4, 1}, {5, 2}}},
      {"2x2 past the bottom", Rilx4Pixel(W, H, {{41, {1, 2, 3, 4}}, {0xFFFFFF, {5, 6, 7, 8}}}), {}},
      {"4x4 past the right", Rilx16Pixel(W, H, {{2, Bytes(16, 4)}}), {}},
      {"4x4 rows in 16 bits", Rilx16Pixel(W, H, {{0 | 255 << 8, Bytes(16, 4)}}), {}},
      {"rect past the corner", RilxRect(W, H, 6, 4, 10, 9, Bytes(20, 5)), {{38, 5}, {39, 5}, {46, 5}, {47, 5}}},
      {"rect short data", RilxRect(W, H, 0, 0, 4, 3, Bytes{1, 1, 1, 1, 2, 2}), {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"rect left of its start", RilxRect(W, H, 4, 0, 2, 3, Bytes(9, 5)), {}},
      {"line past the row", RilxLines(W, H, {{1, 6, {1, 2, 3, 4}}}), {{14, 1}, {15, 2}}},
      {"line below the picture", RilxLines(W, H, {{6, 0, {1}}, {60000, 60000, {2}}}), {}},
      {"line column past the row", RilxLines(W, H, {{0, 8, {1, 2}}}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes want(W * H, 0);
    for (const auto& [at, v] : c.changes) want[at] = v;
    EXPECT_EQ(applied({c.frame}), want);
  }
  // A line run whose length runs past the frame's data ends the frame.
  TRilxFrame cut = RilxLines(W, H, {{0, 0, {1}}, {1, 0, {2, 2, 2}}});
  // The second run now claims three bytes where two remain. It is dropped whole, not drawn in
  // part, and the run before it stays.
  cut.Data.resize(cut.Data.size() - 1);
  Bytes want(W * H, 0);
  want[0] = 1;
  EXPECT_EQ(applied({cut}), want);
}

TEST(Rilx, DeltasApplyFromTheLastDrawnFrameAndTheClockRunsAt25Fps) {
  const Bytes a = ramp();
  // Both later pictures start from the ramp, so the step from b to c also has to put pixel 6 back
  // from 251 to 6.
  Bytes b = a, c = a;
  b[5] = 250;
  b[6] = 251;
  c[5] = 1;
  c[40] = 2;
  TRilx v = decode({RilxFull(W, H, a), RilxDelta(W, H, a, b), RilxDelta(W, H, b, c)});
  ASSERT_TRUE(v.Ready()) << v.Error();
  EXPECT_EQ(v.Width(), W);
  EXPECT_EQ(v.Height(), H);
  // A frame lasts 0.04 s, so 0.1 s is two and a half frames and the clock stands on frame 2.
  ASSERT_TRUE(v.Idle(0.1));  // 0.1 s: frames 0, 1 and 2 applied in order
  EXPECT_EQ(v.Frame(), 2);
  EXPECT_EQ(v.Picture8(), c);
  EXPECT_FALSE(v.Finished());
  // The 24-bit picture: palette colours (blue, green, red), bottom row first.
  const std::uint8_t* rgb = v.GetRGB();
  const TRilxPalette pal = grey_palette();
  for (std::size_t j = 0; j < H; ++j)
    for (std::size_t x = 0; x < W; ++x) {
      // Row j lies at row H - 1 - j of the 24-bit picture, so the top left pixel begins at byte 5
      // * 8 * 3 = 120.
      const std::uint8_t* px = rgb + ((H - 1 - j) * W + x) * 3;
      const auto& col = pal[c[j * W + x]];
      ASSERT_EQ(px[0], col[2]);
      ASSERT_EQ(px[1], col[1]);
      ASSERT_EQ(px[2], col[0]);
    }
  // Unlike GetRGB this picture has its top row first and its channels in palette order, with an
  // opaque alpha. Pixel 5 has index 1, so its second byte is 254.
  const std::vector<std::uint8_t> rgba = v.FrameRGBA();
  EXPECT_EQ(rgba[0], pal[c[0]][0]);
  EXPECT_EQ(rgba[4 * 5 + 1], pal[1][1]);
  EXPECT_EQ(rgba[3], 255);
  // Past the end: no new picture, the clock stays on the last frame.
  EXPECT_FALSE(v.Idle(1));
  EXPECT_EQ(v.Frame(), 2);
  EXPECT_TRUE(v.Finished());
  // Restart draws frame 0 on top of the last picture.
  v.Restart();
  // After a restart the first picture is due at once, even with no time passed. Frame 0 is a full
  // one, so nothing of the last picture shows through.
  ASSERT_TRUE(v.Idle(0));
  EXPECT_EQ(v.Frame(), 0);
  EXPECT_EQ(v.Picture8(), a);
  // The time left over from before the restart stays: the next frame comes
  // within 0.04 s.
  int steps = 0;
  while (!v.Idle(0.005)) ++steps;
  // Each step is 0.005 s, so fewer than eight refusals mean that frame 1 came within 0.04 s.
  EXPECT_LT(steps, 8);
  EXPECT_EQ(v.Frame(), 1);
  EXPECT_EQ(v.Picture8(), b);
}

TEST(Rilx, DeltaWriterMatchesEveryPictureOfAnAnimation) {
  constexpr std::uint16_t w = 40, h = 30;
  std::vector<Bytes> pictures, rgbs;
  std::vector<TRilxFrame> frames;
  for (int k = 0; k < 6; ++k) {
    Bytes rgb(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
      const int x = int(i % w), y = int(i / w);
      // A disc about 7 pixels in radius moves 5 pixels right with each picture, so neighbouring
      // pictures differ only around it. The background gradients stay below 256: at most 39 * 6 =
      // 234 and 29 * 8 = 232.
      const bool in = (x - 5 * k) * (x - 5 * k) + (y - 15) * (y - 15) < 50;
      rgb[3 * i] = in ? 250 : std::uint8_t(x * 6);
      rgb[3 * i + 1] = in ? 200 : 10;
      rgb[3 * i + 2] = std::uint8_t(y * 8);
    }
    pictures.push_back(QuantizeTo332(rgb));
    rgbs.push_back(rgb);
    // Each delta is taken between quantised pictures, since those are what the player holds; a
    // delta from the raw colours would not fit its state.
    frames.push_back(k == 0 ? RilxFull(w, h, pictures[0]) : RilxDelta(w, h, pictures[std::size_t(k - 1)], pictures.back()));
  }
  // Writing the video in one call must give the same bytes as building the frames by hand.
  EXPECT_EQ(WriteRilxVideo(rgbs, w, h), WriteRilx(RilxPalette332(), frames));
  TRilx v(WriteRilxVideo(rgbs, w, h), "anim.rlx");
  ASSERT_TRUE(v.Ready()) << v.Error();
  for (int k = 0; k < 6; ++k) {
    // The frames are asked for in order, so every delta is applied to the picture it was made
    // from.
    v.DrawFrame(k);
    EXPECT_EQ(v.Picture8(), pictures[std::size_t(k)]) << "frame " << k;
  }
  EXPECT_LT(frames[3].Data.size(), pictures[3].size() / 2);  // a delta, not a picture
}

// Lays a 32-bit value into the file.
void poke32(Bytes& f, std::size_t at, std::uint32_t v) {
  // The lowest byte goes first. The value overwrites four bytes in place, so the file must already
  // reach at + 4.
  for (int i = 0; i < 4; ++i) f[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

TEST(Rilx, DamagedFilesAreNotReady) {
  const Bytes good = WriteRilx(grey_palette(), {RilxFull(W, H, ramp()), RilxPixels(W, H, {{1, 2}})});
  constexpr std::size_t kBlock = 1028;  // the first frame block
  // Each fault is a piece of the expected message. A file without frames has no picture size and
  // fails just like one of width 0, and the huge picture is refused for its dimensions although
  // its frame has no entries.
  struct Case {
    const char* name;
    Bytes file;
    const char* fault;
  } cases[] = {
      {"no frames", WriteRilx(grey_palette(), {}), "picture size 0"},
      {"trailer", WriteRilx(grey_palette(), {RilxFull(W, H, ramp())}, 1234), "bad trailer"},
      {"no trailer", Bytes(good.begin(), good.end() - 4), "no trailer"},
      {"cut header", Bytes(good.begin(), good.begin() + 600), "header"},
      {"cut frame", Bytes(good.begin(), good.begin() + kBlock + 30), "runs past the end"},
      {"width 0", WriteRilx(grey_palette(), {RilxFull(0, H, ramp())}), "picture size 0"},
      {"huge", WriteRilx(grey_palette(), {RilxPixels(65535, 65535, {})}), "too large"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRilx v(c.file, "bad.rlx");
    EXPECT_FALSE(v.Ready());
    EXPECT_EQ(v.GetRGB(), nullptr);
    EXPECT_NE(v.Error().find(c.fault), std::string::npos) << v.Error();
    // The message has to begin with the name the file was opened under.
    EXPECT_EQ(v.Error().rfind("bad.rlx: ", 0), 0u);
    EXPECT_FALSE(v.Idle(1));  // never advances
  }
  // Each case changes one field of a good file: the frame count at byte 0, the block length at
  // kBlock or the data size 20 bytes further on. A data size with its top bit set is reported as
  // running past the end, whereas such a frame count has a message of its own.
  struct Forged {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    const char* fault;
  } forged[] = {
      {"frame count", 0, 0x7FFFFFFF, "ends inside the frame header"},
      {"negative count", 0, 0x80000000, "negative frame count"},
      {"data size", kBlock + 20, 0x7FFFFFF0, "runs past the end"},
      {"negative size", kBlock + 20, 0xFFFFFFFF, "runs past the end"},
      {"block shorter than its data", kBlock, 12, "bad block length"},
      {"block past the file", kBlock, 0x40000000, "bad block length"},
  };
  for (const Forged& c : forged) {
    SCOPED_TRACE(c.name);
    // A new copy for each case, so that one forged field does not carry over into the next.
    Bytes f = good;
    poke32(f, c.at, c.value);
    TRilx v(f, "bad.rlx");
    EXPECT_FALSE(v.Ready());
    EXPECT_NE(v.Error().find(c.fault), std::string::npos) << v.Error();
  }
  // Bytes skipped at the end of a longer block are allowed.
  Bytes padded = WriteRilx(grey_palette(), {RilxPixels(W, H, {{1, 2}})});
  // The block length counts what comes after it: 20 more header bytes, the 4 bytes of the one
  // pixel entry and 3 of padding, 27 in all.
  poke32(padded, kBlock, 20 + 4 + 3);
  // The padding goes in before the last four bytes, because the trailer has to stay at the very
  // end of the file.
  padded.insert(padded.end() - 4, {0, 0, 0});
  EXPECT_TRUE(TRilx(padded, "pad.rlx").Ready());
}

}  // namespace
