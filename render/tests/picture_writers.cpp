/*
 * Encodes raw samples into complete picture files held in byte vectors, so that tests need no
 * pictures on disk. WritePng checks the sample count, builds row pointers and palette entries, and
 * hands them to write_png, which drives libpng and collects its output through png_append.
 * WriteJpeg lets libjpeg fill a buffer and copies it out, while WriteTga puts a small header
 * before the pixel bytes.
 */
#include "render/tests/picture_writers.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace render::testing {

namespace {

// The io pointer is the vector given to png_set_write_fn; libpng calls this many times, so bytes
// are appended in order.
void png_append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

void png_flush(png_structp) {}

int samples_per_pixel(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_PALETTE: return 1;
    default: return 4;
  }
}

// The libpng part alone: nothing here has a destructor that a longjmp
// could skip.
bool write_png(const PngSpec& spec, png_bytepp rows, const png_color* pal, int pal_count,
               std::vector<std::uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below jumps back here with a nonzero value; the structs are freed
  // and WritePng turns the false into an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, png_append, png_flush);
  png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bit_depth, spec.colour_type,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (pal_count > 0) png_set_PLTE(png, info, pal, pal_count);
  if (!spec.trns.empty()) {
    png_color_16 colour{};
    // For RGB and gray, tRNS names one transparent colour; for a palette it is a list of alphas,
    // counted from entry 0.
    if (spec.colour_type == PNG_COLOR_TYPE_RGB && spec.trns.size() >= 3) {
      colour.red = spec.trns[0];
      colour.green = spec.trns[1];
      colour.blue = spec.trns[2];
      png_set_tRNS(png, info, nullptr, 0, &colour);
    } else if (spec.colour_type == PNG_COLOR_TYPE_GRAY) {
      colour.gray = spec.trns[0];
      png_set_tRNS(png, info, nullptr, 0, &colour);
    } else {
      png_set_tRNS(png, info, spec.trns.data(), int(spec.trns.size()), nullptr);
    }
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> WritePng(const PngSpec& spec, const std::vector<std::uint8_t>& samples) {
  // Rows are padded to whole bytes: 10 gray pixels at 1 bit give (10 + 7) / 8 = 2 bytes, 3 RGB
  // pixels at 8 bits give (72 + 7) / 8 = 9.
  const std::size_t row_bytes =
      (std::size_t(spec.width) * samples_per_pixel(spec.colour_type) * spec.bit_depth + 7) / 8;
  if (samples.size() < row_bytes * spec.height) throw std::runtime_error("WritePng: too few samples");
  std::vector<png_bytep> rows(std::size_t(spec.height));
  for (int y = 0; y < spec.height; ++y) rows[std::size_t(y)] = const_cast<png_bytep>(samples.data()) + y * row_bytes;
  std::vector<png_color> pal;
  for (std::size_t i = 0; i + 2 < spec.palette.size(); i += 3)
    pal.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  std::vector<std::uint8_t> out;
  if (!write_png(spec, rows.data(), pal.data(), int(pal.size()), &out)) throw std::runtime_error("WritePng: libpng failed");
  return out;
}

std::vector<std::uint8_t> WriteJpeg(int width, int height, int components, const std::vector<std::uint8_t>& samples,
                                    int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer with malloc and stores its final address and length during
  // jpeg_finish_compress, so both are read only after that call.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data()) + std::size_t(cinfo.next_scanline) * width * components;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<std::uint8_t> WriteTga(int width, int height, int bits, const std::vector<std::uint8_t>& pixels) {
  // The header starts zeroed, so byte 17 stays 0, which marks the first line as the bottom one.
  // Sizes are little-endian: width 300 gives 44 in byte 12 and 1 in byte 13.
  std::vector<std::uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = std::uint8_t(width);
  f[13] = std::uint8_t(width >> 8);
  f[14] = std::uint8_t(height);
  f[15] = std::uint8_t(height >> 8);
  f[16] = std::uint8_t(bits);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

}  // namespace render::testing
