/*
 * Loads a whole palette video and rebuilds its pictures by replaying the frames' changes. The
 * constructor runs Read, which copies out the palette and the frames and sets FReady after its
 * last check; the picture buffers are made only then. DrawFrame applies the frames after
 * FLastFrame through ApplyRilxFrame, which picks a routine by mode, and Convert then turns the
 * indices into colours. A frame may hold only changes to the picture before it, so frames must be
 * applied in order.
 */
#include "media/srilx.h"

#include <algorithm>
#include <cstring>

namespace media {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// One frame's data with the picture it draws into.
struct Target {
  // Cut by ApplyRilxFrame to the picture's width x height. Rows are placed by the frame's own
  // pitch, which may differ from the picture's width, so writes are checked against this size.
  std::span<std::uint8_t> P;
  std::size_t pitch;  // the frame's Width
  std::span<const std::uint8_t> data;
  std::int32_t count;  // RawDiffCount
};

// Copies up to n bytes to (row, col), cut at the row's end and the picture's.
void put_run(const Target& t, std::size_t row, std::size_t col, const std::uint8_t* src, std::size_t n) {
  // Also keeps the subtraction below from wrapping. With a pitch of 10, a run of 5 at column 7 is
  // cut to 3.
  if (col >= t.pitch) return;
  n = std::min(n, t.pitch - col);
  const std::size_t at = row * t.pitch + col;
  if (at >= t.P.size()) return;
  n = std::min(n, t.P.size() - at);
  std::memcpy(t.P.data() + at, src, n);
}

void draw_CM_full(const Target& t) {
  const std::size_t n = std::min(t.data.size() / 4 * 4, t.P.size());
  std::memcpy(t.P.data(), t.data.data(), n);
}

void draw_CM_pixel(const Target& t) {
  const std::size_t n = std::min(std::size_t(t.count), t.data.size() / 4);
  for (std::size_t i = 0; i < n; ++i) {
    // Bytes 07 2C 01 00 read as 0x00012C07: P[300] becomes 7.
    const std::uint32_t v = le32(&t.data[4 * i]);
    if ((v >> 8) < t.P.size()) t.P[v >> 8] = std::uint8_t(v);
  }
}

void draw_CM_4pixel(const Target& t) {
  const std::size_t n = std::min(std::size_t(t.count), t.data.size() / 7);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* e = &t.data[7 * i];
    const std::size_t o = std::size_t(e[0]) | std::size_t(e[1]) << 8 | std::size_t(e[2]) << 16;
    if (o + t.pitch + 1 >= t.P.size()) continue;
    t.P[o] = e[3];
    t.P[o + 1] = e[4];
    t.P[o + t.pitch] = e[5];
    t.P[o + t.pitch + 1] = e[6];
  }
}

void draw_CM_16pixel(const Target& t) {
  const std::size_t n = std::min(std::size_t(t.count), t.data.size() / 18);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* e = &t.data[18 * i];
    const std::size_t col = 4 * std::size_t(e[0]);
    // The product wraps at 16 bits before it is multiplied by 4: y = 200 with W = 400 gives 80000
    // - 65536 = 14464, so the offset is 57856 plus the column.
    const std::size_t o = col + 4 * std::size_t(std::uint16_t(e[1] * t.pitch));
    if (col + 4 > t.pitch || o + 3 * t.pitch + 4 > t.P.size()) continue;
    for (std::size_t r = 0; r < 4; ++r) std::memcpy(t.P.data() + o + r * t.pitch, e + 2 + 4 * r, 4);
  }
}

void draw_CM_floatrect(const Target& t) {
  if (t.data.size() < 8) return;
  const std::uint8_t* d = t.data.data();
  const std::size_t x1 = le16(d), y1 = le16(d + 2), x2 = le16(d + 4), y2 = le16(d + 6);
  if (x2 < x1) return;
  const std::size_t w = x2 - x1;
  std::size_t at = 8;
  std::size_t r = y1;
  // The test comes last, so one row is tried even when y2 <= y1. The data advances by the full w
  // even where put_run cuts the row.
  do {
    if (t.data.size() - at < w) return;
    put_run(t, r, x1, d + at, w);
    at += w;
    ++r;
  } while (r < y2);
}

void draw_CM_lines(const Target& t) {
  std::size_t at = 0;
  for (std::int32_t i = 0; i < t.count; ++i) {
    if (t.data.size() - at < 6) return;
    const std::uint8_t* e = t.data.data() + at;
    const std::size_t row = le16(e), col = le16(e + 2), n = le16(e + 4);
    at += 6;
    // The offset moves only after a check, so this subtraction cannot wrap. Entries drawn before a
    // short one stay.
    if (t.data.size() - at < n) return;
    put_run(t, row, col, t.data.data() + at, n);
    at += n;
  }
}

struct ModeRoutine {
  std::uint16_t mode;
  void (*draw)(const Target&);
};
constexpr ModeRoutine kModes[] = {{0, draw_CM_full},     {2, draw_CM_pixel},     {3, draw_CM_4pixel},
                                  {4, draw_CM_16pixel},  {8, draw_CM_floatrect}, {9, draw_CM_lines}};

}  // namespace

void ApplyRilxFrame(const TRilxFrame& f, std::span<std::uint8_t> picture, std::int32_t width, std::int32_t height) {
  // Mode 0 takes its length from the data alone, so it is drawn whatever its count.
  if (f.Mode != 0 && f.RawDiffCount <= 0) return;
  const std::size_t n = std::min(picture.size(), std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)));
  const Target t{picture.first(n), f.Width, f.Data, f.RawDiffCount};
  for (const ModeRoutine& m : kModes)
    if (m.mode == f.Mode) m.draw(t);
}

TRilx::TRilx(std::span<const std::uint8_t> file, const std::string& file_name) {
  Read(file, file_name);
  if (FReady) {
    FFBuffer8.assign(std::size_t(FWidth) * std::size_t(FHeight), 0);
    FFBuffer24.assign(FFBuffer8.size() * 3, 0);
  } else {
    // Read may have stored some frames before it failed; without this FrameCount would still
    // report them.
    FFrames.clear();
  }
  FFinished = false;
}

void TRilx::Read(std::span<const std::uint8_t> file, const std::string& file_name) {
  if (file.size() < 4 + 1024) return Fail(file_name, "the file ends inside its header");
  const std::int32_t count = std::int32_t(le32(file.data()));
  if (count < 0) return Fail(file_name, "negative frame count " + std::to_string(count));
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint8_t* e = file.data() + 4 + 4 * i;
    FPalette[i] = {e[2], e[1], e[0]};
  }
  std::size_t pos = 4 + 1024;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string where = "frame " + std::to_string(i) + ": ";
    if (file.size() - pos < 24) return Fail(file_name, where + "the file ends inside the frame header");
    const std::uint8_t* h = file.data() + pos;
    const std::int32_t len = std::int32_t(le32(h));
    TRilxFrame f;
    f.Width = le16(h + 8);
    f.Height = le16(h + 10);
    f.Mode = le16(h + 12);
    f.RawDiffCount = std::int32_t(le32(h + 16));
    f.Size = std::int32_t(le32(h + 20));
    if (f.Size < 0 || std::size_t(f.Size) > file.size() - pos - 24)
      return Fail(file_name, where + "data size " + std::to_string(f.Size) + " runs past the end of the file");
    // 20 is the frame header without L itself: a Size of 100 needs an L of at least 120. A
    // negative L also fails here, before the cast.
    if (len < 20 + f.Size || std::size_t(len) > file.size() - pos - 4)
      return Fail(file_name, where + "bad block length " + std::to_string(len));
    f.Data.assign(h + 24, h + 24 + f.Size);
    if (FFrames.empty()) {
      FWidth = f.Width;
      FHeight = f.Height;
    }
    FFrames.push_back(std::move(f));
    // Steps by L and not by Size. L was checked against the bytes left, so pos stays within the
    // file and the subtractions above cannot wrap.
    pos += 4 + std::size_t(len);
  }
  if (file.size() - pos < 4) return Fail(file_name, "no trailer");
  if (std::int32_t(le32(file.data() + pos)) != kRilxTrailer) return Fail(file_name, "bad trailer");
  if (FWidth == 0 || FHeight == 0) return Fail(file_name, "picture size 0");
  if (FWidth > kMaxFrameVideoSide || FHeight > kMaxFrameVideoSide)
    return Fail(file_name, "picture of " + std::to_string(FWidth) + " x " + std::to_string(FHeight) + " is too large");
  FReady = true;
}

void TRilx::DrawFrame(std::int32_t frame) {
  if (!FReady) return;
  // A number past the end shows the last frame. One at or before FLastFrame skips the loop and
  // leaves the indices as they are.
  frame = std::min(frame, FrameCount() - 1);
  for (std::int32_t i = FLastFrame + 1; i <= frame; ++i)
    ApplyRilxFrame(FFrames[std::size_t(i)], FFBuffer8, FWidth, FHeight);
  if (frame > FLastFrame) FLastFrame = frame;
  Convert();
}

void TRilx::Convert() {
  const std::size_t w = std::size_t(FWidth), h = std::size_t(FHeight);
  for (std::size_t j = 0; j < h; ++j) {
    const std::uint8_t* src = FFBuffer8.data() + j * w;
    // Turns the rows over: with h = 3, row 0 goes to row 2. Rows are packed without padding.
    std::uint8_t* dst = FFBuffer24.data() + (h - 1 - j) * w * 3;
    for (std::size_t x = 0; x < w; ++x, dst += 3) std::memcpy(dst, FPalette[src[x]].data(), 3);
  }
}

}  // namespace media
