// Unit information helpers (module UExtras): one-time hints, display names
// of buildings, persons and multiplayer maps, and the attitude order.
//
// Hints: fifteen common hints and one per weapon, each shown at most once
// per profile.  The shown ones are bit masks (common_hints, and weapon_hints
// per group of 14 weapons) kept in the profile's options as
// "GO_CommonHints" and "GO_WeaponHints1" .. "GO_WeaponHints15".  A hint's
// text comes from the mission's hint text list: a key line "COMMON HINT X
// <NAME>", the hint's lines, and a closing "---"; a line "//...." sends the
// search on to the key after its first six characters.
//
// Name lists are alternating key and value lines; a key on the first line
// of a list is never found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/unicodestringlist.h"
#include "world/udatstr_types.h"

namespace world {

// Bit of each common hint, and of each weapon within its group.
extern const parray<std::uint16_t, 1, 15> c_h_b;
// Names of the common hints: "+" passes on to the next, "-" never shown.
extern const parray<std::string, 1, 15> c_h_i;

// Shown hints of the profile.
extern std::uint16_t common_hints;
extern parray<std::uint16_t, 1, 15> weapon_hints;

// The mission's hint texts; none until a mission is loaded.
extern std::unique_ptr<foundation::TUnicodeStringList> HintTexts;

// Name lists: loaded at engine start, the first two again for each mission.
extern foundation::TUnicodeStringList BNames;
extern foundation::TUnicodeStringList CharNames;
extern foundation::TUnicodeStringList CharMaleNames;
extern foundation::TUnicodeStringList CharFemaleNames;
extern foundation::TUnicodeStringList CharSurNames;
// Loaded from the language variant of "Texts\MultiDesc.wri" on first use.
extern std::unique_ptr<foundation::TUnicodeStringList> MultiDescWri;

// Hint redirections ("//") followed before a hint is given up.
inline constexpr int kMaxHintRedirects = 32;

// The hint collected for a key ("" when the key is not found or the
// redirections do not end).
std::u16string collect_hint(const foundation::TUnicodeStringList& list, std::u16string key);

// Shows common hint n (1..15) once.
void Common_Hint(std::int32_t n);
// Shows the hint of weapon w (1..200) once.
void Weapon_Hint(std::int32_t w);
// The masks from the profile's options.
void load_hint_masks();

// Queues the order that sets side a's attitude to side b.
void msg_attitude(std::int32_t a, std::int32_t b, std::int32_t attitude);
// The order text of msg_attitude at tick t.
std::string attitude_message(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t attitude);

std::u16string Get_Bname(const std::string& id);
std::u16string Get_jmeno(const std::string& name);
std::u16string Get_MultiDesc(const std::string& map);

// Hint masks and name lists emptied.
void init_uinfo();

}  // namespace world
