// fontgen: writes the game's fonts from TrueType faces through FreeType.
//
//   fontgen FACE_FOLDER OUT_FOLDER
//
// FACE_FOLDER holds the DejaVu faces (Debian's fonts-dejavu-core).  Every
// font of the table below is written under OUT_FOLDER by its game name in
// the newest layout (DFF version 3, compressed KQFONT2), and once more in
// each older layout the readers accept, under formats/dff1/, formats/dff2/
// and formats/kqfplain/.
//
// Distance-field fonts: every glyph is drawn four times larger, the signed
// distance of each texel to the outline is taken from an exact Euclidean
// distance transform of that picture, and mapped to a byte with the edge
// at 128 and Padding texels inside (outside) at 255 (1).  A glyph's field
// is its advance width by the line height, plus the padding all round, so
// that the baseline lies at the same height in every cell.
//
// Bitmap fonts: hinted one-bit glyphs, 255 for ink, each as wide as its
// advance and as high as the line; glyph 0 (drawn for characters the font
// lacks) is a hollow box.
//
// Character set: ASCII, Latin-1, Latin Extended-A, the typographic quotes
// and dashes, the euro sign, the full block; the no-break space links to
// the space.  Characters the face lacks are left out.
#include "render/font_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Kind { DFF, KQF };

struct FontSpec {
  const char* name;  // file name under fonts\ (as the game asks for it)
  Kind kind;
  const char* face;
  int line;     // line height in pixels (the glyph box, padding excluded)
  int padding;  // distance-field margin in texels
};

const FontSpec kFonts[] = {
    {"Trebuchet MS_70_Fixed_16_2.DFF", Kind::DFF, "DejaVuSans.ttf", 54, 8},
    {"Courier New_70_Fixed_16_2.DFF", Kind::DFF, "DejaVuSansMono.ttf", 54, 8},
    {"Tahoma_70_Fixed_16_2.DFF", Kind::DFF, "DejaVuSansCondensed.ttf", 54, 8},
    {"Arial Unicode MS 19,0.DFF", Kind::DFF, "DejaVuSans.ttf", 24, 4},
    {"trebuchet ms H20Wdefault.kqf", Kind::DFF, "DejaVuSans.ttf", 20, 4},
    {"menu.kqf", Kind::DFF, "DejaVuSans-Bold.ttf", 24, 4},
    {"ADMUI3Lg10x10", Kind::KQF, "DejaVuSans.ttf", 10, 0},
    {"Arial Unicode MS 12,0", Kind::KQF, "DejaVuSans.ttf", 12, 0},
};

constexpr int kSuper = 4;  // supersampling of the distance-field pictures
constexpr int kPage = 512;

std::vector<std::uint16_t> character_set() {
  std::vector<std::uint16_t> codes;
  for (int c = 32; c < 127; ++c) codes.push_back(static_cast<std::uint16_t>(c));
  for (int c = 0xA1; c <= 0x17F; ++c) codes.push_back(static_cast<std::uint16_t>(c));
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x20AC, 0x2122,
                0x2588})
    codes.push_back(static_cast<std::uint16_t>(c));
  return codes;
}
constexpr std::uint16_t kNoBreakSpace = 0xA0;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

class Face {
 public:
  Face(FT_Library lib, const fs::path& file) {
    if (FT_New_Face(lib, file.c_str(), 0, &face_) != 0) fail("cannot open the face " + file.string());
  }
  ~Face() { FT_Done_Face(face_); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  FT_Face get() const { return face_; }

 private:
  FT_Face face_ = nullptr;
};

// ---- Distance transform ------------------------------------------------------------------

// Squared distance transform of one line (Felzenszwalb and Huttenlocher).
void edt_1d(const std::vector<float>& f, std::vector<float>& d, int n, std::vector<int>& v, std::vector<float>& z) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  int k = 0;
  v[0] = 0;
  z[0] = -inf;
  z[1] = inf;
  for (int q = 1; q < n; ++q) {
    float s;
    for (;;) {
      const int p = v[static_cast<size_t>(k)];
      s = ((f[static_cast<size_t>(q)] + static_cast<float>(q * q)) -
           (f[static_cast<size_t>(p)] + static_cast<float>(p * p))) /
          static_cast<float>(2 * q - 2 * p);
      if (s > z[static_cast<size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<size_t>(k)]) {
      v[0] = q;
      z[0] = -inf;
      z[1] = inf;
      k = 0;
      continue;
    }
    ++k;
    v[static_cast<size_t>(k)] = q;
    z[static_cast<size_t>(k)] = s;
    z[static_cast<size_t>(k) + 1] = inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
    const int p = v[static_cast<size_t>(k)];
    d[static_cast<size_t>(q)] = static_cast<float>((q - p) * (q - p)) + f[static_cast<size_t>(p)];
  }
}

// Squared distance of every pixel to the nearest pixel where feature is set.
std::vector<float> edt(const std::vector<bool>& feature, int w, int h) {
  constexpr float big = 1e12f;
  std::vector<float> grid(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = feature[i] ? 0 : big;
  const int n = std::max(w, h);
  std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
  std::vector<int> v(static_cast<size_t>(n));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[static_cast<size_t>(y)] = grid[static_cast<size_t>(y) * w + x];
    edt_1d(f, d, h, v, z);
    for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[static_cast<size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[static_cast<size_t>(x)] = grid[static_cast<size_t>(y) * w + x];
    edt_1d(f, d, w, v, z);
    for (int x = 0; x < w; ++x) grid[static_cast<size_t>(y) * w + x] = d[static_cast<size_t>(x)];
  }
  return grid;
}

// ---- Distance-field fonts ----------------------------------------------------------------

struct Field {
  std::uint16_t code = 0;
  int cw = 0;                       // advance width
  std::vector<std::uint8_t> texels;  // (cw + 2p) x (line + 2p), bottom row first
};

Field distance_field(FT_Face face, std::uint16_t code, const FontSpec& spec, int ascent) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) fail("cannot load a glyph");
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) fail("cannot render a glyph");
  const FT_GlyphSlot slot = face->glyph;
  Field field;
  field.code = code;
  field.cw = std::max(1, static_cast<int>(std::lround(slot->advance.x / 64.0 / kSuper)));
  const int p = spec.padding;
  const int tw = field.cw + 2 * p, th = spec.line + 2 * p;
  const int w = tw * kSuper, h = th * kSuper;
  std::vector<bool> ink(static_cast<size_t>(w) * h, false);  // rows top first
  const FT_Bitmap& bm = slot->bitmap;
  const int left = p * kSuper + slot->bitmap_left;
  const int top = (p + ascent) * kSuper - slot->bitmap_top;
  for (unsigned r = 0; r < bm.rows; ++r)
    for (unsigned c = 0; c < bm.width; ++c) {
      const int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      if (bm.buffer[static_cast<size_t>(r) * static_cast<size_t>(bm.pitch) + c] >= 128)
        ink[static_cast<size_t>(y) * w + x] = true;
    }
  std::vector<bool> blank(ink.size());
  for (size_t i = 0; i < ink.size(); ++i) blank[i] = !ink[i];
  const std::vector<float> to_ink = edt(ink, w, h), to_blank = edt(blank, w, h);
  field.texels.resize(static_cast<size_t>(tw) * th);
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) {
      const int x = tx * kSuper + kSuper / 2, y = (th - 1 - ty) * kSuper + kSuper / 2;
      const size_t i = static_cast<size_t>(y) * w + x;
      const double d = ink[i] ? std::sqrt(to_blank[i]) - 0.5 : -(std::sqrt(to_ink[i]) - 0.5);
      const double v = 128 + d / kSuper * 127.0 / p;
      field.texels[static_cast<size_t>(ty) * tw + tx] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 1L, 255L));
    }
  return field;
}

// The newest-layout description of a distance-field font.
render::DFFFileData make_dff(FT_Face face, const FontSpec& spec) {
  const double units = static_cast<double>(face->ascender - face->descender);
  const double px = spec.line * face->units_per_EM / units;
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(px * kSuper * 64)), 72, 72) != 0)
    fail("cannot size the face");
  const int ascent = static_cast<int>(std::lround(spec.line * face->ascender / units));

  render::DFFFileData font;
  font.Padding = spec.padding;
  std::vector<Field> fields;
  int space_cw = 0;
  for (std::uint16_t code : character_set()) {
    if (FT_Get_Char_Index(face, code) == 0) continue;
    Field f = distance_field(face, code, spec, ascent);
    if (code == 32) {
      space_cw = f.cw;
      continue;
    }
    fields.push_back(std::move(f));
  }
  int max_w = 0;
  for (const Field& f : fields) max_w = std::max(max_w, f.cw + 2 * spec.padding);
  font.MaxW = static_cast<std::uint16_t>(max_w);
  font.MaxH = static_cast<std::uint16_t>(spec.line + 2 * spec.padding);
  if (font.MaxW > kPage || font.MaxH > kPage) fail(std::string(spec.name) + ": cells larger than a page");
  font.Row = static_cast<std::uint16_t>(kPage / font.MaxW);
  font.Col = static_cast<std::uint16_t>(kPage / font.MaxH);
  const int per_page = font.Row * font.Col;
  font.Records.push_back({32, 32, 0, static_cast<std::uint16_t>(space_cw), 0});
  font.Records.push_back({kNoBreakSpace, 32, 0, 0, 0});
  int slot = 1;  // slot 0 is never drawn
  for (const Field& f : fields) {
    const int page = slot / per_page, i = slot % per_page;
    while (static_cast<int>(font.Pages.size()) <= page) font.Pages.emplace_back(static_cast<size_t>(kPage) * kPage, 0);
    const int x0 = (i % font.Row) * font.MaxW, y0 = (i / font.Row) * font.MaxH;
    const int tw = f.cw + 2 * spec.padding, th = font.MaxH;
    for (int y = 0; y < th; ++y)
      std::copy_n(f.texels.begin() + static_cast<std::ptrdiff_t>(y) * tw, tw,
                  font.Pages[static_cast<size_t>(page)].begin() + static_cast<std::ptrdiff_t>(y0 + y) * kPage + x0);
    font.Records.push_back({f.code, f.code, static_cast<std::uint16_t>(slot), static_cast<std::uint16_t>(f.cw),
                            static_cast<std::uint16_t>(spec.line)});
    ++slot;
  }
  font.HasScale = true;
  font.SpaceWidth = static_cast<std::uint16_t>(space_cw);
  font.Version = 3;
  return font;
}

// ---- Bitmap fonts --------------------------------------------------------------------------

render::KQFFileData make_kqf(FT_Face face, const FontSpec& spec) {
  const double units = static_cast<double>(face->ascender - face->descender);
  const double px = spec.line * face->units_per_EM / units;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(px))) != 0) fail("cannot size the face");
  const int ascent = static_cast<int>(std::lround(spec.line * face->ascender / units));
  const int h = spec.line;

  render::KQFFileData font;
  font.Compressed = true;
  font.MaxH = static_cast<std::uint16_t>(h);
  // Glyph 0: a hollow box.
  {
    const int w = std::max(3, h / 2);
    render::KQFGlyphRecord box{0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0, {}};
    box.Pixels.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 1; y < h - 1; ++y)
      for (int x = 0; x < w - 1; ++x)
        if (y == 1 || y == h - 2 || x == 0 || x == w - 2) box.Pixels[static_cast<size_t>(y) * w + x] = 255;
    font.Records.push_back(std::move(box));
  }
  for (std::uint16_t code : character_set()) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) continue;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) fail("cannot render a glyph");
    const FT_GlyphSlot slot = face->glyph;
    const int w = std::max(1, static_cast<int>((slot->advance.x + 32) >> 6));
    render::KQFGlyphRecord r{code, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), code, {}};
    r.Pixels.assign(static_cast<size_t>(w) * h, 0);
    const FT_Bitmap& bm = slot->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        const int x = slot->bitmap_left + static_cast<int>(col);
        const int y = ascent - slot->bitmap_top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const std::uint8_t byte = bm.buffer[static_cast<size_t>(row) * static_cast<size_t>(bm.pitch) + col / 8];
        if (byte & (0x80 >> (col % 8))) r.Pixels[static_cast<size_t>(y) * w + x] = 255;
      }
    font.MaxW = std::max<std::uint16_t>(font.MaxW, static_cast<std::uint16_t>(w));
    font.Records.push_back(std::move(r));
  }
  font.Records.push_back({kNoBreakSpace, 0, 0, 32, {}});
  return font;
}

void write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) fail("cannot write " + tmp.string());
  }
  fs::rename(tmp, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen FACE_FOLDER OUT_FOLDER\n");
    return 2;
  }
  const fs::path faces = argv[1], out = argv[2];
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "fontgen: FreeType does not start\n");
    return 1;
  }
  int rc = 0;
  try {
    for (const FontSpec& spec : kFonts) {
      Face face(lib, faces / spec.face);
      if (spec.kind == Kind::DFF) {
        render::DFFFileData font = make_dff(face.get(), spec);
        write_file(out / spec.name, render::WriteDFF(font));
        for (std::uint8_t version : {1, 2}) {
          font.Version = version;
          write_file(out / "formats" / ("dff" + std::to_string(version)) / spec.name, render::WriteDFF(font));
        }
      } else {
        render::KQFFileData font = make_kqf(face.get(), spec);
        write_file(out / spec.name, render::WriteKQFont(font));
        font.Compressed = false;
        write_file(out / "formats" / "kqfplain" / spec.name, render::WriteKQFont(font));
      }
    }
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "fontgen: %s\n", ex.what());
    rc = 1;
  }
  FT_Done_FreeType(lib);
  return rc;
}
