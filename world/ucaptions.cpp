/*
 * Builds the speech captions and moves the speaker's face, working from last_title,
 * last_title_ident and last_title_unit. While the sound plays, zpracuj_hlasky renews the name, the
 * text and, every few ticks, the face; once it stops, the lines and the face's unit are cleared.
 * getXichtText joins name and text into one string for the interface, which xicht_say passes on.
 * The bracket functions at the end use only the text handed to them.
 */
#include "world/ucaptions.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "world/ugameinit.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uinfo.h"
#include "world/uview.h"

namespace world {

std::u16string lvypis_name;
std::u16string lvypis_text;
std::int32_t lxicht_jedn = 0;
std::int32_t lxicht_oboci = 0;
std::int32_t lxicht_oci = 0;
std::int32_t lxicht_pusa = 1;
std::int32_t time_tick = 0;
std::int32_t last_time_tick = 0;
TEngineOptions EngineOptions;

std::string color_to_displ(std::int32_t color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::uint32_t c = static_cast<std::uint32_t>(color);
  std::string digits(6, '0');
  // Filled from the right, so six rounds drop everything above bit 23: 26 gives "^00001A". The
  // unsigned copy keeps the remainders valid for negative colours, and -1 gives "^FFFFFF".
  for (int i = 5; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = kHex[c % 16];
    c /= 16;
  }
  return "^" + digits;
}

std::string text_side_color(std::int32_t side) {
  ZARN_ASSERT(side >= 0 && side <= 8, "UExp");
  if (side < 0 || side > 8) return "^FFFFFF";
  return color_to_displ(defsides.sides[side].text_color);
}

std::string better_side_color(std::int32_t side) {
  if (side < 0 || side > 8) return "^FFFFFF";
  return text_side_color(side);
}

namespace {

TKQUnit* speaker() {
  if (last_title_unit < 1 || last_title_unit > maxjednotek) return nullptr;
  return jednotky[last_title_unit];
}

std::u16string speaker_name(const TKQUnit* unit) {
  if (unit->GetType() != typ_human) return {};
  return Get_jmeno(std::string(static_cast<const TKQHuman*>(unit)->jmeno.view()));
}

bool speaking() {
  // True also guarantees that speaker() is not null, which zpracuj_hlasky relies on when it uses
  // the unit without a test of its own.
  if (last_title_ident == -1) return false;
  if (!speaker()) return false;
  return view().Sound_Playing(last_title_ident);
}

// From the resting state 0 a draw below `start` begins a movement (1 or 2
// by a second draw); from 1 or 2 the draws below back1 or back2 rest it.
void move_feature(std::int32_t& state, std::int32_t start, std::int32_t back1, std::int32_t back2) {
  switch (state) {
    case 0:
      // The second draw happens only when a movement starts, so the number of draws taken varies
      // from call to call.
      if (foundation::rand_onlydraw(100) < start) state = foundation::rand_onlydraw(100) < 50 ? 1 : 2;
      break;
    case 1:
      if (foundation::rand_onlydraw(100) < back1) state = 0;
      break;
    case 2:
      if (foundation::rand_onlydraw(100) < back2) state = 0;
      break;
    default:
      break;
  }
}

}  // namespace

void getXichtText(std::u16string& out) {
  out.clear();
  const TKQUnit* unit = speaker();
  std::u16string text;
  // A speaker who is not a person adds a colour code but no name; without a speaker the caption
  // starts at the colon.
  if (unit) text = foundation::cp1252_to_utf16(text_side_color(unit->strana)) + speaker_name(unit);
  text += u":\r";
  text += foundation::cp1252_to_utf16(last_title);
  out = foundation::WideStringReplace(text, u"^", u"#C", foundation::rfReplaceAll);
}

void xicht_say() {
  std::u16string text;
  getXichtText(text);
  view().FROMKQ_XICHT_SAY(text);
}

void zpracuj_hlasky() {
  if (!speaking()) {
    // With the ident at -1 later calls stop at the first test in speaking() and no longer ask the
    // view.
    last_title_ident = -1;
    lvypis_name.clear();
    lvypis_text.clear();
    lxicht_jedn = 0;
    return;
  }
  const TKQUnit* unit = speaker();
  if (unit->GetType() == typ_human) {
    std::u16string name = speaker_name(unit);
    if (!name.empty() && name != u" ") {
      lvypis_name = foundation::cp1252_to_utf16(text_side_color(unit->strana)) + name;
      if (EngineOptions.Subtitles) lvypis_name += u":";
    }
  }
  lvypis_text = EngineOptions.Subtitles ? foundation::cp1252_to_utf16(last_title) : std::u16string();

  // The absolute difference lets the face move on even if the tick count jumps back. A gap of 4
  // ticks, about 120 ms, is the shortest that counts.
  std::int32_t gap = last_time_tick - time_tick;
  if (gap < 0) gap = -gap;
  if (gap > 3) {
    last_time_tick = time_tick;
    move_feature(lxicht_oboci, 2, 8, 3);
    (void)foundation::rand_onlydraw(100);
    lxicht_pusa = 1 + foundation::rand_onlydraw(4);
    move_feature(lxicht_oci, 3, 50, 4);
  }
  lxicht_jedn = last_title_unit;
}

void ucaptions_reset() {
  lvypis_name.clear();
  lvypis_text.clear();
  lxicht_jedn = 0;
  lxicht_oboci = 0;
  lxicht_oci = 0;
  lxicht_pusa = 1;
  time_tick = 0;
  last_time_tick = 0;
}

bool najdi_dalsi_zavorku(const std::u16string& text, std::size_t& pos, char16_t closing) {
  // Works as a stack, and a closing character other than the innermost awaited one is skipped as
  // plain text. In "(a[b)c]d)" the ")" at 4 is ignored while "]" is awaited, and pos ends at 8. On
  // failure pos keeps its value.
  std::u16string expected(1, closing);  // the closing characters still awaited, innermost last
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == expected.back()) {
      expected.pop_back();
      if (expected.empty()) {
        pos = i;
        return true;
      }
    } else if (c == u'(') {
      expected.push_back(u')');
    } else if (c == u'[') {
      expected.push_back(u']');
    }
  }
  return false;
}

void nahrad_zavorky_mezerou(std::u16string& text) {
  for (;;) {
    const std::size_t round = text.find(u'('), square = text.find(u'[');
    // npos is the largest value, so a bracket kind that does not occur loses to the one that does.
    const std::size_t open = std::min(round, square);
    if (open == std::u16string::npos) break;
    std::size_t close = open;
    if (!najdi_dalsi_zavorku(text, close, open == round ? u')' : u']')) break;
    text.replace(open, close - open + 1, u" ");
  }
  for (std::size_t p; (p = text.find(u"***")) != std::u16string::npos;) text.replace(p, 3, u" ");
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(u' ') - first + 1);
  std::u16string out;
  out.reserve(text.size());
  // Blanks left around a removed part merge here: "Go (sighs) now" has three blanks after the
  // replacement and ends as "Go now".
  for (char16_t c : text)
    if (c != u' ' || out.empty() || out.back() != u' ') out.push_back(c);
  text = std::move(out);
}

}  // namespace world
