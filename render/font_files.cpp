/*
 * Reads two font formats from a stream and turns the pages of the second into OpenGL textures.
 * Both loaders wrap the stream in a Reader, which measures it once and tests stored sizes against
 * the bytes left before data are read. Bitmap glyphs pass record by record through read_kq_pixels,
 * distance-field pages through compressed, and zlib data from either are inflated under the same
 * exact-size rule. A TDistanceFieldFont is filled by LoadFromStream, or by SetLayout followed by
 * AddPage; CreateOGLTextures comes after that, since it uploads the pages present at that moment.
 */
#include "render/font_files.h"

#include "platform/gl.h"
#include "render/ogl.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace render {

namespace gl = platform::gl;

namespace {

constexpr std::size_t kCodes = 65536;

// Little-endian reads that know how much of the stream is left.
class Reader {
 public:
  // Measures the stream from its current position, so a font may begin in the middle of a larger
  // stream. The state is cleared first because tellg gives -1 while the fail bit is set, for
  // instance after an earlier read hit the end. If the end cannot be found the length becomes 0,
  // and need refuses the first byte.
  Reader(std::istream& stream, const char* format) : s_(stream), format_(format) {
    s_.clear();
    const std::istream::pos_type here = s_.tellg();
    start_ = here < 0 ? 0 : static_cast<std::uint64_t>(here);
    s_.seekg(0, std::ios::end);
    const std::istream::pos_type end = s_.tellg();
    end_ = end < 0 ? start_ : static_cast<std::uint64_t>(end);
    s_.seekg(static_cast<std::streamoff>(start_));
    pos_ = start_;
  }

  std::uint64_t offset() const { return pos_ - start_; }
  std::uint64_t left() const { return end_ - pos_; }
  std::uint64_t length() const { return end_ - start_; }

  [[noreturn]] void fail(const std::string& what) const {
    throw EFontError(std::string(format_) + " font: " + what);
  }
  // Compares n with what is left instead of adding it to pos_, so a huge n cannot overflow the
  // sum. With 10 bytes left, 10 passes and 11 throws.
  void need(std::uint64_t n, const std::string& what) const {
    if (n > left())
      fail(what + " runs past the end of the file (" + std::to_string(n) + " bytes at offset " +
           std::to_string(offset()) + ", " + std::to_string(length()) + " in the file)");
  }
  void bytes(void* out, std::uint64_t n, const std::string& what) {
    need(n, what);
    s_.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    if (static_cast<std::uint64_t>(s_.gcount()) != n) fail(what + ": the stream could not be read");
    pos_ += n;
  }
  void skip(std::uint64_t n, const std::string& what) {
    need(n, what);
    pos_ += n;
    s_.seekg(static_cast<std::streamoff>(pos_));
  }
  void seek(std::uint64_t offset, const std::string& what) {
    if (offset > length()) fail(what + " lies past the end of the file");
    pos_ = start_ + offset;
    s_.seekg(static_cast<std::streamoff>(pos_));
  }
  std::uint8_t u8(const std::string& what) {
    std::uint8_t b = 0;
    bytes(&b, 1, what);
    return b;
  }
  std::uint16_t u16(const std::string& what) {
    std::uint8_t b[2];
    bytes(b, 2, what);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
  }
  std::uint32_t u32(const std::string& what) {
    std::uint8_t b[4];
    bytes(b, 4, what);
    // Each byte is widened before its shift, because b[3] << 24 as an int could reach the sign
    // bit. The bytes 00 02 01 00 give 0x00010200 = 66048.
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }

  // A 4-byte size C and C bytes of zlib data inflating to exactly expected
  // bytes.  The output grows with what the data really inflates to, so a
  // size the data cannot fill is never allocated.
  std::vector<std::uint8_t> compressed(std::size_t expected, const std::string& what) {
    const std::uint32_t size = u32(what + " size");
    need(size, what);
    std::vector<std::uint8_t> packed(size);
    bytes(packed.data(), size, what);
    std::vector<std::uint8_t> out;
    const std::size_t made = inflate_into(packed, expected, out, what);
    if (made != expected)
      fail(what + " inflates to " + std::to_string(made) + " bytes, not " + std::to_string(expected));
    return out;
  }

 private:
  std::size_t inflate_into(std::vector<std::uint8_t>& packed, std::size_t expected, std::vector<std::uint8_t>& out,
                           const std::string& what) const {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) fail(what + " does not inflate (zlib error " + std::to_string(Z_MEM_ERROR) + ")");
    z.next_in = packed.data();
    z.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    std::uint8_t spare = 0;  // a byte past `expected` shows that the data go on
    while (rc == Z_OK) {
      // Room is added only when the present output is full: a 262144-byte page grows from 65536 to
      // 131072 to 262144.
      if (out.size() == z.total_out && out.size() < expected)
        out.resize(std::min(expected, std::max<std::size_t>(out.size() * 2, std::size_t(64) << 10)));
      if (z.total_out < out.size()) {
        z.next_out = out.data() + z.total_out;
        // zlib counts room in a uInt, so one call is offered at most 2^30 bytes and the loop goes
        // on from total_out.
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - z.total_out, 1u << 30));
      } else {
        // The output is full, but the end of the zlib stream may still have to be read. One byte
        // of room lets inflate reach Z_STREAM_END; if that byte gets written, total_out passes
        // expected. This also covers expected = 0.
        z.next_out = &spare;
        z.avail_out = 1;
      }
      rc = ::inflate(&z, Z_NO_FLUSH);
      if (z.total_out > expected) {
        // Must come before fail, which throws and would leave zlib's state allocated.
        inflateEnd(&z);
        fail(what + " inflates to more than its " + std::to_string(expected) + " bytes");
      }
      if (rc == Z_BUF_ERROR) rc = Z_DATA_ERROR;  // the data end before the stream
    }
    const std::size_t made = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
      fail(what + " does not inflate (zlib error " + std::to_string(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc) + ")");
    out.resize(made);
    return made;
  }

  std::istream& s_;
  const char* format_;
  std::uint64_t start_ = 0, end_ = 0, pos_ = 0;
};

std::string glyph_name(std::uint32_t code) { return "glyph " + std::to_string(code); }

// Reads or skips the pixels of one glyph record.
void read_kq_pixels(Reader& in, TKQFontChar& c, std::uint16_t id, bool compressed, bool load) {
  const std::size_t bytes = static_cast<std::size_t>(c.W) * c.H;
  const std::string what = "the pixels of " + glyph_name(id);
  if (compressed) {
    if (load) {
      c.Data = in.compressed(bytes, what);
    } else {
      // The packed length does not follow from W and H, so the stored size is read even when the
      // pixels are skipped.
      const std::uint32_t size = in.u32(what + " size");
      in.skip(size, what);
    }
  } else if (load) {
    // Tested before the resize, so 30000 x 30000 pixels claimed by a short file do not allocate
    // 900 MB.
    in.need(bytes, what);
    c.Data.resize(bytes);
    in.bytes(c.Data.data(), bytes, what);
  } else {
    in.skip(bytes, what);
  }
}

}  // namespace

// ---- KQFONT2 --------------------------------------------------------------------------------

TKQFont::TKQFont() : FChars(kCodes) {}

std::vector<std::uint8_t> UnCompressData(std::istream& stream, std::size_t expected_size) {
  Reader in(stream, "Font");
  std::vector<std::uint8_t> out = in.compressed(expected_size, "the compressed block");
  return out;
}

// The caller sets W and H first, since they give the inflated size; Link only names the glyph in
// error messages.
void ReadCompressedChar(std::istream& stream, TKQFontChar& font_char, bool load_char_data) {
  Reader in(stream, "KQFONT2");
  read_kq_pixels(in, font_char, font_char.Link, true, load_char_data);
}

// Glyphs of an earlier load are wiped first, so the object can be reused. An error part-way throws
// and leaves the records read so far in place.
void TKQFont::LoadFromStream(std::istream& stream, bool load_char_data) {
  for (TKQFontChar& c : FChars) c = TKQFontChar{};
  FMaxW = FMaxH = 0;
  Reader in(stream, "KQFONT2");
  if (in.length() < 70)
    in.fail("the file of " + std::to_string(in.length()) + " bytes is shorter than its 70-byte header");
  char magic[7];
  in.bytes(magic, 7, "the magic");
  FCompressed = std::memcmp(magic, "KQFONT2", 7) == 0;
  in.seek(64, "the header");
  const std::uint16_t count = in.u16("the record count");
  FMaxW = in.u16("MaxW");
  FMaxH = in.u16("MaxH");
  if (static_cast<std::uint64_t>(count) * 8 > in.left())
    in.fail(std::to_string(count) + " glyph records of at least 8 bytes run past the end of the file (" +
            std::to_string(in.left()) + " bytes after the header)");
  for (std::uint32_t r = 0; r < count; ++r) {
    const std::string what = "glyph record " + std::to_string(r + 1) + " of " + std::to_string(count);
    const std::uint16_t id = in.u16(what);
    // A repeated ID overwrites the earlier record, including its pixels.
    TKQFontChar& c = FChars[id];
    c.W = in.u16(what);
    c.H = in.u16(what);
    c.Link = in.u16(what);
    c.Data.clear();
    // Links and zero-width glyphs have no pixel bytes in the stream; reading pixels for them would
    // eat into the next record.
    if (c.Link != id || c.W == 0) continue;
    if (c.W > 0x7FFF || c.H == 0 || c.H > 0x7FFF)
      in.fail(glyph_name(id) + " has a width of " + std::to_string(static_cast<std::int16_t>(c.W)) +
              " and a height of " + std::to_string(static_cast<std::int16_t>(c.H)));
    read_kq_pixels(in, c, id, FCompressed, load_char_data);
  }
}

// ---- DFF ------------------------------------------------------------------------------------

TDistanceFieldFont::TDistanceFieldFont() : FCharacters(kCodes) {}

TDistanceFieldFont::~TDistanceFieldFont() {
  for (std::uint32_t id : FTexIDs) {
    if (id == 0 || !Renderer) continue;
    const GLuint name = id;
    gl::DeleteTextures(1, &name);
  }
}

// FNearest is left alone, so a choice made with SetNearest survives a load or a new layout.
void TDistanceFieldFont::clear() {
  for (TDistanceFieldCharacter& c : FCharacters) c = TDistanceFieldCharacter{};
  FData.clear();
  FTexIDs.clear();
  FDCount = 0;
  FMaxW = FMaxH = 0;
  FRow = FCol = FCharPerTex = 0;
  FVersion = 0;
}

void TDistanceFieldFont::LoadFromStream(std::istream& stream) {
  clear();
  Reader in(stream, "DFF");
  // Input that is too short, has another magic or an unknown version ends without an error, and
  // the font stays as clear left it.
  if (in.length() < 4) return;
  char magic[3];
  in.bytes(magic, 3, "the magic");
  if (std::memcmp(magic, "DFF", 3) != 0) return;
  const std::uint8_t version = in.u8("the version");
  if (version < 1 || version > 3) return;
  const std::uint16_t count = in.u16("the record count");
  const std::uint16_t max_w = in.u16("MaxW");
  const std::uint16_t max_h = in.u16("MaxH");
  const std::int32_t padding = static_cast<std::int32_t>(in.u32("the padding"));
  const std::uint16_t row = in.u16("Row");
  const std::uint16_t col = in.u16("Col");
  const std::uint16_t pages = in.u16("the page count");
  if (padding < 0 || padding > DFFPageSize / 2)
    in.fail("a padding of " + std::to_string(padding) + " texels is not in 0..256");
  // The products are formed in 64 bits. Eight cells of 64 texels fill the 512 exactly and pass;
  // eight of 65 need 520 and are refused.
  if (std::uint64_t(row) * max_w > std::uint64_t(DFFPageSize) || std::uint64_t(col) * max_h > std::uint64_t(DFFPageSize))
    in.fail(std::to_string(row) + " x " + std::to_string(col) + " cells of " + std::to_string(max_w) + " x " +
            std::to_string(max_h) + " texels do not fit a 512 x 512 page");
  if (static_cast<std::uint64_t>(pages) * 4 > in.left())
    in.fail(std::to_string(pages) + " pages run past the end of the file");
  FMaxW = max_w;
  FMaxH = max_h;
  FDistanceField_Padding = padding;
  FRow = row;
  FCol = col;
  FCharPerTex = static_cast<std::uint16_t>(row * col);
  for (std::uint32_t p = 0; p < pages; ++p)
    FData.push_back(in.compressed(DFFPageBytes, "page " + std::to_string(p + 1) + " of " + std::to_string(pages)));
  FDCount = pages;
  // Can be tested only after the pages, whose packed lengths decide where the records begin.
  if (static_cast<std::uint64_t>(count) * 4 > in.left())
    in.fail(std::to_string(count) + " character records of at least 4 bytes run past the end of the file");
  for (std::uint32_t r = 0; r < count; ++r) {
    const std::string what = "character record " + std::to_string(r + 1) + " of " + std::to_string(count);
    const std::uint16_t code = in.u16(what);
    TDistanceFieldCharacter& c = FCharacters[code];
    c = TDistanceFieldCharacter{};
    c.Link = in.u16(what);
    if (c.Link != code) continue;
    c.Index = in.u16(what);
    c.CW = in.u16(what);
    c.CH = in.u16(what);
  }
  // Version 1 stores no flag and counts as scalable.
  FHasScale = version >= 2 ? in.u8("the scaling flag") != 0 : true;
  if (version == 3) FCharacters[32].CW = in.u16("the space width");
  // Applies whether the space had no record or one with width 0; without it a space would add only
  // the character gaps.
  if (FCharacters[32].CW == 0) FCharacters[32].CW = 10;
  FVersion = version;
  check_cells();
}

// Every glyph with a cell on a page keeps its field inside that page.
void TDistanceFieldFont::check_cells() const {
  for (std::uint32_t code = 0; code < kCodes; ++code) {
    const TDistanceFieldCharacter& c = FCharacters[code];
    if (c.Link != code || code == 32 || c.CW == 0) continue;
    if (c.CH == 0)
      throw EFontError("DFF font: " + glyph_name(code) + " has a width of " + std::to_string(c.CW) +
                       " and a height of 0");
    // Past this line FCharPerTex is not 0, so neither is FRow, and the divisions below are
    // defined.
    if (FCharPerTex == 0 || c.Index / FCharPerTex >= FDCount) continue;  // no cell: never drawn
    const std::int32_t i = c.Index % FCharPerTex;
    const std::int32_t x = (i % FRow) * FMaxW, y = (i / FRow) * FMaxH;
    // A field may spill out of its cell but not off the page. With 8 cells of 64 and a padding of
    // 8, the last column starts at 448 and takes a CW of up to 48: 448 + 48 + 16 = 512.
    if (x + c.CW + 2 * FDistanceField_Padding > DFFPageSize || y + c.CH + 2 * FDistanceField_Padding > DFFPageSize)
      throw EFontError("DFF font: the field of " + glyph_name(code) + " in slot " + std::to_string(c.Index) +
                       " runs past the edge of its page");
  }
}

// Goes before changes through Char and before AddPage, because clear erases both. The checks of
// LoadFromStream are not run here, so the caller must pass a layout that fits a page.
void TDistanceFieldFont::SetLayout(std::uint16_t max_w, std::uint16_t max_h, std::int32_t padding,
                                   std::uint16_t row, std::uint16_t col, bool has_scale) {
  clear();
  FMaxW = max_w;
  FMaxH = max_h;
  FDistanceField_Padding = padding;
  FRow = row;
  FCol = col;
  FCharPerTex = static_cast<std::uint16_t>(row * col);
  FHasScale = has_scale;
}

void TDistanceFieldFont::AddPage(std::vector<std::uint8_t> page) {
  // A short page is filled up with zeros and a long one cut, so the upload finds 512 x 512 bytes.
  page.resize(DFFPageBytes);
  FData.push_back(std::move(page));
  FDCount = static_cast<std::uint16_t>(FData.size());
}

// Textures are made in page order, so an index into FData also serves GetTexID. FNearest is read
// here, so SetNearest has to come first. Without a Renderer nothing is made and the glyph data
// remain usable for measuring.
void TDistanceFieldFont::CreateOGLTextures() {
  if (!Renderer) return;
  FTexIDs.clear();
  for (const std::vector<std::uint8_t>& page : FData) {
    const GLint format = static_cast<GLint>(Renderer->GLR8());
    FTexIDs.push_back(FNearest
                          ? Renderer->CreateTexture(DFFPageSize, DFFPageSize, format, GL_RED, page.data(), false, false)
                          : Renderer->CreateTextureLinear(DFFPageSize, DFFPageSize, format, GL_RED, page.data(),
                                                          false, false));
  }
}

std::uint32_t TDistanceFieldFont::GetTexID(std::int32_t page) const {
  if (page < 0 || static_cast<size_t>(page) >= FTexIDs.size()) return 0;
  return FTexIDs[static_cast<size_t>(page)];
}

}  // namespace render
