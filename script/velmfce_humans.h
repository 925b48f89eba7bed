// Built-ins of human preparation, retraining and skill search.
//
// Before a script creates a person it may fill the human creation context
// VELMhc (script/velmfce_create.h) with a sex, a class, attributes and
// skills drawn from the script random stream with fixed distributions, so
// that scripted reinforcements look like the campaign's own people.  The
// order and count of the draws are part of the game state:
//
//   PrepareAttr(sex)            per attribute 1, 2: two draws below 3 (any
//                               sex) or three below 2
//   PrepareClassSkills(c, l)    per skill 1..4: one below 100 for the base,
//                               then (levels up to 10) one below 70
//   PrepareCustomSkills(list)   per skill 1..4: one below 100 unless the
//                               level is 0, then one below 70
//   PrepareHuman(s, c, l)       the sex (s = 0) below 100, the class (c = 0)
//                               below 4, then PrepareAttr, PrepareClassSkills
//
// Levels given on top of the base skills are rounded to the nearest
// integer, halves to even.  SetClass retrains people through the
// simulation; the skill searches read the units and change nothing.
#pragma once

#include <cstdint>

#include "script/velmvalue.h"

namespace script {

void PrepareAttr(std::int32_t sex);
void PrepareClassSkills(std::int32_t klass, std::int32_t level);
// Up to four levels read from the list; missing ones are 0.
void PrepareCustomSkills(const tlist* levels);
void PrepareHuman(std::int32_t sex, std::int32_t klass, std::int32_t level);

// True when the class lies in 1..99 and every listed number named a person;
// every person listed is retrained in any case.
bool SetClass(const tlist* units, std::int32_t klass);

// The listed person with the highest (FindMinSkill: lowest) level of the
// skill, then the higher (lower) sum of all four, then the first listed; 0
// for none and for a skill outside 1..4.  FindMaxSkill and FindMinSkill
// look at placed people only, FindMaxSkill2 also at those inside others.
std::int32_t FindMaxSkill(const tlist* units, std::int32_t skill);
std::int32_t FindMaxSkill2(const tlist* units, std::int32_t skill);
std::int32_t FindMinSkill(const tlist* units, std::int32_t skill);

// Enters the family's routines in the built-in table.
void register_humans_builtins();

}  // namespace script
