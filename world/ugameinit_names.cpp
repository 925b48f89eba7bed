/*
 * Loads the name tables and builds full and shortened names from them. read_bio hands each
 * subsection to its reader; the nationality codes must be in defNationality before names are read,
 * because the tags are resolved against them. Both kinds of weight end up as running sums, so a
 * draw from 1 to the total picks the first entry whose sum reaches it. InsertIndex alone adds to
 * defNamesIndex and moves the boundaries in defNatNamesFreq to match, and draw_name relies on the
 * two agreeing.
 */
#include "world/ugameinit_names.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/ufiles.h"
#include "foundation/urandom.h"

namespace world {

parray<tdefnationality, 0, maxnationalities> defNationality;
parray<std::string, 1, maxnames> defNames;
parray<parray<parray<std::int32_t, 1, 5>, 1, 3>, 1, maxnationalities> defNatNamesFreq;
parray<std::uint16_t, 0, 6500> defNamesIndex;
parray<std::uint8_t, 1, 4> defNameFreqBandProb;

namespace {

constexpr std::string_view kBio = "BIO";
constexpr std::string_view kNationality = "BIO NATIONALITY";
constexpr std::string_view kNames = "BIO NAMES";
constexpr std::string_view kNamesProb = "BIO NAMES_PROB";

// The running sum of weight column c (1..4) of a nationality.
std::uint16_t& column(tdefnationality& n, int c) {
  switch (c) {
    case 1: return n.AmProb;
    case 2: return n.ArProb;
    case 3: return n.MeProb;
    default: return n.RuProb;
  }
}

// The nationality with a code; 0 for none.
int FindNat(std::string_view code) {
  for (int i = 1; i <= maxnationalities; ++i)
    if (!defNationality[i].Nat.empty() && defNationality[i].Nat == code) return i;
  return 0;
}

// Entries of the index in use: everything before the end of the last group.
int index_count() { return defNatNamesFreq[maxnationalities][3][5]; }

// Adds name number `name` as the last entry of group (nat, type, band).
void InsertIndex(int nat, int type, int band, int name) {
  int count = index_count();
  if (count >= maxnameindex)
    read_error("Too many names of nationalities (at most " + std::to_string(maxnameindex) + ")",
               f.line);
  // A band ends where the next one starts, so the new entry goes there and the tail shifts up by
  // one. With AA as nationality 1, BB as 2 and an empty index, a surname tagged AA3BB1 first takes
  // position 0, which raises boundaries 4 and 5 of its group and those of all later groups to 1.
  // BB1 then takes position 1, and band 1 of that group runs from 1 up to, not including, 2.
  int pos = defNatNamesFreq[nat][type][band + 1];
  for (int i = count; i > pos; --i) defNamesIndex[i] = defNamesIndex[i - 1];
  defNamesIndex[pos] = std::uint16_t(name);
  // Every group boundary after the name's group moves up by one.
  for (int n = nat; n <= maxnationalities; ++n)
    for (int t = n == nat ? type : 1; t <= 3; ++t)
      for (int k = (n == nat && t == type) ? band + 1 : 1; k <= 5; ++k) ++defNatNamesFreq[n][t][k];
}

bool is_blank(char16_t c) { return c <= u' '; }

// The casts matter where char is signed: a byte above 127 would be negative there and be trimmed
// as a blank.
std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}
std::u16string trimmed_wide(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

// Names of (nat, type) in band b.
int band_size(int nat, int type, int b) {
  return defNatNamesFreq[nat][type][b + 1] - defNatNamesFreq[nat][type][b];
}
int band_weight(int b) {
  return defNameFreqBandProb[b] - (b > 1 ? defNameFreqBandProb[b - 1] : 0);
}

// Draws one name of a type for nationality k (falling back to nationality 1).
std::string draw_name(int k, int type) {
  // Boundaries 1 and 5 enclose bands 1..4, so a nationality whose names of this type are all in
  // band 0 falls back as well.
  int n = defNatNamesFreq[k][type][5] > defNatNamesFreq[k][type][1] ? k : 1;
  bool drawable = false;
  for (int b = 1; b <= 4; ++b) drawable = drawable || (band_weight(b) > 0 && band_size(n, type, b) > 0);
  if (!drawable)
    throw foundation::Exception("No name of type " + std::to_string(type) +
                                " can be drawn for nationality " + std::to_string(k) +
                                ": no names in the bands with a weight");
  int band = 0;
  while (band == 0) {
    // With weights 50, 30, 15 and 5 the sums are 50, 80, 95 and 100, so m = 60 stops at band 2.
    // Counting m from 1 keeps a band of weight 0 from being chosen, as its sum equals the one
    // before it. An empty band costs another number of the stream, so editing the name data can
    // shift later draws too; the drawable test above makes sure that the loop can end.
    std::int32_t m = foundation::rand_create(defNameFreqBandProb[4]) + 1;
    int b = 1;
    while (b < 4 && m > defNameFreqBandProb[b]) ++b;
    if (band_size(n, type, b) > 0) band = b;
  }
  std::int32_t i = foundation::rand_create(band_size(n, type, band));
  return defNames[defNamesIndex[defNatNamesFreq[n][type][band] + i]];
}

}  // namespace

// ---- Reading ---------------------------------------------------------------------

void read_nationality() {
  int i = 1;
  for (;;) {
    std::string w = read_word();
    if (w == "END_OF_NATIONALITY") break;
    if (foundation::is_eof_word(w)) read_unexpected(w, kNationality);
    if (i > maxnationalities)
      read_error("Too many nationalities (at most " + std::to_string(maxnationalities) + ")", f.line);
    tdefnationality& n = defNationality[i];
    n.Nat = std::string_view(w).substr(0, 2);
    for (int c = 1; c <= 4; ++c) {
      std::int32_t weight = read_int_in(0, 65535, "nationality " + w + " weight", kNationality);
      // Entry 0 is zero, so the first nationality needs no special case. Weights 10, 0 and 5 give
      // the sums 10, 10 and 15. The range is checked before the sum is narrowed to 16 bits.
      std::int32_t sum = column(defNationality[i - 1], c) + weight;
      if (sum > 65535)
        read_error("The weights of column " + std::to_string(c) + " add up to more than 65535",
                   f.line);
      column(n, c) = std::uint16_t(sum);
    }
    ++i;
  }
  // Repeating the last sums puts the totals into the last entry, where BioGetName looks for them,
  // however few nationalities were listed. The cleared codes keep FindNat from matching these
  // entries.
  for (int j = i; j <= maxnationalities; ++j) {
    defNationality[j] = defNationality[i - 1];
    defNationality[j].Nat.clear();
  }
}

void read_names() {
  defNatNamesFreq = {};
  int next = 1;
  int type = 0;
  for (;;) {
    std::string w = read_word();
    if (w == "END_OF_NAMES") break;
    if (w == "MALE_SURNAME") {
      type = kNameSurname;
      continue;
    }
    if (w == "MALE_FIRST") {
      type = kNameMaleFirst;
      continue;
    }
    if (w == "FEMALE_FIRST") {
      type = kNameFemaleFirst;
      continue;
    }
    if (foundation::is_eof_word(w)) read_unexpected(w, kNames);
    if (type == 0)
      read_error("Name " + w + " before MALE_SURNAME, MALE_FIRST or FEMALE_FIRST in NAMES", f.line);
    if (next > maxnames)
      read_error("Too many names (at most " + std::to_string(maxnames) + ")", f.line);
    defNames[next] = w;
    std::string tag = read_word();
    if (foundation::is_eof_word(tag)) read_unexpected(tag, kNames);
    if (tag.size() % 3 != 0) read_error("Invalid Name String", f.line);
    for (size_t g = 0; g < tag.size(); g += 3) {
      std::string code = tag.substr(g, 2);
      char digit = tag[g + 2];
      if (digit < '0' || digit > '9')
        read_error("'" + std::string(1, digit) + "' is not a valid integer value", f.line);
      if (digit > '4')
        read_error("Frequency band " + std::string(1, digit) + " of " + w + " is outside 0..4",
                   f.line);
      int nat = FindNat(code);
      if (nat == 0) read_error("Not found nationality " + code + " in Names", f.line);
      InsertIndex(nat, type, digit - '0', next);
    }
    ++next;
  }
}

void read_names_prob() {
  for (;;) {
    std::string w = read_word();
    if (w == "END_OF_NAMES_PROB") break;
    if (foundation::is_eof_word(w)) read_unexpected(w, kNamesProb);
    if (w == "Freq_band") {
      std::int32_t b = read_int_in(1, 4, "Freq_band", kNamesProb);
      defNameFreqBandProb[b] = std::uint8_t(read_int_in(0, 255, "Freq_band weight", kNamesProb));
    }
  }
  int sum = 0;
  parray<int, 1, 4> sums;
  // The sums go through a wider array so that the total can be checked before it is narrowed to a
  // byte: 40, 30, 20, 10 become 40, 70, 90, 100.
  for (int b = 1; b <= 4; ++b) sums[b] = sum += defNameFreqBandProb[b];
  if (sum > 255)
    read_error("The frequency band weights add up to " + std::to_string(sum) + ", more than 255",
               f.line);
  for (int b = 1; b <= 4; ++b) defNameFreqBandProb[b] = std::uint8_t(sums[b]);
}

void read_bio() {
  for (;;) {
    std::string w = read_word();
    if (w == "NATIONALITY") read_nationality();
    else if (w == "NAMES") read_names();
    else if (w == "NAMES_PROB") read_names_prob();
    else if (w == "END_OF_BIOGRAPHIES") return;
    else read_unexpected(w, kBio);
  }
}

// ---- Names -------------------------------------------------------------------------

void BioGetName(std::int32_t side, std::int32_t sex, std::int32_t& nat, std::string& Result) {
  if (side < 1 || side > 4) throw foundation::Exception("Invalid side " + std::to_string(side));
  if (sex < 1 || sex > 2) throw foundation::Exception("Invalid sex " + std::to_string(sex));
  std::int32_t total = column(defNationality[maxnationalities], side);
  if (total == 0 && nat != kSurnameOnlyNationality)
    throw foundation::Exception("No nationality can be drawn: the weights of name column " +
                                std::to_string(side) + " are all 0");
  // With sums 10, 10 and 15, r = 10 picks nationality 1 and r = 11 picks 3; number 2, of weight 0,
  // cannot come up. The draw is also made when nat is 28 and its result is then replaced, so the
  // later draws keep their place in the stream.
  std::int32_t r = foundation::rand_create(total) + 1;
  int k = 0;
  for (int i = 1; i <= maxnationalities && k == 0; ++i)
    if (column(defNationality[i], side) >= r) k = i;
  if (nat == kSurnameOnlyNationality)
    k = kSurnameOnlyNationality;
  else
    nat = k;

  // The first name is drawn even if it is cut off again below, for the same reason. A drawn 28 is
  // treated like a passed one, and nat then returns as 28: a caller that reuses the variable gets
  // surnames only from there on.
  std::string name = draw_name(k, sex == 1 ? kNameMaleFirst : kNameFemaleFirst) + " ";
  name += draw_name(k, kNameSurname) + " ";
  if (k == kSurnameOnlyNationality) {
    size_t space = name.find(' ');
    name = name.substr(space + 1);
    name.pop_back();
  }
  Result = trimmed(name);
}

void BioShortName(std::u16string_view InName, std::u16string& Result) {
  if (foundation::JapMode) {
    // The scan starts at the last character but one, so a dot at the very end does not cut the
    // name down to nothing.
    for (size_t i = InName.size() >= 2 ? InName.size() - 1 : 0; i-- > 0;)
      if (InName[i] == u'\u30FB' || InName[i] == u'\uFF65') {
        Result = std::u16string(InName.substr(i + 1));
        return;
      }
    Result = std::u16string(InName);
    return;
  }
  std::u16string s = trimmed_wide(InName);
  enum { last_word, initials, keep_rest } state = last_word;
  std::u16string short_name;
  // Works from right to left. In John Paul Smith, Smith is collected whole, the space before Paul
  // adds its initial, and the first letter is added after the loop: J. P. Smith. Trimming
  // guarantees a character after each space, which keeps s[i + 1] in range.
  for (size_t i = s.size(); i-- > 0;) {
    char16_t c = s[i];
    if (c == u' ') {
      if (state == initials) {
        short_name = std::u16string(1, s[i + 1]) + u". " + short_name;
      } else if (state == keep_rest) {
        // Reached at the space before a word that ends in a quote or full stop: that word is left
        // out and everything before it is kept, so John "Ace" Smith becomes John Smith.
        Result = s.substr(0, i + 1) + short_name;
        return;
      }
      state = i > 0 && (s[i - 1] == u'.' || s[i - 1] == u'"') ? keep_rest : initials;
    } else if (state == last_word) {
      short_name.insert(short_name.begin(), c);
    }
  }
  if (state == initials && !s.empty()) short_name = std::u16string(1, s[0]) + u". " + short_name;
  Result = short_name;
}

void init_gameinit_names() {
  defNationality = {};
  defNames = {};
  defNatNamesFreq = {};
  defNamesIndex = {};
  defNameFreqBandProb = {};
}

}  // namespace world
