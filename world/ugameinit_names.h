// People's names (module UGameInit): the BIOGRAPHIES section of bio.txt, the
// name generator and the short form of a name.
//
// BIOGRAPHIES holds three subsections:
//
//   NATIONALITY  up to 28 nationalities: a two-letter code and four weights,
//                one per name column (the caller's side picks the column)
//   NAMES        names under the headings MALE_SURNAME (type 1, used for
//                both sexes), MALE_FIRST (2) and FEMALE_FIRST (3); each name
//                is followed by its tag, 3-character groups of a nationality
//                code and a frequency band 0..4 (AA3BB1)
//   NAMES_PROB   Freq_band b w: the weight of band 1..4 (band 0 is listed,
//                never drawn)
//
// The names are indexed by nationality, then type, then band:
//
//   defNamesIndex  [ nat 1: type 1 b0 b1 b2 b3 b4 | type 2 ... | type 3 ... | nat 2 ... ]
//                                  ^  ^  ^  ^  ^
//   defNatNamesFreq[nat][type][1..5]: where bands 1..4 start, and where band 4 ends
//
// BioGetName draws from the creation stream (rand_create) in a fixed order:
// the nationality by the column's weights, then the first name and the
// surname, each by band weight and then evenly within the band.  All peers
// of a multiplayer game therefore generate the same names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/ugameinit.h"

namespace world {

inline constexpr int maxnationalities = 28;
inline constexpr int maxnames = 4000;
inline constexpr int maxnameindex = 6499;  // (name, nationality) entries

struct tdefnationality {
  ShortString<2> Nat;  // the code; empty after the last nationality
  // Running sums of the four columns' weights over nationalities 1..this.
  std::uint16_t AmProb = 0, ArProb = 0, MeProb = 0, RuProb = 0;
  bool operator==(const tdefnationality&) const = default;
};
// Entry 0 is all zero; entry 28 always holds the totals.
extern parray<tdefnationality, 0, maxnationalities> defNationality;
extern parray<std::string, 1, maxnames> defNames;
extern parray<parray<parray<std::int32_t, 1, 5>, 1, 3>, 1, maxnationalities> defNatNamesFreq;
extern parray<std::uint16_t, 0, 6500> defNamesIndex;
// Running sums of the band weights; entry 4 is the total.
extern parray<std::uint8_t, 1, 4> defNameFreqBandProb;

// Name types and the nationality whose people carry only a surname.
inline constexpr int kNameSurname = 1, kNameMaleFirst = 2, kNameFemaleFirst = 3;
inline constexpr int kSurnameOnlyNationality = 28;

// The section after its word, and its subsections after theirs.
void read_bio();
void read_nationality();
void read_names();
void read_names_prob();

// A generated full name: "First Surname", or the surname alone when `nat`
// is 28 on entry.  `side` 1..4 picks the weight column, `sex` is 1 male or
// 2 female; any `nat` other than 28 is replaced by the drawn nationality.
// Data from which no name can be drawn (all weights 0, no names) raises an
// error instead of drawing for ever.
void BioGetName(std::int32_t side, std::int32_t sex, std::int32_t& nat, std::string& Result);

// The short form of a name: initials and the last word ("J. P. Smith");
// words before a quoted nickname stay whole and the nickname is dropped.
// In the Japanese text mode, the part after the last middle dot.
void BioShortName(std::u16string_view InName, std::u16string& Result);

// Program start: every table cleared.
void init_gameinit_names();

}  // namespace world
