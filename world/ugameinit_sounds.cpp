/*
 * Fills the global tables of explosions, exclamations, voices and music from the rules text, and
 * holds the exclamation texts in a list searched by key. The four section readers share one
 * pattern: a loop takes a keyword, reads its operands straight into the current table entry, and
 * leaves at the END_OF_ word. The text list follows a strict order instead: add the pairs, sort
 * once, then search. Later code reaches the texts through GetExclamationText, which also copes
 * with a list that is not there.
 */
#include "world/ugameinit_sounds.h"

#include <algorithm>

#include "foundation/text.h"
#include "foundation/ufiles.h"

namespace world {

parray<tdefexplosion, 1, maxexplosions> defExplosion;
std::int32_t ndefExplosions = 0;
parray<tExclamation, 1, maxexclamations> defExclamations;
std::int32_t defExclamationsCount = 0;
parray<tVoice, 1, maxvoices> defvoices;
std::int32_t defVoicesCount = 0;
parray<tdefmusic, 1, maxmusic> defmusic;
std::int16_t nmusic = 0;
parray<parray<std::int16_t, 0, 5>, 0, 5> defmusiccount;
std::unique_ptr<TExclamationTexts> defExclamationsWri;

namespace {

constexpr std::string_view kExplosions = "EXPLOSIONS";
constexpr std::string_view kExclamations = "EXCLAMATIONS";
constexpr std::string_view kVoices = "VOICES";
constexpr std::string_view kMusic = "MUSIC";

// Sort and Find must use the same comparison; if one of them told upper from lower case, the
// binary search would miss keys that are present.
bool key_less(const TExclamationTexts::TItem& a, const TExclamationTexts::TItem& b) {
  return foundation::compare_nocase(a.key, b.key) < 0;
}

}  // namespace

// ---- EXPLOSIONS --------------------------------------------------------------------

void read_explosions() {
  ndefExplosions = 0;
  auto current = [](std::string_view keyword) -> tdefexplosion& {
    // Entries start at 1, so the count doubles as the index of the current set, and 0 must be
    // stopped here before it is used as an index.
    if (ndefExplosions == 0)
      read_error(std::string(keyword) + " before NAME in EXPLOSIONS", f.line);
    return defExplosion[ndefExplosions];
  };
  for (;;) {
    std::string w = read_word();
    if (w == "NAME") {
      if (ndefExplosions == maxexplosions)
        read_error("Too many explosions (at most " + std::to_string(maxexplosions) + ")", f.line);
      // Only the picture is replaced. Speed, sound and types from an earlier reading stay in the
      // slot until their own keywords come or init_gameinit_sounds clears the table.
      defExplosion[++ndefExplosions].gma_file = read_word();
    } else if (w == "SPEED") {
      // The entry is fetched before the operand is read, so a SPEED without a NAME is reported
      // before its number is consumed.
      tdefexplosion& e = current(w);
      e.speed = read_int();
    } else if (w == "SOUND") {
      tdefexplosion& e = current(w);
      e.sound_file = read_word();
    } else if (w == "TYPE") {
      tdefexplosion& e = current(w);
      // TYPE replaces the kinds rather than adding to them. The first number is a count: "TYPE 2 3
      // 5" clears all flags, then sets 3 and 5, while a count of 0 leaves the set with no kind.
      e.types.fill(false);
      std::int32_t k = read_int();
      for (std::int32_t i = 0; i < k; ++i)
        e.types[read_int_in(1, maxexplosiontypes, "TYPE", kExplosions)] = true;
    } else if (w == "END_OF_EXPLOSIONS") {
      return;
    } else {
      read_unexpected(w, kExplosions);
    }
  }
}

// ---- EXCLAMATIONS --------------------------------------------------------------------

void read_exclamations() {
  // Starting at 1 keeps the indexes valid before any EXCL or PROB: such early words fill
  // exclamation 1, set 1.
  int excl = 1, set = 1, item = 1;
  // ProbsCount counts the PROB keywords of this reading: an exclamation's
  // count starts anew at its first PROB of the section.
  parray<bool, 1, maxexclamations> counted;
  for (;;) {
    std::string w = read_word();
    if (w == "EXCL") {
      std::int32_t n = read_int();
      // The number becomes an index for all the keywords that follow, so it is checked before excl
      // takes it.
      if (n < 1 || n > maxexclamations) read_error("Too many exclamations", f.line);
      excl = n;
    } else if (w == "NAME") {
      // Name holds two characters, so a longer word is cut to its first two.
      defExclamations[excl].Name = std::string_view(read_word()).substr(0, 2);
    } else if (w == "LOG") {
      defExclamations[excl].Log = read_int() != 0;
    } else if (w == "DISPLAY") {
      defExclamations[excl].Display = read_int() != 0;
    } else if (w == "ENEMY") {
      defExclamations[excl].Enemy = read_int() != 0;
    } else if (w == "FADE") {
      defExclamations[excl].Fade = read_int() != 0;
    } else if (w == "HINT") {
      defExclamations[excl].Hint = read_int() != 0;
    } else if (w == "PROB") {
      std::int32_t p = read_int();
      if (p < 1 || p > maxprobsets) read_error("Too many probability", f.line);
      set = p;
      // Items are numbered within a set; without this restart the items of the second set would go
      // on from the first set's position.
      item = 1;
      tExclamation& e = defExclamations[excl];
      if (!counted[excl]) {
        counted[excl] = true;
        e.ProbsCount = 0;
      }
      // ProbsCount is a byte, and one more step from 255 would wrap it to 0. It counts keywords,
      // not distinct sets: PROB 1, PROB 2, PROB 1 gives 3.
      if (e.ProbsCount == 255) read_error("Too many probability", f.line);
      ++e.ProbsCount;
    } else if (w == "ITEM") {
      if (item > maxprobitems) read_error("Too many probability items", f.line);
      tProbItem& it = defExclamations[excl].Prob[set][item];
      it.Hero = read_byte("ITEM", kExclamations);
      // The sign of the voice carries meaning, so the whole signed byte range is accepted, whereas
      // the hero before it is an unsigned byte.
      it.Voice = std::int8_t(read_int_in(-128, 127, "ITEM", kExclamations));
      ++item;
    } else if (w == "END_OF_EXCLAMATIONS") {
      defExclamationsCount = excl - 1;
      return;
    } else {
      read_unexpected(w, kExclamations);
    }
  }
}

// ---- VOICES ---------------------------------------------------------------------------

void read_voices() {
  // The slot for the next ITEM, one ahead of the number of voices read; an empty section therefore
  // ends with a count of 0.
  int next = 1;
  for (;;) {
    std::string w = read_word();
    if (w == "ITEM") {
      if (next > maxvoices) read_error("Too many voices", f.line);
      tVoice& v = defvoices[next];
      v.Hero = read_byte("ITEM", kVoices);
      std::string name = read_word();
      if (name.size() > 255) read_error("Voice name " + name.substr(0, 20) + "... is longer than 255 characters", f.line);
      v.Name = name;
      ++next;
    } else if (w == "END_OF_VOICES") {
      defVoicesCount = next - 1;
      return;
    } else {
      read_unexpected(w, kVoices);
    }
  }
}

// ---- MUSIC ----------------------------------------------------------------------------

void read_music() {
  nmusic = 0;
  // The counts grow by one per track, so without this a second reading would add to the first.
  for (auto& row : defmusiccount) row.fill(0);
  for (;;) {
    std::string w = read_word();
    if (w == "WAV") {
      if (nmusic == maxmusic) read_error("MaxMusic reached!", f.line);
      std::int32_t nat = read_int();
      std::int32_t cl = read_int();
      // Checked as full integers, before they are narrowed and used as indexes: 256 cast to a
      // signed byte would become 0 and pass as a valid nation.
      if (nat < 0 || nat > 5 || cl < 0 || cl > 5)
        read_error("Assertion failure: WAV nation " + std::to_string(nat) + " class " +
                       std::to_string(cl) + " in MUSIC, each must be 0..5",
                   f.line);
      tdefmusic& m = defmusic[++nmusic];
      m.nat = std::int8_t(nat);
      m.cl = std::int8_t(cl);
      m.name = read_word();
      // Kept in step with nmusic, so the sum over all nations and classes equals the number of
      // tracks.
      ++defmusiccount[nat][cl];
    } else if (w == "END_OF_MUSIC") {
      return;
    } else {
      read_unexpected(w, kMusic);
    }
  }
}

// ---- Exclamations.wri -----------------------------------------------------------------

void TExclamationTexts::Add(std::string key, std::u16string text) {
  items_.push_back({std::move(key), std::move(text)});
  // A new item at the end may break the order, so searching is blocked until the next Sort.
  sorted_ = false;
}

void TExclamationTexts::Sort() {
  // The sort must be stable: Find stops at the first of several equal keys, which is then the one
  // that came first in the file.
  std::stable_sort(items_.begin(), items_.end(), key_less);
  sorted_ = true;
}

const std::u16string* TExclamationTexts::Find(std::string_view key) const {
  if (!sorted_) return nullptr;
  auto it = std::lower_bound(items_.begin(), items_.end(), key,
                             [](const TItem& a, std::string_view k) {
                               return foundation::compare_nocase(a.key, k) < 0;
                             });
  // The search gives the first key not less than the wanted one, which may be a different key:
  // with EX_A and EX_C in the list, EX_B lands on EX_C and must give null.
  if (it == items_.end() || foundation::compare_nocase(it->key, key) != 0) return nullptr;
  // The pointer leads into the list and holds only until the list is next changed;
  // GetExclamationText hands out a copy instead.
  return &it->text;
}

std::u16string GetExclamationText(std::string_view key) {
  if (!defExclamationsWri) return {};
  const std::u16string* text = defExclamationsWri->Find(key);
  return text ? *text : std::u16string();
}

void read_exclamations_wri() {
  if (!defExclamationsWri)
    defExclamationsWri = std::make_unique<TExclamationTexts>();
  else
    defExclamationsWri->Clear();
  for (;;) {
    std::u16string key = foundation::cti_slovo(flang);
    // The end is looked for only where a key is due, so keys and texts must alternate strictly.
    if (foundation::is_eof_word(key)) break;
    std::u16string text = foundation::cti_slovo(flang);
    defExclamationsWri->Add(foundation::utf16_to_utf8(key), std::move(text));
  }
  // Without this final step Find would return null for every key just read.
  defExclamationsWri->Sort();
}

void clear_exclamations_wri() {
  // The list object itself stays, so the next reading can fill it again.
  if (defExclamationsWri) defExclamationsWri->Clear();
}

void Free_exclamations_wri() {
  // Both steps accept a null list, so this may be called before any reading or twice in a row.
  clear_exclamations_wri();
  defExclamationsWri.reset();
}

void init_gameinit_sounds() {
  defExplosion = {};
  ndefExplosions = 0;
  defExclamations = {};
  defExclamationsCount = 0;
  defvoices = {};
  defVoicesCount = 0;
  defmusic = {};
  nmusic = 0;
  defmusiccount = {};
  Free_exclamations_wri();
}

}  // namespace world
