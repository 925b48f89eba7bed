/*
 * Defines the storage behind the world-state globals, gives them their start values, and answers
 * small queries about sides, players and the profile. Constant arrays feed the mutable tables
 * through table_of, once at program start and again in init_world_globals, so both passes share
 * one source of values. The init_ functions for technologies, attitudes, markers and fog set
 * playing values that differ from those plain start values, so they have to run after
 * init_world_globals, which would undo them. The multiplayer queries read MultiDef through one
 * shared walk over its player list and take other paths when Multiplayer is false.
 */
#include "world/udatstr_globals.h"

#include "foundation/globaldec.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "world/udatstr.h"

namespace world {

namespace {

// Indexed by speed, and not in rising order: speed 0 gives 20 ticks while speed 1 gives 13. The
// start speed 4 gives 35.
constexpr std::int32_t kGameSpeeds[] = {20, 13, 18, 25, 35, 49, 67, 96};
constexpr const char* kCampNames[] = {"Mp", "Am", "Ar", "Ru", "Ap"};
// Every entry is three characters long, so the plain numbers carry a trailing space. The table
// starts at 1: mission_names[15] is "15 " and mission_names[16] is "12a".
constexpr const char* kMissionNames[] = {"01 ", "02 ", "03 ", "04 ", "05 ", "06 ", "07 ",
                                         "08 ", "09 ", "10 ", "11 ", "12 ", "13 ", "14 ",
                                         "15 ", "12a", "13a", "14a", "15a", "12b"};
constexpr std::int32_t kAnimPhases[] = {1,  20, 20, 40, 20, 40, 40, 40, 65, 50, 20, 20, 20, 20,
                                        20, 40, 30, 40, 30, 35, 35, 15, 15, 15, 15, 50, 60};
// For the first six types the number equals the length of the string at the same place in
// kPrefukoly, as with 5 for "ohAC<". Changing the letters of a type means changing its count here
// too.
constexpr std::int32_t kNpref[] = {2, 5, 3, 3, 1, 5, 0, 0, 0, 0};
constexpr const char* kPrefukoly[] = {"Ah", "ohAC<", "rAh", "lAh", "A", "ACoh<", "", "", "", ""};
constexpr const char* kClothes[] = {"sol", "del", "mec", "doc", "sni", "sni", "sol",
                                    "mor", "baz", "baz", "nob", "zad", "",    "",
                                    "sol", "del", "bom", "",    "",    "",    ""};


// Copies a plain array into a checked table whose first index need not be 0. The caller names the
// table type with decltype, so the bounds come from the global's own declaration.
template <class A, class T, std::size_t N>
A table_of(const T (&values)[N]) {
  // Adding or dropping a value without changing the declared bounds stops the build, so no entry
  // is left at its default unnoticed.
  static_assert(N == A::count, "table and values differ in size");
  A table{};
  // Shifts the zero-based position by the table's low bound. For anim_nfazi, which starts at 1,
  // values[3] = 40 lands in anim_nfazi[4].
  for (std::size_t i = 0; i < N; ++i) table[A::low + static_cast<int>(i)] = values[i];
  return table;
}

}  // namespace


parray<std::int32_t, 0, 7> game_speeds = table_of<decltype(game_speeds)>(kGameSpeeds);
std::int32_t current_speed = 4;
std::int32_t last_speed = 4;
std::int32_t old_speed = 0;
TGameOptions GameOptions;

ttechs techs;
parray<ttech, 1, 200> fictive_techs;
trestricts restricts;
parray<bool, 0, 8> artifact_tech;
parray<parray<tartuse, 1, 15>, 0, 8> artifact_use;

parray<parray<std::uint8_t, 0, 8>, 0, 8> attitudes;
parray<bool, 0, 8> allied_victory;
parray<bool, 1, 8> side_act;
parray<std::int32_t, 0, 8> side_fog;
parray<bool, 0, 8> fog_act;
parray<bool, 0, 8> LogSides;
std::uint8_t ktery_hrac = 0;
std::uint8_t ktery_fog = 1;
std::uint8_t druh_fogu = 2;
bool Multiplayer = false;

parray<tspec, 1, maxspecs> specs;
std::int32_t nspecs = 0;
parray<tBflag, 0, maxbflags> bflags;
std::int32_t nbflags = 0;
std::int32_t bflagsid = 0;
parray<TVlajecka, 0, maxvlajecek> vlajecky;
std::int32_t nvlajecek = 0;
std::int32_t mvlajecek = 0;

parray<tbase*, 1, maxbases> bases;
std::int16_t nbases = 0;
parray<tpool*, 1, maxpools> pools;
std::int16_t npools = 0;
bool sepbases = true;
bool seppools = true;
std::int32_t MatDiff = 0;

parray<tprekazka*, 1, maxprekazek> prekazky;
std::int32_t nprekazek = 0;
tjednabedna* seznam_beden = nullptr;

std::uint16_t barva_vody = 0;

std::int32_t NoDestroyUnit = 0;
std::int32_t WillBeDestroyed = 0;
bool jednotky_zmeneny = false;
bool loading = false;
bool ignore_linking = false;
bool DisableExclamations = false;
bool SpecEnableExclamations = false;

TKQHuman* fictive_human = nullptr;
TKQVehicle* fictive_vehicle = nullptr;
TKQBuilding* fictive_building = nullptr;
TKQUnit* fictive_unit = nullptr;

std::int32_t game_difficulty = 2;
std::int32_t max_skipped = 15;
std::int32_t maxbuildings = 100;
std::string TextFiles = "Texts.txt";
std::string akt_camp = "Am";
parray<std::string, 0, 4> camp_names = table_of<decltype(camp_names)>(kCampNames);
parray<std::string, 1, 20> mission_names = table_of<decltype(mission_names)>(kMissionNames);
parray<std::int32_t, 1, 27> anim_nfazi = table_of<decltype(anim_nfazi)>(kAnimPhases);
parray<std::int32_t, 1, 10> npref = table_of<decltype(npref)>(kNpref);
parray<std::string, 1, 10> prefukoly = table_of<decltype(prefukoly)>(kPrefukoly);

std::int32_t mission_number = 0;
std::int32_t mission_campaign = 0;
std::string mission_name;
std::vector<std::u16string> mission_strings;
parray<std::u16string, 0, 2> MissionBriefing;
std::int32_t center_on_unit = 0, center_on_x = -1, center_on_y = -1;
parray<toptions, 0, 8> goptions;
bool ingame_video = false;
bool stop_talking = false;
bool stop_action = false;
std::int32_t end_of_mission = 0;
bool end_the_mission_allowed = false;
bool dialogue_skipped = false;
std::int32_t last_title_ident = 0;
std::int32_t last_title_unit = 0;
bool last_title_radio = false;
std::string last_title;
std::int32_t last_unit_say_velm = 0;
bool VelmDisableExclamations = false;
bool ExclamationsInVideo = false;
std::string change_map_request;
bool tmp_global_data_saved = false;
std::string carried_campaign_save;

parray<tvypis, 1, 5> rumvypis;
parray<tvypis, 1, 5> chatvypis;
TSIHProc SIH_Proc = nullptr;

std::int32_t TeamCount = 0;
std::int32_t SideCount = 0;
std::int32_t CBSideCount = 0;
std::int32_t TotalAssignedSides = 0;
parray<std::int32_t, 1, 8> Multiplayer_score;
std::int32_t multigametype = 1;

std::u16string RealProfile;
parray<std::string, 1, 21> pov_fnames = table_of<decltype(pov_fnames)>(kClothes);

namespace {

// The multiplayer players whose colour is the side, in list order.
template <class F>
void for_side_players(std::int32_t side, F&& f) {
  // PlayerCount is capped by the size of the player array, so a larger count cannot lead the loop
  // past its end.
  const std::int32_t n = std::min<std::int32_t>(MultiDef.PlayerCount, decltype(MultiDef.Players)::high + 1);
  for (std::int32_t i = 0; i < n; ++i)
    if (MultiDef.Players[i].Color == side && !f(i, MultiDef.Players[i])) return;
}

// Returns a pointer into MultiDef, not a copy, or null when no player has the side's colour. With
// player colours 3, 5, 5, side 5 yields the second player and position 2. When nobody matches,
// position is left untouched, so the caller's preset value stands.
const TMultiPlayer* first_side_player(std::int32_t side, std::int32_t* position = nullptr) {
  const TMultiPlayer* found = nullptr;
  for_side_players(side, [&](std::int32_t i, const TMultiPlayer& p) {
    found = &p;
    if (position) *position = i + 1;
    // Returning false ends the walk, which makes the first match win over later players of the
    // same side.
    return false;
  });
  return found;
}

}  // namespace

// ---- Initialisers ----------------------------------------------------------------

void init_techs() {
  // Only the first field, def, depends on the side: side 0 gets an undefined technology, though it
  // is enabled like the others.
  for (auto& tech : techs)
    for (std::int32_t s = 0; s <= 8; ++s) tech[s] = ttech{s >= 1, true, false, 0};
  for (auto& r : restricts) r.fill(true);
  artifact_tech.fill(false);
  for (auto& side : artifact_use) side.fill(tartuse{});
}

void init_attitudes() {
  // Equality is tested before side 0, so attitudes[0][0] is friend, not neutral. Further examples:
  // [0][3] is neutral and [2][3] is enemy.
  for (std::int32_t a = 0; a <= 8; ++a)
    for (std::int32_t b = 0; b <= 8; ++b)
      attitudes[a][b] = a == b ? attitude_friend : (a == 0 || b == 0) ? attitude_neutral : attitude_enemy;
  allied_victory.fill(true);
}

// Resets the entries as well as the count, so a marker added later does not inherit videt or miner
// from an old one.
void init_specs() {
  nspecs = 0;
  specs.fill(tspec{});
}

// Starts at 1 because side_act has no element 0. Element 0 of side_fog and fog_act exists but
// keeps whatever it held before.
void init_side_fog() {
  for (std::int32_t s = 1; s <= 8; ++s) {
    side_act[s] = true;
    side_fog[s] = s;
    fog_act[s] = true;
  }
}

// ---- Multiplayer players ---------------------------------------------------------

std::string get_multiplayer_player_name(std::int32_t side) {
  // In single player the side is ignored: any number gives the profile's name, converted to the
  // code page that the player names use.
  if (!Multiplayer) return foundation::utf16_to_cp1252(Profile2());
  std::string names;
  bool any = false;
  for_side_players(side, [&](std::int32_t, const TMultiPlayer& p) {
    // The flag, not an empty string, tells whether a player was found. A player with an empty name
    // therefore still counts, and the result is not replaced by "-".
    if (any) names += " + ";
    names += p.Name.view();
    any = true;
    return true;
  });
  return any ? names : std::string("-");
}

std::int32_t get_multiplayer_player_Num(std::int32_t side) {
  if (!Multiplayer) return side;
  // Preset for a side without players, since first_side_player writes the position only on a
  // match. A result of 1 can thus mean the first player or none.
  std::int32_t position = 1;
  first_side_player(side, &position);
  return position;
}

std::int32_t get_multiplayer_player_Sex(std::int32_t side) {
  if (!Multiplayer) return side;
  const TMultiPlayer* p = first_side_player(side);
  // The added 1 keeps 0 free for "no player": an AvatarSex of 0 comes back as 1.
  return p ? p->AvatarSex + 1 : 0;
}

// False in single player and for a side without players, as the null pointer stops the test. When
// several players share a side, only the first one's flag counts; the two queries below work the
// same way.
bool get_multiplayer_player_IsSpec(std::int32_t side) {
  const TMultiPlayer* p = Multiplayer ? first_side_player(side) : nullptr;
  return p && p->IsSpec;
}

bool get_multiplayer_player_IsDedi(std::int32_t side) {
  const TMultiPlayer* p = Multiplayer ? first_side_player(side) : nullptr;
  return p && p->IsDedi;
}

bool get_multiplayer_player_IsComp(std::int32_t side) {
  const TMultiPlayer* p = Multiplayer ? first_side_player(side) : nullptr;
  return p && p->IsComp;
}

// Writes all nine entries, so nothing remains from an earlier call. Side 0 is listed only when it
// is the local player's, and Colors is not read for it. A Nation of -1 marks a colour nobody took.
void InitDebriefingSides() {
  for (std::int32_t s = 0; s <= 8; ++s)
    LogSides[s] = s == ktery_hrac || (Multiplayer && s >= 1 && MultiDef.Colors[s].Nation != -1);
}

// ---- Interface hint ----------------------------------------------------------------

void SetInterfaceHint(std::int32_t side, std::int32_t text_number, std::int32_t time, bool to_console) {
  // The text is looked up before the side is checked; the overload below then decides whether it
  // is shown.
  SetInterfaceHint(side, foundation::LangGetString(text_number), time, to_console);
}

void SetInterfaceHint(std::int32_t side, const std::u16string& text, std::int32_t time, bool to_console) {
  // With ktery_hrac 2, a hint for side 3 is dropped here. With ktery_hrac 0, hints for every side
  // pass. Until the game screen has set the hook, a hint that passes is silently lost.
  if (ktery_hrac != 0 && ktery_hrac != side) return;
  if (SIH_Proc) SIH_Proc(text, time, to_console);
}

// ---- Profile -----------------------------------------------------------------------

std::string ProfileModDir() { return foundation::ProfileModDir(); }

// The mod folder already ends in a backslash, so the name follows directly: without a mod, a
// profile called abc gives normal\abc.
std::u16string Profile() { return foundation::cp1252_to_utf16(ProfileModDir()) + RealProfile; }

std::u16string Profile2() { return RealProfile; }

// RealProfile has to be set first, because Profile() reads it when the option path is built at the
// end.
void SwitchProfile(const std::u16string& name) {
  RealProfile = name;
  if (!foundation::CommonOpt) foundation::PGameOptInit();
  // The key includes the mod folder, so each mod remembers its own last profile.
  foundation::CommonOpt->WriteWideString(ProfileModDir() + "profile", name);
  // The previous profile's options are released before GameOpt is opened on the new profile's key
  // below the common one.
  foundation::GameOpt.reset();
  foundation::InitRegTree(foundation::GameOpt, foundation::CommonOpt->SubKey + u"\\" + Profile());
}

std::string Getpov_fnames(std::int32_t class_number) {
  // The range test comes first because the table checks its indices; class 0 or 22 gives "sol"
  // instead of an index failure.
  return decltype(pov_fnames)::in_range(class_number) ? pov_fnames[class_number] : std::string("sol");
}

std::int32_t GetMissCamp() { return mission_campaign; }

// ---- Start values ------------------------------------------------------------------

void init_world_globals() {
  // The tables are ordinary variables that may have been changed since program start, so they are
  // rebuilt from the constants.
  game_speeds = table_of<decltype(game_speeds)>(kGameSpeeds);
  current_speed = 4;
  last_speed = 4;
  old_speed = 0;
  GameOptions = TGameOptions{};

  // These are the types' own defaults, not a playable setup: technologies end up neither defined
  // nor enabled and restrictions false until init_techs runs.
  techs = ttechs{};
  fictive_techs = decltype(fictive_techs){};
  restricts = trestricts{};
  artifact_tech = decltype(artifact_tech){};
  artifact_use = decltype(artifact_use){};

  // Zero means neutral, so even a side's attitude to itself is neutral here, and allied victory is
  // off. init_attitudes sets the real relations, and init_side_fog does the same for the side and
  // fog switches.
  attitudes = decltype(attitudes){};
  allied_victory = decltype(allied_victory){};
  side_act = decltype(side_act){};
  side_fog = decltype(side_fog){};
  fog_act = decltype(fog_act){};
  LogSides = decltype(LogSides){};
  ktery_hrac = 0;
  ktery_fog = 1;
  druh_fogu = 2;
  Multiplayer = false;

  specs = decltype(specs){};
  nspecs = 0;
  bflags = decltype(bflags){};
  nbflags = 0;
  bflagsid = 0;
  vlajecky = decltype(vlajecky){};
  nvlajecek = 0;
  mvlajecek = 0;

  bases.fill(nullptr);
  nbases = 0;
  pools.fill(nullptr);
  npools = 0;
  sepbases = true;
  seppools = true;
  MatDiff = 0;

  prekazky.fill(nullptr);
  nprekazek = 0;
  seznam_beden = nullptr;

  barva_vody = 0;
  NoDestroyUnit = 0;
  WillBeDestroyed = 0;
  jednotky_zmeneny = false;
  loading = false;
  ignore_linking = false;
  DisableExclamations = false;

  game_difficulty = 2;
  max_skipped = 15;
  maxbuildings = 100;
  TextFiles = "Texts.txt";
  akt_camp = "Am";
  camp_names = table_of<decltype(camp_names)>(kCampNames);
  mission_names = table_of<decltype(mission_names)>(kMissionNames);
  anim_nfazi = table_of<decltype(anim_nfazi)>(kAnimPhases);
  npref = table_of<decltype(npref)>(kNpref);
  prefukoly = table_of<decltype(prefukoly)>(kPrefukoly);

  mission_number = 0;
  mission_campaign = 0;
  mission_name.clear();
  mission_strings.clear();
  MissionBriefing = {};
  center_on_unit = 0;
  center_on_x = center_on_y = -1;
  goptions = {};
  ingame_video = false;
  stop_talking = false;
  stop_action = false;
  end_of_mission = 0;
  end_the_mission_allowed = false;
  dialogue_skipped = false;
  last_title_ident = 0;
  last_title_unit = 0;
  last_title_radio = false;
  last_title.clear();
  last_unit_say_velm = 0;
  VelmDisableExclamations = false;
  ExclamationsInVideo = false;
  change_map_request.clear();
  tmp_global_data_saved = false;
  carried_campaign_save.clear();

  rumvypis = decltype(rumvypis){};
  chatvypis = decltype(chatvypis){};

  TeamCount = 0;
  SideCount = 0;
  CBSideCount = 0;
  TotalAssignedSides = 0;
  Multiplayer_score.fill(0);
  multigametype = 1;

  // Forgets the active profile, so Profile() yields just the mod folder until SwitchProfile sets a
  // name again. The option trees are not touched here.
  RealProfile.clear();
  pov_fnames = table_of<decltype(pov_fnames)>(kClothes);
}

}  // namespace world
