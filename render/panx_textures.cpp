/*
 * Keeps a table of OpenGL textures with a user count for each, so that records naming the same
 * picture share one texture. LoadTexture first asks FindTexture for a live entry; failing that it
 * opens a stream, decodes it, uploads the pixels through Renderer, reads an optional descriptor
 * and lets AddTexture enter the result. FreeTexture undoes one use, and ClearTexture empties the
 * entry when the count reaches zero. Records refer to entries by position, so entries are emptied
 * and reused but not erased while the manager lives.
 */
#include "render/panx_textures.h"

#include "render/ogl.h"
#include "platform/fs.h"

#include <fstream>

namespace render {

std::unique_ptr<TPANX_TextureManager> TextureManager = std::make_unique<TPANX_TextureManager>();
TTextureLoaderProc CustomTextureLoader = nullptr;

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

// A file of the game folder by game path, or none.
foundation::TKQStream open_game_file(std::string_view path) {
  while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.remove_prefix(1);
  if (path.empty() || !platform::file_exists(path)) return nullptr;
  auto f = std::make_unique<std::ifstream>(platform::host_path(path), std::ios::binary);
  if (!*f) return nullptr;
  return f;
}

}  // namespace

TPANX_TextureManager::~TPANX_TextureManager() {
  while (!FTextures.empty()) FTextures.pop_back();
}

bool TPANX_TextureManager::FindTexture(TPANX_Texture& Texture) {
  if (Texture.Filename.empty() || Texture.Filename.front() == '|') return false;
  const std::string wanted = lower(Texture.Filename);
  for (std::size_t i = 0; i < FTextures.size(); ++i) {
    TPANX_TextureMItem& e = FTextures[i];
    // Free entries are passed over before the name is dereferenced, since ClearTexture leaves them
    // without one.
    if (!e.Filename || e.Count == 0 || lower(*e.Filename) != wanted) continue;
    Texture.ID = e.ID;
    Texture.Width = e.W;
    Texture.Height = e.H;
    Texture.Anim = e.Anim;
    // The frame counters belong to each user, so a new user of a shared picture starts at its
    // first frame.
    Texture.AnimLive = {};
    Texture.Index = static_cast<std::int32_t>(i);
    ++e.Count;
    return true;
  }
  return false;
}

bool TPANX_TextureManager::FindFreeTexture(std::int32_t& Index) const {
  for (std::size_t i = 0; i < FTextures.size(); ++i) {
    if (FTextures[i].Count == 0) {
      Index = static_cast<std::int32_t>(i);
      return true;
    }
  }
  return false;
}

void TPANX_TextureManager::AddTexture(TPANX_Texture& Texture) {
  std::int32_t index = -1;
  if (!FindFreeTexture(index)) {
    // emplace_back may move the entries, which is why the reference to the entry is taken only
    // after this step.
    FTextures.emplace_back();
    index = static_cast<std::int32_t>(FTextures.size() - 1);
  }
  TPANX_TextureMItem& e = FTextures[std::size_t(index)];
  e.ID = Texture.ID;
  e.Filename = std::make_unique<std::string>(Texture.Filename);
  e.W = e.PW = Texture.Width;
  e.H = e.PH = Texture.Height;
  e.Anim = Texture.Anim;
  e.Count = 1;
  Texture.Index = index;
}

void TPANX_TextureManager::ClearTexture(std::int32_t Index) {
  if (Index < 0 || std::size_t(Index) >= FTextures.size()) return;
  TPANX_TextureMItem& e = FTextures[std::size_t(Index)];
  if (e.ID != 0 && platform::gl::DeleteTextures) platform::gl::DeleteTextures(1, &e.ID);
  e.ID = 0;
  e.Filename.reset();
  e.Count = 0;
}

void TPANX_TextureManager::FreeTexture(TPANX_Texture& Texture) {
  if (Texture.Index < 0) return;
  if (std::size_t(Texture.Index) < FTextures.size()) {
    TPANX_TextureMItem& e = FTextures[std::size_t(Texture.Index)];
    // With two users the first release only lowers the count to 1; the second brings it to 0 and
    // deletes the texture.
    if (e.Count > 0 && --e.Count == 0) ClearTexture(Texture.Index);
  }
  Texture.Index = -1;
}

void TPANX_TextureManager::LoadTexture(TPANX_Texture& Texture) {
  if (Texture.Filename.empty() || FindTexture(Texture)) return;
  // The '|' is dropped only from the name used for opening; Texture.Filename keeps it, so the
  // entry stored by AddTexture cannot match a later search.
  std::string name = Texture.Filename.front() == '|' ? Texture.Filename.substr(1) : Texture.Filename;
  // Cleared before anything can fail, so an early return or an exception from decoding leaves the
  // record without a texture.
  Texture.ID = 0;
  Texture.Index = -1;

  foundation::TKQStream stream =
      CustomTextureLoader ? CustomTextureLoader(name) : open_game_file(std::string(TextureDirectory) + name);
  if (!stream) return;

  std::int32_t w = 0, h = 0, bits = 0;
  const std::vector<std::uint8_t> pixels = LoadImageData(name, std::move(stream), w, h, bits);
  if (!Renderer) return;
  GLuint id = 0;
  // bits is the decoders' count of bytes a pixel, which selects the matching upload format.
  switch (bits) {
    case 2: id = Renderer->CreateTexture16(w, h, GL_RGB, GL_RGB, pixels.data(), true, false); break;
    case 3:
      id = Texture.Linear ? Renderer->CreateTextureLinear(w, h, GL_RGB, GL_BGR, pixels.data(), false, false)
                          : Renderer->CreateTexture(w, h, GL_RGB, GL_BGR, pixels.data(), false, false);
      break;
    case 4:
      id = Texture.Linear ? Renderer->CreateTextureLinear(w, h, GL_RGBA, GL_BGRA, pixels.data(), false, false)
                          : Renderer->CreateTexture(w, h, GL_RGBA, GL_BGRA, pixels.data(), false, false);
      break;
    default: return;
  }
  Texture.ID = id;
  Texture.Width = w;
  Texture.Height = h;

  const std::string anim_name = std::string(TextureDirectory) + name + ".anim";
  foundation::TKQStream anim =
      foundation::CustomFileLoader ? foundation::CustomFileLoader(anim_name, false) : open_game_file(anim_name);
  // ParseAnim needs the picture's size for its defaults and limits, so Width and Height are set
  // before the descriptor is read.
  Texture.Anim = {};
  if (anim) LoadAnim(std::move(anim), Texture);  // sets Animated
  AddTexture(Texture);
}

}  // namespace render
