// Rules sections of nations and people (module UGameInit): NATIONS names the
// nations 0..3; PEOPLE holds the person colours, genders, attributes and
// skills, and the person classes 1..99 with their pictures, bonuses, attacks
// and sounds.  read_nation reads a nation value for the person classes, the
// chassis and the weapons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/ugameinit.h"

namespace world {

void read_defnations();
void read_defhumans();

// One nation word of `f`: before any NATIONS section American 1, Arabian 2,
// Russian 3 and Nature 0; after it a number (IsNumber) or a nation whose
// CleanName is the word or the word with "s" appended, compared in lower
// case.  Anything else: "unknown nation " + the word.
std::uint8_t read_nation();

// The text from its third character up to the first ")" (or its end): the
// first language's part of a name such as E(Americans)C(...).
std::string CleanName(std::string_view s);
// Every character a digit from 1 to 7 (0, 8 and 9 are no digits here);
// true for the empty text.
bool IsNumber(std::string_view s);

}  // namespace world
