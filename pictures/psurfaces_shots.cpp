/*
 * Captures the window through OpenGL and stores it as numbered image files. Both entry points take
 * their pixels from read_window, turn them into a complete file in memory, either a BMP built from
 * nothing or a template whose pixels are replaced, and hand the bytes to WriteNewScreenshot, which
 * picks the number and publishes the file. Lines stay in the order they were read, without a flip.
 * Failures to write differ: the BMP path throws, the TGA path logs and returns an empty path.
 */
#include "pictures/psurfaces_shots.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "foundation/dirlist.h"
#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/u_exceptions.h"
#include "pictures/pshrink.h"
#include "platform/fs.h"
#include "platform/gl.h"
#include "render/ogl.h"
#include "render/panx_filesystem.h"

namespace pictures {

std::function<bool()> SteamRunningHook;

namespace {

constexpr std::string_view kPrefix = "ScreenShot";
constexpr std::size_t kTgaHeader = 18;
// Nine digits keep a number at 999999999 or less, so the sum in number_of cannot overflow 32 bits.
constexpr int kMaxDigits = 9;      // longer numbers are no screenshot number of ours
constexpr int kMaxAttempts = 10000;  // names taken meanwhile before giving up

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}
std::uint32_t get16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (std::uint32_t(b[at + 1]) << 8); }

// The number of a screenshot's name, or -1 when no digit follows the prefix.
std::int32_t number_of(std::string_view name) {
  // The prefix is skipped by length, not compared; NextScreenshotNumber lists names by a mask that
  // starts with it. "ScreenShot012.bmp" gives 12, "ScreenShot7b.bmp" gives 7 and "ScreenShot.bmp"
  // gives -1.
  if (name.size() <= kPrefix.size()) return -1;
  std::int32_t n = 0;
  int digits = 0;
  for (std::size_t i = kPrefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    if (++digits > kMaxDigits) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return digits == 0 ? -1 : n;
}

std::string folder_path(const std::string& folder, const std::string& leaf) {
  return folder.empty() || folder.back() == '/' ? folder + leaf : folder + "/" + leaf;
}

// The window's pixels, bottom line first, bytes_per_pixel 3 (B G R) or 4
// (B G R A); empty without a renderer or a readable frame buffer.
std::vector<std::uint8_t> read_window(int bytes_per_pixel, std::int32_t& w, std::int32_t& h) {
  namespace gl = platform::gl;
  if (render::Renderer == nullptr || gl::ReadPixels == nullptr || gl::PixelStorei == nullptr) return {};
  w = render::Renderer->Width();
  h = render::Renderer->Height();
  if (w <= 0 || h <= 0) return {};
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * std::size_t(bytes_per_pixel));
  // Under OpenGL's default alignment of 4, a line of 3 pixels at 3 bytes would take 12 bytes
  // instead of 9, and several such lines would overrun px. Neither setting is restored afterwards.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, w, h, bytes_per_pixel == 3 ? GL_BGR : GL_BGRA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

}  // namespace

std::int32_t NextScreenshotNumber(const std::string& folder, std::string_view ext) {
  std::unique_ptr<foundation::TFileList> list;
  foundation::MakeDirList(folder, std::string(kPrefix) + "*." + std::string(ext), "", list, true, nullptr, nullptr);
  std::int32_t largest = 0;
  // Gaps are not refilled: files 001, 002 and 007 give 8. A name without a usable number counts as
  // -1 and never beats the starting 0.
  for (const foundation::TFileInfo& f : list->Items) largest = std::max(largest, number_of(f.Name));
  return largest + 1;
}

std::string ScreenshotName(std::int32_t number, std::string_view ext) {
  // The longest 32-bit value takes 11 characters with its sign, so 16 bytes also hold the closing
  // zero.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string(kPrefix) + digits + "." + std::string(ext);
}

std::vector<std::uint8_t> EncodeBmp24(std::span<const std::uint8_t> bgr, std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0 || bgr.size() < std::size_t(w) * std::size_t(h) * 3)
    throw foundation::EPicException("EncodeBmp24: the window holds fewer pixels than its size");
  // Rounds the line up to a multiple of 4: 5 pixels need 15 bytes and get 16, 4 pixels stay at 12.
  const std::size_t line = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
  const std::size_t pixels = line * std::size_t(h);
  // The zero fill supplies the header fields not set below and the padding at the line ends, which
  // the copy leaves untouched.
  std::vector<std::uint8_t> b(54 + pixels, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, std::uint32_t(b.size()));
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, std::uint32_t(w));
  put32(b, 22, std::uint32_t(h));
  put16(b, 26, 1);
  put16(b, 28, 24);
  put32(b, 34, std::uint32_t(pixels));
  // The bottom line read first is the first line stored: both go bottom up.
  for (std::int32_t y = 0; y < h; ++y)
    std::memcpy(&b[54 + std::size_t(y) * line], &bgr[std::size_t(y) * std::size_t(w) * 3], std::size_t(w) * 3);
  return b;
}

std::string CheckScreenshotTemplate(std::span<const std::uint8_t> tga) {
  // Has to come first, since the tests below index header bytes up to 17.
  if (tga.size() < kTgaHeader) return "shorter than a TGA header";
  if (tga[0] != 0) return "has an image ID";
  if (tga[1] != 0) return "has a colour map";
  if (tga[2] != 2) return "is not an uncompressed true-colour image";
  if (tga[16] != 16) return "is not of 16 bits a pixel";
  const std::uint32_t w = get16(tga, 12), h = get16(tga, 14);
  if (w == 0 || h == 0) return "has no pixels";
  // FillScreenshotTemplate writes 2 bytes a pixel into the buffer without growing it, so it
  // depends on this test.
  if (tga.size() < kTgaHeader + 2 * std::size_t(w) * h) return "is shorter than its pixels";
  return {};
}

void FillScreenshotTemplate(std::vector<std::uint8_t>& tga, std::span<const std::uint8_t> bgra, std::int32_t w,
                            std::int32_t h) {
  const std::string fault = CheckScreenshotTemplate(tga);
  if (!fault.empty()) throw foundation::EPicException("screenshot template " + fault);
  if (w <= 0 || h <= 0 || bgra.size() < std::size_t(w) * std::size_t(h) * 4)
    throw foundation::EPicException("screenshot: the window holds fewer pixels than its size");
  const std::int32_t tw = std::int32_t(get16(tga, 12)), th = std::int32_t(get16(tga, 14));
  // Declared outside the branch because src may point into it until the last line is converted.
  std::vector<std::uint8_t> resized;
  const std::uint8_t* src = bgra.data();
  if (std::int64_t(w) * h != std::int64_t(tw) * th) {
    resized.resize(std::size_t(tw) * std::size_t(th) * 4);
    StretchImage(resized.data(), tw, th, tw * 4, bgra.data(), w, h, w * 4);
    src = resized.data();
  }
  for (std::int32_t line = 0; line < th; ++line)
    foundation::Copy32to15(src + std::size_t(line) * std::size_t(tw) * 4,
                           &tga[kTgaHeader + 2 * std::size_t(tw) * std::size_t(line)], tw);
}

std::string WriteNewScreenshot(const std::string& folder, std::string_view ext,
                               std::span<const std::uint8_t> bytes, std::string& error) {
  std::int32_t number = NextScreenshotNumber(folder, ext);
  std::string target = folder_path(folder, ScreenshotName(number, ext));
  std::string temp;
  std::FILE* f = platform::create_temp_beside(target, temp);
  if (f == nullptr) {
    error = "Cannot create file \"" + target + "\". " + std::strerror(errno);
    return {};
  }
  // The contents are synced before the file gets its final name, so the name is not published
  // ahead of the data.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && platform::sync_file(f);
  // fclose may change errno, so the reason of a failed write is saved first. In the test below
  // fclose stands on the left so that the file is closed even when the write failed.
  const int write_errno = errno;
  if (std::fclose(f) != 0 || !written) {
    std::remove(temp.c_str());
    error = "Cannot write file \"" + target + "\". " + std::strerror(written ? errno : write_errno);
    return {};
  }
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (platform::publish_temp_new(temp, target)) return target;
    // Only a taken name is worth another try. If number 8 appeared after the folder was listed,
    // the same temporary file is offered as number 9; a different error ends the loop at once.
    if (errno != EEXIST) break;
    target = folder_path(folder, ScreenshotName(++number, ext));
  }
  // The message is built before the temporary file is removed, as the removal may change errno.
  error = "Cannot create file \"" + target + "\". " + std::strerror(errno);
  std::remove(temp.c_str());
  return {};
}

std::string DoPrintScreen2() {
  if (SteamRunningHook && SteamRunningHook()) return {};
  std::int32_t w = 0, h = 0;
  const std::vector<std::uint8_t> px = read_window(3, w, h);
  if (px.empty()) return {};
  const std::vector<std::uint8_t> bmp = EncodeBmp24(px, w, h);
  const std::string folder = platform::host_path("Screenshots");
  // The folder has to exist before WriteNewScreenshot, which creates its temporary file beside the
  // target.
  platform::make_dirs("Screenshots");
  std::string error;
  std::string path = WriteNewScreenshot(folder, "bmp", bmp, error);
  if (path.empty()) throw foundation::Exception(error);
  return path;
}

std::string DoPrintScreen(bool GameSave) {
  const std::string name = GameSave ? "Interface\\SaveTemplate.tga" : "Interface\\SaveTemplate1024.tga";
  foundation::TKQStream stream = render::OpenDataFile(name, false);
  if (!stream) return {};
  std::vector<std::uint8_t> tga((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
  // Checked before the window is read, so that an unusable template is logged here;
  // FillScreenshotTemplate would throw for it.
  const std::string fault = CheckScreenshotTemplate(tga);
  if (!fault.empty()) {
    foundation::DebugLog(foundation::LOG_GRERROR, name + ": screenshot template " + fault);
    return {};
  }
  std::int32_t w = 0, h = 0;
  const std::vector<std::uint8_t> px = read_window(4, w, h);
  if (px.empty()) return {};
  FillScreenshotTemplate(tga, px, w, h);
  std::string error;
  std::string path = WriteNewScreenshot(platform::game_dir(), "tga", tga, error);
  if (path.empty()) foundation::DebugLog(foundation::LOG_GRERROR, error);
  return path;
}

}  // namespace pictures
