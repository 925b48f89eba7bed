/*
 * Makes the face pictures of units and the portraits behind them. GenUnitFace loads a picture file
 * or draws a human's portrait, converts it to 32-bit pixels, adds a texture when GL is ready, and
 * stores the result in world::UnitFaces under the unit's number; that table owns it until
 * DestroyFaceList. Portraits are put together from face types by random_face or taken from the
 * galleries held in `galerie`. A missing or unreadable picture is logged and leaves the unit with
 * a substitute or no face.
 */
#include "drawing/unit_faces.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal_pixels.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "foundation/urandom.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/u_layer.h"
#include "pictures/xichtportret.h"
#include "platform/gl.h"
#include "render/ogl.h"
#include "render/panx_textures.h"
#include "world/pgameuidef.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"

namespace drawing {

namespace {

constexpr const char* kModule = "UXichty";
constexpr const char* kMissingFace = "Interface\\MissingFace.TGA";
// Indexed by background group 1..3; entry 0 belongs to no group.
constexpr std::array<const char*, 4> kSideStrings = {"", "us", "ru", "ar"};

using Faces = decltype(world::UnitFaces);

// The gallery sits behind a pointer, so addresses handed out by FindGallery and AddGallery stay
// good while `galerie` grows. They end with FreeGallery or FreeGalleries.
struct TGalleryEntry {
  std::unique_ptr<pictures::TXichtGallery> gal;
};
// `galerie` in the order the galleries were added.
std::vector<TGalleryEntry> galerie;

void log_fault(const std::string& text) { foundation::DebugLog(foundation::LOG_GRERROR, text); }

// A missing picture is reported once: its units look for it again whenever
// the unit table changes.
void log_missing(const std::string& name) {
  static std::set<std::string> reported;
  if (reported.insert(name).second) log_fault("Face picture " + name + " not found");
}

bool gl_ready() { return render::OGL != nullptr && render::OGL->IsCreated(); }

// The number is zeroed even when GL is gone and nothing can be deleted, so a second call does
// nothing.
void delete_texture(std::uint32_t& tex) {
  if (tex != 0 && gl_ready() && platform::gl::DeleteTextures) {
    const GLuint id = tex;
    platform::gl::DeleteTextures(1, &id);
  }
  tex = 0;
}

std::int32_t class_type_of(std::int32_t profession) {
  return decltype(world::defhumans.classes)::in_range(profession)
             ? world::defhumans.classes[profession].class_type
             : 0;
}

// The face type of a sex 1..3; nullptr when it cannot be read.  A face
// archive without the type is not read at all: the game screen asks for
// the types at start-up, where any raised error ends the program.
pictures::TXichtTyp* face_type(std::int32_t sex) {
  // `sex` is used as an index without a test, so callers must pass a value of 1..3, as random_face
  // makes sure.
  const std::string name = pictures::C_XichtPakFiles[std::size_t(sex)];
  // The file is looked for only while the archive is not loaded yet.
  if (!pictures::XichtPaks[std::size_t(sex)] && !foundation::DoesFacePakFileExist(name + "\\dro")) {
    log_missing(name + "\\dro");
    return nullptr;
  }
  try {
    pictures::TXichtTyp* t = pictures::AddXichtPak(name);
    if (t == nullptr) log_fault(pictures::ErrTXT);
    return t;
  } catch (const std::exception& e) {
    log_fault("Face type " + name + ": " + e.what());
    return nullptr;
  }
}

// Interface sides 1, 4, 7 use background group 1, 2, 5, 8 group 2 and
// 3, 6, 9 group 3; 0 for the others.
std::int32_t background_group(std::int32_t iface) { return iface >= 1 && iface <= 9 ? (iface - 1) % 3 + 1 : 0; }

// With `reload` the old component's data is dropped before the new choice and read after it; this
// order keeps the data in step with the name. Without it only the choice changes.
void set_part(pictures::TXichtPortret* p, std::int32_t kind, const std::string& name, bool reload) {
  if (reload) p->ZapomenDataKomp(kind);
  p->VyberKomponentu(kind, name);
  if (reload) p->NactiDataKomp(kind);
}

// 7 gives "07" and 12 gives "12"; a negative number is written as it is.
std::string two_digits(std::int32_t v) { return v < 10 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v); }

// 16-bit pixels of the screen's format into 32-bit pixels with alpha 255.
void copy16_to_32(TFaceList& fl) {
  // BigFace must already hold two bytes for each pixel of the given size; this is not tested here.
  const std::size_t n = std::size_t(fl.BigFaceW) * std::size_t(fl.BigFaceH);
  fl.BigFace32.assign(n * 4, 255);
  for (std::int32_t y = 0; y < fl.BigFaceH; ++y) {
    const std::size_t o = std::size_t(y) * std::size_t(fl.BigFaceW);
    std::uint8_t* dest = fl.BigFace32.data() + o * 4;
    const std::uint8_t* src = fl.BigFace.data() + o * 2;
    if (foundation::PixForm565)
      foundation::Copy16to32(src, dest, fl.BigFaceW);
    else
      foundation::Copy15to32(src, dest, fl.BigFaceW);
  }
  // Alpha is set once more after the conversion, whatever the converters left in the fourth byte.
  for (std::size_t i = 0; i < n; ++i) fl.BigFace32[i * 4 + 3] = 255;
}

}  // namespace

std::string FacesSideFolder = "Amer\\";
pictures::TXichtTyp* kompsF = nullptr;
pictures::TXichtTyp* kompsM = nullptr;

void FaceGenInit() {
  // Either pointer may stay null when its archive is missing or cannot be read.
  kompsF = face_type(2);
  kompsM = face_type(1);
}

void FaceGenClose() {
  // The face types are only forgotten here, not deleted; the galleries are freed.
  kompsF = kompsM = nullptr;
  FreeGalleries();
}

// ---- Portrait slots ------------------------------------------------------------------------

std::string UnitFacePicture(const world::TKQUnit& unit) {
  // An empty name for a human is no failure: GenUnitFace then draws the portrait instead.
  if (const world::TKQHuman* h = world::as_human(&unit)) {
    if (!decltype(world::defhumans.classes)::in_range(h->povolani)) return {};
    const std::string& icon = world::defhumans.classes[h->povolani].icon;
    return icon.empty() ? std::string() : "Interface\\Faces\\" + icon + ".tga";
  }
  if (const world::TKQVehicle* v = world::as_vehicle(&unit)) {
    static constexpr std::array<char, 4> kNations = {'n', 'u', 'a', 'r'};
    // A nation outside the table falls back to 'n'. With the folder "Amer\", narod 1 and the parts
    // 3, 12, 4 and 7 the name becomes interface\Amer\Faces\vehimg-u-03-12-04-07.TGA.
    const char c = unit.narod < kNations.size() ? kNations[unit.narod] : 'n';
    return "interface\\" + FacesSideFolder + "Faces\\vehimg-" + c + "-" + two_digits(v->podvozek) + "-" +
           two_digits(v->motor) + "-" + two_digits(v->controler) + "-" + two_digits(v->zbran) + ".TGA";
  }
  if (const world::TKQBuilding* b = world::as_building(&unit)) {
    const auto& kinds = world::defbuildings.buildings;
    // A building's own icon comes first; without one the name is built from its technology type.
    if (b->druh < kinds.size() && !kinds[b->druh].icon.empty())
      return "Interface\\Faces\\" + kinds[b->druh].icon + ".tga";
    const std::int32_t t = world::GetUnitTechType(&unit);
    // Types 0 and 37 have no picture of their own, and the row is tested again before it indexes
    // TechNames. The file name is the nation's number followed directly by the technology's name.
    const std::int32_t row = t == 0 || t == 37 ? -1 : world::GetTechTypeIndex(t);
    if (row < 0 || row >= world::TechTypeCount) return {};
    return "Interface\\" + FacesSideFolder + "Faces\\" + std::to_string(unit.narod) +
           world::TechNames[std::size_t(row)].Name + ".tga";
  }
  return {};
}

void GenUnitFace(std::int32_t n) {
  if (world::TKQUnit* u = Faces::in_range(n) ? world::unit_by_number(n) : nullptr) GenUnitFace(*u);
}

void GenUnitFace(world::TKQUnit& unit) {
  if (!Faces::in_range(unit.cislo)) return;
  TFaceList*& slot = world::UnitFaces[unit.cislo];
  // The old face goes before the new one is tried, so a failure leaves the slot null and not with
  // an outdated picture.
  DestroyFaceList(slot);
  auto fl = std::make_unique<TFaceList>();
  const std::string picture = UnitFacePicture(unit);
  bool made = false;
  if (!picture.empty())
    made = GenBuildingFace(*fl, picture, false);
  else if (world::TKQHuman* h = world::as_human(&unit))
    made = GenPeopleFace(*fl, *h);
  // The table takes ownership here. When nothing was made, the list is deleted with its pointer;
  // the failing paths return before a texture exists, so none is left behind.
  if (made) slot = fl.release();
}

void DestroyFaceList(TFaceList*& list) {
  if (list == nullptr) return;
  // The texture must go first, as its number is read from the list that is deleted next.
  delete_texture(list->OGLTex);
  delete list;
  list = nullptr;
}

void TransferFace(std::int32_t from, std::int32_t to, bool /*unit_died*/) {
  // The target must be empty, because overwriting it would lose the list it owns. A move onto the
  // same occupied number fails for this reason too.
  if (!Faces::in_range(from) || !Faces::in_range(to) || world::UnitFaces[to] != nullptr) {
    world::consistency_failure("Assertion failure", kModule, __LINE__);
    return;
  }
  // Ownership moves with the pointer, and clearing the source keeps the list from being deleted
  // twice. An empty source simply moves a null.
  world::UnitFaces[to] = world::UnitFaces[from];
  world::UnitFaces[from] = nullptr;
}

std::uint32_t UnitFaceTexture(const TFaceList* list) { return list ? list->OGLTex : 0; }

bool GenPeopleFace(TFaceList& fl, world::TKQHuman& human) {
  if (human.portret == nullptr) return false;
  // A temporary layer that must be killed on both the normal and the failing path.
  pictures::player layer = pictures::create_layer(kFaceW, kFaceH, "BigFace");
  try {
    human.portret->Kresli(layer);
  } catch (const std::exception& e) {
    pictures::kill_layer(layer);
    log_fault("Face of unit " + std::to_string(human.cislo) + ": " + e.what());
    return false;
  }
  fl.BigFaceW = kFaceW;
  fl.BigFaceH = kFaceH;
  fl.BigFace.assign(std::size_t(kFaceW) * kFaceH * 2, 0);
  // Copied line by line, so nothing is assumed about how the layer's lines lie in memory; a pixel
  // takes two bytes.
  for (std::int32_t y = 0; y < kFaceH; ++y)
    std::memcpy(fl.BigFace.data() + std::size_t(y) * kFaceW * 2, layer->line(y), std::size_t(kFaceW) * 2);
  pictures::kill_layer(layer);
  CreateBigFace32(fl, false);
  return true;
}

// Serves any unit with a picture file, not just buildings. When the file is missing, the general
// substitute picture is tried, and false comes back if that is missing as well.
bool GenBuildingFace(TFaceList& fl, const std::string& file_name, bool /*no_ogl*/) {
  std::string name = file_name;
  foundation::TKQStream stream = render::LoadImageStream(name, false);
  if (!stream) {
    log_missing(file_name);
    name = kMissingFace;
    stream = render::LoadImageStream(name, false);
    if (!stream) {
      log_missing(kMissingFace);
      return false;
    }
  }
  std::int32_t bits = 0;
  try {
    fl.BigFace = render::LoadImageData(name, std::move(stream), fl.BigFaceW, fl.BigFaceH, bits);
  } catch (const std::exception& e) {
    log_fault(e.what());
    // Resets the list so that no sizes or pixels of a half-read picture remain.
    fl = TFaceList();
    return false;
  }
  if (!CreateBigFace32_V2(fl, bits)) {
    log_fault("Face picture " + name + ": " + std::to_string(bits) + " bytes a pixel");
    fl = TFaceList();
    return false;
  }
  return true;
}

void CreateBigFace32(TFaceList& fl, bool no_ogl) {
  copy16_to_32(fl);
  if (no_ogl || !gl_ready()) return;
  // The pixels run from the top line; the texture from the bottom one.
  if (fl.OGLTex == 0) {
    fl.OGLTex = render::OGL->CreateTexture16Linear(fl.BigFaceW, fl.BigFaceH, GL_RGB, GL_RGB, fl.BigFace.data(),
                                                   true, true);
  } else if (platform::gl::BindTexture && platform::gl::TexSubImage2D) {
    // An existing texture is refilled in place, so the face must still have the size the texture
    // was created with. The lines are turned over first because this upload does not do it.
    const std::vector<std::uint8_t> rows =
        render::OGL->FlipTexture16(fl.BigFaceW, fl.BigFaceH, fl.BigFace.data(), GL_RGB);
    platform::gl::BindTexture(GL_TEXTURE_2D, fl.OGLTex);
    platform::gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, fl.BigFaceW, fl.BigFaceH, GL_RGB,
                                GL_UNSIGNED_SHORT_5_6_5, rows.data());
  }
}

bool CreateBigFace32_V2(TFaceList& fl, std::int32_t bits) {
  // `bits` holds bytes per pixel: 2, 3 or 4. Each case first checks that the data is long enough
  // for the size, so a cut-off picture gives false and not a read past its end.
  const std::size_t n = std::size_t(fl.BigFaceW) * std::size_t(fl.BigFaceH);
  switch (bits) {
    case 2:
      if (fl.BigFace.size() < n * 2) return false;
      copy16_to_32(fl);
      break;
    case 3:
      if (fl.BigFace.size() < n * 3) return false;
      fl.BigFace32.assign(n * 4, 0);
      CopyRGBToRGBA(fl.BigFace.data(), fl.BigFace32.data(), fl.BigFaceW, fl.BigFaceH);
      break;
    case 4:
      if (fl.BigFace.size() < n * 4) return false;
      // Bytes beyond the picture's size are left out.
      fl.BigFace32.assign(fl.BigFace.begin(), fl.BigFace.begin() + std::ptrdiff_t(n * 4));
      break;
    default: return false;
  }
  // 16-bit pictures are decoded from the top line, the others from the bottom one.
  if (fl.OGLTex == 0 && gl_ready())
    fl.OGLTex = render::OGL->CreateTextureLinear(fl.BigFaceW, fl.BigFaceH, GL_RGB, GL_BGRA, fl.BigFace32.data(),
                                                 bits == 2, true);
  // True even without a texture: the 32-bit pixels are complete, and UnitFaceTexture answers 0.
  return true;
}

// The three colour bytes keep their order, so 10, 20, 30 becomes 10, 20, 30, 255;
// CreateBigFace32_V2 uploads the result as GL_BGRA. A negative size counts as 0.
void CopyRGBToRGBA(const std::uint8_t* rgb, std::uint8_t* rgba, std::int32_t w, std::int32_t h) {
  const std::size_t n = std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0));
  for (std::size_t i = 0; i < n; ++i) {
    rgba[i * 4] = rgb[i * 3];
    rgba[i * 4 + 1] = rgb[i * 3 + 1];
    rgba[i * 4 + 2] = rgb[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
}

// Tries each number of columns from 1 to `count` and keeps the one with the widest face. For 5
// faces of at most 100 x 100 in 300 x 200 without frames, 1 column allows 40, 2 allow 66, 3 allow
// 100, 4 allow 75 and 5 allow 60, so the result is 3 columns and 2 rows.
void FacesFitInRect(std::int32_t count, std::int32_t width, std::int32_t height, std::int32_t& rows,
                    std::int32_t& cols, std::int32_t& face_h, std::int32_t& face_w, std::int32_t frame_h,
                    std::int32_t frame_w, std::int32_t max_h, std::int32_t max_w) {
  // The outputs stay 0 when no layout fits, so a caller must be ready for zero rows and columns.
  rows = cols = face_h = face_w = 0;
  if (max_w <= 0 || max_h <= 0) return;
  const double aspect = double(max_h) / double(max_w);
  std::int32_t best = 0;
  for (std::int32_t d = 1; d <= count; ++d) {
    // Rounded up, so a last row that is not full still gets its space.
    const std::int32_t a = (count + d - 1) / d;
    std::int32_t fw = width / d - frame_w;
    if (fw <= 0) continue;
    fw = std::min(fw, max_w);
    std::int32_t fh = std::int32_t(std::nearbyint(aspect * fw));
    const std::int32_t avail = std::min(height / a - frame_h, max_h);
    // When the height is the tighter limit, the width is worked back from it and cut down, not
    // rounded, so that the face does not outgrow its row.
    if (fh >= avail) {
      fw = std::int32_t(double(max_w) / double(max_h) * avail);
      fh = std::int32_t(std::nearbyint(aspect * fw));
    }
    // Equal widths go to the later try, the one with more columns.
    if (fw >= best) {
      best = fw;
      face_w = fw, face_h = fh, cols = d, rows = a;
    }
  }
}

// ---- Galleries ------------------------------------------------------------------------------

pictures::TXichtGallery* FindGallery(const std::string& name) {
  for (const TGalleryEntry& e : galerie)
    if (e.gal->Name == name) return e.gal.get();
  return nullptr;
}

pictures::TXichtGallery* AddGallery(const std::string& name) {
  if (pictures::TXichtGallery* g = FindGallery(name)) return g;
  const std::string file = foundation::GamePakGetAbsoluteName("Gallery\\" + name + ".xgl");
  auto g = std::make_unique<pictures::TXichtGallery>(file, name);
  try {
    g->NactiSe();
    // A gallery that fails to load is still added below, so later calls find it by name and do not
    // read the file again. After an exception its portraits are emptied.
    if (g->Err) log_fault("Gallery " + file + ": " + g->ErrTXT);
  } catch (const std::exception& e) {
    log_fault("Gallery " + file + ": " + e.what());
    g->Portret.clear();
  }
  galerie.push_back({std::move(g)});
  return galerie.back().gal.get();
}

pictures::TXichtGallery* AddGallery2(const std::string& name, pictures::TXichtGallery* gallery) {
  // Takes ownership at once. If the name is already known, the gallery passed in is deleted and
  // the stored one returned, so the caller must go on with the result and not with its own
  // pointer. Later searches go by the gallery's own Name.
  std::unique_ptr<pictures::TXichtGallery> owned(gallery);
  if (pictures::TXichtGallery* g = FindGallery(name)) return g;
  if (!owned) return nullptr;
  galerie.push_back({std::move(owned)});
  return galerie.back().gal.get();
}

void FreeGallery(const std::string& name) {
  std::erase_if(galerie, [&](const TGalleryEntry& e) { return e.gal->Name == name; });
}

void FreeGalleries() { galerie.clear(); }

// ---- Portrait set-up ------------------------------------------------------------------------

pictures::TXichtPortret* random_face(std::int32_t sex, std::int32_t /*seed*/, std::int32_t nation,
                                     std::int32_t iface_side, bool important, std::int32_t side_color,
                                     std::int32_t profession) {
  if (sex < 1 || sex > 3) {
    world::consistency_failure("UXichty.random_face: invalid sex", kModule, __LINE__);
    return nullptr;
  }
  const std::int32_t ct = class_type_of(profession);
  // Class types 6, 7 and 8 use face type 3 whatever sex was asked for.
  if (ct == 6 || ct == 7 || ct == 8) sex = 3;
  pictures::TXichtTyp* t = face_type(sex);
  if (t == nullptr) return nullptr;
  // The caller receives the new portrait and has to see to its release.
  auto* p = new pictures::TXichtPortret(t);
  p->SetVlast(nation);
  p->VyberNahodneKomponentyVl();
  face_background_iface(p, important, iface_side, false);
  p->NastavBarvuStrany(side_color);
  p->NahodneSatyVl(world::Getpov_fnames(profession));
  p->VyberNahodneBarvyPovVl();
  // Comes after the random choices, which would otherwise replace this fixed component and its
  // colours.
  if (profession == 11) {
    p->VyberKomponentu(pictures::XK_VLASY, "noble1");
    p->NastavBarvuVlasu(0, 85, 1);
    p->NastavBarvuVlasu(side_color, 85, 4);
  }
  // Of the three class types sent to face type 3, only 7 and 8 get the extra part.
  if (ct == 7 || ct == 8) face_critter_iface(p, profession, iface_side, false);
  return p;
}

pictures::TXichtPortret* face_from_gallery(const std::string& gallery, std::int32_t number,
                                           std::int32_t nation, std::int32_t iface_side, bool important,
                                           std::int32_t side_color, std::int32_t profession) {
  pictures::TXichtGallery* g = AddGallery(gallery);
  // A number above the gallery's count gives nullptr; the lower bound is left to DejPortret.
  if (g == nullptr || g->PortretCount() < number) return nullptr;
  pictures::TXichtPortret* p = g->DejPortret(number);
  if (p == nullptr) return nullptr;
  p->NastavBarvuStrany(side_color);
  p->SetVlast(nation);
  p->NahodneSatyVl(world::Getpov_fnames(profession));
  face_background_iface(p, important, iface_side, false);
  return p;
}

void face_background_iface(pictures::TXichtPortret* portrait, bool important, std::int32_t iface_side,
                           bool reload) {
  // A side outside 1..9 has group 0 and keeps the present background. Side 5 gives group 2, so
  // entry 1 of XichtBacks, with "br" added for an important person.
  const std::int32_t g = background_group(iface_side);
  if (portrait == nullptr || g == 0) return;
  set_part(portrait, pictures::XK_POZADI, foundation::XichtBacks[std::size_t(g - 1)] + (important ? "br" : ""),
           reload);
}

void face_critter_iface(pictures::TXichtPortret* portrait, std::int32_t profession, std::int32_t iface_side,
                        bool reload) {
  if (portrait == nullptr) return;
  std::string prefix;
  switch (profession) {
    case 13: prefix = "vakm-"; break;
    case 14: prefix = "tygr-"; break;
    case 18: prefix = "phor-"; break;
    case 19:
    case 20: prefix = "ryba-"; break;
    case 21: prefix = "kun-"; break;
    default: break;
  }
  // Interface sides beyond 3 take the suffix of their background group.
  const std::int32_t g = background_group(iface_side);
  // A side without a group takes the suffix of group 1, unlike the background, which is left
  // alone. Profession 14 on side 6 gives "tygr-ar", on side 0 "tygr-us". Other professions hand
  // set_part an empty name.
  const std::string name = prefix.empty() ? std::string() : prefix + kSideStrings[std::size_t(g == 0 ? 1 : g)];
  set_part(portrait, pictures::kXichtKinds, name, reload);
}

// ---- The speaker's face ---------------------------------------------------------------------

bool draw_speaker_face(pictures::player layer) {
  world::TKQUnit* u = world::lxicht_jedn > 0 ? world::unit_by_number(world::lxicht_jedn) : nullptr;
  if (u == nullptr || layer == nullptr) return false;
  world::TKQHuman* h = world::as_human(u);
  if (h == nullptr) {
    world::consistency_failure("Xicht: Keca neco jineho nez clovek!", kModule, __LINE__);
    return false;
  }
  pictures::TXichtPortret* p = h->portret;
  if (p == nullptr || p->Portret.layer == nullptr) return false;
  // The whole face goes first and the three moving parts over it in their present state; the noise
  // comes last so that it covers them too.
  p->Kresli(layer);
  p->Oboci(p->VrsekActive[1], layer);
  p->Oci(p->VrsekActive[2], layer);
  p->Pusa(p->SpodekActive, layer);
  if (world::last_title_radio) zasum_layer(layer);
  return true;
}

void zasum_layer(pictures::player layer) {
  if (layer == nullptr || layer->surface == nullptr) return;
  // One call in a hundred adds 2 to 4 pixels to the shift of all lines, a short jolt of the whole
  // picture.
  const std::int32_t extra = foundation::rand_sound(100) == 0 ? 2 + foundation::rand_sound(3) : 0;
  for (std::int32_t y = 0; y < layer->dy; ++y) {
    std::uint16_t* line = layer->line(y);
    const std::int32_t shift = std::min(foundation::rand_sound(4) + extra, layer->dx);
    // Each line moves left and its last good pixel fills the gap. With a width of 80 and a shift
    // of 3, pixels 3..79 go to 0..76 and 77..79 repeat pixel 76.
    std::copy(line + shift, line + layer->dx, line);
    std::fill(line + layer->dx - shift, line + layer->dx, line[std::max(layer->dx - shift - 1, 0)]);
  }
  for (std::int32_t y = 0; y < layer->dy; ++y) {
    std::uint16_t* line = layer->line(y);
    for (std::int32_t x = 0; x < layer->dx; ++x) {
      if (foundation::rand_sound(100) >= 5) continue;
      const std::int32_t streak = foundation::rand_sound(4) + foundation::rand_sound(4);
      // A streak is 1 to 7 pixels long and ends at the line's edge. It advances the outer loop's
      // `x` as well, so the pixel after it is passed over and two streaks never touch.
      for (std::int32_t i = 0; i <= streak && x < layer->dx; ++i, ++x) {
        // The three channels share one base and differ by at most 15, which keeps the noise nearly
        // grey, between 80 and 158.
        const std::int32_t base = 80 + foundation::rand_sound(64);
        const std::int32_t r = base + foundation::rand_sound(16), g = base + foundation::rand_sound(16);
        line[x] = foundation::rgb_to_hicolor(r, g, base + foundation::rand_sound(16));
      }
    }
  }
}

void init_kour_vozidla(world::TKQVehicle*, std::int32_t, std::int32_t) {}

}  // namespace drawing
