/*
 * Keeps a picture in an OpenGL texture whose storage is rounded up to powers of two, and loads
 * picture files into memory. Update reuses the storage while the picture size stays the same and
 * otherwise rebuilds it through MakeTexture; UpdatePart refreshes a rectangle, and Clear zeroes
 * the picture area. Flipping and row packing share the scratch buffer FTempData, so its contents
 * last only until the next call that uses it. Uploads need the GL context current and leave the
 * texture bound.
 */
#include "render/ogl_texture.h"

#include "render/ogl.h"
#include "render/panx_textures.h"

#include <algorithm>
#include <cstring>

namespace render {

namespace gl = platform::gl;

std::uint32_t GetPixelSize(GLenum Format, GLenum DataType) {
  // Tested before the format, because 5-6-5 pixels also come as GL_RGB and would otherwise count
  // as 3 bytes.
  if (DataType == GL_UNSIGNED_SHORT_5_6_5) return 2;
  if (Format == GL_RGB || Format == GL_BGR) return 3;
  return 4;
}

// Gives 512 for 300 and for 512, and 2 for 0. The loop stops at 0x80000000 because one more
// doubling would wrap to 0 and never end.
std::uint32_t PO2(std::uint32_t Value) {
  std::uint32_t r = 2;
  while (r < Value && r < 0x80000000u) r *= 2;
  return r;
}

TOGL_Texture::~TOGL_Texture() {
  if (FTextureID != 0 && gl::DeleteTextures) gl::DeleteTextures(1, &FTextureID);
}

void TOGL_Texture::EnsureWorkBuffer() {
  // Four bytes is the largest size GetPixelSize returns, so a tightly packed picture of any format
  // fits within the padded area. A size change also zeroes the contents.
  const std::size_t size = std::size_t(FAW) * std::size_t(FAH) * 4;
  if (FTempData.size() != size) FTempData.assign(size, 0);
}

void TOGL_Texture::MakeTexture(const void* Data, std::uint32_t Width, std::uint32_t Height, GLenum Format,
                               GLenum DataType) {
  if (FTextureID == 0) {
    gl::GenTextures(1, &FTextureID);
    gl::BindTexture(GL_TEXTURE_2D, FTextureID);
    // Nearest filtering without mipmaps is set explicitly, since OpenGL's default minifying filter
    // expects mipmaps and the texture would be incomplete.
    glTexParameter(GL_TEXTURE_2D, GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST, false);
  } else {
    gl::BindTexture(GL_TEXTURE_2D, FTextureID);
  }
  FW = Width;
  FH = Height;
  FAW = PO2(Width);
  FAH = PO2(Height);
  // Allocates only: a 300 x 200 picture gets 512 x 256 storage and fills one corner of it, so its
  // far edges lie at texture coordinates 300/512 and 200/256. GL_RGB merely has to be a legal
  // partner for DataType here, which 5-6-5 requires.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(FAW), GLsizei(FAH), 0, GL_RGB, DataType, nullptr);
  if (Data) gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(Width), GLsizei(Height), Format, DataType, Data);
}

const void* TOGL_Texture::DoFlip(const void* Data, std::uint32_t Width, std::uint32_t Height, GLenum Format,
                                 GLenum DataType) {
  if (FTempData.empty() || Width != FW || Height != FH) {
    // The padded size must be known before the buffer is sized, and on a size change this runs
    // ahead of MakeTexture.
    if (FTextureID == 0 || Width != FW || Height != FH) {
      FAW = PO2(Width);
      FAH = PO2(Height);
    }
    EnsureWorkBuffer();
  }
  const std::size_t row = std::size_t(Width) * GetPixelSize(Format, DataType);
  const auto* src = static_cast<const std::uint8_t*>(Data);
  for (std::uint32_t i = 0; i < Height; ++i)
    std::memcpy(FTempData.data() + std::size_t(Height - 1 - i) * row, src + std::size_t(i) * row, row);
  return FTempData.data();
}

void TOGL_Texture::Update(const void* Data, std::uint32_t Width, std::uint32_t Height, GLenum Format,
                          GLenum DataType, bool Flip) {
  // Same size: the storage is kept and only pixels are replaced; null data leaves the picture as
  // it is.
  if (FTextureID != 0 && Width == FW && Height == FH) {
    if (!Data) return;
    if (Flip) Data = DoFlip(Data, Width, Height, Format, DataType);
    gl::BindTexture(GL_TEXTURE_2D, FTextureID);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(FW), GLsizei(FH), Format, DataType, Data);
    return;
  }
  if (Flip && Data) Data = DoFlip(Data, Width, Height, Format, DataType);
  MakeTexture(Data, Width, Height, Format, DataType);
  // Runs after the upload because Data may point into FTempData. It refits a buffer left from the
  // previous size, since UpdatePart allocates only when the buffer is empty.
  if (!FTempData.empty()) EnsureWorkBuffer();
}

void TOGL_Texture::UpdatePart(const void* Data, std::int32_t DataWidth, std::int32_t DataHeight, std::int32_t X,
                              std::int32_t Y, std::int32_t W, std::int32_t H, GLenum Format, GLenum DataType,
                              bool Flip) {
  if (FTempData.empty()) EnsureWorkBuffer();
  const std::int64_t aw = FAW, ah = FAH;
  const std::int64_t x = std::clamp<std::int64_t>(X, 0, aw);
  std::int64_t y = std::clamp<std::int64_t>(Y, 0, ah);
  // Data is the whole picture, so x and y offset both source and texture. With DataWidth 100, X 90
  // and W 20, w becomes 10.
  const std::int64_t w = std::max<std::int64_t>(0, std::min({std::int64_t(W), aw - x, std::int64_t(DataWidth) - x}));
  const std::int64_t h = std::max<std::int64_t>(0, std::min({std::int64_t(H), ah - y, std::int64_t(DataHeight) - y}));
  if (w == 0 || h == 0 || !Data) return;
  const std::size_t ps = GetPixelSize(Format, DataType);
  const std::size_t pitch = std::size_t(DataWidth) * ps;
  const std::size_t row = std::size_t(w) * ps;
  const auto* src = static_cast<const std::uint8_t*>(Data) + std::size_t(y) * pitch + std::size_t(x) * ps;
  for (std::int64_t i = 0; i < h; ++i) {
    const std::int64_t to = Flip ? h - 1 - i : i;
    // Packs the rectangle's rows without gaps, as the upload is told a width of w, not DataWidth.
    std::memcpy(FTempData.data() + std::size_t(to) * row, src + std::size_t(i) * pitch, row);
  }
  // Moves the rectangle to its mirrored place: with FH 200, y 10 and h 20 it starts at row 170.
  if (Flip) y = std::int64_t(FH) - y - h;
  gl::BindTexture(GL_TEXTURE_2D, FTextureID);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, GLint(x), GLint(y), GLsizei(w), GLsizei(h), Format, DataType,
                    FTempData.data());
}

void TOGL_Texture::Clear(GLenum Format, GLenum DataType) {
  if (FW == 0 || FH == 0) return;
  const std::size_t size = std::size_t(FW) * std::size_t(FH) * 4;
  std::vector<std::uint8_t> temporary;
  std::uint8_t* zero;
  // Borrows the scratch buffer if it is large enough; otherwise a local one serves, declared
  // outside the branch so that it outlives the upload.
  if (FTempData.size() >= size) {
    std::memset(FTempData.data(), 0, size);
    zero = FTempData.data();
  } else {
    temporary.assign(size, 0);
    zero = temporary.data();
  }
  gl::BindTexture(GL_TEXTURE_2D, FTextureID);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(FW), GLsizei(FH), Format, DataType, zero);
}

void TTextureData::LoadFromFile(std::string FileName) {
  foundation::TKQStream stream = LoadImageStream(FileName, true);
  // A file that cannot be opened leaves the earlier data and size untouched.
  if (!stream) return;
  std::int32_t bits = 0;
  FData = LoadImageData(FileName, std::move(stream), FW, FH, bits);
}

}  // namespace render
