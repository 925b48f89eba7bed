/*
 * Decodes text-art animations, stored as grids of glyph numbers, and renders them as blue, green,
 * red pictures with one shared font. The TASCII constructor loads the font, picks one of two
 * readers by the header and allocates FFrameBuf, which drawing needs. GlyphGrid expands the runs
 * of a stored frame and, when doubling, fills the gaps through a table of glyph mixes; DrawFrame
 * then copies glyph pictures into the buffer. Idle and DoExport both draw into that same buffer
 * and can add a glow. Glyphs and buffer keep their bottom row first.
 */
#include "media/sascii.h"

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/sfilehandler.h"
#include "render/png_read.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace media {

// Shared by every TASCII object: Font holds the glyph pixels, Brightness their cell sums, and BT
// the character code that stands between two glyphs.
TASCIIFontState ASCIIFont;

namespace {

constexpr char kFontPicture[] = "interface\\PANX\\ascii.png";
constexpr char kFontBright[] = "interface\\PANX\\ascii.bright";
constexpr std::int32_t kFontW = 16 * kGlyphW, kFontH = 14 * kGlyphH;
// Bounds the frame list in ReadOlder, where a single record with a high frame number could
// otherwise demand a huge run of empty entries that no file bytes back.
constexpr std::size_t kMaxFrames = std::size_t(1) << 20;
constexpr std::size_t kCells = kBrightCols * kBrightRows;

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// n * 49 / 60 rounded to the nearest integer, halves to even.
std::int32_t scale_brightness(std::int32_t n) {
  // 30 gives 1470 / 60 = 24 remainder 30, a half, and stays at the even 24; 90 gives 73 remainder
  // 30 and goes up to 74.
  const std::int32_t q = n * 49 / 60, r = n * 49 % 60;
  return r * 2 > 60 || (r * 2 == 60 && (q & 1)) ? q + 1 : q;
}

// Cuts glyph i out of the font sheet, 16 glyphs to a line, and sums its brightness per cell. It
// checks no bounds: SetASCIIFont must have verified the sheet's size first.
void load_char(std::span<const std::uint8_t> bgr, std::int32_t width, int i) {
  auto& glyph = ASCIIFont.Font[std::size_t(i)];
  std::array<std::int32_t, kCells> sums{};
  for (int y = 0; y < kGlyphH; ++y) {
    // The sheet is top row first and the glyph bottom row first, so y counts upwards from the
    // glyph's last sheet row. Glyph 17 lies in the second line, second column.
    const std::size_t row = std::size_t(i / 16 * kGlyphH + kGlyphH - 1 - y);
    const std::uint8_t* src = bgr.data() + row * std::size_t(width) * 3 + std::size_t(i % 16) * kGlyphW * 3;
    std::memcpy(glyph.data() + y * kGlyphW * 3, src, kGlyphW * 3);
    for (int p = 0; p < kGlyphW; ++p) {
      const int b = (src[3 * p] + src[3 * p + 1] + src[3 * p + 2]) / 3;
      // Multiplying before dividing spreads the pixels over the cells in whole numbers, even where
      // the glyph's size is no multiple of the cell grid.
      sums[std::size_t(y * kBrightRows / kGlyphH * kBrightCols + p * kBrightCols / kGlyphW)] += b;
    }
  }
  for (std::size_t c = 0; c < kCells; ++c) ASCIIFont.Brightness[std::size_t(i)][c] = scale_brightness(sums[c]);
}

// A PNG as blue, green, red rows, top first; false when it is none.
bool decode_png_bgr(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& bgr, std::int32_t& w,
                    std::int32_t& h) {
  return render::DecodePNG(file, PNG_FORMAT_BGR, bgr, w, h);
}

// Box blurs of radius r; values before the first of a row (column) count
// 0, values after its last count as the last.  Each output is the rounded
// average (sum + r) / (2r + 1): an odd divisor never leaves a half.  The
// averages of every possible sum are looked up.
std::vector<std::uint8_t> averages(int r) {
  const std::uint32_t d = std::uint32_t(2 * r + 1);
  // A window of 2r + 1 bytes sums to at most 255 * (2r + 1), so this size covers every index. With
  // r = 2, sum 7 gives 9 / 5 = 1 and sum 8 gives 10 / 5 = 2.
  std::vector<std::uint8_t> t(255 * d + 1);
  for (std::uint32_t s = 0; s < t.size(); ++s) t[s] = std::uint8_t((s + std::uint32_t(r)) / d);
  return t;
}

void blur_rows(std::vector<std::uint8_t>& plane, std::vector<std::uint8_t>& out, std::size_t w, std::size_t h, int r) {
  const std::vector<std::uint8_t> avg = averages(r);
  const std::size_t R = std::size_t(r);
  // The row between r zeros and r + 1 copies of its last value.
  std::vector<std::uint8_t> padded(w + 2 * R + 1, 0);
  // For output i the window is padded[i] to padded[i + 2R], centred on in[i]. The last step still
  // reads padded[w + 2R], hence the one extra element. The width must be at least 1, because in[w
  // - 1] is read.
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* in = plane.data() + y * w;
    std::uint8_t* o = out.data() + y * w;
    std::memcpy(padded.data() + R, in, w);
    std::fill(padded.begin() + std::ptrdiff_t(R + w), padded.end(), in[w - 1]);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i <= 2 * R; ++i) sum += padded[i];
    for (std::size_t i = 0; i < w; ++i) {
      o[i] = avg[sum];
      // The difference may wrap below zero, but unsigned arithmetic brings the sum back to its
      // true value.
      sum += std::uint32_t(padded[i + 2 * R + 1]) - padded[i];
    }
  }
  // The result ends up in plane and the old contents in out, so both must have the same size and
  // the next pass can reuse them.
  plane.swap(out);
}

// The same down the columns, one running sum a column, a row at a time.
void blur_columns(std::vector<std::uint8_t>& plane, std::vector<std::uint8_t>& out, std::vector<std::uint32_t>& sums,
                  std::size_t w, std::size_t h, int r) {
  const std::vector<std::uint8_t> avg = averages(r);
  // Gives null above the picture, which callers count as zeros, and the last row for anything
  // below it.
  const auto row = [&](std::ptrdiff_t y) -> const std::uint8_t* {
    return y < 0 ? nullptr : plane.data() + std::min(std::size_t(y), h - 1) * w;
  };
  sums.assign(w, 0);
  for (std::ptrdiff_t y = -r; y <= r; ++y)
    if (const std::uint8_t* p = row(y))
      for (std::size_t x = 0; x < w; ++x) sums[x] += p[x];
  for (std::size_t y = 0; y < h; ++y) {
    std::uint8_t* o = out.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) o[x] = avg[sums[x]];
    // The row entering the window is never above the picture, since y + r + 1 is at least 1; only
    // the leaving row can be null.
    const std::uint8_t* add = row(std::ptrdiff_t(y) + r + 1);
    const std::uint8_t* sub = row(std::ptrdiff_t(y) - r);
    for (std::size_t x = 0; x < w; ++x) sums[x] += std::uint32_t(add[x]) - (sub ? sub[x] : 0u);
  }
  plane.swap(out);
}

// The glyph stream of one frame: runs expanded, background once the data ends.
struct GlyphReader {
  const std::vector<std::uint8_t>& data;
  std::size_t pos = 0;
  std::int32_t count = 0;
  std::uint8_t cur = 0;
  // A run still being repeated counts as data even when all bytes are consumed, so callers must
  // not test pos alone.
  bool done() const { return count == 0 && pos >= data.size(); }
  // Byte 255 opens a run of a length and a glyph: 255, 3, 5 yields 5, 5, 5. The first copy is
  // returned at once, so count holds length - 1, and a length of 0 still yields one glyph.
  std::uint8_t next() {
    if (count != 0) {
      --count;
      return cur;
    }
    if (pos >= data.size()) return 0;
    cur = data[pos++];
    if (cur == 255) {
      // A run cut off by the end of the data yields background and ends the stream.
      if (data.size() - pos < 2) {
        pos = data.size();
        return cur = 0;
      }
      count = std::max(data[pos] - 1, 0);
      cur = data[pos + 1];
      pos += 2;
    }
    return cur;
  }
};

// BT holds character codes, which start at 32, while grids hold glyph numbers from 0. Glyph
// numbers outside the font and table entries below 32 become background.
std::uint8_t blend(std::uint8_t a, std::uint8_t b) {
  if (a >= kGlyphs || b >= kGlyphs) return 0;
  const std::uint8_t code = ASCIIFont.BT[std::size_t(a) * kGlyphs + b];
  return code >= 32 ? std::uint8_t(code - 32) : 0;
}

// The frame's grid doubled in place (see the header).
std::vector<std::uint8_t> double_grid(const std::vector<std::uint8_t>& g, std::int32_t w, std::int32_t h) {
  const std::size_t W = std::size_t(2 * w), H = std::size_t(2 * h);
  std::vector<std::uint8_t> d(W * H, 0);
  for (std::size_t r = 0; r < std::size_t(h); ++r) {
    std::uint8_t* row = d.data() + 2 * r * W;
    // Source glyphs land on even columns of even rows; the odd ones are mixed from their
    // neighbours. A row a, b becomes a, mix(a, b), b, b, as the last column has no right neighbour
    // and repeats.
    for (std::size_t c = 0; c < std::size_t(w); ++c) row[2 * c] = g[r * std::size_t(w) + c];
    for (std::size_t c = 1; c + 2 < W; c += 2) row[c] = blend(row[c - 1], row[c + 1]);
    row[W - 1] = row[W - 2];
  }
  // Runs after all even rows are complete, because each odd row mixes the finished rows above and
  // below it, including their mixed columns. The bottom row has nothing below and is a copy.
  for (std::size_t r = 1; r + 2 < H; r += 2) {
    const std::uint8_t* above = d.data() + (r - 1) * W;
    const std::uint8_t* below = d.data() + (r + 1) * W;
    std::uint8_t* row = d.data() + r * W;
    for (std::size_t c = 0; c + 1 < W; ++c) row[c] = blend(above[c], below[c]);
    row[W - 1] = above[W - 1];
  }
  std::memcpy(d.data() + (H - 1) * W, d.data() + (H - 2) * W, W);
  return d;
}

}  // namespace

// Needs Brightness filled for every glyph. For each pair it picks the glyph whose cells lie
// nearest, by squared distance, to the average of the two.
void MakeASCIIBrightnessTable() {
  // Brightness values stay below 1,000 and mixes below 256, so every sum
  // of 98 products fits 32 bits (and the loops vectorise).
  const auto& B = ASCIIFont.Brightness;
  // The squared length of each glyph is the same for every pair, so computing it once leaves only
  // the dot product for the innermost search.
  std::array<std::int32_t, kGlyphs> norm{};
  for (std::size_t c = 0; c < kGlyphs; ++c)
    for (std::int32_t v : B[c]) norm[c] += v * v;
  std::array<std::int32_t, kCells> m{};
  // The mix is symmetric, so each unordered pair is searched once.
  for (std::size_t x = 0; x < kGlyphs; ++x) {
    for (std::size_t y = x; y < kGlyphs; ++y) {
      std::int32_t mm = 0;
      for (std::size_t k = 0; k < kCells; ++k) {
        m[k] = ((B[x][k] & 255) + (B[y][k] & 255)) >> 1;
        mm += m[k] * m[k];
      }
      // The sum of squares |b - m|^2 = |b|^2 - 2 b.m + |m|^2.
      std::int32_t best = 100000000;
      int best_code = 0;
      for (std::size_t c = 0; c < kGlyphs; ++c) {
        std::int32_t dot = 0;
        for (std::size_t k = 0; k < kCells; ++k) dot += B[c][k] * m[k];
        const std::int32_t dist = norm[c] - 2 * dot + mm;
        // The strict comparison lets the lowest code win among equally near glyphs, which keeps
        // the table reproducible.
        if (dist < best) {
          best = dist;
          best_code = int(c) + 32;
        }
      }
      ASCIIFont.BT[x * kGlyphs + y] = std::uint8_t(best_code);
      ASCIIFont.BT[y * kGlyphs + x] = std::uint8_t(best_code);
    }
  }
}

// Installs a font from a tightly packed sheet, top row first. A sheet that is too small is refused
// before anything in ASCIIFont changes.
bool SetASCIIFont(std::span<const std::uint8_t> bgr, std::int32_t width, std::int32_t height,
                  const std::vector<std::uint8_t>* bright) {
  if (width < kFontW || height < kFontH || bgr.size() < std::size_t(width) * std::size_t(height) * 3) return false;
  for (int i = 0; i < kGlyphs; ++i) load_char(bgr, width, i);
  ASCIIFont.Loaded = true;
  if (bright) {
    // Clearing first means that a short table leaves the remaining pairs at 0, which blend turns
    // into background.
    std::fill(ASCIIFont.BT.begin(), ASCIIFont.BT.end(), 0);
    std::copy_n(bright->begin(), std::min(bright->size(), kBrightFileCells), ASCIIFont.BT.begin());
  } else {
    MakeASCIIBrightnessTable();
  }
  return true;
}

void LoadASCIIFont() {
  // After a failed load Loaded stays unset, so the next TASCII constructed tries again.
  if (ASCIIFont.Loaded) return;
  foundation::TKQStream s = foundation::KQ_FileLoader(kFontPicture, false);
  if (!s) return;
  std::vector<std::uint8_t> bgr;
  std::int32_t w = 0, h = 0;
  if (!decode_png_bgr(ReadAllBytes(*s), bgr, w, h) || w < kFontW || h < kFontH) {
    foundation::DebugLog(foundation::LOG_DX, std::string(kFontPicture) + ": not a font picture of at least 128 x 210");
    return;
  }
  std::vector<std::uint8_t> bright;
  foundation::TKQStream b = foundation::KQ_FileLoader(kFontBright, false);
  if (b) bright = ReadAllBytes(*b);
  // Null, rather than an empty vector, tells SetASCIIFont to compute the table; an empty vector
  // would leave every mix as background.
  SetASCIIFont(bgr, w, h, b ? &bright : nullptr);
}

// Affects existing TASCII objects too, since they draw from the same state; the next one
// constructed goes through loading again.
void ResetASCIIFont() { ASCIIFont = TASCIIFontState{}; }

// Picks three box blurs that together approximate a Gaussian of the given sigma, using two
// neighbouring odd widths. For sigma 5 the root is 10.05, so the widths are 9 and 11; mi = -60 /
// -40 = 1.5 rounds to m = 2, giving radii 4, 4, 5. Sigma 0 gives three radii of 0, no blur.
std::array<int, 3> GlowBoxRadii(double sigma) {
  int wl = int(std::sqrt(12 * sigma * sigma / 3 + 1));
  // Widths must be odd for a box to have a centre pixel and a whole radius.
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double mi = (12 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4);
  const int m = int(std::nearbyint(mi));  // the default rounding: halves to even
  std::array<int, 3> r{};
  for (int i = 0; i < 3; ++i) r[std::size_t(i)] = ((i < m ? wl : wu) - 1) / 2;
  return r;
}

// Works on the green channel alone; blue and red stay as they are. Pictures of no size or with too
// short a buffer are left untouched.
void AddGlow(std::span<std::uint8_t> picture, std::int32_t w, std::int32_t h, double sigma) {
  if (w <= 0 || h <= 0 || picture.size() < std::size_t(w) * std::size_t(h) * 3) return;
  const std::size_t W = std::size_t(w), H = std::size_t(h);
  std::vector<std::uint8_t> plane(W * H);
  for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = picture[3 * i + 1];
  std::vector<std::uint8_t> out(plane.size());
  std::vector<std::uint32_t> sums;
  for (int r : GlowBoxRadii(sigma)) {
    blur_rows(plane, out, W, H, r);
    blur_columns(plane, out, sums, W, H, r);
  }
  for (std::size_t i = 0; i < plane.size(); ++i) {
    std::uint8_t& g = picture[3 * i + 1];
    // The original is dimmed by 60 before its blurred copy is added: green 200 with a blurred 90
    // becomes 140 + 90 = 230. Both ends are clamped, as the sum can pass 255.
    g = std::uint8_t(std::min(255, std::max(0, g - 60) + plane[i]));
  }
}

// ---- TASCII -----------------------------------------------------------------------------------

TASCII::TASCII(std::span<const std::uint8_t> file, const std::string& file_name, bool doubled) : FDouble(doubled) {
  LoadASCIIFont();
  // The length test comes first, so ReadCurrent can read its fixed fields up to byte 20 unchecked.
  // Anything without this header is tried as the older layout.
  const bool current = file.size() >= 21 && file[0] == 6 && std::memcmp(file.data() + 1, FRM_HEADER_ID, 6) == 0;
  if (current) ReadCurrent(file, file_name);
  else ReadOlder(file, file_name);
  if (FReady && !ASCIIFont.Loaded) Fail(file_name, std::string("no text-art font ") + kFontPicture);
  // The readers set the undoubled size, so doubling comes after them and before the size limit,
  // which then applies to the final picture.
  if (FReady && FDouble) {
    FWidth *= 2;
    FHeight *= 2;
  }
  if (FReady && (FWidth > kMaxFrameVideoSide || FHeight > kMaxFrameVideoSide))
    Fail(file_name, "picture of " + std::to_string(FWidth) + " x " + std::to_string(FHeight) + " is too large");
  if (FReady) FFrameBuf.assign(std::size_t(FWidth) * std::size_t(FHeight) * 3, 0);
  else FFrames.clear();
  FFinished = false;
}

void TASCII::ReadCurrent(std::span<const std::uint8_t> file, const std::string& file_name) {
  if (file[8] != 0) return Fail(file_name, "the header's Zero field is " + std::to_string(file[8]));
  const std::int32_t count = std::int32_t(le32(&file[9]));
  const std::int32_t w = std::int32_t(le32(&file[13])), h = std::int32_t(le32(&file[17]));
  if (count < 0) return Fail(file_name, "negative frame count " + std::to_string(count));
  // Comparing with the limit divided by the glyph size keeps the later products from overflowing.
  if (w <= 0 || h <= 0 || w > kMaxFrameVideoSide / kGlyphW || h > kMaxFrameVideoSide / kGlyphH)
    return Fail(file_name, "bad size of " + std::to_string(w) + " x " + std::to_string(h) + " characters");
  std::size_t pos = 21;
  for (std::int32_t i = 0; i < count; ++i) {
    // pos never exceeds the file size, so the subtraction cannot wrap. Each frame takes at least
    // these four bytes, so the file's length also bounds the loop for an overstated count.
    if (file.size() - pos < 4) return Fail(file_name, "the file ends before frame " + std::to_string(i));
    const std::int32_t s = std::int32_t(le32(&file[pos]));
    pos += 4;
    if (s < 0 || std::size_t(s) > file.size() - pos)
      return Fail(file_name, "frame " + std::to_string(i) + " runs past the end of the file");
    if (s == 0) {
      // An empty frame keeps its place in the list, so later frame numbers stay right; it is drawn
      // black.
      FFrames.push_back(nullptr);
      continue;
    }
    auto f = std::make_unique<TASCII_Frame>();
    f->Width = std::int16_t(w);
    f->Height = std::int16_t(h);
    f->Size = s;
    f->Data.assign(&file[pos], &file[pos] + s);
    pos += std::size_t(s);
    FFrames.push_back(std::move(f));
  }
  FWidth = w * kGlyphW;
  FHeight = h * kGlyphH;
  FReady = true;
}

// Each record has a 13-byte head, Size bytes of data and 4 more bytes that are skipped. The head
// holds the frame number at 0, width at 5, height at 7 and data size at 9.
void TASCII::ReadOlder(std::span<const std::uint8_t> file, const std::string& file_name) {
  if (file.size() < 4) return Fail(file_name, "the file ends inside its header");
  const std::int32_t count = std::int32_t(le32(file.data()));
  if (count < 0) return Fail(file_name, "negative frame count " + std::to_string(count));
  std::size_t pos = 4;
  std::int64_t previous = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string where = "frame " + std::to_string(i);
    if (file.size() - pos < 13) return Fail(file_name, "the file ends inside " + where);
    const std::uint8_t* p = &file[pos];
    const std::int64_t number = std::int32_t(le32(p));
    auto f = std::make_unique<TASCII_Frame>();
    f->Width = std::int16_t(p[5] | p[6] << 8);
    f->Height = std::int16_t(p[7] | p[8] << 8);
    f->Size = std::int32_t(le32(p + 9));
    pos += 13;
    if (f->Size < 0 || std::size_t(f->Size) > file.size() - pos || file.size() - pos - std::size_t(f->Size) < 4)
      return Fail(file_name, where + " runs past the end of the file");
    // Skipped numbers become empty frames: 3 after 0 inserts two. A number that repeats or goes
    // back inserts none, and the frame is simply appended.
    if (number > previous + 1) {
      const std::int64_t gap = number - previous - 1;
      // Using >= leaves room for the frame itself after the gap.
      if (gap >= std::int64_t(kMaxFrames - FFrames.size()))
        return Fail(file_name, where + ": frame number " + std::to_string(number) + " is too large");
      FFrames.resize(FFrames.size() + std::size_t(gap));
    }
    if (FFrames.size() >= kMaxFrames) return Fail(file_name, "too many frames");
    previous = number;
    f->Data.assign(&file[pos], &file[pos] + f->Size);
    pos += std::size_t(f->Size) + 4;
    // The first frame alone fixes the picture size; later ones may differ and are clipped in
    // GlyphGrid. Negative sizes become 0 here and are refused after the trailer check.
    if (i == 0) {
      if (f->Width > kMaxFrameVideoSide / kGlyphW || f->Height > kMaxFrameVideoSide / kGlyphH)
        return Fail(file_name, "bad size of " + std::to_string(f->Width) + " x " + std::to_string(f->Height) + " characters");
      FWidth = std::max<std::int32_t>(f->Width, 0) * kGlyphW;
      FHeight = std::max<std::int32_t>(f->Height, 0) * kGlyphH;
    }
    FFrames.push_back(f->Size > 0 ? std::move(f) : nullptr);
  }
  if (file.size() - pos < 4 || std::int32_t(le32(&file[pos])) != kFrmOldTrailer) return Fail(file_name, "bad trailer");
  if (FWidth == 0 || FHeight == 0) return Fail(file_name, "picture size 0");
  FReady = true;
}

// Returns glyph numbers, top row first, with cols and rows describing the returned grid after any
// doubling. A missing or out-of-range frame gives an empty grid and zeros.
std::vector<std::uint8_t> TASCII::GlyphGrid(std::int32_t frame, std::int32_t& cols, std::int32_t& rows) const {
  cols = rows = 0;
  if (frame < 0 || frame >= FrameCount() || !FFrames[std::size_t(frame)]) return {};
  const TASCII_Frame& f = *FFrames[std::size_t(frame)];
  const int scale = FDouble ? 2 : 1;
  // Clipped to the picture's grid; the glyphs of cut columns are read past.
  const std::int32_t w = std::min<std::int32_t>(f.Width, FWidth / (kGlyphW * scale));
  const std::int32_t h = std::min<std::int32_t>(f.Height, FHeight / (kGlyphH * scale));
  if (w <= 0 || h <= 0) return {};
  std::vector<std::uint8_t> g(std::size_t(w) * std::size_t(h), 0);
  GlyphReader in{f.Data};
  for (std::int32_t r = 0; r < h && !in.done(); ++r)
    for (std::int32_t c = 0; c < f.Width && !in.done(); ++c) {
      // Every glyph of the stored row is consumed even when clipped: a row of 10 in a grid of 8
      // stores 8 and drops 2. Stopping at column 8 would shift all the following rows.
      const std::uint8_t v = in.next();
      if (c < w) g[std::size_t(r) * std::size_t(w) + std::size_t(c)] = v;
    }
  cols = w;
  rows = h;
  if (!FDouble) return g;
  cols *= 2;
  rows *= 2;
  return double_grid(g, w, h);
}

void TASCII::DrawFrame(std::int32_t frame) {
  if (!FReady) return;
  // Each frame is drawn from scratch, so frames can be drawn in any order and a glow from the
  // previous one does not build up.
  std::fill(FFrameBuf.begin(), FFrameBuf.end(), 0);
  std::int32_t cols = 0, rows = 0;
  const std::vector<std::uint8_t> g = GlyphGrid(frame, cols, rows);
  const std::size_t line = std::size_t(FWidth) * 3;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      const std::uint8_t v = g[std::size_t(r) * std::size_t(cols) + std::size_t(c)];
      if (v == 0 || v >= kGlyphs) continue;
      const auto& glyph = ASCIIFont.Font[v];
      for (int y = 0; y < kGlyphH; ++y) {
        // Grid row 0 goes to the end of the bottom-up buffer: with a height of two glyphs, row 0
        // fills the upper half and row 1 starts at buffer row 0.
        const std::size_t row = std::size_t(FHeight - kGlyphH - kGlyphH * r + y);
        std::memcpy(FFrameBuf.data() + row * line + std::size_t(c) * kGlyphW * 3, glyph.data() + y * kGlyphW * 3,
                    kGlyphW * 3);
      }
    }
}

bool TASCII::Idle(double frame_time) {
  if (!Tick(frame_time)) return false;
  DrawFrame(FFrame);
  // The glow must follow the drawing, as it works on the finished pixels. Larger pictures are
  // shown without it.
  if (FWidth <= 640 && FHeight <= 480) AddGlow(FFrameBuf, FWidth, FHeight, 5);
  FLastFrame = FFrame;
  SetSubtitle();
  return true;
}

// Writes every frame, empty ones included, as a numbered PNG and returns how many. It reuses
// FFrameBuf, which afterwards holds the last exported frame.
std::int32_t TASCII::DoExport(const std::string& folder, bool glow) {
  if (!FReady) return 0;
  namespace fs = std::filesystem;
  std::error_code ec;
  // An error here is not reported by itself; if the folder is unusable, the first write throws.
  fs::create_directories(folder, ec);
  std::int32_t written = 0;
  for (std::int32_t k = 0; k < FrameCount(); ++k) {
    DrawFrame(k);
    if (glow) AddGlow(FFrameBuf, FWidth, FHeight, 5);
    char name[32];
    std::snprintf(name, sizeof name, "output%04d.png", int(k));
    const std::string path = (fs::path(folder) / name).string();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(FWidth);
    image.height = png_uint_32(FHeight);
    image.format = PNG_FORMAT_BGR;
    // A negative stride: the buffer's last row is the picture's top one.
    if (!png_image_write_to_file(&image, path.c_str(), 0, FFrameBuf.data(), -FWidth * 3, nullptr))
      throw foundation::Exception("Cannot write " + path);
    ++written;
  }
  return written;
}

}  // namespace media
