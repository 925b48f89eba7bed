// Picture files and the GUI's shared textures (module PANX_Textures).
//
// Picture files.  The interface's pictures are PNG, TGA or JPEG files,
// opened by name through the texture hook (CustomTextureLoader: the game's
// archive-aware loader) or, without one, from the game folder, and decoded
// by their extension into pixel buffers whose first row is the picture's
// bottom row, ready for OpenGL:
//
//   extension        decoder   Bits  pixels
//   ".tga"           LoadTGA   2     16-bit words of the current layout (top row first)
//   ".jpg", ".jpeg"  LoadJPG   3     B G R
//   anything else    LoadPNG   4     B G R A; a pixel of alpha 0 is 0 0 0 0
//
// Every length a file announces is checked against the file before it is
// read; a file that is cut short, lies about its size or is not what its
// extension says raises an EPicException naming the file.
//
// Animation descriptors.  Beside a picture a text file of the same name
// plus ".anim" may describe it as a grid of frames:
//
//   fps=12            frames a second (1)
//   frames=8          number of frames (1)
//   width=32          frame width (the picture's)
//   height=32         frame height (the picture's)
//   bottomleftorder=1 rows counted from the bottom (1)
//   mirror=0          play forward, then backward (0)
//
// Keys and values compare without regard to case; a value that is no
// number takes the default in brackets.  Values that cannot be played are
// clamped: a frame size of 0 or less or larger than the picture becomes the
// picture's, an fps or frame count below 1 becomes 1, and the frame count
// is at most the number of whole frames in the picture.
//
// The texture manager.  TextureManager loads each picture once into a
// texture of its natural size and hands it to every record that names it,
// counting users; the last FreeTexture deletes the texture and leaves the
// entry free for the next picture.  Names compare without regard to case; a
// name beginning with '|' asks for a private copy and never matches.
#pragma once

#include "foundation/sfilehandler.h"

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render {

using TTextureName = std::uint32_t;  // an OpenGL texture name; 0 for none

struct TPANX_Texture_Anim {
  bool Animated = false;  // a descriptor was found
  std::int32_t W = 0;     // frame size
  std::int32_t H = 0;
  std::int32_t Frames = 0;
  std::int32_t FPS = 0;
  bool BottomLeftOrder = false;
  bool Mirror = false;
};

struct TPANX_Texture_AnimLive {
  std::int32_t Frame = 0;
  double FrameTime = 0.0;
};

// One user's texture slot.
struct TPANX_Texture {
  TTextureName ID = 0;
  std::string Filename;      // a leading '|' asks for a private copy
  std::int32_t Height = 0;   // texture size in pixels
  std::int32_t Width = 0;
  bool Linear = false;       // linear filtering of 24- and 32-bit pictures
  std::int32_t Index = -1;   // manager entry; -1 when none
  bool Actual = false;       // only AWidth x AHeight of the texture is used
  std::int32_t AWidth = 0;
  std::int32_t AHeight = 0;
  TPANX_Texture_Anim Anim;
  TPANX_Texture_AnimLive AnimLive;
};

// A slot holding a texture made elsewhere, handed over by id.
inline constexpr const char* kNoDeleteTexture = "<NODELETE>";

// The manager's entry.
struct TPANX_TextureMItem {
  TTextureName ID = 0;
  std::unique_ptr<std::string> Filename;  // none while the entry is free
  std::int32_t W = 0, H = 0, PW = 0, PH = 0;
  std::uint32_t Count = 0;  // users; 0: free for reuse
  TPANX_Texture_Anim Anim;
};

class TPANX_TextureManager {
 public:
  TPANX_TextureManager() = default;
  TPANX_TextureManager(const TPANX_TextureManager&) = delete;
  TPANX_TextureManager& operator=(const TPANX_TextureManager&) = delete;
  ~TPANX_TextureManager();  // frees the entries; deletes no textures

  // Makes Texture hold its picture, shared or newly loaded; a picture no
  // loader finds leaves ID 0 and Index -1.
  void LoadTexture(TPANX_Texture& Texture);
  // Gives up Texture's use; the last user's release deletes the texture.
  void FreeTexture(TPANX_Texture& Texture);

  bool FindTexture(TPANX_Texture& Texture);
  void AddTexture(TPANX_Texture& Texture);
  bool FindFreeTexture(std::int32_t& Index) const;
  void ClearTexture(std::int32_t Index);

  const std::vector<TPANX_TextureMItem>& Textures() const { return FTextures; }

 private:
  std::vector<TPANX_TextureMItem> FTextures;
};

// The one manager, made at start and freed at exit.
extern std::unique_ptr<TPANX_TextureManager> TextureManager;

// The texture hook: a stream of the named picture, or none; it may change
// the name (to carry the extension of the file it found).
using TTextureLoaderProc = foundation::TKQStream (*)(std::string& FileName);
extern TTextureLoaderProc CustomTextureLoader;  // none

inline constexpr const char* TextureDirectory = "\\interface\\";
inline constexpr std::array<const char*, 4> EXTS = {".png", ".tga", ".jpg", ".jpeg"};

// ---- Picture files -----------------------------------------------------------------

// The stream of a picture, trying each extension of EXTS through the
// data-file hook, then on disk; FileName ends as the name found.
foundation::TKQStream LoadImageStream(std::string& FileName, bool AddTexDir);

// Decodes the picture by the extension of FileName (compared exactly) and
// takes the stream.  Raises EPicException naming FileName when the file is
// damaged.
std::vector<std::uint8_t> LoadImageData(const std::string& FileName, foundation::TKQStream Stream,
                                        std::int32_t& Width, std::int32_t& Height, std::int32_t& Bits);

// The decoders; their EPicException says what is wrong, not which file.
std::vector<std::uint8_t> LoadTGA(foundation::TKQStream Stream, std::int32_t& Width, std::int32_t& Height,
                                  std::int32_t& Bits);
std::vector<std::uint8_t> LoadJPG(foundation::TKQStream Stream, std::int32_t& Width, std::int32_t& Height,
                                  std::int32_t& Bits);
std::vector<std::uint8_t> LoadPNG(foundation::TKQStream Stream, std::int32_t& Width, std::int32_t& Height,
                                  std::int32_t& Bits);
// The same over bytes in memory.
std::vector<std::uint8_t> DecodeTGA(std::span<const std::uint8_t> File, std::int32_t& Width,
                                    std::int32_t& Height);
std::vector<std::uint8_t> DecodeJPG(std::span<const std::uint8_t> File, std::int32_t& Width,
                                    std::int32_t& Height);
std::vector<std::uint8_t> DecodePNG(std::span<const std::uint8_t> File, std::int32_t& Width,
                                    std::int32_t& Height);

// Largest width or height a picture may have.
inline constexpr std::int32_t kMaxPictureSide = 16384;

// ---- Animation descriptors -----------------------------------------------------------

// The descriptor text for a Width x Height picture, clamped as above.
TPANX_Texture_Anim ParseAnim(std::string_view Text, std::int32_t Width, std::int32_t Height);
// Reads the descriptor into Texture.Anim, for Texture's Width and Height.
void LoadAnim(foundation::TKQStream Stream, TPANX_Texture& Texture);

}  // namespace render
