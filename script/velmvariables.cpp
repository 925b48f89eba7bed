/*
 * Connects the script's built-in variables to the game state behind them, each addressed by a
 * fixed number starting at 1. A name is first turned into its number by a lookup that ignores
 * case, and reading and writing then switch on that number. A read builds its answer in one shared
 * value and returns a reference to it. A write first checks the table's read-only flag, then
 * converts the script value to the type of its target. The table's order and the case numbers of
 * both switches must therefore stay in step.
 */
#include "script/velmvariables.h"

#include <algorithm>

#include "foundation/globaldec.h"
#include "foundation/text.h"
#include "foundation/urandom.h"
#include "script/velmdatstr.h"
#include "script/velmfunctions.h"
#include "simulation/gameengine.h"
#include "simulation/uwounds.h"
#include "world/fog_display.h"
#include "world/u_fogobj.h"
#include "world/udatstr.h"
#include "world/ugameinit_game.h"
#include "world/upredicates.h"
#include "world/usight.h"
#include "world/uview.h"

namespace script {

bool SELECTMSG = false;
bool Multiplayer_with_score = false;
bool VELMcomqueue = false;
// Scripts see this flag inverted, as disable_prediction: the starting value true reads as false
// there.
bool Prediction = true;
bool HumanPrediction = false;
bool HideInterfaceAutomaticaly = true;
bool InterfaceHidden = false;
std::int32_t stored_tick = 0;
std::int16_t music_nat = 0;
std::int16_t music_class = 0;
bool PauseMusic = false;
bool EnableAddToLog = false;

// The single buffer behind every read. The reference handed out by read_velm_variable refers to
// it, so its content holds only until the next read, which finalises it first.
tvalue result_value;

// ---- Names ----------------------------------------------------------------------------

constinit const std::array<tvelm_var, kVelmVariableCount> velm_var_table = {{
    {"tick", false},                      // 1
    {"your_side", false},                 // 2
    {"all_units", true},                  // 3
    {"multiplayer", true},                // 4
    {"multi_players", true},              // 5
    {"mp_game_type", true},               // 6
    {"mp_player_side", true},             // 7
    {"mp_player_team", true},             // 8
    {"mp_people", true},                  // 9
    {"mp_names", true},                   // 10
    {"mp_nations", true},                 // 11
    {"mp_teams", true},                   // 12
    {"mp_selectmsg", false},              // 13
    {"mp_with_score", false},             // 14
    {"mp_sides_teams", true},             // 15
    {"mp_sides_nations", true},           // 16
    {"mp_sides_positions", true},         // 17
    {"mp_sides_players_counts", true},    // 18
    {"mp_sides_players_names", true},     // 19
    {"uc_side", false},                   // 20
    {"uc_nation", false},                 // 21
    {"uc_x", false},                      // 22
    {"uc_y", false},                      // 23
    {"uc_direction", false},              // 24
    {"uc_placed", false},                 // 25
    {"hc_name", false},                   // 26
    {"hc_sex", false},                    // 27
    {"hc_class", false},                  // 28
    {"hc_attr", false},                   // 29
    {"hc_basic_skills", false},           // 30
    {"hc_skills", false},                 // 31
    {"hc_importance", false},             // 32
    {"hc_gallery", false},                // 33
    {"hc_face_number", false},            // 34
    {"hc_agressivity", false},            // 35
    {"hc_last_mission", false},           // 36
    {"vc_chassis", false},                // 37
    {"vc_control", false},                // 38
    {"vc_engine", false},                 // 39
    {"vc_weapon", false},                 // 40
    {"vc_fuel_battery", false},           // 41
    {"bc_type", false},                   // 42
    {"bc_level", false},                  // 43
    {"bc_kind1", false},                  // 44
    {"bc_kind2", false},                  // 45
    {"bc_tread", false},                  // 46
    {"display_strings", false},           // 47
    {"debug_strings", false},             // 48
    {"com_queue", false},                 // 49
    {"disable_prediction", false},        // 50
    {"enable_human_prediction", false},   // 51
    {"ingame_video", false},              // 52
    {"hide_interface_automaticaly", false},  // 53
    {"interface_hidden", false},          // 54
    {"stop_action", false},               // 55
    {"stop_talking", false},              // 56
    {"end_the_mission_allowed", false},   // 57
    {"stored_tick", false},               // 58
    {"dialogue_skipped", false},          // 59
    {"mission_result", false},            // 60
    {"gained_medals", false},             // 61
    {"missing_medals", false},            // 62
    {"end_of_mission", true},             // 63
    {"max_undisplayed_ticks", false},     // 64
    {"game_speed", false},                // 65
    {"VELM_randseed", false},             // 66
    {"difficulty", false},                // 67
    {"mission_name", true},               // 68
    {"campaign_id", true},                // 69
    {"mission_number", true},             // 70
    {"music_nat", false},                 // 71
    {"music_class", false},               // 72
    {"holdfreemode", true},               // 73
    {"autoenemy", false},                 // 74
    {"godmode", false},                   // 75
    {"hc_noskilllimit", false},           // 76
    {"PauseMusic", false},                // 77
    {"profile_name", true},               // 78
    {"solar_recharge_percent", false},    // 79
    {"mp_sides_nations_orig", true},      // 80
    {"enable_addtolog", false},           // 81
    {"solar_recharge_amount", false},     // 82
    {"isPANX", true},                     // 83
    {"isEditor", true},                   // 84
}};

namespace {

// Pairs a name with its number, because sorting by name loses the table position from which the
// number came.
struct tvar_entry {
  std::string name;
  std::int32_t number;
};

// Built once, on the first call, and then shared. The number is the table position plus 1, so
// moving a table row renumbers the variable and sends it to another case in the switches.
const std::vector<tvar_entry>& velm_var_list() {
  static const std::vector<tvar_entry> list = [] {
    std::vector<tvar_entry> l;
    for (std::int32_t n = 1; n <= kVelmVariableCount; ++n) l.push_back({velm_var_table[std::size_t(n - 1)].name, n});
    // The sort is stable, so names that differ only in case stay in table order and the lower
    // number comes first.
    std::stable_sort(l.begin(), l.end(), [](const tvar_entry& a, const tvar_entry& b) {
      return foundation::compare_nocase(a.name, b.name) < 0;
    });
    return l;
  }();
  return list;
}

// ---- Reading helpers -------------------------------------------------------------------

void read_int(std::int32_t n) { set_int(result_value, n); }
void read_bool(bool b) { set_bool(result_value, b); }
void read_text(const std::string& text) { set_string(result_value, strtomystr(text)); }

// Builds a list by calling value_of with 0 to count - 1; callers whose arrays start at 1 add 1
// themselves. A count of 0 leaves an empty list, not a void value.
template <class F>
void read_int_list(std::int32_t count, F value_of) {
  empty_list(result_value);
  tlist* cursor = nullptr;
  for (std::int32_t k = 0; k < count; ++k) add_int_at_end(result_value, cursor, value_of(k));
}

// Side settings hold -1 for undefined, while scripts get 0 for it; other values pass through
// unchanged.
std::int32_t undefined_as_0(std::int32_t v) { return v == -1 ? 0 : v; }

// Bounds every loop over the player array: a negative count gives no players, and anything above
// 12 is cut to 12.
std::int32_t player_count() { return std::clamp(world::MultiDef.PlayerCount, 0, 12); }

// Gives a list of lists, one inner list per team that has sides. Teams with a SideCount of 0 are
// left out, so a position in the result is not a team number: if only teams 1 and 3 have sides,
// the second item belongs to team 3.
void read_mp_teams() {
  empty_list(result_value);
  tlist* cursor = nullptr;
  for (std::int32_t t = 1; t <= 8; ++t) {
    const world::TMultiTeam& team = world::MultiDef.Teams[t];
    if (team.SideCount == 0) continue;
    tvalue sides;
    empty_list(sides);
    tlist* c2 = nullptr;
    for (std::int32_t k = 1; k <= 8; ++k)
      if (team.Colors[k] != 0) add_int_at_end(sides, c2, team.Colors[k]);
    add_item_at_end(result_value, cursor, sides);
    // The inner list is started anew for each team, so it has to be released at the end of each
    // pass; teams skipped above never create one.
    finalize_var(sides);
  }
}

void read_sides_players_names() {
  empty_list(result_value);
  tlist* cursor = nullptr;
  tvalue name;
  for (std::int32_t s = 1; s <= 8; ++s) {
    set_string(name, strtomystr(world::get_multiplayer_player_name(s)));
    add_item_at_end(result_value, cursor, name);
  }
  finalize_var(name);
}

// Flattens the players' nations into one list in which -1 opens the group of each of the eight
// sides. With player 0 on side 1 with nation 2, player 1 on side 1 with nation 3 and player 2 on
// side 2 with nation 1, the result is -1, 3, 2, -1, 1 and then six more -1 for the empty sides.
void read_sides_nations_orig() {
  empty_list(result_value);
  tlist* cursor = nullptr;
  for (std::int32_t s = 1; s <= 8; ++s) {
    add_int_at_end(result_value, cursor, -1);
    // Runs from the last player down, so within a side the player with the highest index comes
    // first. Scripts that match nations to players depend on this order.
    for (std::int32_t i = player_count() - 1; i >= 0; --i)
      if (world::MultiDef.Players[i].Color == s) add_int_at_end(result_value, cursor, world::MultiDef.Players[i].Nation);
  }
}

void read_all_units() {
  empty_list(result_value);
  tlist* cursor = nullptr;
  // The clamp keeps the loop inside the unit table even if the counter goes out of range; slot 0
  // is never listed.
  const std::int32_t last = std::clamp(world::njednotek, 0, world::maxjednotek);
  // The null test must come first, since slots below the counter may be empty. Units that exist
  // but are not placed on the map are left out.
  for (std::int32_t n = 1; n <= last; ++n)
    if (world::jednotky[n] != nullptr && world::jednotky[n]->placed) add_int_at_end(result_value, cursor, n);
}

// ---- Writing helpers -------------------------------------------------------------------

void write_your_side(std::int32_t v) {
  // Assigning the side already in force changes nothing, so a script may repeat it without losing
  // the player's selection or resetting the fog.
  if (v == world::ktery_hrac) return;
  // Side 0 switches the fog mode to 2 and leaves ktery_fog as it was. Sides 1 to 8 use mode 0 and
  // take their fog number from side_fog.
  if (v == 0) {
    world::druh_fogu = 2;
    world::ktery_hrac = 0;
  } else if (v >= 1 && v <= 8) {
    world::druh_fogu = 0;
    world::ktery_hrac = std::uint8_t(v);
    world::ktery_fog = std::uint8_t(world::side_fog[v]);
  } else {
    // Any number outside 0 to 8 is ignored, before the fog resets and the deselection below are
    // reached.
    return;
  }
  simulation::zmena_zobr_fogu();
  simulation::fog_trava_reset();
  simulation::fogobj_reset_all();
  world::view().deselect_all();
  world::jednotky_zmeneny = true;
}

// The first `count` elements of the value (made a list in place) into
// target[1..], as many as given.
template <class T, std::int32_t N>
void write_int_items(tvalue& value, world::parray<T, 1, N>& target) {
  std::int32_t k = 1;
  // The bound on k drops surplus elements, so a long script list cannot write past the target
  // array. A short or empty list leaves the remaining entries at their old values.
  for (const tlist* node = to_list(value); node != nullptr && k <= N; node = node->next, ++k)
    target[k] = T(to_int(node->value));
}

// Scripts give total skill levels, but nzad stores only what lies above the basic skill. With a
// basic skill of 3, a total of 5 stores 2; a total of 2 stores 0 and so reads back as 3. Basic
// skills must therefore be assigned first, because changing them later shifts the totals.
void write_skills(tvalue& value) {
  std::int32_t k = 1;
  for (const tlist* node = to_list(value); node != nullptr && k <= 4; node = node->next, ++k)
    VELMhc.nzad[k] = std::max(0, to_int(node->value) - VELMhc.nbsk[k]);
  // Cleared on each assignment of skills, even when the list was empty and no skill changed.
  VELMhc.setexp = false;
}

// The game holds the percentage as a fraction, so 0.5 reads as 50; the cast drops any remaining
// decimals.
std::int32_t solar_percent() { return std::int32_t(world::solarrechargepercent * 100.0); }

}  // namespace

bool is_velm_var(std::string_view name, std::int32_t& number) {
  // The index is filled on the first lookup and reused. emplace keeps an existing key, so if two
  // names differed only in case, the earlier entry would win.
  static const foundation::NocaseMap<std::int32_t> index = [] {
    foundation::NocaseMap<std::int32_t> m;
    for (const tvar_entry& e : velm_var_list()) m.emplace(e.name, e.number);  // the first in sorted order
    return m;
  }();
  const auto it = index.find(name);
  // On an unknown name the caller's number is left untouched, so it is meaningful only when the
  // result is true.
  if (it == index.end()) return false;
  number = it->second;
  return true;
}

tvalue& read_velm_variable(std::int32_t n) {
  // Releases the previous answer before a new one is built. A number whose case assigns nothing
  // therefore returns a void value, not the result of an earlier read.
  finalize_var(result_value);
  const world::TMultiDef& md = world::MultiDef;
  switch (n) {
    // Script time is the game tick plus an offset. The sum is made in unsigned arithmetic, so it
    // wraps where signed addition would overflow.
    case 1: read_int(std::int32_t(std::uint32_t(simulation::tick) + std::uint32_t(VELMTickOffset))); break;
    case 2: read_int(world::ktery_hrac); break;
    case 3: read_all_units(); break;
    case 4: read_bool(world::Multiplayer); break;
    case 5: {
      // Counts sides that have players, not players: one side with three players and another with
      // one give 2.
      std::int32_t sides = 0;
      for (std::int32_t s = 1; s <= 8; ++s)
        if (md.Colors[s].PlayerCount > 0) ++sides;
      read_int(sides);
      break;
    }
    case 6: read_int(world::multigametype); break;
    case 7: read_int(md.YourColor); break;
    // The range test guards the index into Colors; without a valid side the team reads as 0.
    case 8: read_int(md.YourColor >= 1 && md.YourColor <= 8 ? md.Colors[md.YourColor].Team : 0); break;
    case 9: read_int(md.PeopleNum); break;
    case 11: read_int_list(player_count(), [&](std::int32_t i) { return md.Players[i].Nation; }); break;
    case 12: read_mp_teams(); break;
    case 13: read_bool(SELECTMSG); break;
    case 14: read_bool(Multiplayer_with_score); break;
    case 15: read_int_list(8, [&](std::int32_t k) { return undefined_as_0(md.Colors[k + 1].Team); }); break;
    case 16: read_int_list(8, [&](std::int32_t k) { return undefined_as_0(md.Colors[k + 1].Nation); }); break;
    case 17: read_int_list(8, [&](std::int32_t k) { return undefined_as_0(md.Colors[k + 1].Position); }); break;
    case 18: read_int_list(8, [&](std::int32_t k) { return md.Colors[k + 1].PlayerCount; }); break;
    case 19: read_sides_players_names(); break;
    case 20: read_int(VELMuc.side); break;
    case 21: read_int(VELMuc.nnat); break;
    case 22: read_int(VELMuc.x); break;
    case 23: read_int(VELMuc.y); break;
    case 24: read_int(VELMuc.sm); break;
    case 25: read_bool(VELMuc.nplaced); break;
    case 26: read_text(VELMhc.njmeno); break;
    case 27: read_int(VELMhc.npoh); break;
    case 28: read_int(VELMhc.npov); break;
    case 29: read_int_list(2, [](std::int32_t k) { return VELMhc.nattr[k + 1]; }); break;
    case 30: read_int_list(4, [](std::int32_t k) { return VELMhc.nbsk[k + 1]; }); break;
    // The total is computed on each read from basic and added skill, the counterpart of
    // write_skills.
    case 31: read_int_list(4, [](std::int32_t k) { return VELMhc.nbsk[k + 1] + VELMhc.nzad[k + 1]; }); break;
    case 32: read_int(VELMhc.nimp); break;
    case 33: read_text(VELMhc.ngalery); break;
    case 34: read_int(VELMhc.ncxichtu); break;
    case 35: read_int(VELMhc.nagres); break;
    case 36: read_int(VELMhc.nlastmission); break;
    case 37: read_int(VELMvc.chas); break;
    case 38: read_int(VELMvc.con); break;
    case 39: read_int(VELMvc.eng); break;
    case 40: read_int(VELMvc.weap); break;
    case 41: read_int(VELMvc.nfuel); break;
    case 42: read_int(VELMbc.ntyp); break;
    case 43: read_int(VELMbc.nlevel); break;
    case 44: read_int(VELMbc.ntyp1); break;
    case 45: read_int(VELMbc.ntyp2); break;
    case 46: read_bool(VELMbcTread); break;
    case 47: from_script_list(VELMDisplayStrings, result_value); break;
    case 48: from_script_list(VELMDebugStrings, result_value); break;
    case 49: read_bool(VELMcomqueue); break;
    case 50: read_bool(!Prediction); break;
    case 51: read_bool(HumanPrediction); break;
    case 52: read_bool(world::ingame_video); break;
    case 53: read_bool(HideInterfaceAutomaticaly); break;
    case 54: read_bool(InterfaceHidden); break;
    case 55: read_bool(world::stop_action); break;
    case 56: read_bool(world::stop_talking); break;
    case 57: read_bool(world::end_the_mission_allowed); break;
    case 58: read_int(stored_tick); break;
    case 59: read_bool(world::dialogue_skipped); break;
    case 60: from_script_list(VELMMissionResult, result_value); break;
    case 61: from_script_list(VELMGainedMedals, result_value); break;
    case 62: from_script_list(VELMMissingMedals, result_value); break;
    case 63: read_int(world::end_of_mission); break;
    case 64: read_int(world::max_skipped); break;
    case 65: read_int(world::current_speed); break;
    case 66: read_int(foundation::randomseeds[14]); break;
    case 67: read_int(world::game_difficulty); break;
    case 71: read_int(music_nat); break;
    case 72: read_int(music_class); break;
    // The comparison comes first so that HoldFreeMode is not indexed with a side above 8; such a
    // side reads as false.
    case 73: read_bool(world::ktery_hrac <= 8 && world::HoldFreeMode[world::ktery_hrac]); break;
    case 74: read_bool(simulation::autoenemy); break;
    case 75: read_bool(foundation::GodMode); break;
    case 76: read_bool(VELMhc.noskilllimit); break;
    case 77: read_bool(PauseMusic); break;
    case 78: read_text(foundation::utf16_to_cp1252(world::Profile2())); break;
    case 79: read_int(solar_percent()); break;
    case 80: read_sides_nations_orig(); break;
    case 81: read_bool(EnableAddToLog); break;
    case 82: read_int(world::solarrechargeamount); break;
    case 83: read_bool(true); break;
    case 84: read_bool(foundation::UseEditor); break;
    default: break;  // 10, 68, 69, 70 and unknown numbers read as void
  }
  return result_value;
}

void write_velm_variable(std::int32_t n, tvalue& value) {
  // The range test has to precede the table access, which uses n - 1. A write to a read-only
  // variable is dropped silently, and the value is not even converted.
  if (n < 1 || n > kVelmVariableCount || velm_var_table[std::size_t(n - 1)].readonly) return;
  // Keeps the low 8 bits without clamping: 257 becomes 1 and -1 becomes 255.
  const auto low8 = [&] { return std::uint8_t(to_int(value)); };
  // Keeps the low 16 bits and reads them as signed: 40000 becomes -25536.
  const auto low16 = [&] { return std::int16_t(std::uint16_t(to_int(value))); };
  switch (n) {
    // Stores the difference and leaves the game tick alone. Writing 50 at game tick 100 sets the
    // offset to -50, so the script reads 50 now and 51 one tick later. Periodic triggers add the
    // same offset, so they shift with it.
    case 1: VELMTickOffset = std::int32_t(std::uint32_t(to_int(value)) - std::uint32_t(simulation::tick)); break;
    case 2: write_your_side(to_int(value)); break;
    case 13: SELECTMSG = to_bool(value); break;
    case 14: Multiplayer_with_score = to_bool(value); break;
    case 20: VELMuc.side = to_int(value); break;
    case 21: VELMuc.nnat = low8(); break;
    case 22: VELMuc.x = to_int(value); break;
    case 23: VELMuc.y = to_int(value); break;
    case 24: VELMuc.sm = low8(); break;
    case 25: VELMuc.nplaced = to_bool(value); break;
    case 26: VELMhc.njmeno = to_string(value); break;
    case 27: VELMhc.npoh = low8(); break;
    case 28: VELMhc.npov = low8(); break;
    case 29: write_int_items(value, VELMhc.nattr); break;
    case 30: write_int_items(value, VELMhc.nbsk); break;
    case 31: write_skills(value); break;
    case 32: VELMhc.nimp = low8(); break;
    case 33: VELMhc.ngalery = to_string(value); break;
    case 34: VELMhc.ncxichtu = to_int(value); break;
    case 35: VELMhc.nagres = to_int(value); break;
    case 36: VELMhc.nlastmission = to_int(value); break;
    case 37: VELMvc.chas = to_int(value); break;
    case 38: VELMvc.con = to_int(value); break;
    case 39: VELMvc.eng = to_int(value); break;
    case 40: VELMvc.weap = to_int(value); break;
    case 41: VELMvc.nfuel = to_int(value); break;
    case 42: VELMbc.ntyp = to_int(value); break;
    case 43: VELMbc.nlevel = low8(); break;
    case 44: VELMbc.ntyp1 = low8(); break;
    case 45: VELMbc.ntyp2 = low8(); break;
    case 46: VELMbcTread = to_bool(value); break;
    case 47: VELMDisplayStrings = to_script_list(value); break;
    case 48: VELMDebugStrings = to_script_list(value); break;
    case 49: VELMcomqueue = to_bool(value); break;
    case 50: Prediction = !to_bool(value); break;
    case 51: HumanPrediction = to_bool(value); break;
    case 52: world::ingame_video = to_bool(value); break;
    case 53: HideInterfaceAutomaticaly = to_bool(value); break;
    case 54: InterfaceHidden = to_bool(value); break;
    case 55: world::stop_action = to_bool(value); break;
    case 56: world::stop_talking = to_bool(value); break;
    case 57: world::end_the_mission_allowed = to_bool(value); break;
    case 58: stored_tick = to_int(value); break;
    case 59: world::dialogue_skipped = to_bool(value); break;
    case 60: VELMMissionResult = to_script_list(value); break;
    // When the value gives no list, the two medal variables become empty lists, whereas the
    // mission result above takes the outcome of to_script_list as it is.
    case 61: VELMGainedMedals = to_script_list(value).value_or(std::vector<ScriptValue>{}); break;
    case 62: VELMMissingMedals = to_script_list(value).value_or(std::vector<ScriptValue>{}); break;
    case 64: world::max_skipped = to_int(value); break;
    case 65: world::current_speed = to_int(value); break;
    case 66: foundation::randomseeds[14] = to_int(value); break;
    // Cut to 8 bits first and then limited to 1 to 3: 0 gives 1, 9 gives 3, and 256 gives 1
    // because its low byte is 0.
    case 67: world::game_difficulty = std::clamp<std::int32_t>(low8(), 1, 3); break;
    case 71: music_nat = low16(); break;
    case 72: music_class = low16(); break;
    case 74: simulation::autoenemy = to_bool(value); break;
    case 75: foundation::GodMode = to_bool(value); break;
    case 76: VELMhc.noskilllimit = to_bool(value); break;
    case 77: PauseMusic = to_bool(value); break;
    // The divisor is a floating-point number on purpose: 50 becomes 0.5, where integer division
    // would give 0.
    case 79: world::solarrechargepercent = to_int(value) / 100.0; break;
    case 81: EnableAddToLog = to_bool(value); break;
    case 82: world::solarrechargeamount = to_int(value); break;
    // Each number without a case here is flagged read-only in the table and has already returned.
    // A new writable variable needs both the flag set to false and a case in this switch, or its
    // writes vanish here.
    default: break;
  }
}

}  // namespace script
