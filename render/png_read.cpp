/*
 * Decodes a PNG held in memory in two steps, so that its size is checked before the pixel buffer
 * is allocated; w and h are written only on success.
 */
#include "render/png_read.h"

#include <png.h>

#include <cstring>

namespace render {

bool DecodePNG(const std::vector<std::uint8_t>& file, std::uint32_t format, std::vector<std::uint8_t>& pixels,
               std::int32_t& w, std::int32_t& h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    return false;
  }
  // The format has to be set before PNG_IMAGE_SIZE, which derives the bytes per pixel from it.
  image.format = format;
  pixels.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  w = std::int32_t(image.width);
  h = std::int32_t(image.height);
  return true;
}

}  // namespace render
