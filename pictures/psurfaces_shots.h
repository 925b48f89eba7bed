// Screenshots and the save-game preview (module PSurfaces).
//
// DoPrintScreen2 (F12) reads the whole window and writes it as a 24-bit
// BMP into the Screenshots folder of the game folder.  DoPrintScreen
// (Ctrl+F12, and the preview the in-game file menu keeps while it is open)
// fills a 16-bit TGA template of the archives with the window, resized to
// the template's size by StretchImage (pictures/pshrink.h), and writes it
// into the game folder.  Both name the file "ScreenShot" + number + ext,
// the number one past the largest of the folder's screenshots of that
// kind (all the digits that follow "ScreenShot"), at least three digits.
//
// A file is written whole to a temporary file beside it and only then
// given its name, and only when no file of that name exists: a screenshot
// that appeared meanwhile moves the new one to the next number, so no
// screenshot is ever overwritten or left half written.
//
// BMP file written (little-endian):
//
//   offset  size  field
//    0       2    "BM"
//    2       4    file size
//    6       4    0 (reserved)
//   10       4    54: offset of the pixels
//   14       4    40: information header size
//   18       4    width          22  4  height (positive: bottom line first)
//   26       2    1 plane        28  2  24 bits per pixel
//   30       4    0 (no compression)
//   34       4    size of the pixels: height * line size
//   38..53        0 (resolution, colours)
//   54            lines bottom first, B G R, each padded to a multiple of 4
//
// The TGA template must be an uncompressed true-colour image (type 2)
// of 16 bits a pixel without image ID or colour map, long enough for its
// pixels at offset 18; its header and anything after the pixels are kept.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

// Whether the Steam bridge is running (the client sets it; no F12 BMP
// screenshots then).  Empty: not running.
extern std::function<bool()> SteamRunningHook;

// Path of the written BMP; empty when nothing was written.  Raises
// foundation::Exception naming the file when it cannot be written.
std::string DoPrintScreen2();
// Path of the written TGA; empty when the template is missing or unusable,
// the window cannot be read or the file could not be written completely.
std::string DoPrintScreen(bool GameSave);

// ---- The steps, over pixels already read ----

// The number of the next screenshot "ScreenShot<digits>.<ext>" in the host
// folder (letter case ignored); 1 in a folder without one.
std::int32_t NextScreenshotNumber(const std::string& folder, std::string_view ext);
// "ScreenShot" + number with at least three digits + "." + ext.
std::string ScreenshotName(std::int32_t number, std::string_view ext);

// A 24-bit BMP of the w x h window read bottom line first as tightly packed
// B G R bytes.
std::vector<std::uint8_t> EncodeBmp24(std::span<const std::uint8_t> bgr, std::int32_t w, std::int32_t h);

// Checks the template; empty when it is usable, else what is wrong.
std::string CheckScreenshotTemplate(std::span<const std::uint8_t> tga);
// Fills the checked template with the w x h window read bottom line first
// as B G R A bytes, resized to the template's size when the sizes differ.
// Raises foundation::EPicException when the template fails the check or
// the window is empty or shorter than w x h.
void FillScreenshotTemplate(std::vector<std::uint8_t>& tga, std::span<const std::uint8_t> bgra, std::int32_t w,
                            std::int32_t h);

// Writes the bytes as the next screenshot of the kind in the host folder
// (see above); the path written, or empty with the reason in `error`.
std::string WriteNewScreenshot(const std::string& folder, std::string_view ext,
                               std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace pictures
