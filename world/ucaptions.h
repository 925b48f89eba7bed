// Speech captions and side colour codes (module UExp).
//
// While a person speaks a line of a mission the interface shows two caption
// lines beside the speaker's face: the name in the colour of the speaker's
// side, and the spoken text when subtitles are on.  The face's eyebrows,
// eyes and mouth move with draws from the drawing stream, so captions never
// touch the deterministic game.  zpracuj_hlasky renews all of it once per
// drawing tick; the speech (sound) sets last_title, last_title_ident and
// last_title_unit (world/udatstr_globals.h).
//
// Colour codes inside texts: "^RRGGBB" here, "#CRRGGBB" in the interface's
// texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace world {

// The two caption lines.
extern std::u16string lvypis_name;
extern std::u16string lvypis_text;
// The speaking face: unit (0 none), eyebrows 0..2, eyes 0..2, mouth 1..4.
extern std::int32_t lxicht_jedn;
extern std::int32_t lxicht_oboci;
extern std::int32_t lxicht_oci;
extern std::int32_t lxicht_pusa;
// Millisecond tick count / 30, renewed in every drawing tick.
extern std::int32_t time_tick;
// The time_tick of the last face movement.
extern std::int32_t last_time_tick;

// Engine options that the captions read ("EO_Subtitles").
struct TEngineOptions {
  bool Subtitles = true;
};
extern TEngineOptions EngineOptions;

// "^" and the low 24 bits of the colour as six upper-case hex digits.
std::string color_to_displ(std::int32_t color);
// color_to_displ of the side's text_color (side 0..8).
std::string text_side_color(std::int32_t side);
// "^FFFFFF" for a side outside 0..8, else text_side_color.
std::string better_side_color(std::int32_t side);

// The caption of the line being spoken: coloured name, ":", CR and the
// text, every "^" turned into "#C".
void getXichtText(std::u16string& out);

// Renews the caption lines and the face state; once per drawing tick.
void zpracuj_hlasky();

// Hands the caption of the line being spoken to the interface
// (FROMKQ_XICHT_SAY).
void xicht_say();

// Moves `pos` from an opening bracket of the text to its closing character,
// nested "(...)" and "[...]" pairs skipped; false when the text ends first.
bool najdi_dalsi_zavorku(const std::u16string& text, std::size_t& pos, char16_t closing);
// A caption text cleaned: each bracketed part "(...)" or "[...]", brackets
// included, and each "***" becomes one blank; the blanks at either end
// removed and runs of blanks made one.  An opening bracket without its
// match stops the bracket removal there.
void nahrad_zavorky_mezerou(std::u16string& text);

// Captions and face state to their start values.
void ucaptions_reset();

}  // namespace world
