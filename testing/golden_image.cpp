/*
 * Compares a drawn picture with a stored PNG and tells the caller in words what is wrong. Both
 * entry points first turn their pixel format into the same tightly packed 8-bit RGB picture, so
 * one comparison serves both. That comparison either rewrites the reference, when the environment
 * asks for it, or reads it and checks size and then pixels. Empty text means a match, and on a
 * fault the drawn picture is written out for a person to look at.
 */
#include "testing/golden_image.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace zarn_testing {

namespace {

// The rows follow each other without padding, so px holds w * h * 3 bytes and the pixel at (x, y)
// starts at (y * w + x) * 3.
struct Rgb {
  std::vector<std::uint8_t> px;  // RGB, 3 bytes a pixel
  int w = 0, h = 0;
};

// The w x h picture of `pixels` (pitch pixels a line), each turned into
// red, green and blue bytes by `rgb`.
template <class Pixel, class ToRgb>
Rgb convert(const Pixel* pixels, int w, int h, int pitch, ToRgb rgb) {
  Rgb out;
  out.w = w;
  out.h = h;
  // Sized before the loop because rgb writes through a pointer into px. The source steps by pitch
  // and the target by w, which drops any padding at the row ends.
  out.px.resize(std::size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb(pixels[std::size_t(y) * pitch + x], &out.px[(std::size_t(y) * w + x) * 3]);
  return out;
}

Rgb from565(const std::uint16_t* pixels, int w, int h, int pitch) {
  return convert(pixels, w, h, pitch, [](std::uint16_t p, std::uint8_t* o) {
    const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    // Repeating the top bits in the freed low bits spreads the range over 0 to 255: red 31 gives
    // 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
    o[0] = std::uint8_t((r << 3) | (r >> 2));
    o[1] = std::uint8_t((g << 2) | (g >> 4));
    o[2] = std::uint8_t((b << 3) | (b >> 2));
  });
}

Rgb from_rgba(const std::uint32_t* pixels, int w, int h, int pitch) {
  return convert(pixels, w, h, pitch, [](std::uint32_t p, std::uint8_t* o) {
    // Red is the lowest byte, so 0xFF332211 becomes 0x11, 0x22, 0x33 and the top byte is dropped.
    o[0] = std::uint8_t(p), o[1] = std::uint8_t(p >> 8), o[2] = std::uint8_t(p >> 16);
  });
}

bool write_png(const std::string& path, const Rgb& pic) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(pic.w);
  image.height = png_uint_32(pic.h);
  image.format = PNG_FORMAT_RGB;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, pic.px.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// The reference, or an empty picture with the fault in `fault`.
Rgb read_png(const std::string& path, std::string& fault) {
  Rgb pic;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    fault = path + ": cannot be read (" + image.message + ")";
    return pic;
  }
  // Set between the two read calls: libpng then converts whatever the file holds to RGB, and
  // PNG_IMAGE_SIZE below counts 3 bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  pic.w = int(image.width);
  pic.h = int(image.height);
  pic.px.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pic.px.data(), 0, nullptr)) {
    fault = path + ": damaged (" + image.message + ")";
    png_image_free(&image);
    return {};
  }
  return pic;
}

}  // namespace

std::string golden_folder() { return std::string(ZARN_TESTING_SOURCE_DIR) + "/testing/golden"; }
std::string golden_output_folder() { return std::string(ZARN_TESTING_BINARY_DIR) + "/test-output/golden"; }

namespace {

std::string match_picture(const std::string& name, const Rgb& actual, int tolerance) {
  const int width = actual.w, height = actual.h;
  const std::string ref_path = golden_folder() + "/" + name + ".png";
  // Looked at before the reference is read, so that a reference that does not exist yet can be
  // made. Only the exact value 1 counts.
  const char* update = std::getenv("ZARN_UPDATE_GOLDEN");
  if (update && std::string(update) == "1")
    return write_png(ref_path, actual) ? std::string() : ref_path + ": cannot be written";

  const std::string out = golden_output_folder() + "/" + name;
  std::string fault;
  const Rgb ref = read_png(ref_path, fault);
  if (!fault.empty()) {
    write_png(out + ".actual.png", actual);
    return fault + "; the picture drawn is " + out + ".actual.png";
  }
  if (ref.w != width || ref.h != height) {
    write_png(out + ".actual.png", actual);
    return ref_path + ": " + std::to_string(ref.w) + "x" + std::to_string(ref.h) + ", the picture drawn is " +
           std::to_string(width) + "x" + std::to_string(height);
  }
  // Starts as a copy of the reference, so the dimming below can divide the bytes in place: 255
  // becomes 85.
  Rgb diff = ref;
  long bad = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = (std::size_t(y) * width + x) * 3;
      bool differs = false;
      // One channel past the tolerance is enough, and a pixel counts once however many channels
      // differ. With tolerance 8, 100 against 108 passes and 100 against 109 does not.
      for (int c = 0; c < 3; ++c) differs |= std::abs(int(ref.px[i + c]) - int(actual.px[i + c])) > tolerance;
      std::uint8_t* d = &diff.px[i];
      if (differs) {
        if (bad++ == 0) first_x = x, first_y = y;
        d[0] = 255, d[1] = 0, d[2] = 0;
      } else {
        for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(d[c] / 3);
      }
    }
  if (bad == 0) return {};
  write_png(out + ".actual.png", actual);
  write_png(out + ".diff.png", diff);
  return ref_path + ": " + std::to_string(bad) + " pixels differ by more than " + std::to_string(tolerance) +
         ", the first at (" + std::to_string(first_x) + "," + std::to_string(first_y) + "); see " + out +
         ".diff.png";
}

}  // namespace

std::string match_golden(const std::string& name, const std::uint16_t* pixels, int width, int height, int pitch,
                         int tolerance) {
  return match_picture(name, from565(pixels, width, height, pitch), tolerance);
}

std::string match_golden_rgba(const std::string& name, const std::uint32_t* pixels, int width, int height, int pitch,
                              int tolerance) {
  return match_picture(name, from_rgba(pixels, width, height, pitch), tolerance);
}

}  // namespace zarn_testing
