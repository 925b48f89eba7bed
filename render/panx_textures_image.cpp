// Picture files: lookup, the three decoders and the animation descriptors.
//
// libpng and libjpeg report errors by longjmp.  Each decoder therefore runs
// the library in one function that holds no object with a destructor of
// its own; what it fills lives in a context owned by the caller, and the
// error text is copied there before the jump.
#include "render/panx_textures.h"

#include "foundation/psurfaces.h"
#include "foundation/u_exceptions.h"
#include "platform/fs.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace render {

using foundation::EPicException;
using foundation::TKQStream;

namespace {

// The first clear lets seekg work on a stream that has already failed; the second lets reading go
// on from the current position when the stream cannot seek.
std::vector<std::uint8_t> read_all(std::istream& in) {
  in.clear();
  in.seekg(0, std::ios::beg);
  in.clear();
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the whole file into memory and releases the stream before decoding starts, so no file
// stays open while a decoder runs or throws.
std::vector<std::uint8_t> read_stream(TKQStream& stream) {
  if (!stream) throw EPicException("no stream to read the picture from");
  std::vector<std::uint8_t> bytes = read_all(*stream);
  stream.reset();
  return bytes;
}

// The 64-bit parameters hold any unsigned 32-bit size a decoder reports without turning it
// negative.
void check_size(std::int64_t w, std::int64_t h) {
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
    throw EPicException("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels is not read (1 to " + std::to_string(kMaxPictureSide) + " a side)");
}

// The extension of a file name: from its last '.' after the last
// separator, or empty.
std::string extension_of(const std::string& name) {
  // Separators are searched together with the dot, so a dot in a folder name does not count:
  // "old.pics\icon" stops at the backslash and has no extension.
  const std::size_t dot = name.find_last_of(".\\/:");
  if (dot == std::string::npos || name[dot] != '.') return {};
  return name.substr(dot);
}

// "icon.tga" with ".png" becomes "icon.png", while "icon" has nothing to replace and gets the
// extension appended.
std::string change_extension(const std::string& name, const char* ext) {
  const std::size_t dot = name.find_last_of(".\\/:");
  if (dot == std::string::npos || name[dot] != '.') return name + ext;
  return name.substr(0, dot) + ext;
}

// A game path relative to the game folder.
std::string_view relative(std::string_view path) {
  while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.remove_prefix(1);
  return path;
}

// Returns null both for a missing file and for one that exists but cannot be opened, so callers
// can simply try the next name.
TKQStream open_on_disk(const std::string& game_path) {
  const std::string_view rel = relative(game_path);
  if (rel.empty() || !platform::file_exists(rel)) return nullptr;
  auto f = std::make_unique<std::ifstream>(platform::host_path(rel), std::ios::binary);
  if (!*f) return nullptr;
  return f;
}

// ---- PNG ------------------------------------------------------------------------------

struct PngContext {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // Never exceeds size; png_read_bytes relies on this when it subtracts the two.
  std::size_t pos = 0;
  char message[256] = {};
  // Both vectors belong to DecodePNG, so a jump out of libpng skips no destructor and their memory
  // is still released.
  std::vector<std::uint8_t>* pixels = nullptr;  // decoded rows, top first
  std::vector<png_bytep>* rows = nullptr;
  std::uint32_t width = 0, height = 0;
  // Bytes in one row after conversion, which is the distance between rows in pixels.
  std::size_t rowbytes = 0;
  int channels = 0;
  // The type stated in the file, before the conversions; DecodePNG uses it to decide whether alpha
  // counts.
  int colour_type = 0;
};

// libpng requires its error handler not to return. The text is cut to fit the buffer, and the jump
// lands at the setjmp in png_run.
void png_fail(png_structp png, png_const_charp msg) {
  auto* c = static_cast<PngContext*>(png_get_error_ptr(png));
  std::snprintf(c->message, sizeof c->message, "%s", msg);
  png_longjmp(png, 1);
}

void png_ignore_warning(png_structp, png_const_charp) {}

void png_read_bytes(png_structp png, png_bytep out, png_size_t n) {
  auto* c = static_cast<PngContext*>(png_get_io_ptr(png));
  // Comparing with the bytes left, rather than adding n to pos, cannot overflow. png_error does
  // not return, so the copy below runs only with enough data.
  if (n > c->size - c->pos) png_error(png, "the file ends inside the picture");
  std::memcpy(out, c->data + c->pos, n);
  c->pos += n;
}

// On false, c.message holds the reason and the libpng structures are already freed; on true, the
// converted rows are in c.pixels, top row first.
bool png_run(PngContext& c) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &c, png_fail, png_ignore_warning);
  if (!png) {
    std::snprintf(c.message, sizeof c.message, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(c.message, sizeof c.message, "libpng could not start");
    return false;
  }
  // Errors raised below come back here. png and info are not changed after this point, so their
  // values are still valid for the cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &c, png_read_bytes);
  // Makes png_read_info fail on a larger side, before any row memory is sized from it.
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_read_info(png, info);
  c.width = png_get_image_width(png, info);
  c.height = png_get_image_height(png, info);
  c.colour_type = png_get_color_type(png, info);
  // Deflate expands at most about 1032 times: a picture whose rows cannot
  // fit into the file is refused before its rows are allocated.
  if (double(c.height) * double(png_get_rowbytes(png, info) + 1) > double(c.size) * 1100.0)
    png_error(png, "the file is too short for the picture's size");

  // These two bring samples to 8 bits: 16-bit ones lose their low byte, and pixels packed several
  // to a byte are spread to one byte each.
  png_set_strip_16(png);
  png_set_packing(png);
  switch (c.colour_type) {
    case PNG_COLOR_TYPE_RGB:
      // A file with a transparent colour key gets alpha from that key; otherwise a constant 0xFF
      // is added after R G B. Either way RGB pictures arrive with four channels.
      if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
      else png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA: break;
    case PNG_COLOR_TYPE_PALETTE: png_set_palette_to_rgb(png); break;
    default:  // gray, gray with alpha
      png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
      break;
  }
  // Must come before png_read_update_info; it lets png_read_image run all passes of an interlaced
  // picture into the same rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Only after the update do these calls describe the converted rows rather than those in the
  // file.
  c.rowbytes = png_get_rowbytes(png, info);
  c.channels = png_get_channels(png, info);
  // DecodePNG steps through width times channels bytes of each row, so this check keeps its reads
  // inside the buffer.
  if ((c.channels != 3 && c.channels != 4) || c.rowbytes < std::size_t(c.width) * std::size_t(c.channels))
    png_error(png, "unexpected pixel layout after conversion");
  c.pixels->resize(c.rowbytes * c.height);
  c.rows->resize(c.height);
  // The row pointers are taken after the resize, which may have moved the buffer, and pixels must
  // not be resized again before the image is read.
  for (std::uint32_t y = 0; y < c.height; ++y) (*c.rows)[y] = c.pixels->data() + y * c.rowbytes;
  png_read_image(png, c.rows->data());
  // Reads on to the end of the file's chunks, so a file cut off after its pixel data is refused as
  // well.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// ---- JPEG -----------------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: libjpeg hands back a pointer to mgr, and jpeg_fail casts it to the
  // whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would end the program. The text is formatted before
// the jump, while the state it describes is still intact.
void jpeg_fail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  e->mgr.format_message(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

// A warning that the data ends early is an error: the decoder would fill
// the rest of the picture with grey.
void jpeg_message(j_common_ptr cinfo, int level) {
  // Level -1 marks a warning. Other warnings and trace messages are dropped, so a picture with
  // lesser damage is still decoded.
  if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpeg_fail(cinfo);
}

struct JpegContext {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  JpegError err;
  jpeg_decompress_struct cinfo;
  std::vector<std::uint8_t>* pixels = nullptr;  // R G B rows, top first
  std::uint32_t width = 0, height = 0;
};

// Works like png_run: false leaves the reason in c.err.message, and every way out destroys the
// decompressor. All state needed after a jump lives in c, not in locals.
bool jpeg_run(JpegContext& c) {
  c.cinfo.err = jpeg_std_error(&c.err.mgr);
  c.err.mgr.error_exit = jpeg_fail;
  c.err.mgr.emit_message = jpeg_message;
  // Set before the decompressor is created, because creating it can already report an error
  // through jpeg_fail.
  if (setjmp(c.err.jump)) {
    jpeg_destroy_decompress(&c.cinfo);
    return false;
  }
  jpeg_create_decompress(&c.cinfo);
  // Progressive pictures keep all their coefficients; beyond this the
  // library refuses instead of allocating.
  c.cinfo.mem->max_memory_to_use = 256L * 1024 * 1024;
  jpeg_mem_src(&c.cinfo, c.data, static_cast<unsigned long>(c.size));
  jpeg_read_header(&c.cinfo, TRUE);
  // Checked between the header and the start of decompression, before the decoder allocates its
  // working memory for the picture.
  if (c.cinfo.image_width < 1 || c.cinfo.image_height < 1 || c.cinfo.image_width > std::uint32_t(kMaxPictureSide) ||
      c.cinfo.image_height > std::uint32_t(kMaxPictureSide)) {
    std::snprintf(c.err.message, sizeof c.err.message, "a picture of %u x %u pixels is not read (1 to %d a side)",
                  unsigned(c.cinfo.image_width), unsigned(c.cinfo.image_height), int(kMaxPictureSide));
    jpeg_destroy_decompress(&c.cinfo);
    return false;
  }
  // Must be set after the header is read, which picks a default, and before decompression starts.
  // Gray pictures are widened to three channels by this; a colour space libjpeg cannot convert
  // ends in jpeg_fail.
  c.cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c.cinfo);
  // The stride below assumes three bytes a pixel, and libjpeg writes whole rows without knowing
  // the buffer's size.
  if (c.cinfo.output_components != 3) {
    std::snprintf(c.err.message, sizeof c.err.message, "%d colour channels after conversion",
                  int(c.cinfo.output_components));
    jpeg_destroy_decompress(&c.cinfo);
    return false;
  }
  c.width = c.cinfo.output_width;
  c.height = c.cinfo.output_height;
  const std::size_t stride = std::size_t(c.width) * 3;
  // Rows are added as they decode, so that a file cut short is refused
  // before the whole picture is allocated.
  while (c.cinfo.output_scanline < c.cinfo.output_height) {
    // pixels starts empty, so its size is the offset of the next row: at 100 pixels wide, the
    // third row begins at 600. The row pointer is taken anew each time because resize may move the
    // buffer.
    const std::size_t at = c.pixels->size();
    c.pixels->resize(at + stride);
    JSAMPROW row = c.pixels->data() + at;
    jpeg_read_scanlines(&c.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&c.cinfo);
  jpeg_destroy_decompress(&c.cinfo);
  return true;
}

// ---- Animation descriptors -------------------------------------------------------------

bool blank(char ch) { return static_cast<unsigned char>(ch) <= ' '; }

// Control characters count as blank along with the space; bytes above 127 do not, because blank
// compares them as unsigned.
std::string_view trim_left(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Only A to Z change, independent of the locale; other bytes pass through as they are.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

// A decimal integer with an optional sign, or def.
std::int32_t int_or(std::string_view s, std::int32_t def) {
  if (s.empty()) return def;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum. Leading zeros
  // count towards the ten.
  if (s.empty() || s.size() > 10) return def;
  std::int64_t v = 0;
  for (char ch : s) {
    // One foreign character rejects the whole value, so "12fps" yields def and not 12.
    if (ch < '0' || ch > '9') return def;
    v = v * 10 + (ch - '0');
  }
  if (negative) v = -v;
  // The sign is applied before the range test, so -2147483648 is accepted while 2147483648 yields
  // def.
  if (v < INT32_MIN || v > INT32_MAX) return def;
  return static_cast<std::int32_t>(v);
}

}  // namespace

// ---- Lookup ------------------------------------------------------------------------------

TKQStream LoadImageStream(std::string& FileName, bool AddTexDir) {
  // The folder is added to the caller's string itself and stays there even when no picture is
  // found.
  if (AddTexDir) FileName = TextureDirectory + FileName;
  if (foundation::CustomFileLoader) {
    // All four extensions go through the hook before the disk is tried. An extension already in
    // FileName is replaced, so "icon.jpg" is first looked for as "icon.png".
    for (const char* ext : EXTS) {
      const std::string name = change_extension(FileName, ext);
      if (TKQStream s = foundation::CustomFileLoader(name, false)) {
        FileName = name;
        return s;
      }
    }
  }
  for (const char* ext : EXTS) {
    const std::string name = change_extension(FileName, ext);
    if (TKQStream s = open_on_disk(name)) {
      FileName = name;
      return s;
    }
  }
  return nullptr;
}

// ---- Decoders ------------------------------------------------------------------------------

std::vector<std::uint8_t> DecodeTGA(std::span<const std::uint8_t> File, std::int32_t& Width,
                                    std::int32_t& Height) {
  const foundation::TTgaHeader h = foundation::ReadTgaHeader(File);
  // Has to precede the allocation, whose size comes straight from the file's header.
  check_size(h.Width, h.Height);
  std::vector<std::uint8_t> out(std::size_t(h.Width) * std::size_t(h.Height) * 2);
  // The last argument is the length of an output row in bytes, two for each pixel.
  foundation::ProcessTgaImage(File, out, h.Width * 2);
  Width = h.Width;
  Height = h.Height;
  return out;
}

std::vector<std::uint8_t> DecodeJPG(std::span<const std::uint8_t> File, std::int32_t& Width,
                                    std::int32_t& Height) {
  if (File.empty()) throw EPicException("JPEG: the file is empty");
  std::vector<std::uint8_t> rgb;
  // Value-initialised, so the library structures in it begin as zeros.
  auto c = std::make_unique<JpegContext>();
  c->data = File.data();
  c->size = File.size();
  c->pixels = &rgb;
  if (!jpeg_run(*c)) throw EPicException(std::string("JPEG: ") + c->err.message);
  const std::size_t stride = std::size_t(c->width) * 3;
  std::vector<std::uint8_t> out(rgb.size());
  for (std::uint32_t y = 0; y < c->height; ++y) {
    // Rows are taken from the end backwards: in a picture 3 rows high, output row 0 comes from
    // decoded row 2. The inner loop swaps R G B to B G R.
    const std::uint8_t* src = rgb.data() + std::size_t(c->height - 1 - y) * stride;
    std::uint8_t* dst = out.data() + std::size_t(y) * stride;
    for (std::uint32_t x = 0; x < c->width; ++x, src += 3, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  Width = static_cast<std::int32_t>(c->width);
  Height = static_cast<std::int32_t>(c->height);
  return out;
}

std::vector<std::uint8_t> DecodePNG(std::span<const std::uint8_t> File, std::int32_t& Width,
                                    std::int32_t& Height) {
  // The length is tested first because the signature comparison reads eight bytes.
  if (File.size() < 8 || png_sig_cmp(File.data(), 0, 8) != 0) throw EPicException("PNG: not a PNG file");
  std::vector<std::uint8_t> decoded;
  std::vector<png_bytep> rows;
  PngContext c;
  c.data = File.data();
  c.size = File.size();
  c.pixels = &decoded;
  c.rows = &rows;
  if (!png_run(c)) throw EPicException(std::string("PNG: ") + c.message);
  check_size(c.width, c.height);
  // Gray and palette pictures come out opaque, even where conversion has given them a fourth
  // channel from the file's transparency.
  const bool keeps_alpha = c.colour_type == PNG_COLOR_TYPE_RGB || c.colour_type == PNG_COLOR_TYPE_RGB_ALPHA;
  std::vector<std::uint8_t> out(std::size_t(c.width) * std::size_t(c.height) * 4);
  for (std::uint32_t y = 0; y < c.height; ++y) {
    // Steps by rowbytes, the decoded row length, while the output rows are packed at exactly four
    // bytes a pixel.
    const std::uint8_t* src = decoded.data() + std::size_t(c.height - 1 - y) * c.rowbytes;
    std::uint8_t* dst = out.data() + std::size_t(y) * c.width * 4;
    for (std::uint32_t x = 0; x < c.width; ++x, src += c.channels, dst += 4) {
      const std::uint8_t a = (keeps_alpha && c.channels == 4) ? src[3] : 0xFF;
      // The hidden colour of a fully transparent pixel is discarded: R G B A 10 20 30 0 becomes
      // four zeros, whereas 10 20 30 255 becomes 30 20 10 255.
      if (a == 0) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0;
        continue;
      }
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = a;
    }
  }
  Width = static_cast<std::int32_t>(c.width);
  Height = static_cast<std::int32_t>(c.height);
  return out;
}

std::vector<std::uint8_t> LoadTGA(TKQStream Stream, std::int32_t& Width, std::int32_t& Height, std::int32_t& Bits) {
  const std::vector<std::uint8_t> file = read_stream(Stream);
  std::vector<std::uint8_t> out = DecodeTGA(file, Width, Height);
  // Counts bytes a pixel despite its name. It is set only after decoding succeeds, as are Width
  // and Height, so an exception leaves the caller's values untouched.
  Bits = 2;
  return out;
}

std::vector<std::uint8_t> LoadJPG(TKQStream Stream, std::int32_t& Width, std::int32_t& Height, std::int32_t& Bits) {
  const std::vector<std::uint8_t> file = read_stream(Stream);
  std::vector<std::uint8_t> out = DecodeJPG(file, Width, Height);
  Bits = 3;
  return out;
}

std::vector<std::uint8_t> LoadPNG(TKQStream Stream, std::int32_t& Width, std::int32_t& Height, std::int32_t& Bits) {
  const std::vector<std::uint8_t> file = read_stream(Stream);
  std::vector<std::uint8_t> out = DecodePNG(file, Width, Height);
  Bits = 4;
  return out;
}

std::vector<std::uint8_t> LoadImageData(const std::string& FileName, TKQStream Stream, std::int32_t& Width,
                                        std::int32_t& Height, std::int32_t& Bits) {
  // The extension decides alone, without a look at the content, so a caller whose loader changed
  // the name must pass the changed one.
  const std::string ext = extension_of(FileName);
  // Adds the file name to errors from the decoders, which see only bytes, and turns a failed
  // allocation into the same kind of exception.
  try {
    if (ext == ".jpg" || ext == ".jpeg") return LoadJPG(std::move(Stream), Width, Height, Bits);
    if (ext == ".tga") return LoadTGA(std::move(Stream), Width, Height, Bits);
    return LoadPNG(std::move(Stream), Width, Height, Bits);
  } catch (const foundation::Exception& e) {
    throw EPicException("Picture " + FileName + ": " + e.message());
  } catch (const std::bad_alloc&) {
    throw EPicException("Picture " + FileName + ": out of memory");
  }
}

// ---- Animation descriptors --------------------------------------------------------------------

TPANX_Texture_Anim ParseAnim(std::string_view Text, std::int32_t Width, std::int32_t Height) {
  // The defaults come first, so an empty text still gives a playable result: one frame of the
  // picture's full size.
  TPANX_Texture_Anim a;
  a.Animated = true;
  a.FPS = 1;
  a.Frames = 1;
  a.W = Width;
  a.H = Height;
  a.BottomLeftOrder = true;
  a.Mirror = false;
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first key and keep it
  // from matching.
  if (Text.size() >= 3 && std::memcmp(Text.data(), "\xEF\xBB\xBF", 3) == 0) Text.remove_prefix(3);
  while (!Text.empty()) {
    // Either character ends a line. A CR LF pair therefore yields an extra empty line, which is
    // skipped for having no '='.
    const std::size_t end = Text.find_first_of("\r\n");
    std::string_view line = Text.substr(0, end);
    Text = end == std::string_view::npos ? std::string_view{} : Text.substr(end + 1);
    line = trim_right(trim_left(line));
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = lower(trim_right(line.substr(0, eq)));
    const std::string value = lower(trim_left(line.substr(eq + 1)));
    // Unknown keys are ignored, and a key that appears twice takes its last value.
    if (key == "fps") a.FPS = int_or(value, 1);
    else if (key == "frames") a.Frames = int_or(value, 1);
    else if (key == "width") a.W = int_or(value, Width);
    else if (key == "height") a.H = int_or(value, Height);
    else if (key == "bottomleftorder") a.BottomLeftOrder = int_or(value, 1) == 1;
    else if (key == "mirror") a.Mirror = int_or(value, 0) == 1;
  }
  // Values that cannot be played.
  if (a.W <= 0 || a.W > Width) a.W = Width;
  if (a.H <= 0 || a.H > Height) a.H = Height;
  if (a.FPS < 1) a.FPS = 1;
  if (a.Frames < 1) a.Frames = 1;
  // The frame size can still be 0 here when the picture's own size is 0; the test prevents a
  // division by zero.
  if (a.W > 0 && a.H > 0) {
    // Partial frames at the edges do not count: a 100 x 64 picture with 32 x 32 frames has 3
    // columns and 2 rows, so frames=10 is lowered to 6.
    const std::int64_t whole = std::int64_t(Width / a.W) * std::int64_t(Height / a.H);
    if (whole >= 1 && a.Frames > whole) a.Frames = static_cast<std::int32_t>(whole);
  }
  return a;
}

// Texture's Width and Height must already be set. Without a stream the text stays empty and
// ParseAnim's defaults apply, with Animated true.
void LoadAnim(TKQStream Stream, TPANX_Texture& Texture) {
  std::string text;
  if (Stream) {
    const std::vector<std::uint8_t> bytes = read_all(*Stream);
    text.assign(bytes.begin(), bytes.end());
  }
  Texture.Anim = ParseAnim(text, Texture.Width, Texture.Height);
}

}  // namespace render
