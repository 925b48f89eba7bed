/*
 * Fills the global defml from the MICROLOGIC section through constant tables that pair a keyword
 * with a member pointer into tdefml. read_defml takes a word and hands control to the matching
 * wrapper, which passes its section name and table to read_subsection. That call consumes
 * everything up to and including the subsection's end word, so read_defml goes on with the word
 * after it. A new keyword therefore needs just a field in tdefml and a row in the right table.
 */
#include "world/ugameinit_behaviour.h"

#include <span>
#include <string>
#include <string_view>

namespace world {

// The default member initialisers make the fields 0 even before init_gameinit_behaviour runs.
tdefml defml;

namespace {

struct tmlkey {
  std::string_view word;
  // A member pointer holds no object address, which lets the tables be constexpr; read_subsection
  // applies it to defml when it stores.
  std::int32_t tdefml::*field;
};

constexpr tmlkey kNervousness[] = {{"BASE", &tdefml::nerv_base},
                                   {"INCR", &tdefml::nerv_incr},
                                   {"KOEF_MOVING", &tdefml::nerv_koef_moving},
                                   {"KOEF_FREE", &tdefml::nerv_koef_free},
                                   {"KOEF_WAITING", &tdefml::nerv_koef_waiting}};
constexpr tmlkey kHomesickness[] = {{"DISTANCE", &tdefml::hs_distance},
                                    {"DELAY", &tdefml::hs_delay}};
constexpr tmlkey kSearching[] = {{"SUBST_TARGET_COUNT", &tdefml::search_subst_target_count},
                                 {"SUBST_TARGET_INCR", &tdefml::search_subst_target_incr},
                                 {"MAX_JOB", &tdefml::search_max_job},
                                 {"MIN_PLAN", &tdefml::search_min_plan}};
constexpr tmlkey kWaiting[] = {{"CANNOT", &tdefml::waiting_cannot},
                               {"ATTACK", &tdefml::waiting_attack},
                               {"SOMEONE", &tdefml::waiting_someone},
                               {"FOLLOW", &tdefml::waiting_follow}};
constexpr tmlkey kJobsRegistring[] = {
    {"ATTACKER", &tdefml::jobs_attacker},
    {"VICTIM", &tdefml::jobs_victim},
    {"ATT_INCR", &tdefml::jobs_att_incr},
    {"ATT_MAX", &tdefml::jobs_att_max},
    {"LIGHTLY_WOUNDED", &tdefml::jobs_lwounded},
    {"SERIOUSLY_WOUNDED", &tdefml::jobs_swounded},
    {"DYING", &tdefml::jobs_dying},
    {"WOUND_DECR_INTERVAL", &tdefml::jobs_wound_decr_int},
    {"LIGHTLY_DAMAGED", &tdefml::jobs_ldamaged},
    {"SERIOUSLY_DAMAGED", &tdefml::jobs_sdamaged},
    {"BURNING", &tdefml::jobs_burning},
    {"DAMAGE_DECR_INTERVAL", &tdefml::jobs_damage_decr_int},
    {"LIGHTLY_DESTROYED", &tdefml::jobs_ldestroyed},
    {"SERIOUSLY_DESTROYED", &tdefml::jobs_sdestroyed},
    {"FALLING", &tdefml::jobs_falling},
    {"DESTROYING_DECR_INTERVAL", &tdefml::jobs_destroying_decr_int}};

// One subsection: keywords of `keys`, each with an integer, up to END_OF_ +
// `name`.
void read_subsection(std::string_view name, std::span<const tmlkey> keys) {
  // For WAITING this gives the end word END_OF_WAITING and, below, the section name MICROLOGIC
  // WAITING for error messages.
  std::string end = "END_OF_" + std::string(name);
  std::string section = "MICROLOGIC " + std::string(name);
  for (;;) {
    std::string w = read_word();
    if (w == end) return;
    const tmlkey* key = nullptr;
    for (const tmlkey& k : keys)
      if (k.word == w) {
        key = &k;
        break;
      }
    // The next line dereferences key, so this relies on read_unexpected not returning.
    if (!key) read_unexpected(w, section);
    // A keyword given twice keeps the later number.
    defml.*(key->field) = read_int();
  }
}

}  // namespace

void read_defml_nervousness() { read_subsection("NERVOUSNESS", kNervousness); }
void read_defml_homesickness() { read_subsection("HOMESICKNESS", kHomesickness); }
void read_defml_searching() { read_subsection("SEARCHING", kSearching); }
void read_defml_waiting() { read_subsection("WAITING", kWaiting); }
void read_defml_jobs_registring() { read_subsection("JOBS_REGISTRING", kJobsRegistring); }

void read_defml() {
  for (;;) {
    std::string w = read_word();
    if (w == "NERVOUSNESS") read_defml_nervousness();
    else if (w == "HOMESICKNESS") read_defml_homesickness();
    else if (w == "SEARCHING") read_defml_searching();
    else if (w == "WAITING") read_defml_waiting();
    else if (w == "JOBS_REGISTRING") read_defml_jobs_registring();
    else if (w == "END_OF_MICROLOGIC") return;
    else read_unexpected(w, "MICROLOGIC");
  }
}

// Replaces the whole record, so a field added to tdefml is reset without a new line here.
void init_gameinit_behaviour() { defml = {}; }

}  // namespace world
