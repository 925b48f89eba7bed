// Rules of the units' own small decisions (module UGameInit): the
// MICROLOGIC section.
//
// MICROLOGIC holds five subsections in any order, each closed by END_OF_ +
// its word, each a list of keywords with one integer:
//
//   NERVOUSNESS      nervousness of a unit (only BASE is used by the game)
//   HOMESICKNESS     when a free unit far from home goes back
//   SEARCHING        substitute targets and plans of the path search
//   WAITING          waiting times in blocked situations
//   JOBS_REGISTRING  weights of job registration (stored, unused)
//
// A field that no keyword names keeps its value; a subsection given twice
// overwrites what the first set.
#pragma once

#include <cstdint>

#include "world/ugameinit.h"

namespace world {

struct tdefml {
  // Starting nervousness of a unit: set when a unit is created and when its task list is cleared or
  // replanned.
  std::int32_t nerv_base = 0;
  // Stored; no rule of the game reads it.
  std::int32_t nerv_incr = 0;
  std::int32_t nerv_koef_moving = 0;
  std::int32_t nerv_koef_free = 0;
  std::int32_t nerv_koef_waiting = 0;
  std::int32_t hs_distance = 0;   // hexes from home before homesickness grows
  std::int32_t hs_delay = 0;      // homesickness at which a unit is sent home
  // Substitute targets of the path search.
  std::int32_t search_subst_target_count = 0;
  std::int32_t search_subst_target_incr = 0;
  std::int32_t search_max_job = 0;  // task execution
  std::int32_t search_min_plan = 0;  // storing of path-search results
  std::int32_t waiting_cannot = 0;  // waiting of a unit whose task cannot go on
  std::int32_t waiting_attack = 0;  // waiting while attacking
  std::int32_t waiting_someone = 0;  // waiting for someone else
  std::int32_t waiting_follow = 0;  // waiting while following
  // Stored; no rule of the game reads it.
  std::int32_t jobs_attacker = 0;
  std::int32_t jobs_victim = 0;
  std::int32_t jobs_att_incr = 0;
  std::int32_t jobs_att_max = 0;
  std::int32_t jobs_lwounded = 0;
  std::int32_t jobs_swounded = 0;
  std::int32_t jobs_dying = 0;
  std::int32_t jobs_wound_decr_int = 0;
  std::int32_t jobs_ldamaged = 0;
  std::int32_t jobs_sdamaged = 0;
  std::int32_t jobs_burning = 0;
  std::int32_t jobs_damage_decr_int = 0;
  std::int32_t jobs_ldestroyed = 0;
  std::int32_t jobs_sdestroyed = 0;
  std::int32_t jobs_falling = 0;
  std::int32_t jobs_destroying_decr_int = 0;

  bool operator==(const tdefml&) const = default;
};
extern tdefml defml;

// The section and its subsections, each after its word.
void read_defml();
void read_defml_nervousness();
void read_defml_homesickness();
void read_defml_searching();
void read_defml_waiting();
void read_defml_jobs_registring();

// Program start: every field 0.
void init_gameinit_behaviour();

}  // namespace world
