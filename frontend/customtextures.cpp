/*
 * Keeps the list of script-made textures and carries each from a pixel buffer in main memory to an
 * OpenGL texture and on to a screen element. Drawing changes only the buffer, so a script must
 * upload afterwards for the change to show. An element can take a texture only once an upload has
 * set its ID. The Lua handlers find their texture by number at each call and hold no pointer
 * between calls.
 */
#include "frontend/customtextures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/serrorhelper.h"
#include "frontend/slua.h"
#include "platform/gl.h"
#include "render/ogl.h"
#include "render/ogl_texture.h"
#include "render/panx.h"
#include "render/panx_element.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

// The special members are defined here because the header only declares TOGL_Texture, and
// destroying a unique_ptr needs the complete type.
TCustTexture::TCustTexture() = default;
TCustTexture::~TCustTexture() = default;
TCustTexture::TCustTexture(TCustTexture&&) noexcept = default;
TCustTexture& TCustTexture::operator=(TCustTexture&&) noexcept = default;

namespace {

// In creation order.
std::vector<TCustTexture> TexList;

// Clamped before the cast, as 256 would otherwise wrap to 0.
std::uint8_t colour_part(std::int32_t v) { return std::uint8_t(std::clamp(v, 0, 255)); }

struct TColour {
  std::uint8_t bgra[4];
};

// Takes red first but stores blue first, to match the GL_BGRA upload: red 255 with alpha 255
// becomes the bytes 0, 0, 255, 255.
TColour make_colour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
  return {{colour_part(blue), colour_part(green), colour_part(red), colour_part(alpha)}};
}

// The index counts pixels, not bytes, and is not checked here; callers must clip first.
void put_pixel(std::vector<std::uint8_t>& buffer, std::size_t index, const TColour& c) {
  std::copy(std::begin(c.bgra), std::end(c.bgra), buffer.begin() + std::ptrdiff_t(index * 4));
}

bool can_upload() { return render::OGL && render::OGL->IsCreated(); }

void upload(TCustTexture& t) {
  if (!t.Buffer || !can_upload()) return;
  // The OpenGL texture is made at the first upload and used again by later ones.
  if (!t.Texture) t.Texture = std::make_unique<render::TOGL_Texture>();
  t.Texture->Update(t.Buffer->data(), t.AW, t.AH, GL_BGRA, GL_UNSIGNED_BYTE, false);
  t.ID = t.Texture->TextureID();
}

// ---- Lua handlers ------------------------------------------------------------------------------------------

TCustTexture* texture_arg(lua_State* L) { return GetCTex(LUA_ToInt(L, 1)); }

int kq_ctex_newtexture(lua_State* L) {
  const std::int32_t w = LUA_ToInt(L, 1), h = LUA_ToInt(L, 2);
  // The limits are those of the 16-bit size fields, so the casts below lose nothing. A size of 0
  // is allowed and gives an empty buffer.
  if (w < 0 || w > 65535 || h < 0 || h > 65535) {
    foundation::SError("KQ_CTEXAPI_NEWTEXTURE",
                       "Width and height must lie between 0 and 65535, not " + std::to_string(w) + " x " +
                           std::to_string(h));
    // No texture can have the number -1, since FindFreeTexID counts up from 0.
    lua_pushnumber(L, -1);
    return 1;
  }
  TCustTexture t;
  t.CID = FindFreeTexID();
  t.W = t.AW = std::uint16_t(w);
  t.H = t.AH = std::uint16_t(h);
  // The product starts as size_t, because 65535 * 65535 does not fit a 32-bit int.
  t.Buffer.emplace(std::size_t(t.AW) * t.AH * 4, std::uint8_t(0));
  TexList.push_back(std::move(t));
  lua_pushnumber(L, TexList.back().CID);
  return 1;
}

int kq_ctex_freetexture(lua_State* L) {
  const std::int32_t cid = LUA_ToInt(L, 1);
  // Erasing destroys the pixels and the OpenGL texture, frees the number for the next new texture
  // and moves later entries, so pointers from GetCTex no longer hold.
  std::erase_if(TexList, [cid](const TCustTexture& t) { return t.CID == cid; });
  return 0;
}

int kq_ctex_uploadtexture(lua_State* L) {
  if (TCustTexture* t = texture_arg(L)) upload(*t);
  return 0;
}

int kq_ctex_finishtexture(lua_State* L) {
  if (TCustTexture* t = texture_arg(L)) {
    upload(*t);
    // Drawing and uploading return early without a buffer, while ID and Texture stay for
    // SETELEMENT.
    t->Buffer.reset();
  }
  return 0;
}

int kq_ctex_setelement(lua_State* L) {
  TCustTexture* t = texture_arg(L);
  const std::int32_t element = LUA_ToInt(L, 2);
  // The element is looked up before the texture is tested, so a wrong element number is reported
  // even when the texture number is wrong too. A nonzero ID means Texture exists, as only upload
  // sets it.
  render::TPANX_Element* e = render::PANX_Registry.GetElement(element);
  if (!e) {
    foundation::SError("KQ_CTEXAPI_SETELEMENT", "Unable to find Element with ID <" + std::to_string(element) + ">");
    return 0;
  }
  // The texture's storage, then the part the picture takes.
  if (t && t->ID != 0)
    e->SetTextureID(t->ID, std::int32_t(t->Texture->AWidth()), std::int32_t(t->Texture->AHeight()), t->W, t->H);
  return 0;
}

int kq_ctex_drawbox(lua_State* L) {
  if (TCustTexture* t = texture_arg(L))
    CTexDrawBox(*t, LUA_ToInt(L, 2), LUA_ToInt(L, 3), LUA_ToInt(L, 4), LUA_ToInt(L, 5), LUA_ToInt(L, 6),
                LUA_ToInt(L, 7), LUA_ToInt(L, 8), LUA_ToInt(L, 9));
  return 0;
}

int kq_ctex_drawline(lua_State* L) {
  if (TCustTexture* t = texture_arg(L))
    CTexDrawLine(*t, LUA_ToInt(L, 2), LUA_ToInt(L, 3), LUA_ToInt(L, 4), LUA_ToInt(L, 5), LUA_ToInt(L, 6),
                 LUA_ToInt(L, 7), LUA_ToInt(L, 8), LUA_ToInt(L, 9));
  return 0;
}

}  // namespace

// The pointer holds until a texture is added or freed, as the list stores the textures themselves.
TCustTexture* GetCTex(std::int32_t CID) {
  for (TCustTexture& t : TexList)
    if (t.CID == CID) return &t;
  return nullptr;
}

std::int32_t FindFreeTexID() {
  // With 0, 1 and 3 in use the result is 2, so freed numbers come back.
  std::int32_t id = 0;
  while (GetCTex(id)) ++id;
  return id;
}

void CTexDrawBox(TCustTexture& t, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
  if (!t.Buffer || x < 0 || x >= t.AW) return;
  const TColour c = make_colour(red, green, blue, alpha);
  // The sums are made in 64 bits so that a large x + width cannot overflow, and a negative size
  // counts as 0. With AW 10, x 8 and width 5, right is 10 and columns 8 and 9 are filled. With y
  // -2 and height 5, rows 0 to 2 are.
  const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + std::max(width, 0), t.AW);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + std::max(height, 0), t.AH);
  for (std::int64_t row = top; row < bottom; ++row)
    for (std::int64_t col = x; col < right; ++col) put_pixel(*t.Buffer, std::size_t(row * t.AW + col), c);
}

void CTexDrawLine(TCustTexture& t, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
  if (!t.Buffer) return;
  const TColour c = make_colour(red, green, blue, alpha);
  const double ex = double(x2) - x1, ey = double(y2) - y1;
  // Rounded halves to even (the default rounding mode).
  const double d = std::max(std::nearbyint(std::sqrt(ex * ex + ey * ey)), 1.0);
  // From (0, 0) to (3, 4) d is 5 and the step (0.6, 0.8), which paints (0, 0) twice, then (1, 1),
  // (1, 2) and (2, 3). When both points are the same, the minimum of 1 avoids a division by zero
  // and one pixel is painted.
  const double dx = ex / d, dy = ey / d;
  double px = x1, py = y1;
  // Clipping is done pixel by pixel and before the cast, which would turn -0.5 into 0 and paint at
  // the edge.
  for (double i = 0; i < d; ++i, px += dx, py += dy)
    if (px >= 0 && px < t.AW && py >= 0 && py < t.AH)
      put_pixel(*t.Buffer, std::size_t(std::int64_t(py) * t.AW + std::int64_t(px)), c);
}

void FreeCustomTextures() { TexList.clear(); }

std::size_t CustomTextureCount() { return TexList.size(); }

void CustomTexturesRegister() {
  // Without a script state nothing is registered, so LUAScript must exist before this call.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_CTEXAPI_NEWTEXTURE", kq_ctex_newtexture);
  LUAScript->RegFunc("KQ_CTEXAPI_FREETEXTURE", kq_ctex_freetexture);
  LUAScript->RegFunc("KQ_CTEXAPI_UPLOADTEXTURE", kq_ctex_uploadtexture);
  LUAScript->RegFunc("KQ_CTEXAPI_FINISHTEXTURE", kq_ctex_finishtexture);
  LUAScript->RegFunc("KQ_CTEXAPI_SETELEMENT", kq_ctex_setelement);
  LUAScript->RegFunc("KQ_CTEXAPI_DRAWBOX", kq_ctex_drawbox);
  LUAScript->RegFunc("KQ_CTEXAPI_DRAWLINE", kq_ctex_drawline);
}

}  // namespace frontend
