/*
 * Measures and draws text from glyph pages, for distance-field fonts and for bitmap fonts repacked
 * into the same kind of pages. Glyph data come in two tables: FCD holds texture rectangles that do
 * not depend on scale, and FCDS holds pixel sizes and offsets rebuilt when the scale changes. The
 * loaders create the page textures before the font object, because its constructor copies the
 * texture names into FCD. Scaled copies share one page object, and each font gives back its own
 * reference on destruction.
 */
#include "render/font_types.h"

#include "platform/gl.h"
#include "render/ogl.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace gl = platform::gl;

namespace {
constexpr std::uint32_t kCodes = 65536;

std::int32_t ceil_i(double v) { return static_cast<std::int32_t>(std::ceil(v)); }
}  // namespace

// ---- TOGL_Font_DFF --------------------------------------------------------------------------

TOGL_Font_DFF::TOGL_Font_DFF(const std::string& font_name, double scale, TDistanceFieldFont* dff)
    : FDFF(dff), FCD(kCodes), FCDS(kCodes) {
  // Scale and line height must be set before BuildCharData, which ends by working out the scaled
  // table from them. The font takes over the caller's reference to dff.
  FScale = scale;
  FHasScale = dff->HasScale();
  FFontName = font_name;
  FStepW = dff->MaxW();
  FStepH = dff->MaxH();
  BuildCharData();
}

TOGL_Font_DFF::~TOGL_Font_DFF() {
  if (FDFF) FDFF->Free(false);
}

TOGL_FontTexInfo TOGL_Font_DFF::GetTextureInfo(std::uint16_t code) const {
  TOGL_FontTexInfo info;
  const std::int32_t per_tex = FDFF->CharPerTex();
  if (per_tex == 0 || FDFF->Rows() == 0) return info;
  // Rows() counts the cells across a page. With 8 across and 64 per page, slot 75 is on page 1
  // with i = 11, so X is 3 x MaxW and Y is 1 x MaxH.
  const std::int32_t slot = FDFF->GetChar(code).Index;
  info.TexIndex = slot / per_tex;
  info.TexID = FDFF->GetTexID(info.TexIndex);
  const std::int32_t i = slot % per_tex;
  info.X = (i % FDFF->Rows()) * FDFF->MaxW();
  info.Y = (i / FDFF->Rows()) * FDFF->MaxH();
  return info;
}

void TOGL_Font_DFF::BuildCharData() {
  std::fill(FCD.begin(), FCD.end(), TOGL_Font_DFF_CharData{});
  const float padding = static_cast<float>(FDFF->Padding());
  const std::int32_t per_tex = FDFF->CharPerTex();
  for (std::uint32_t c = 1; c < kCodes; ++c) {
    const std::uint16_t link = FDFF->GetChar(static_cast<std::uint16_t>(c)).Link;
    const TDistanceFieldCharacter& g = FDFF->GetChar(link);
    // A link is followed one step only, so its target must be a glyph that links to itself. Index
    // 0 means no cell here, and the space is left out because it is only an advance.
    if (g.CW == 0 || g.Link != link || g.Index == 0 || link == 0 || c == 32) continue;
    if (per_tex == 0 || g.Index / per_tex >= FDFF->DCount()) continue;
    const TOGL_FontTexInfo info = GetTextureInfo(link);
    TOGL_Font_DFF_CharData& cd = FCD[c];
    cd.Render = true;
    cd.TexID = info.TexID;
    cd.Tex_X = static_cast<float>(info.X) / DFFPageSize;
    cd.Tex_Y = static_cast<float>(info.Y) / DFFPageSize;
    // Texture sizes are fractions of the page: a CW of 40 with a padding of 8 gives 56 / 512 =
    // 0.109375.
    cd.Tex_W = (g.CW + 2 * padding) / DFFPageSize;
    cd.Tex_H = (g.CH + 2 * padding) / DFFPageSize;
  }
  BuildCharDataS();
}

void TOGL_Font_DFF::BuildCharDataS() {
  std::fill(FCDS.begin(), FCDS.end(), TOGL_Font_DFF_CharDataS{});
  const double s = FScale;
  // Sizes are rounded up to whole pixels. At scale 0.5 a padding of 8 becomes 4 and a CW of 41
  // becomes 21, so the quad is 29 wide.
  const std::int32_t p = ceil_i(FDFF->Padding() * s);
  const double line = FStepH * s;
  for (std::uint32_t c = 1; c < kCodes; ++c) {
    if (!FCD[c].Render && c != 32) continue;
    const TDistanceFieldCharacter& g = glyph(static_cast<std::uint16_t>(c));
    TOGL_Font_DFF_CharDataS& cds = FCDS[c];
    cds.CW = ceil_i(g.CW * s);
    if (c == 32) continue;
    const std::int32_t h = ceil_i(g.CH * s);
    cds.X = static_cast<float>(-p);
    cds.Y = static_cast<float>(-p);
    cds.W = static_cast<float>(cds.CW + 2 * p);
    cds.H = static_cast<float>(h + 2 * p);
    // Centres the glyph in the line, measured upwards from the line's top. For a line of 20 and a
    // height of 13 this is 4 - 20 = -16, leaving 3 pixels above the glyph and 4 below.
    cds.YOff = ceil_i((line - h) / 2) - ceil_i(line);
  }
}

void TOGL_Font_DFF::SetScale(double value) {
  if (value == FScale) return;
  FScale = value;
  BuildCharDataS();
}

std::int32_t TOGL_Font_DFF::CharW(std::uint16_t code) const {
  return ceil_i(glyph(code).CW * FScale) + ExtraSpacing + FCharGap;
}

std::int32_t TOGL_Font_DFF::CharH(std::uint16_t code) const { return ceil_i(glyph(code).CH * FScale); }

// The sum includes the gap after the last character; empty text gives 0.
std::int32_t TOGL_Font_DFF::TextWidth(std::u16string_view text, std::uint16_t gap) {
  SetTempGap(gap);
  std::int32_t width = 0;
  for (char16_t c : text) width += CharW(static_cast<std::uint16_t>(c));
  RemoveTempGap();
  return width;
}

std::int32_t TOGL_Font_DFF::TextIndex(std::u16string_view text, std::int32_t width, std::uint16_t gap) {
  SetTempGap(gap);
  std::int32_t sum = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const std::int32_t w = CharW(static_cast<std::uint16_t>(text[k]));
    sum += w;
    if (sum > width) {
      RemoveTempGap();
      const std::int32_t fit = static_cast<std::int32_t>(k) + 1;
      // The caret goes to the nearer side of the character that crosses the width. With two
      // characters of 10, a width of 14 overshoots by 6 and gives 1, while 15 overshoots by 5 and
      // gives 2. The product is formed in 64 bits so that doubling cannot overflow.
      return 2 * static_cast<std::int64_t>(sum - width) <= w ? fit : fit - 1;
    }
  }
  RemoveTempGap();
  return static_cast<std::int32_t>(text.size());
}

std::int32_t TOGL_Font_DFF::DrawChar(std::uint16_t code, float x, float y) {
  const TOGL_Font_DFF_CharDataS& cds = FCDS[code];
  const std::int32_t advance = FCharGap + ExtraSpacing + cds.CW;
  if (code == 32) return advance;
  const TOGL_Font_DFF_CharData& cd = FCD[code];
  // A character without a cell draws nothing and advances by the gaps alone.
  if (!cd.Render) return FCharGap + ExtraSpacing;
  if (Renderer) {
    gl::BindTexture(GL_TEXTURE_2D, cd.TexID);
    Renderer->QuadRender(x - 1 + cds.X, y + static_cast<float>(cds.YOff) + cds.Y + 1, cds.W, cds.H, cd.Tex_X,
                         cd.Tex_Y, cd.Tex_W, cd.Tex_H);
  }
  return advance;
}

std::int32_t TOGL_Font_DFF::DrawText(std::u16string_view text, float x, float y) {
  const float height = Renderer ? static_cast<float>(Renderer->GetHeight()) : 0;
  std::int32_t width = 0;
  // height - y turns window coordinates into the upward y of DrawChar: in a window 720 high, y =
  // 10 becomes 710.
  for (char16_t c : text) width += DrawChar(static_cast<std::uint16_t>(c), x + static_cast<float>(width), height - y);
  return width;
}

TOGL_Font_Base* TOGL_Font_DFF::GetFontWithScale(double scale) {
  // The new font will free one reference to the shared pages, so one is added for it first.
  FDFF->AddReference();
  return new TOGL_Font_DFF(FFontName, FHasScale ? scale : 1, FDFF);
}

// ---- TOGL_Font_BMP --------------------------------------------------------------------------

TDistanceFieldFont* BitmapFontPages(const TKQFont& font) {
  auto has_pixels = [&font](std::uint32_t code) {
    const TKQFontChar& c = font.Chars(static_cast<std::uint16_t>(code));
    return c.Link == code && c.W > 0 && c.H > 0 && c.Data.size() == static_cast<size_t>(c.W) * c.H;
  };
  std::int32_t cell_w = font.MaxW(), cell_h = font.MaxH();
  for (std::uint32_t code = 0; code < kCodes; ++code) {
    if (!has_pixels(code)) continue;
    const TKQFontChar& c = font.Chars(static_cast<std::uint16_t>(code));
    // A glyph larger than a page gets no cell and must not stretch the cell size for the others.
    if (c.W > DFFPageSize || c.H > DFFPageSize) continue;
    cell_w = std::max<std::int32_t>(cell_w, c.W);
    cell_h = std::max<std::int32_t>(cell_h, c.H);
  }
  // The lower limit of 1 avoids a division by zero when the font states no size and has no pixels.
  // Cells of 20 x 30 give 25 across and 17 down, 425 a page.
  cell_w = std::clamp(cell_w, 1, DFFPageSize);
  cell_h = std::clamp(cell_h, 1, DFFPageSize);
  const std::int32_t rows = DFFPageSize / cell_w, cols = DFFPageSize / cell_h;
  const std::int32_t per_page = rows * cols;

  auto* dff = new TDistanceFieldFont();
  dff->SetLayout(static_cast<std::uint16_t>(cell_w), static_cast<std::uint16_t>(cell_h), 0,
                 static_cast<std::uint16_t>(rows), static_cast<std::uint16_t>(cols), false);
  dff->SetNearest(true);
  std::vector<std::vector<std::uint8_t>> pages;
  // Slot 0 stays empty because BuildCharData takes Index 0 for a missing glyph. With 425 cells a
  // page, slot 425 is the first cell of page 1.
  std::int32_t slot = 1;
  for (std::uint32_t code = 0; code < kCodes; ++code) {
    const TKQFontChar& c = font.Chars(static_cast<std::uint16_t>(code));
    TDistanceFieldCharacter& d = dff->Char(static_cast<std::uint16_t>(code));
    d.Link = c.Link;
    if (c.Link != code) continue;
    // Sizes are stored even for a glyph that gets no cell below.
    d.CW = c.W;
    d.CH = c.H;
    if (!has_pixels(code) || c.W > cell_w || c.H > cell_h || slot > 0xFFFF) continue;
    d.Index = static_cast<std::uint16_t>(slot);
    const std::int32_t page = slot / per_page, i = slot % per_page;
    while (static_cast<std::int32_t>(pages.size()) <= page) pages.emplace_back(DFFPageBytes, 0);
    const std::int32_t x0 = (i % rows) * cell_w, y0 = (i / rows) * cell_h;
    for (std::int32_t row = 0; row < c.H; ++row) {
      // Rows are copied in reverse, since a cell's first row holds the glyph's bottom line: row 0
      // takes source row H - 1.
      const std::uint8_t* src = c.Data.data() + static_cast<size_t>(c.H - 1 - row) * c.W;
      std::copy(src, src + c.W, pages[static_cast<size_t>(page)].begin() + (y0 + row) * DFFPageSize + x0);
    }
    ++slot;
  }
  if (dff->Char(32).CW == 0) dff->Char(32).CW = 10;
  for (std::vector<std::uint8_t>& page : pages) dff->AddPage(std::move(page));
  // Follows SetNearest and the last AddPage, as both decide what is uploaded.
  dff->CreateOGLTextures();
  return dff;
}

TOGL_Font_BMP::TOGL_Font_BMP(const std::string& font_name, double, const TKQFont& font)
    : TOGL_Font_DFF(font_name, 1, BitmapFontPages(font)) {}

// Bitmap fonts have one size, so the same object is returned, with a reference added for the
// receiver.
TOGL_Font_Base* TOGL_Font_BMP::GetFontWithScale(double) {
  AddReference();
  return this;
}

// ---- Loaders --------------------------------------------------------------------------------

TOGL_Font_Base* LoadDFF(const std::string& file_name, std::istream* stream, double scale) {
  if (!stream) return nullptr;
  auto* dff = new TDistanceFieldFont();
  try {
    dff->LoadFromStream(*stream);
    dff->CreateOGLTextures();
  } catch (...) {
    // No font object owns the pages yet, so they are released here before the error goes on.
    dff->Free(true);
    throw;
  }
  return new TOGL_Font_DFF(file_name, scale, dff);
}

TOGL_Font_Base* LoadKQF(const std::string& file_name, std::istream* stream, double scale) {
  if (!stream) return nullptr;
  TKQFont font;
  // Pixels must be loaded, since BitmapFontPages gives cells only to glyphs whose Data is
  // complete. The TKQFont can then go, as its pixels have been copied into pages.
  font.LoadFromStream(*stream, true);
  return new TOGL_Font_BMP(file_name, scale, font);
}

TOGL_Font_Loader GetBlackFontLoader() { return TOGL_Font_Loader{}; }

void RegisterFont_DFF(TOGL_Font_Manager& manager) {
  TOGL_Font_Loader loader = GetBlackFontLoader();
  loader.EXT = ".dff";
  loader.LoadProc = &LoadDFF;
  manager.AddLoader(loader);
  // The same reader serves ".kqf" names; LoadKQF is reached only by names without an extension.
  // AddLoader stores a copy, so the local loader can be changed and added again.
  loader.EXT = ".kqf";
  manager.AddLoader(loader);
}

void RegisterFont_KQF(TOGL_Font_Manager& manager) {
  TOGL_Font_Loader loader = GetBlackFontLoader();
  loader.EXT = "";
  loader.LoadProc = &LoadKQF;
  manager.AddLoader(loader);
}

}  // namespace render
