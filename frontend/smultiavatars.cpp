/*
 * Keeps a face type and a portrait for each player slot, copies the portraits into a shared
 * gallery, and renders temporary ones into textures for scripts. A look travels as text:
 * GetPartList writes component numbers, ParsePartList reads them and SetAvatarParts applies them.
 * SetupAvatars must have created the gallery before RefreshAvatar can store a changed portrait
 * there. A portrait points into its face type, so the type has to outlive it.
 */
#include "frontend/smultiavatars.h"

#include <algorithm>
#include <cstring>

#include "drawing/unit_faces.h"
#include "foundation/exception.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/serrorhelper.h"
#include "foundation/urandom.h"
#include "frontend/slua.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/u_layer.h"
#include "pictures/xichtportret.h"
#include "platform/gl.h"
#include "render/ogl.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "world/udatstr.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

std::array<std::unique_ptr<TAvatarType>, kAvatarSlots> AvatarGallery;
bool AvatarsWithoutFaces = false;

namespace {

constexpr std::int32_t kHeadBase = 1, kBackground = 12, kMaxPartItems = 200;
constexpr std::int32_t kFaceW = 80, kFaceH = 100;
// Zeros choose nothing: SetAvatarParts skips numbers below 1, so those parts keep the component
// they have.
constexpr const char* kNoParts = "0;0;0;0;0;0;0;0;0;0;0;0;0;0;";

// A new portrait on the type with random components and colours, its
// reference points computed.
std::unique_ptr<pictures::TXichtPortret> random_portrait(pictures::TXichtTyp& type) {
  // The portrait keeps a pointer to the type, so the caller must keep the type alive longer. The
  // reference points come last because they depend on the chosen components.
  auto p = std::make_unique<pictures::TXichtPortret>(&type);
  p->VyberNahodneKomponenty();
  p->VyberNahodneBarvy();
  p->PrepoctiRefBody();
  return p;
}

// The named component of the part; false when the type has none.
bool choose(pictures::TXichtPortret& p, std::int32_t part, const char* name, bool& changed) {
  // Components count from 1, so an index of 0 or less means the name was not found. The flag is
  // only ever raised, which lets a caller collect changes over several calls; true is returned
  // even if the component was already in place.
  const pictures::TXichtKompKontejner& c = *p.XichtTyp->Typ[std::size_t(part)];
  const std::int32_t i = c.KompByName(name);
  if (i <= 0) return false;
  if (p.AktKomp[std::size_t(part)] != c.komp(i)) {
    p.AktKomp[std::size_t(part)] = c.komp(i);
    changed = true;
  }
  return true;
}

// Draws the portrait (its pictures loaded) into 80 x 100 pixels.
std::array<std::uint16_t, kFaceW * kFaceH> draw(pictures::TXichtPortret& p) {
  p.NactiData();
  p.GenerujPortret();
  // The layer is released by hand, hence the catch block that frees it before passing the
  // exception on.
  pictures::player layer = pictures::create_layer(kFaceW, kFaceH, "avatar");
  std::array<std::uint16_t, kFaceW * kFaceH> pixels{};
  try {
    p.Kresli(layer);
    // Copied row by row, two bytes a pixel, because the layer hands out its lines one at a time.
    for (std::int32_t y = 0; y < kFaceH; ++y)
      std::memcpy(pixels.data() + std::size_t(y) * kFaceW, layer->line(y), std::size_t(kFaceW) * 2);
  } catch (...) {
    pictures::kill_layer(layer);
    throw;
  }
  pictures::kill_layer(layer);
  return pixels;
}

// The slot's entry of the gallery: a drawn copy of the slot's portrait.
void store_in_gallery(std::int32_t slot) {
  pictures::TXichtGallery* g = drawing::FindGallery(kAvatarGallery);
  const TAvatarType* a = AvatarGallery[std::size_t(slot)].get();
  if (g == nullptr || a == nullptr || !a->AvatarPortrait) return;
  std::unique_ptr<pictures::TXichtPortret> copy(a->AvatarPortrait->VytvorKopii());
  copy->Nazev = "avatar" + std::to_string(slot);
  copy->NactiData();
  copy->GenerujPortret();
  // The position in the gallery is the slot number. An existing entry is replaced; otherwise the
  // copy is appended, which lands in the right place only because SetupAvatars fills a new gallery
  // in ascending slot order.
  if (std::size_t(slot) < g->Portret.size()) g->Portret[std::size_t(slot)] = std::move(copy);
  else g->PridejPortret(copy.release());
}

bool gl_ready() { return render::OGL != nullptr && render::OGL->IsCreated(); }

}  // namespace

// ---- Slot avatars ------------------------------------------------------------------------

std::unique_ptr<pictures::TXichtTyp> LoadAvatarFaceType(std::int32_t sex) {
  auto t = std::make_unique<pictures::TXichtTyp>(sex == 1 ? "female" : "male");
  t->Nacti();
  t->NactiData();
  return t;
}

// Gives every new slot a portrait at once, so RefreshAvatar can use AvatarPortrait without a null
// check.
TAvatarType::TAvatarType() { ChangeSex(0); }
TAvatarType::~TAvatarType() = default;

void TAvatarType::ChangeSex(std::uint8_t sex) {
  LastSex = sex;
  // The old portrait points into the old type, so it has to go before the type is replaced.
  AvatarPortrait.reset();
  AvatarType = LoadAvatarFaceType(sex);
  AvatarPortrait = random_portrait(*AvatarType);
  AvatarPortrait->NactiData();
}

// ---- Parts -------------------------------------------------------------------------------

std::string GetPartList(const pictures::TXichtPortret& portrait) {
  std::string s;
  for (std::int32_t part = 1; part <= kAvatarParts; ++part) {
    // 0 stands for a component not found or a portrait without a type. With the third component in
    // part 1 and none found in part 2, the text begins "3;0;".
    std::int32_t index = 0;
    if (portrait.XichtTyp != nullptr) {
      const pictures::TXichtKompKontejner& c = *portrait.XichtTyp->Typ[std::size_t(part)];
      for (std::int32_t i = 1; i <= c.KompCount(); ++i)
        if (c.komp(i) == portrait.AktKomp[std::size_t(part)]) index = i;
    }
    s += std::to_string(index) + ";";
  }
  return s;
}

// Reads numbers by position, starting at part 1. "5;;x;12" gives 5, 0, 0, 12: empty or non-numeric
// items leave 0 but still use up their part. Parts after the end of the text stay 0.
TAvatarParts ParsePartList(const std::string& text) {
  TAvatarParts parts{};
  std::size_t at = 0;
  for (std::int32_t part = 1; part <= kAvatarParts && at <= text.size(); ++part) {
    const std::size_t end = std::min(text.find(';', at), text.size());
    const std::string item = text.substr(at, end - at);
    // At most three digits, so stoi can neither overflow nor throw.
    if (!item.empty() && item.size() <= 3 && std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
      parts[std::size_t(part)] = std::stoi(item);
    // After the last item this passes the end of the text, which stops the loop.
    at = end + 1;
  }
  return parts;
}

// Sets what the player does not choose: the head base, a background by nation, and colour 1 in
// each colour kind. Returns whether anything differed, so callers know if a redraw is needed.
bool SetAvatarBase(pictures::TXichtPortret& portrait, std::int32_t nation) {
  if (portrait.XichtTyp == nullptr) return false;
  bool changed = false;
  choose(portrait, kHeadBase, "normalni", changed);
  // Nations other than 2 and 3 share the last branch, where "USsol" is tried only if the type has
  // no "USsol1".
  if (nation == 2) choose(portrait, kBackground, "Asol", changed);
  else if (nation == 3) choose(portrait, kBackground, "Rusol", changed);
  else if (!choose(portrait, kBackground, "USsol1", changed)) choose(portrait, kBackground, "USsol", changed);
  for (std::int32_t k = 1; k <= 11; ++k) {
    pictures::TDruhBarvy* d = portrait.XichtTyp->DruhyBarev[std::size_t(k)].get();
    if (d != nullptr && d->Aktivni != 1) {
      d->Aktivni = 1;
      changed = true;
    }
  }
  // Has to follow the loop, as it selects the colours from the Aktivni values set there.
  if (changed) portrait.VyberAktivniBarvy();
  return changed;
}

bool SetAvatarParts(pictures::TXichtPortret& portrait, std::int32_t nation, const TAvatarParts& parts) {
  bool changed = SetAvatarBase(portrait, nation);
  if (portrait.XichtTyp == nullptr) return changed;
  // Part 1 and the background belong to SetAvatarBase, so numbers given for them are ignored, as
  // is anything after part 13.
  for (std::int32_t part = 2; part <= 13; ++part) {
    if (part == kBackground) continue;
    const pictures::TXichtKompKontejner& c = *portrait.XichtTyp->Typ[std::size_t(part)];
    const std::int32_t n = parts[std::size_t(part)];
    // With 8 components, 0 and 9 leave the part as it is, while 8 is applied. This also keeps
    // numbers received from other players within the list.
    if (n < 1 || n > std::min(c.KompCount(), kMaxPartItems)) continue;
    if (portrait.AktKomp[std::size_t(part)] != c.komp(n)) {
      portrait.AktKomp[std::size_t(part)] = c.komp(n);
      changed = true;
    }
  }
  if (changed) portrait.PrepoctiRefBody();
  return changed;
}

bool UpdateAvatarBase(pictures::TXichtPortret& portrait, const world::TMultiPlayer& player) {
  return SetAvatarBase(portrait, player.Nation);
}

bool UpdateAvatar(pictures::TXichtPortret& portrait, const world::TMultiPlayer& player) {
  TAvatarParts parts{};
  // The player's Avatar entries count from 1, like the part numbers.
  for (std::int32_t part = 1; part <= kAvatarParts; ++part) parts[std::size_t(part)] = player.Avatar[part];
  return SetAvatarParts(portrait, player.Nation, parts);
}

// ---- The room ----------------------------------------------------------------------------

void SetupAvatars(std::int32_t own_slot, const TAvatarSend& send) {
  if (AvatarsWithoutFaces) {
    if (send) send(0, kNoParts);
    return;
  }
  // Done only while the gallery is missing, so a repeated call keeps the stored portraits.
  if (drawing::FindGallery(kAvatarGallery) == nullptr) {
    drawing::AddGallery2(kAvatarGallery, new pictures::TXichtGallery(kAvatarGallery, kAvatarGallery));
    for (std::int32_t slot = 0; slot < kAvatarSlots; ++slot) {
      if (!AvatarGallery[std::size_t(slot)]) AvatarGallery[std::size_t(slot)] = std::make_unique<TAvatarType>();
      store_in_gallery(slot);
    }
  }
  const std::string saved = foundation::GameOpt ? foundation::GameOpt->ReadString("AVSettings", "") : std::string();
  // Saved settings win over a random face and are sent as stored; the own slot's portrait is not
  // touched here.
  if (!saved.empty()) {
    if (send) send(foundation::GameOpt->ReadInt("AVSex", 0), saved);
    return;
  }
  const std::int32_t sex = foundation::rand_xichty(2);
  std::string parts = kNoParts;
  if (own_slot >= 0 && own_slot < kAvatarSlots && AvatarGallery[std::size_t(own_slot)]) {
    TAvatarType& own = *AvatarGallery[std::size_t(own_slot)];
    // ChangeSex also draws a new random portrait, so the gallery copy and the part list must be
    // taken after it. Without a valid own slot the list of zeros is sent.
    own.ChangeSex(std::uint8_t(sex));
    store_in_gallery(own_slot);
    parts = GetPartList(*own.AvatarPortrait);
  }
  if (send) send(sex, parts);
}

bool RefreshAvatar(std::int32_t slot, const world::TMultiPlayer& player) {
  if (slot < 0 || slot >= kAvatarSlots) return false;
  std::unique_ptr<TAvatarType>& a = AvatarGallery[std::size_t(slot)];
  if (!a) a = std::make_unique<TAvatarType>();
  bool changed = false;
  // Component numbers count within one face type, so the type must be switched before the player's
  // parts are applied.
  if (a->LastSex != player.AvatarSex) {
    a->ChangeSex(player.AvatarSex);
    changed = true;
  }
  // The call stands left of the "||" so that it runs even when the sex change has already set the
  // flag.
  changed = UpdateAvatar(*a->AvatarPortrait, player) || changed;
  if (changed) store_in_gallery(slot);
  return changed;
}

void FreeAvatars() {
  drawing::FreeGallery(kAvatarGallery);
  for (std::unique_ptr<TAvatarType>& a : AvatarGallery) a.reset();
}

// ---- Previews ----------------------------------------------------------------------------

std::array<std::uint16_t, 80 * 100> RenderAvatarPreview(std::int32_t sex, std::int32_t nation,
                                                        const TAvatarParts& parts) {
  // Declared before the portrait, so it is destroyed after it.
  const std::unique_ptr<pictures::TXichtTyp> type = LoadAvatarFaceType(sex);
  const std::unique_ptr<pictures::TXichtPortret> p = random_portrait(*type);
  // Starts from a random portrait, so a part whose number is 0 or out of range shows a random
  // component, which may differ from call to call.
  SetAvatarParts(*p, nation, parts);
  p->PrepoctiRefBody();
  return draw(*p);
}

std::uint32_t GetXichtPortraitTexture(std::int32_t sex, std::int32_t nation, bool linear, const TAvatarParts& parts) {
  const std::array<std::uint16_t, kFaceW * kFaceH> pixels = RenderAvatarPreview(sex, nation, parts);
  // Without a window the result is 0, meaning no texture. A texture that is created is not kept
  // here; scripts release it through KQ_XICHT_PORTRAIT_FREETEXTURE.
  if (!gl_ready()) return 0;
  return linear ? render::OGL->CreateTexture16Linear(kFaceW, kFaceH, GL_RGB, GL_RGB, pixels.data(), true, true)
                : render::OGL->CreateTexture16(kFaceW, kFaceH, GL_RGB, GL_RGB, pixels.data(), true, true);
}

// Builds a Lua table as text. Two components in a part give PARTS with [1] and [2], COUNT=2 and
// STR with both names joined by a carriage return. The indexes are the numbers SetAvatarParts
// expects.
std::string GetXichtParts(std::int32_t sex) {
  static const struct {
    const char* name;
    std::int32_t part;
  } kParts[] = {{"FACE", 3}, {"NECK", 2},     {"CHEEK", 4},   {"EYE", 5},         {"NOSE", 6},        {"MOUTH", 7},
                {"EAR", 8},  {"EYEBROW", 9}, {"HAIR", 10},   {"BEARD", 11},      {"BACKGROUND", 12}, {"GLASSES", 13}};
  const std::unique_ptr<pictures::TXichtTyp> type = std::make_unique<pictures::TXichtTyp>(sex == 1 ? "female" : "male");
  type->Nacti();
  std::string s = "{";
  for (const auto& k : kParts) {
    const pictures::TXichtKompKontejner& c = *type->Typ[std::size_t(k.part)];
    std::string names;
    s += std::string(k.name) + "={PARTS={";
    for (std::int32_t i = 1; i <= c.KompCount(); ++i) {
      s += "[" + std::to_string(i) + "]=" + TLUA::SafeAnsiString(c.komp(i)->Nazev) + ",";
      names += (i > 1 ? "\r" : "") + c.komp(i)->Nazev;
    }
    s += "},COUNT=" + std::to_string(c.KompCount()) + ",STR=" + TLUA::SafeAnsiString(names) + "},";
  }
  return s + "}";
}

// ---- Lua ---------------------------------------------------------------------------------
//
// The work runs in a guarded step that leaves plain values; no C++ object
// lives while Lua may unwind.

namespace {

// Static, so a Lua error that jumps out of ToLua skips no string destructor.
std::string g_text;

template <class F>
bool guarded(const char* name, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& ex) {
    foundation::SError(name, ex.what());
    return false;
  }
}

// KQ_XICHT_PORTRAIT(id, sex, nation, linear, p1 .. p14) -> texture.
int kq_xicht_portrait(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1), sex = LUA_ToInt(L, 2), nation = LUA_ToInt(L, 3);
  const bool linear = lua_toboolean(L, 4) != 0 || (lua_isnumber(L, 4) && lua_tonumber(L, 4) != 0);
  TAvatarParts parts{};
  for (std::int32_t i = 1; i <= kAvatarParts; ++i) parts[std::size_t(i)] = LUA_ToInt(L, 4 + i);
  // Stays 0 if the step below fails, and the script then receives that 0.
  std::uint32_t texture = 0;
  guarded("KQ_XICHT_PORTRAIT", [&] {
    // An id of 0 asks for the texture alone; any other id must name an existing element, checked
    // before a texture is made.
    render::TPANX_Element* e = id != 0 ? render::PANX_Registry.GetElement(id) : nullptr;
    if (id != 0 && e == nullptr) {
      foundation::SError("KQ_XICHT_PORTRAIT", "Unable to find Element with ID <" + std::to_string(id) + ">");
      return;
    }
    texture = GetXichtPortraitTexture(sex, nation, linear, parts);
    if (e != nullptr) e->SetTextureID(texture, kFaceW, kFaceH, kFaceW, kFaceH);
  });
  lua_pushnumber(L, double(texture));
  return 1;
}

int kq_xicht_portrait_getparts(lua_State* L) {
  const std::int32_t sex = LUA_ToInt(L, 1);
  g_text.clear();
  // The answer reaches the script as a call to FROMKQ_XICHT_PORTRAIT_PARTS, not as a return value,
  // and nothing is sent if building the text failed.
  if (guarded("KQ_XICHT_PORTRAIT_GETPARTS", [sex] { g_text = "FROMKQ_XICHT_PORTRAIT_PARTS(" + GetXichtParts(sex) + ")"; }) &&
      LUAScript)
    LUAScript->ToLua(g_text, "portrait parts");
  return 0;
}

int kq_xicht_portrait_freetexture(lua_State* L) {
  const GLuint texture = GLuint(LUA_ToInt(L, 1));
  // Texture 0 is what a failed KQ_XICHT_PORTRAIT returns, so scripts may pass it back here without
  // effect.
  if (texture != 0 && gl_ready() && platform::gl::DeleteTextures) platform::gl::DeleteTextures(1, &texture);
  return 0;
}

}  // namespace

void SMultiAvatarsRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_XICHT_PORTRAIT", kq_xicht_portrait);
  LUAScript->RegFunc("KQ_XICHT_PORTRAIT_GETPARTS", kq_xicht_portrait_getparts);
  LUAScript->RegFunc("KQ_XICHT_PORTRAIT_FREETEXTURE", kq_xicht_portrait_freetexture);
}

}  // namespace frontend
