// Multiplayer face avatars (module SMulti).
//
// Every player of a room is shown with a face portrait composed from the
// face engine's parts.  The choice travels as a sex and 14 part numbers, per
// part a 1-based item of the part's component list (0 keeps the part):
//
//   1 head base ("normalni")  2 neck  3 face  4 cheeks  5 eyes  6 nose
//   7 mouth  8 ears  9 eyebrows  10 hair  11 beard
//   12 background: the nation's clothing ("USsol1" nation 1 and others,
//      "Asol" nation 2, "Rusol" nation 3)  13 glasses  14 takes no choice
//
// Each of the twelve player slots has an avatar: a face type of its sex and
// a portrait on it.  The gallery "MULTIAVATARS" holds a drawn copy of each
// slot's portrait, in slot order, for the face drawing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pictures {
class TXichtTyp;
class TXichtPortret;
}  // namespace pictures
namespace world {
struct TMultiPlayer;
}

namespace frontend {

inline constexpr std::int32_t kAvatarParts = 14;
inline constexpr std::int32_t kAvatarSlots = 12;
inline constexpr const char* kAvatarGallery = "MULTIAVATARS";
using TAvatarParts = std::array<std::int32_t, kAvatarParts + 1>;  // [1..14]

class TAvatarType {
 public:
  // LastSex 255, then ChangeSex(0).
  TAvatarType();
  ~TAvatarType();
  TAvatarType(const TAvatarType&) = delete;
  TAvatarType& operator=(const TAvatarType&) = delete;

  // A new face type of the sex ("female" for 1, else "male") and a new
  // portrait on it with random components and colours, ready to draw.
  void ChangeSex(std::uint8_t sex);

  std::unique_ptr<pictures::TXichtTyp> AvatarType;
  std::unique_ptr<pictures::TXichtPortret> AvatarPortrait;
  std::uint8_t LastSex = 255;
};

// The slot avatars of the room; empty outside a room.
extern std::array<std::unique_ptr<TAvatarType>, kAvatarSlots> AvatarGallery;

// The face type of a sex, read from the face archives (Init, Nacti,
// NactiData); raises when it cannot be read.
std::unique_ptr<pictures::TXichtTyp> LoadAvatarFaceType(std::int32_t sex);

// "n;" for parts 1..14: the index of the portrait's component in its part's
// list, 0 when it is not there.
std::string GetPartList(const pictures::TXichtPortret& portrait);
// Part numbers from a part list ("3;1;..."); missing or bad entries read 0.
TAvatarParts ParsePartList(const std::string& text);

// The head base and the nation's background, every colour kind's active
// colour 1, and new active colours when anything changed; whether it did.
bool SetAvatarBase(pictures::TXichtPortret& portrait, std::int32_t nation);
// SetAvatarBase, then parts 2..11 and 13 set to their numbers when between
// 1 and the part's component count (at most 200); whether anything changed.
bool SetAvatarParts(pictures::TXichtPortret& portrait, std::int32_t nation, const TAvatarParts& parts);
// The same for a player of the room (its Nation, Avatar).
bool UpdateAvatarBase(pictures::TXichtPortret& portrait, const world::TMultiPlayer& player);
bool UpdateAvatar(pictures::TXichtPortret& portrait, const world::TMultiPlayer& player);

// The dedicated server's start-up sets it: no faces are built, and the
// server's own avatar is fourteen zeros.
extern bool AvatarsWithoutFaces;

// Entering a room: the gallery and the twelve slot avatars made when
// missing; then the player's saved avatar (options "AVSex", "AVSettings")
// or a random one for a random sex handed to `send` (sex, part list).
using TAvatarSend = std::function<void(std::int32_t sex, const std::string& parts)>;
void SetupAvatars(std::int32_t own_slot, const TAvatarSend& send);
// The room refresh of one occupied slot: the avatar made or rebuilt for the
// player's sex, the player's nation and parts applied, and the gallery's
// entry drawn anew when anything changed.  Whether it did.
bool RefreshAvatar(std::int32_t slot, const world::TMultiPlayer& player);
// Leaving the room: the gallery and the avatars freed.
void FreeAvatars();

// A preview portrait of the sex with random components and colours, the
// parts applied, drawn into 80 x 100 16-bit pixels (160 bytes a line).
std::array<std::uint16_t, 80 * 100> RenderAvatarPreview(std::int32_t sex, std::int32_t nation,
                                                        const TAvatarParts& parts);
// The preview as an OpenGL texture (linear filtering with the flag); 0
// without a window.
std::uint32_t GetXichtPortraitTexture(std::int32_t sex, std::int32_t nation, bool linear, const TAvatarParts& parts);
// The Lua table of the sex's parts for FROMKQ_XICHT_PORTRAIT_PARTS.
std::string GetXichtParts(std::int32_t sex);

// KQ_XICHT_PORTRAIT, KQ_XICHT_PORTRAIT_GETPARTS, KQ_XICHT_PORTRAIT_FREETEXTURE.
void SMultiAvatarsRegister();

}  // namespace frontend
