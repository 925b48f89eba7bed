// Faces of units: portraits, face pictures and galleries (module UXichty).
//
// Every unit the face boxes show has one face list in `UnitFaces` (nullptr
// while it has none): a person's generated portrait, or a picture from the
// interface folder (special classes, vehicles by nation and parts, buildings
// by kind), kept as its source pixels, as 32-bit blue-green-red-alpha pixels
// and as an OpenGL texture.  Faces are built on demand (GenUnitFace) and
// kept until DestroyFaceList or TransferFace.
//
// Face pictures, looked up with the extensions .png, .tga, .jpg, .jpeg:
//   person of a class with an icon    Interface\Faces\<icon>.tga
//   vehicle                           interface\<side>Faces\vehimg-<c>-<ch>-<en>-<co>-<we>.TGA
//                                     c n, u, a, r for nations 0..3; the parts as two digits or more
//   building of a kind with an icon   Interface\Faces\<icon>.tga
//   other building                    Interface\<side>Faces\<nation><technology name>.tga
// <side> is the interface side's folder (FacesSideFolder, "Amer\").  A
// missing picture falls back to Interface\MissingFace.TGA, and without that
// the unit has no face (the fault goes to the graphics-error log).
//
// Portraits of people draw only from the face stream and the clothing
// stream (pictures/xichtportret.h); galleries are Gallery\<name>.xgl files
// of portraits, loaded once per name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/units_drawing.h"

namespace pictures {
struct tlayer;
using player = tlayer*;
class TXichtPortret;
class TXichtGallery;
class TXichtTyp;
}  // namespace pictures
namespace world {
class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
}  // namespace world

namespace drawing {

class TFaceList {
 public:
  struct TWidth {
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Data;
  };
  // The source pixels: 16-bit pixels of a generated face or a 16-bit
  // picture, else the decoded picture's pixels.
  std::vector<std::uint8_t> BigFace;
  std::vector<std::uint8_t> BigFace32;  // blue, green, red, alpha
  std::int32_t BigFaceW = 0, BigFaceH = 0;
  std::array<TWidth, 101> Widths{};  // copies at other widths; nothing fills them
  std::uint32_t OGLTex = 0;          // 0: none
};

inline constexpr std::int32_t kFaceW = 80, kFaceH = 100;

// The interface side's folder of face pictures ("Amer\"); the game screen
// sets it with the interface side.
extern std::string FacesSideFolder;
// The face types of women and men, loaded by FaceGenInit.
extern pictures::TXichtTyp* kompsF;
extern pictures::TXichtTyp* kompsM;

void FaceGenInit();
void FaceGenClose();

// ---- Portrait slots ------------------------------------------------------------------------

// The face of a unit made into its `UnitFaces` entry (nothing for a number
// without a unit); the entry stays nullptr when no face can be made.
void GenUnitFace(world::TKQUnit& unit);
void GenUnitFace(std::int32_t n);
// The picture a unit's face is loaded from; empty for a generated portrait
// or a unit without a face.
std::string UnitFacePicture(const world::TKQUnit& unit);
// Frees a face list's pixels and texture; the reference becomes nullptr.
void DestroyFaceList(TFaceList*& list);
// Moves the face of unit number `from` into the empty slot `to`; numbers
// outside 1..20000 or an occupied target fail "Assertion failure".
void TransferFace(std::int32_t from, std::int32_t to, bool unit_died);
// The OpenGL texture of a face list; 0 for none (also for a face built
// without a window's context).
std::uint32_t UnitFaceTexture(const TFaceList* list);

// Building steps.  GenPeopleFace draws the person's portrait (false without
// one); GenBuildingFace loads a picture with the MissingFace fallback
// (false when neither exists).
bool GenPeopleFace(TFaceList& fl, world::TKQHuman& human);
bool GenBuildingFace(TFaceList& fl, const std::string& file_name, bool no_ogl);
void CreateBigFace32(TFaceList& fl, bool no_ogl);
// bits: bytes per pixel of BigFace (2, 3 or 4); false for any other.
bool CreateBigFace32_V2(TFaceList& fl, std::int32_t bits);
void CopyRGBToRGBA(const std::uint8_t* rgb, std::uint8_t* rgba, std::int32_t w, std::int32_t h);

// The grid of `count` faces in a width x height box: the column count that
// gives the largest faces of at most max_w x max_h (the height following the
// max_h / max_w aspect), each cell framed by frame_w and frame_h.  All
// outputs 0 when no face fits.
void FacesFitInRect(std::int32_t count, std::int32_t width, std::int32_t height, std::int32_t& rows,
                    std::int32_t& cols, std::int32_t& face_h, std::int32_t& face_w, std::int32_t frame_h,
                    std::int32_t frame_w, std::int32_t max_h, std::int32_t max_w);

// ---- Galleries ------------------------------------------------------------------------------

// The loaded gallery of that name (case-sensitive), or nullptr.
pictures::TXichtGallery* FindGallery(const std::string& name);
// The loaded gallery, else Gallery\<name>.xgl read and kept; a gallery that
// cannot be read is kept empty (the fault logged).
pictures::TXichtGallery* AddGallery(const std::string& name);
// The gallery of that name when one is kept (`gallery` is then freed),
// else `gallery` taken over.
pictures::TXichtGallery* AddGallery2(const std::string& name, pictures::TXichtGallery* gallery);
void FreeGallery(const std::string& name);
void FreeGalleries();

// ---- Portrait set-up ------------------------------------------------------------------------

// A new random portrait of a sex 1..3 (classes of class type 6, 7 and 8 take
// face set 3); nullptr when the face set cannot be read.  The caller owns
// it.  `seed` is not used: the face stream is seeded by the caller.
pictures::TXichtPortret* random_face(std::int32_t sex, std::int32_t seed, std::int32_t nation,
                                     std::int32_t iface_side, bool important, std::int32_t side_color,
                                     std::int32_t profession);
// Portrait `number` of the gallery, nullptr when the gallery has fewer.
pictures::TXichtPortret* face_from_gallery(const std::string& gallery, std::int32_t number,
                                           std::int32_t nation, std::int32_t iface_side,
                                           bool important, std::int32_t side_color,
                                           std::int32_t profession);
// The portrait's background (framed for important characters), and an
// animal's face parts, for an interface side; with reload the part's
// pictures are loaded anew.
void face_background_iface(pictures::TXichtPortret* portrait, bool important, std::int32_t iface_side,
                           bool reload = false);
void face_critter_iface(pictures::TXichtPortret* portrait, std::int32_t profession, std::int32_t iface_side,
                        bool reload = false);

// ---- The speaker's face ---------------------------------------------------------------------

// The face of the person who speaks (world::lxicht_jedn) drawn into an
// 80 x 100 layer: the portrait, then its eyebrows, eyes and mouth in their
// current states, disturbed by radio noise while the speech comes over the
// radio.  False, with nothing drawn, when no one speaks or the speaker has
// no portrait; a speaker that is not a person fails "Xicht: Keca neco jineho
// nez clovek!".
bool draw_speaker_face(pictures::player layer);
// Radio noise from the sound stream: now and then (1 in 100) every line
// shifts by 2..4 more, each line shifts left by 0..3, and 5 in 100 pixels
// start a streak of 1..7 light grey pixels.
void zasum_layer(pictures::player layer);

// Sets up a vehicle's exhaust smoke (`kour`) with a density and a puff size.
void init_kour_vozidla(world::TKQVehicle* vehicle, std::int32_t density, std::int32_t puff_size);

}  // namespace drawing
