// Explosions, spoken exclamations, voices and music (module UGameInit).
//
//   EXPLOSIONS    animation sets: NAME (the picture) starts a set, then
//                 SPEED, SOUND and TYPE (the explosion kinds 1..13 it may show)
//   EXCLAMATIONS  up to 60 kinds of remark: EXCL n, NAME, the flags LOG,
//                 DISPLAY, ENEMY, FADE, HINT, and up to three probability
//                 sets (PROB p) of up to 35 items (ITEM hero voice): which
//                 hero says the remark (voice 0), hands it over to another
//                 exclamation (voice > 0) or says nothing (voice < 0)
//   VOICES        up to 35 hero voices: ITEM hero name
//   MUSIC         up to 600 tracks: WAV nation class file
//
// The texts of the exclamations come from the UTF-16 name file
// Exclamations.wri: pairs of a key ("EX_" + exclamation + "-" + hero + "-"
// + set) and the text, kept sorted by key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/ugameinit.h"

namespace world {

inline constexpr int maxexplosions = 50;
inline constexpr int maxexplosiontypes = 13;
inline constexpr int maxexclamations = 60;
inline constexpr int maxprobsets = 3;
inline constexpr int maxprobitems = 35;
inline constexpr int maxvoices = 35;
inline constexpr int maxmusic = 600;

struct tdefexplosion {
  std::string gma_file;    // picture under efects\explosions\ .
  std::int32_t speed = 0;
  std::string sound_file;
  parray<bool, 1, maxexplosiontypes> types;  // explosion kinds this set may show
  bool operator==(const tdefexplosion&) const = default;
};
extern parray<tdefexplosion, 1, maxexplosions> defExplosion;
extern std::int32_t ndefExplosions;

struct tProbItem {
  std::uint8_t Hero = 0;   // hero voice number
  std::int8_t Voice = 0;   // 0: the hero says it; > 0: hands over to that exclamation; < 0: silence
  bool operator==(const tProbItem&) const = default;
};
using tProbs = parray<tProbItem, 1, maxprobitems>;

struct tExclamation {
  ShortString<2> Name;  // builds the text key
  bool Log = false;     // the text goes to the console as well
  bool Display = false;
  bool Enemy = false;   // other sides than the player's say it too
  bool Fade = false;
  bool Hint = false;
  parray<tProbs, 1, maxprobsets> Prob;
  std::uint8_t ProbsCount = 0;  // PROB keywords of the last reading that named it
  bool operator==(const tExclamation&) const = default;
};
extern parray<tExclamation, 1, maxexclamations> defExclamations;
// The number of the last EXCL of the section minus one: the exclamations
// that a hand-over may reach.
extern std::int32_t defExclamationsCount;

struct tVoice {
  std::uint8_t Hero = 0;
  ShortString<255> Name;  // used in text keys
  bool operator==(const tVoice&) const = default;
};
extern parray<tVoice, 1, maxvoices> defvoices;
extern std::int32_t defVoicesCount;

struct tdefmusic {
  std::int8_t nat = 0;  // nation 0..5
  std::int8_t cl = 0;   // music class 0..5 (music_* of the scripts)
  std::string name;
  bool operator==(const tdefmusic&) const = default;
};
extern parray<tdefmusic, 1, maxmusic> defmusic;
extern std::int16_t nmusic;
extern parray<parray<std::int16_t, 0, 5>, 0, 5> defmusiccount;  // [nation][class]

// The exclamation texts of Exclamations.wri.
class TExclamationTexts {
 public:
  struct TItem {
    std::string key;  // UTF-8
    std::u16string text;
  };
  void Clear() { items_.clear(); sorted_ = false; }
  void Add(std::string key, std::u16string text);
  // Orders the keys without regard to case; equal keys keep file order.
  void Sort();
  // The text of the first item with the key (compared without regard to
  // case); null when none holds it or the list is not sorted.
  const std::u16string* Find(std::string_view key) const;
  const std::vector<TItem>& Items() const { return items_; }
  std::int32_t Count() const { return std::int32_t(items_.size()); }

 private:
  std::vector<TItem> items_;
  bool sorted_ = false;
};
// Null until the name file is first read and after the rules are released.
extern std::unique_ptr<TExclamationTexts> defExclamationsWri;
// The text of a key; empty when it is missing.
std::u16string GetExclamationText(std::string_view key);

// The sections, each after its word, up to END_OF_ + the word.
void read_explosions();
void read_exclamations();
void read_voices();
void read_music();

// Reads the open name file `flang` into defExclamationsWri.
void read_exclamations_wri();
// Empties the text list; destroys it.
void clear_exclamations_wri();
void Free_exclamations_wri();

// Program start: every table cleared, the text list destroyed.
void init_gameinit_sounds();

}  // namespace world
