/*
 * Shows hints once each and turns internal ids into display names. Common_Hint and Weapon_Hint
 * test a bit in the shared masks, set and store it, then hand a normalised key to show_hint, which
 * gets its text from collect_hint. The name lookups share value_index; Get_Bname and Get_MultiDesc
 * fall back to the id itself when their list has no entry. load_hint_masks needs GameOpt to exist,
 * and no hint is shown until HintTexts is set.
 */
#include "world/uinfo.h"

#include <cstdio>

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/pakhelpers.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/text.h"
#include "world/u_msg.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/ugameinit_vehicles.h"
#include "world/utick.h"
#include "world/uview.h"

namespace world {

const parray<std::uint16_t, 1, 15> c_h_b = {
    {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384}};
const parray<std::string, 1, 15> c_h_i = {
    {"-OilDeposit", "-VevDeposit", "+Power", "+Power", "LowPower", "NoPower", "ScientistRequired",
     "MechanicRequired", "NoExtension", "OutOfFuel", "NoTeleportExit", "NoSpace", "NoApeman", "Restart",
     "Turret"}};

std::uint16_t common_hints = 0;
parray<std::uint16_t, 1, 15> weapon_hints;
std::unique_ptr<foundation::TUnicodeStringList> HintTexts;
foundation::TUnicodeStringList BNames;
foundation::TUnicodeStringList CharNames;
foundation::TUnicodeStringList CharMaleNames;
foundation::TUnicodeStringList CharFemaleNames;
foundation::TUnicodeStringList CharSurNames;
std::unique_ptr<foundation::TUnicodeStringList> MultiDescWri;

namespace {

// Both sides of a key comparison must go through this form: collect_hint normalises the list's
// lines but expects its key argument to be normalised already.
std::u16string key_form(std::u16string_view s) { return foundation::Tnt_WideUpperCase(foundation::WideTrim(s)); }

// Index of the line after an exact match found past the first line, or -1.
std::int32_t value_index(const foundation::TUnicodeStringList& list, std::u16string_view key) {
  const std::int32_t n = list.Count();
  // Every line from the second on is compared, exactly and with case, so a value line equal to the
  // key matches too. With lines "", "A", "Alpha" the key "A" gives 2; a key on the last line has
  // no value and gives -1.
  for (std::int32_t i = 1; i < n; ++i)
    if (list.GetString(i) == key) return i + 1 < n ? i + 1 : -1;
  return -1;
}

void show_hint(const std::u16string& key) {
  if (!HintTexts) return;
  std::u16string text = collect_hint(*HintTexts, key);
  if (text.empty()) return;
  view().AddHint(text, 0, 0, -1, -1);
  simulation::DialogLog(nullptr, text, simulation::lt_Hint, 0, 0, simulation::la_Separator);
}

void store_mask(const std::string& name, std::uint16_t mask) {
  if (foundation::GameOpt) foundation::GameOpt->WriteInt(name, mask);
}

}  // namespace

std::u16string collect_hint(const foundation::TUnicodeStringList& list, std::u16string key) {
  const std::int32_t n = list.Count();
  // The bound ends a cycle of redirections: the first search plus 32 followed ones, then the empty
  // result.
  for (int redirects = 0; redirects <= kMaxHintRedirects; ++redirects) {
    std::int32_t start = -1;
    for (std::int32_t i = 0; i < n && start < 0; ++i)
      if (key_form(list.GetString(i)) == key) start = i + 1;
    if (start < 0) return {};
    std::u16string text;
    int taken = 0;
    bool redirected = false;
    for (std::int32_t i = start; i < n; ++i) {
      std::u16string line = list.GetString(i);
      if (line == u"---") break;
      if (line.starts_with(u"//")) {
        // The text gathered so far is dropped and the search restarts from the top of the list
        // with the new key.
        key = key_form(line.size() > 6 ? std::u16string_view(line).substr(6) : std::u16string_view());
        redirected = true;
        break;
      }
      // A blank line becomes a space, so it keeps its place in the hint; the "---" test above has
      // already been made.
      if (line.empty()) line = u" ";
      if (line.starts_with(u"[") || line.starts_with(u"$")) continue;
      ++taken;
      // The first line stands apart as a heading: lines A, B, C give "A\r\rB\rC". Lines skipped
      // above are not counted.
      if (taken == 2) text += u"\r\r";
      else if (taken > 2) text += u"\r";
      text += line;
    }
    if (!redirected) return text;
  }
  return {};
}

void Common_Hint(std::int32_t n) {
  if (!HintTexts) return;
  if (n < 1 || n > 15) {
    ZARN_ASSERT(false, "UExtras");
    return;
  }
  while (n < 15 && c_h_i[n].starts_with('+')) ++n;
  // The bit tested is that of the hint reached after the "+" entries: n = 3 moves through 4 to 5,
  // "LowPower", so all three share bit 16.
  if (common_hints & c_h_b[n]) return;
  if (c_h_i[n].starts_with('-')) return;
  // The bit is set and stored before the text is looked up, so a hint whose key is not in the list
  // also counts as shown.
  common_hints = static_cast<std::uint16_t>(common_hints | c_h_b[n]);
  store_mask("GO_CommonHints", common_hints);
  show_hint(key_form(foundation::cp1252_to_utf16("COMMON HINT X " + c_h_i[n])));
}

void Weapon_Hint(std::int32_t w) {
  if (w < 1 || w > 200) {
    ZARN_ASSERT(false, "UExtras");
    return;
  }
  if (!HintTexts) return;
  // Weapon 13 is group 1 with bit index 14, weapon 14 is group 2 with index 1, and weapon 200 is
  // group 15 with index 5, so the range check above keeps both indices inside their tables.
  const std::int32_t g = w / 14 + 1;
  const std::uint16_t bit = c_h_b[w % 14 + 1];
  if (weapon_hints[g] & bit) return;
  weapon_hints[g] = static_cast<std::uint16_t>(weapon_hints[g] | bit);
  store_mask("GO_WeaponHints" + std::to_string(g), weapon_hints[g]);
  show_hint(key_form(foundation::cp1252_to_utf16("COMMON HINT X " + defvehicles.weapons[w].symbol)));
}

void load_hint_masks() {
  // Without options the masks keep their present values; a missing entry reads as 0, meaning
  // nothing shown yet.
  if (!foundation::GameOpt) return;
  common_hints = static_cast<std::uint16_t>(foundation::GameOpt->ReadInt("GO_CommonHints", 0));
  for (int g = 1; g <= 15; ++g)
    weapon_hints[g] = static_cast<std::uint16_t>(foundation::GameOpt->ReadInt("GO_WeaponHints" + std::to_string(g), 0));
}

std::string attitude_message(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t attitude) {
  char buf[64];
  // Tick 1234 with 1, 2 and 1 gives "001234>+0001 0002 0001 ", trailing space included. Four
  // numbers of full int width still fit in the buffer.
  std::snprintf(buf, sizeof buf, "%06d>+%04d %04d %04d ", t, a, b, attitude);
  return buf;
}

void msg_attitude(std::int32_t a, std::int32_t b, std::int32_t attitude) {
  simulation::msg_add(attitude_message(world::tick, a, b, attitude), false);
}

std::u16string Get_Bname(const std::string& id) {
  std::u16string result = foundation::cp1252_to_utf16(id);
  if (!id.starts_with('@')) {
    std::int32_t v = value_index(BNames, result);
    if (v >= 0) {
      const std::u16string& line = BNames.GetString(v);
      // Leading blanks and control characters are removed here; trailing ones stay.
      std::size_t k = 0;
      while (k < line.size() && (line[k] == 0 || line[k] == 9 || line[k] == 10 || line[k] == 13 || line[k] == 32))
        ++k;
      result = line.substr(k);
    }
  } else if (id.size() == 2 && id[1] >= '0' && id[1] <= '9') {
    result = foundation::cp1252_to_utf16(get_multiplayer_player_name(id[1] - '0'));
  }
  return result;
}

std::u16string Get_jmeno(const std::string& name) {
  const std::u16string wname = foundation::cp1252_to_utf16(name);
  std::int32_t v = value_index(CharNames, wname);
  if (v >= 0) return foundation::WideTrim(CharNames.GetString(v));
  // The whole name is tried first; the lookup by parts below is for Japanese mode, where the male
  // list takes precedence over the female one.
  if (!foundation::JapMode) return wname;
  std::u16string first, surname = wname;
  if (std::size_t blank = wname.find(u' '); blank != std::u16string::npos) {
    first = wname.substr(0, blank);
    surname = wname.substr(blank + 1);
  }
  std::u16string result;
  if (!first.empty()) {
    std::int32_t f = value_index(CharMaleNames, first);
    if (f >= 0) result = CharMaleNames.GetString(f) + u"\uFF65";
    else if ((f = value_index(CharFemaleNames, first)) >= 0) result = CharFemaleNames.GetString(f) + u"\uFF65";
  }
  std::int32_t s = value_index(CharSurNames, surname);
  result += s >= 0 ? CharSurNames.GetString(s) : wname;
  return result;
}

std::u16string Get_MultiDesc(const std::string& map) {
  if (!MultiDescWri) {
    MultiDescWri = std::make_unique<foundation::TUnicodeStringList>();
    try {
      MultiDescWri->LoadFromFile(foundation::GamePakLocalize("Texts\\MultiDesc.wri"));
    } catch (const foundation::Exception&) {
      // The empty list stays in place, so a failed load is not repeated until uinfo_reset drops
      // the pointer.
      MultiDescWri->Clear();  // no descriptions: map names are shown
    }
  }
  const std::u16string wmap = foundation::cp1252_to_utf16(map);
  std::int32_t v = value_index(*MultiDescWri, wmap);
  if (v < 0 || MultiDescWri->GetString(v).empty()) return wmap;
  return MultiDescWri->GetString(v);
}

void uinfo_reset() {
  // This clears the masks in memory; the values in the profile's options are not touched and
  // load_hint_masks can read them back.
  common_hints = 0;
  weapon_hints = {};
  HintTexts.reset();
  BNames.Clear();
  CharNames.Clear();
  CharMaleNames.Clear();
  CharFemaleNames.Clear();
  CharSurNames.Clear();
  MultiDescWri.reset();
}

}  // namespace world
