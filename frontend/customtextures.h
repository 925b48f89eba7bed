// Custom textures that the interface scripts create, paint and show.
//
// A script makes a texture of a given size (KQ_CTEXAPI_NEWTEXTURE), fills
// boxes and draws lines into its pixel buffer in main memory, uploads the
// buffer to an OpenGL texture when it wants and shows that texture on a
// PANX element.  FINISHTEXTURE uploads and then frees the buffer of a
// texture that will not change again.  A number that names no texture
// makes every function do nothing.
//
// Pixels: 4 bytes each in memory order blue, green, red, alpha; rows from
// the top, AW pixels a row, no padding; a new buffer is transparent black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace render {
class TOGL_Texture;
}

namespace frontend {

struct TCustTexture {
  std::uint32_t ID = 0;  // OpenGL texture name, 0 until the first upload
  std::int32_t CID = 0;  // the script's number
  std::uint16_t W = 0, H = 0;    // requested size
  std::uint16_t AW = 0, AH = 0;  // size of the buffer
  std::optional<std::vector<std::uint8_t>> Buffer;  // none after a finish
  std::unique_ptr<render::TOGL_Texture> Texture;

  TCustTexture();
  ~TCustTexture();
  TCustTexture(TCustTexture&&) noexcept;
  TCustTexture& operator=(TCustTexture&&) noexcept;
};

// The texture with number CID, or nullptr.
TCustTexture* GetCTex(std::int32_t CID);
// The smallest number >= 0 that no texture uses.
std::int32_t FindFreeTexID();

// Fills the box of width x height at (x, y) with the colour (each part
// clamped to 0..255).  A row is drawn only when it lies in the buffer and
// x is in 0..AW-1; it is clipped at the right edge.
void CTexDrawBox(TCustTexture& t, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
// Draws the line from (x1, y1) towards (x2, y2): as many steps as the
// rounded length (at least 1), the start point drawn, the end point not.
void CTexDrawLine(TCustTexture& t, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);

// Frees every custom texture's pixels and OpenGL texture and empties the
// list; the program's shut-down calls it while the window's context lives.
void FreeCustomTextures();

// Number of custom textures.
std::size_t CustomTextureCount();

// Registers the KQ_CTEXAPI_ functions in the interface scripts' state.
void CustomTexturesRegister();

}  // namespace frontend
