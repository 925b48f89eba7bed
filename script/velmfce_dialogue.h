// Built-ins of dialogue, questions, messages, medals and mission end.
//
// The story of a mission is told through the mission texts
// (world::mission_strings), found by header lines compared without regard
// to case:
//
//   "$ " ident      the next line, less its first two characters, is spoken
//   "? " ident      the question (the next line, whole), then one answer per
//                   line (less two characters) up to a line beginning "?"
//   "^ " ident      the medal screen's main text (the next line)
//   "* " medal      lines "+ text" (gained) and "- text" (missed), the n-th
//                   of each kind for medal number n
//
// Speech goes to the presentation (rekni, vysilacka, PlayEffectIfExists of
// the game view) and never blocks: a thread in sync mode waits on the
// sound id it got back (wait kind 3).  Questions, the medal screen and the
// reward screen are modal calls of the view that return when the player
// closed the window.  Every spoken line and every question with its answers
// is written to the dialogue log, also while the dialogue is skipped.
//
// The mission-end built-ins only store [code, text] in VELMMissionResult;
// the game tick's result check ends the mission.
#pragma once

#include <cstdint>
#include <string>

namespace script {

// Enters the family's routines into the built-in table.
void register_dialogue_builtins();

// A line of the mission spoken by unit `unit` (a human; a negative unit
// plays the line's sound as an effect and logs nothing); the sound id of the
// line, or -1 when nothing is spoken (no such human or text, the human asleep
// or dying unless `force`, the dialogue skipped, a negative unit).  `face`
// and `name` are for the presentation only and change nothing here.
std::int32_t say(std::int32_t unit, const std::string& ident, bool face, bool name, bool radio, bool force);
// The dialogue sound name of an ident: campaign, mission, mission "_" and
// the ident less its first character (Am\05\05_Intro for DIntro).
std::string dialogue_sound_name(const std::string& ident);
// The mission number as the texts and sound names write it: "05" for 5.
std::string mission_digits(std::int32_t mission);
// The medal screen of the medals gathered so far, shown modally.
void medal_form(const std::string& ident);

}  // namespace script
