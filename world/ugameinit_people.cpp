/*
 * Reads the NATIONS and PEOPLE rules into global tables and turns nation words into numbers.
 * read_defhumans passes each subsection to read_classes or to the shared read_named_list, and a
 * local tpeople_pos remembers the current entry of each list. read_nation, used for the NATION
 * line of a class, looks names up in the table filled by read_defnations, so NATIONS has to be
 * read first for those names to be known.
 */
#include "world/ugameinit_people.h"

#include <algorithm>

#include "foundation/pakhelpers.h"
#include "foundation/text.h"

namespace world {

// Drops the first two characters and everything from the first closing bracket on: N(Americans)
// gives Americans. Without a bracket the whole rest is kept. A text under three characters, or a
// bracket among the first two, gives an empty name.
std::string CleanName(std::string_view s) {
  if (s.size() < 3) return {};
  size_t close = s.find(')');
  if (close == std::string_view::npos) return std::string(s.substr(2));
  if (close < 2) return {};
  return std::string(s.substr(2, close - 2));
}

// Only the digits 1 to 7 count, so 12 is a number while 8 and 10 are not, and read_nation looks
// those up as names. An empty text passes the test, since all_of holds for an empty range.
bool IsNumber(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '1' && c <= '7'; });
}

void read_defnations() {
  constexpr const char* S = "NATIONS";
  nnations = 0;
  std::int32_t cur = 1;
  for (;;) {
    std::string w = read_word();
    if (w == "NATION_LABEL") {
      defnations.NATION_LABEL = read_word();
    } else if (w == "NATION") {
      cur = read_int_in(0, 3, "NATION", S);
      nnations = std::max(nnations, cur);
      defnations.nations[cur].name.clear();
    } else if (w == "NAME") {
      defnations.nations[cur].name = read_word();
    } else if (w == "SYMBOL") {
      defnations.nations[cur].symbol = read_word();
    } else if (w == "END_OF_NATIONS") {
      return;
    } else {
      read_unexpected(w, S);
    }
  }
}

std::uint8_t read_nation() {
  std::string w = read_word();
  // nnations is the highest number read, so without NATIONS, or with only nation 0 in it, the four
  // fixed words apply, and they are compared with regard to case.
  if (nnations < 1) {
    if (w == "American") return 1;
    if (w == "Arabian") return 2;
    if (w == "Russian") return 3;
    if (w == "Nature") return 0;
  } else {
    std::string lw = foundation::lower(w);
    if (IsNumber(lw)) {
      std::int32_t v;
      try {
        v = foundation::text_to_integer(lw);
      } catch (const foundation::Exception&) {
        read_error("'" + w + "' is not a valid integer value", f.line);
      }
      // Only the byte range is checked, not whether such a nation exists; picture_nation does a
      // stricter check before the number is used as an index.
      if (v > 255) read_error("Range check error: nation " + w + " is outside 0..255", f.line);
      return static_cast<std::uint8_t>(v);
    }
    for (std::int32_t i = 0; i <= nnations; ++i) {
      std::string name = foundation::lower(CleanName(defnations.nations[i].name));
      // The table name may carry a plural s that the word lacks, so American also finds
      // N(Americans). Both sides are in lower case.
      if (name == lw || name == lw + "s") return static_cast<std::uint8_t>(i);
    }
  }
  read_error("unknown nation " + message_word(w), f.line);
}

namespace {

// Each position starts at 1, so lines that come before the first numbered entry of a list go to
// entry 1. The positions last for one call of read_defhumans.
struct tpeople_pos {
  std::int32_t cls = 1, color = 1, gender = 1, attribute = 1, skill = 1;
};

// Runs at each CLASS line, so naming a class again starts it afresh. Fields not listed here, among
// them class_type, attacks and fall_dirs, keep what they held. A nation of -1 means that no NATION
// line has been read for the class.
void reset_class(tdefclass& c) {
  c.name.clear();
  c.nation = -1;
  for (int n = 0; n <= 3; ++n)
    for (int g = 1; g <= 2; ++g) {
      c.symbols[n][g].clear();
      c.defined[n][g] = false;
    }
  c.armor_bonus = c.speed_bonus = c.sight_bonus = 0;
  c.armor_bonus_desc = c.speed_bonus_desc = c.sight_bonus_desc = 0;
  c.sel_ox = 0;
  c.sel_oy = -30;
  c.sound_name = "none";
  c.sound_cycle = false;
  c.head = true;
  c.customsound.clear();
  c.icon.clear();
  c.height = 0;
  c.class_override = 0;
  c.PayloadOverride = 0;
  c.commbuttonpage = -1;
}

// The nation whose pictures SYMBOLS and FALL_DIRECTIONS give; -1 for 1..3.
std::int32_t picture_nation(const tdefclass& c, const char* keyword) {
  // read_nation can return up to 255, but the picture tables have only the nations 0..3.
  if (c.nation != -1 && (c.nation < 0 || c.nation > 3))
    range_error(c.nation, 0, 3, std::string("NATION for ") + keyword, "PEOPLE CLASSES");
  return c.nation;
}

// A picture counts as defined only if it has a name and its file is found in the game pak. All
// slots are checked again after each SYMBOLS line, including those filled earlier.
void update_defined(tdefclass& c) {
  for (int n = 0; n <= 3; ++n)
    for (int g = 1; g <= 2; ++g)
      c.defined[n][g] = !c.symbols[n][g].empty() &&
                        foundation::DoesGamePakFileExist("people\\" + c.symbols[n][g] + ".gmz");
}

template <class Fill>
void read_per_nation(tdefclass& c, const char* keyword, Fill fill) {
  // Each call of fill reads one word, so the order of the loops is the order in the rules: both
  // genders of nation 1, then of 2, then of 3. With no nation set that makes six words, otherwise
  // two. NATION therefore has to stand before SYMBOLS and FALL_DIRECTIONS, or the wrong number of
  // words is taken.
  std::int32_t n = picture_nation(c, keyword);
  if (n == -1) {
    for (int nat = 1; nat <= 3; ++nat)
      for (int g = 1; g <= 2; ++g) fill(nat, g);
  } else {
    for (int g = 1; g <= 2; ++g) fill(n, g);
  }
}

void read_classes(tpeople_pos& p) {
  constexpr const char* S = "PEOPLE CLASSES";
  nclasses = 0;
  for (;;) {
    std::string w = read_word();
    if (w == "CLASS_LABEL") {
      defhumans.CLASS_LABEL = read_word();
      continue;
    }
    if (w == "CLASS") {
      p.cls = read_int_in(1, 99, "CLASS", S);
      nclasses = std::max(nclasses, p.cls);
      reset_class(defhumans.classes[p.cls]);
      continue;
    }
    if (w == "END_OF_CLASSES") return;
    tdefclass& c = defhumans.classes[p.cls];
    if (w == "NAME") {
      c.name = read_word();
      // A second copy of the name, indexed by class number. CLASS clears c.name but not this copy,
      // which changes only when a NAME line is read.
      professions_fnames[p.cls] = c.name;
    } else if (w == "CLASS_TYPE") {
      c.class_type = read_int();
    } else if (w == "CLASS_OVERRIDE") {
      c.class_override = read_int();
    } else if (w == "NATION") {
      c.nation = read_nation();
    } else if (w == "HEAD") {
      c.head = read_int() == 1;
    } else if (w == "CUSTOMSOUND") {
      c.customsound = read_word();
    } else if (w == "ICON") {
      c.icon = read_word();
    } else if (w == "HEIGHT") {
      c.height = read_int16("HEIGHT", S);
    } else if (w == "PAYLOADOVERRIDE") {
      c.PayloadOverride = read_int();
    } else if (w == "COMMBUTTONPAGE") {
      c.commbuttonpage = read_int();
    } else if (w == "SYMBOLS") {
      read_per_nation(c, "SYMBOLS", [&](int n, int g) { c.symbols[n][g] = read_word(); });
      update_defined(c);
    } else if (w == "FALL_DIRECTIONS") {
      read_per_nation(c, "FALL_DIRECTIONS", [&](int n, int g) { c.fall_dirs[n][g] = read_int(); });
    } else if (w == "SPEED_BONUS") {
      // The description byte comes before the bonus itself in the rules, so these two reads must
      // not be swapped; the same holds for the armour and sight bonuses.
      c.speed_bonus_desc = read_byte("SPEED_BONUS", S);
      c.speed_bonus = read_int();
    } else if (w == "ARMOR_BONUS") {
      c.armor_bonus_desc = read_byte("ARMOR_BONUS", S);
      c.armor_bonus = read_int();
    } else if (w == "SIGHT_BONUS") {
      c.sight_bonus_desc = read_byte("SIGHT_BONUS", S);
      c.sight_bonus = read_int();
    } else if (w == "ATTACKS") {
      c.attacks = read_int();
    } else if (w == "ANIM_COUNT") {
      c.anim_count = read_int();
    } else if (w == "ATTACK") {
      std::int32_t k = read_int_in(1, 3, "ATTACK", S);
      read_defattack(c.attack[k], S);
    } else if (w == "SEL_XY") {
      c.sel_ox = read_int();
      c.sel_oy = read_int();
    } else if (w == "SOUND_NAME") {
      c.sound_name = read_word();
    } else if (w == "SOUND_CYCLE") {
      c.sound_cycle = read_int() == 1;
    } else {
      read_unexpected(w, S);
    }
  }
}

// COLORS, GENDERS, ATTRIBUTES and SKILLS: a label, numbered entries with a
// name, and for the genders a symbol.
template <class Entry, int Hi>
void read_named_list(const char* section, const char* label_word, std::string& label,
                     const char* entry_word, const char* end_word, parray<Entry, 1, Hi>& list,
                     std::int32_t& counter, std::int32_t& cur, bool with_symbol) {
  counter = 0;
  for (;;) {
    std::string w = read_word();
    if (w == label_word) {
      label = read_word();
    } else if (w == entry_word) {
      // Hi is deduced from the bound of the list passed in, so the accepted numbers follow the
      // size of the table.
      cur = read_int_in(1, Hi, entry_word, section);
      counter = std::max(counter, cur);
      list[cur].name.clear();
    } else if (w == "NAME") {
      list[cur].name = read_word();
    } else if (with_symbol && w == "SYMBOL") {
      // with_symbol decides at run time whether SYMBOL is accepted; where it is false the word is
      // reported as unexpected. The compile-time test is needed as well, because the body is also
      // instantiated for entry types that may have no symbol member.
      if constexpr (requires(Entry e) { e.symbol; }) list[cur].symbol = read_word();
    } else if (w == end_word) {
      return;
    } else {
      read_unexpected(w, section);
    }
  }
}

}  // namespace

void read_defhumans() {
  constexpr const char* S = "PEOPLE";
  tdefhuman& d = defhumans;
  tpeople_pos p;
  for (;;) {
    std::string w = read_word();
    if (w == "HUMAN_LABEL") {
      d.HUMAN_LABEL = read_word();
    } else if (w == "NAME_LABEL") {
      d.NAME_LABEL = read_word();
    } else if (w == "DESCRIPTION_LABEL") {
      d.DESCRIPTION_LABEL = read_word();
    } else if (w == "SIGHT") {
      d.sight = read_int();
    } else if (w == "COLORS") {
      read_named_list("PEOPLE COLORS", "COLORS_LABEL", d.COLORS_LABEL, "COLOR", "END_OF_COLORS",
                      d.colors, nhumancolors, p.color, false);
    } else if (w == "CLASSES") {
      read_classes(p);
    } else if (w == "GENDERS") {
      read_named_list("PEOPLE GENDERS", "GENDER_LABEL", d.GENDER_LABEL, "GENDER", "END_OF_GENDERS",
                      d.genders, ngenders, p.gender, true);
    } else if (w == "ATTRIBUTES") {
      read_named_list("PEOPLE ATTRIBUTES", "ATTRIBUTES_LABEL", d.ATTRIBUTES_LABEL, "ATTRIBUTE",
                      "END_OF_ATTRIBUTES", d.attributes, nattributes, p.attribute, false);
    } else if (w == "SKILLS") {
      read_named_list("PEOPLE SKILLS", "SKILLS_LABEL", d.SKILLS_LABEL, "SKILL", "END_OF_SKILLS",
                      d.skills, nskills, p.skill, false);
    } else if (w == "END_OF_PEOPLE") {
      return;
    } else {
      read_unexpected(w, S);
    }
  }
}

}  // namespace world
