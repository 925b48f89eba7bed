// Textures of pictures that change while the game runs (module OGL_Texture).
//
// A TOGL_Texture holds one OpenGL texture whose storage is the picture's
// size rounded up to powers of two (AWidth x AHeight, at least 2 each); the
// picture occupies the lower-left Width x Height texels, drawn with the
// texture rectangle (0, 0, Width / AWidth, Height / AHeight).  The game view,
// the unit portrait, the animated text layers and the mouse cursor upload
// into it, whole (Update) or one rectangle at a time (UpdatePart, the game
// view's changed part of the map picture).  Flipped uploads turn the rows
// upside down through a work buffer of AWidth x AHeight x 4 bytes that is
// made on first need and kept with the texture; a rectangle uploads as one
// packed block.
//
// Pixel data: Format GL_RGB, GL_BGR, GL_RGBA or GL_BGRA with GL_UNSIGNED_BYTE,
// or 5-6-5 words with GL_UNSIGNED_SHORT_5_6_5; rows tightly packed.
//
// TTextureData holds the decoded pixels of a picture file without a
// texture (render/panx_textures.h decodes them).
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Bytes of one pixel: 2 for GL_UNSIGNED_SHORT_5_6_5, else 3 for GL_RGB and
// GL_BGR, else 4.
std::uint32_t GetPixelSize(GLenum Format, GLenum DataType);
// 2 doubled until it is not below Value.
std::uint32_t PO2(std::uint32_t Value);

class TOGL_Texture {
 public:
  TOGL_Texture() = default;
  ~TOGL_Texture();  // deletes the texture
  TOGL_Texture(const TOGL_Texture&) = delete;
  TOGL_Texture& operator=(const TOGL_Texture&) = delete;

  // Uploads a whole picture.  The same size again re-uploads into the
  // storage (nothing without Data); a new size reallocates the storage
  // under the same texture name.
  void Update(const void* Data, std::uint32_t Width, std::uint32_t Height, GLenum Format, GLenum DataType,
              bool Flip);
  // Uploads the W x H rectangle at (X, Y) of a DataWidth x DataHeight
  // picture, clamped to the texture and to the picture.  Flipped, the
  // rectangle lands at row Height - Y - H.
  void UpdatePart(const void* Data, std::int32_t DataWidth, std::int32_t DataHeight, std::int32_t X,
                  std::int32_t Y, std::int32_t W, std::int32_t H, GLenum Format, GLenum DataType, bool Flip);
  // Fills the picture area with zero bytes.
  void Clear(GLenum Format, GLenum DataType);

  GLuint TextureID() const { return FTextureID; }
  std::uint32_t Width() const { return FW; }
  std::uint32_t Height() const { return FH; }
  std::uint32_t AWidth() const { return FAW; }
  std::uint32_t AHeight() const { return FAH; }
  bool HasWorkBuffer() const { return !FTempData.empty(); }

 private:
  void MakeTexture(const void* Data, std::uint32_t Width, std::uint32_t Height, GLenum Format, GLenum DataType);
  const void* DoFlip(const void* Data, std::uint32_t Width, std::uint32_t Height, GLenum Format,
                     GLenum DataType);
  void EnsureWorkBuffer();

  GLuint FTextureID = 0;
  std::uint32_t FW = 0, FH = 0;
  std::uint32_t FAW = 0, FAH = 0;
  std::vector<std::uint8_t> FTempData;
};

class TTextureData {
 public:
  // Looks the picture up under the texture folder (LoadImageStream) and
  // decodes it; nothing when it is not found.  Raises EPicException when
  // the file is damaged.
  void LoadFromFile(std::string FileName);
  const std::vector<std::uint8_t>& Data() const { return FData; }
  std::int32_t Width() const { return FW; }
  std::int32_t Height() const { return FH; }

 private:
  std::vector<std::uint8_t> FData;
  std::int32_t FW = 0, FH = 0;
};

}  // namespace render
