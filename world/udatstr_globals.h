// The world-state globals (module UDatStr).
//
// The state of a game that is not part of the hex map: speeds and game
// options, the sides' technologies, restrictions and attitudes, the special
// map markers, fog switches, battle flags and waypoint flags, bases and
// resource pools, the mission state, the profile of the player and the
// small queries over them.  The multiplayer game description is declared
// with the module's start in world/udatstr.h.
//
// Tables have the capacities the game gives them (400 markers, 32 battle
// flags, 100 waypoint flags, 50 bases and pools); their indices are checked
// in every build, and the operations that add entries refuse a full table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/udatstr_pictures.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace world {

// ---- Game speed and options ------------------------------------------------------

// Ticks per second of each speed 0 to 7.
extern parray<std::int32_t, 0, 7> game_speeds;
extern std::int32_t current_speed;  // 4
extern std::int32_t last_speed;     // 4
extern std::int32_t old_speed;

struct TGameOptions {
  bool AutoMissionObjectives = true;
  bool PermanentStandGround = true;
  bool RunAwayWounded = false;
  bool RunAwayNonCombat = true;
  bool RunAwayVehicles = false;
  bool operator==(const TGameOptions&) const = default;
};
extern TGameOptions GameOptions;

// ---- Technologies ----------------------------------------------------------------

struct ttech {
  bool def = false;
  bool enab = false;
  bool res = false;
  std::int32_t progress = 0;
  bool operator==(const ttech&) const = default;
};
using ttechs = parray<parray<ttech, 0, 8>, 1, 200>;  // [technology][side]
using trestricts = parray<parray<bool, 0, 8>, 0, 40>;

struct tartuse {
  std::int16_t state = 0;
  std::int16_t lab = 0;
  bool operator==(const tartuse&) const = default;
};

extern ttechs techs;
extern parray<ttech, 1, 200> fictive_techs;  // scratch copies for the interface
extern trestricts restricts;
extern parray<bool, 0, 8> artifact_tech;
extern parray<parray<tartuse, 1, 15>, 0, 8> artifact_use;

// ---- Sides -----------------------------------------------------------------------

inline constexpr std::uint8_t attitude_neutral = 0;
inline constexpr std::uint8_t attitude_friend = 1;
inline constexpr std::uint8_t attitude_enemy = 2;

extern parray<parray<std::uint8_t, 0, 8>, 0, 8> attitudes;  // [from][to]
extern parray<bool, 0, 8> allied_victory;
extern parray<bool, 1, 8> side_act;
extern parray<std::int32_t, 0, 8> side_fog;  // side s sees through the fog of side_fog[s]
extern parray<bool, 0, 8> fog_act;
extern parray<bool, 0, 8> LogSides;          // the sides listed in the debriefing
extern std::uint8_t ktery_hrac;  // 0: the local player's side
extern std::uint8_t ktery_fog;   // 1: the side whose view is shown
extern std::uint8_t druh_fogu;   // 2: the fog mode

// A multiplayer game is running.
extern bool Multiplayer;

// ---- Special markers, battle flags, waypoint flags ----------------------------------

inline constexpr std::int32_t maxspecs = 400;
struct tspec {
  std::int32_t hx = 0, hy = 0;
  std::int8_t typ = 0;
  parray<bool, 0, 8> videt;  // seen, per fog index
  std::int16_t miner = 0;
  bool operator==(const tspec&) const = default;
};
extern parray<tspec, 1, maxspecs> specs;
extern std::int32_t nspecs;

inline constexpr std::int32_t maxbflags = 32;
struct tBflag {
  std::int32_t x = 0, y = 0;
  std::int16_t side = 0;
  std::int16_t id = 0;
  parray<std::int16_t, 1, 3> prot;  // percent of damage kept: people, vehicles, buildings
  std::int16_t range = 0;           // in hexes
  std::int16_t height = 0;
  tpal* pal = nullptr;
  pictures::TRegPic* draw_rp = nullptr;
  pictures::TRegPic* draw_old_rp = nullptr;
  bool operator==(const tBflag&) const = default;
};
// The battle flags 1 to nbflags; element 0 holds no flag.
extern parray<tBflag, 0, maxbflags> bflags;
extern std::int32_t nbflags;
extern std::int32_t bflagsid;  // the last flag id given

inline constexpr std::int32_t maxvlajecek = 100;
enum class tTypVlajecek : std::uint8_t { normal };
struct TVlajecka {
  std::int32_t x = 0, y = 0;
  tTypVlajecek typ = tTypVlajecek::normal;
  bool operator==(const TVlajecka&) const = default;
};
extern parray<TVlajecka, 0, maxvlajecek> vlajecky;
extern std::int32_t nvlajecek;
extern std::int32_t mvlajecek;

// ---- Bases and resource pools ----------------------------------------------------------

inline constexpr std::int32_t maxbases = 50;
inline constexpr std::int32_t maxpools = 50;
inline constexpr int nmats = 3;

struct tpower {
  std::int32_t need = 0, needmax = 0, prod = 0, prodmax = 0;
  std::uint8_t percent = 0;
};
struct tpool {
  std::uint8_t side = 0;
  parray<std::int32_t, 1, nmats> mats;  // 1 crates, 2 oil, 3 veverovo
  tpower power;
  // Material-change marks of the stock: set to MatDiff when a store of the
  // pool's base takes a heavy hit.
  parray<std::int32_t, 1, nmats> mats_changed;
};
struct tbase {
  std::uint8_t side = 0;
  tpool* pool = nullptr;
  TKQBuilding* depot = nullptr;  // the building that founded the base
};
// Dense lists: entries 1 to the count are in use.
extern parray<tbase*, 1, maxbases> bases;
extern std::int16_t nbases;
extern parray<tpool*, 1, maxpools> pools;
extern std::int16_t npools;
extern bool sepbases;  // every store building founds a base of its own
extern bool seppools;  // every base has a pool of its own
// The amount offset of material stocks, 0 unless the simulation sets it.
extern std::int32_t MatDiff;

// ---- Environment objects and crates -------------------------------------------------

struct tprekazka;  // an environment object
inline constexpr std::int32_t maxprekazek = 50000;
extern parray<tprekazka*, 1, maxprekazek> prekazky;
extern std::int32_t nprekazek;

// The crates on the map, newest first.
struct tjednabedna {
  TKQUnit* obj = nullptr;
  tjednabedna* next = nullptr;
};
extern tjednabedna* seznam_beden;

// ---- Map colours ---------------------------------------------------------------------

// The water colour of the map, a pixel in the current 16-bit format; 0
// until a map's game definitions set it.  The water-blending blitters read it.
extern std::uint16_t barva_vody;

// ---- Unit processing and creation ----------------------------------------------------

// A unit whose destruction is put off while the simulation processes it,
// and the number of a destruction asked for meanwhile.
extern std::int32_t NoDestroyUnit;
extern std::int32_t WillBeDestroyed;
// A unit was created, destroyed or changed: the interface renews its unit
// lists.
extern bool jednotky_zmeneny;
extern bool loading;            // a map or saved game is loading
extern bool ignore_linking;     // extensions are not linked to factories
extern bool DisableExclamations;
// Lets a forced remark through while DisableExclamations is set.
extern bool SpecEnableExclamations;

// The scratch units: the interface copies a unit into the one of its kind
// to try a change out.  Number 0, never in the table.
extern TKQHuman* fictive_human;
extern TKQVehicle* fictive_vehicle;
extern TKQBuilding* fictive_building;
extern TKQUnit* fictive_unit;

// ---- Mission and interface state -----------------------------------------------------

extern std::int32_t game_difficulty;  // 2
extern std::int32_t max_skipped;      // 15
extern std::int32_t maxbuildings;     // 100: the highest building type the queries accept
extern std::string TextFiles;         // "Texts.txt"
extern std::string akt_camp;          // "Am"
extern parray<std::string, 0, 4> camp_names;
extern parray<std::string, 1, 20> mission_names;
extern parray<std::int32_t, 1, 27> anim_nfazi;  // phases of the animations
extern parray<std::int32_t, 1, 10> npref;
// The job letters of each class type, in the order they are tried; the
// first npref[t] of them count.
extern parray<std::string, 1, 10> prefukoly;

extern std::int32_t mission_number;
extern std::int32_t mission_campaign;
extern std::string mission_name;                      // path below the Missions folder
extern std::vector<std::u16string> mission_strings;   // the mission's text lines
extern parray<std::u16string, 0, 2> MissionBriefing;  // the three briefing texts
// A pending centring of the view on a unit (0 none) or a hex (-1 none).
extern std::int32_t center_on_unit, center_on_x, center_on_y;
// The per-side defaults of the unit switches (`options`), sides 0..8.
extern parray<toptions, 0, 8> goptions;
extern bool ingame_video;
extern bool stop_talking;
extern bool stop_action;
extern std::int32_t end_of_mission;
extern bool end_the_mission_allowed;
extern bool dialogue_skipped;
extern std::int32_t last_title_ident;
extern std::int32_t last_title_unit;
extern bool last_title_radio;
extern std::string last_title;
// The unit whose scripted line plays now; its exclamations keep quiet meanwhile.
extern std::int32_t last_unit_say_velm;
// Units make no voice exclamations while the script has switched them off.
extern bool VelmDisableExclamations;
// Exclamations may sound during in-game videos and while the script
// silences units (stop_talking); false from the mission start.
extern bool ExclamationsInVideo;
// A map change a script asked for: the mission (path below the Missions
// folder) the game screen starts at its next idle pass; empty for none.
// tmp_global_data_saved: the campaign store waits in the profile's
// TempSaves\tmp.txt for the next mission; carried_campaign_save: the file
// name of the campaign save current when the change was asked for.
extern std::string change_map_request;
extern bool tmp_global_data_saved;
extern std::string carried_campaign_save;

// The radio and chat message lines of the interface.
struct tvypis {
  bool v = false;  // shown
  std::u16string t;
};
extern parray<tvypis, 1, 5> rumvypis;
extern parray<tvypis, 1, 5> chatvypis;

// The interface's hint hook (text, display time, to the console); the game
// screen sets it.
using TSIHProc = void (*)(const std::u16string& text, std::int32_t time, bool to_console);
extern TSIHProc SIH_Proc;

// ---- Multiplayer -----------------------------------------------------------------

extern std::int32_t TeamCount;
extern std::int32_t SideCount;
extern std::int32_t CBSideCount;
extern std::int32_t TotalAssignedSides;
extern parray<std::int32_t, 1, 8> Multiplayer_score;  // per side 1..8
extern std::int32_t multigametype;  // 1

// ---- Profile -----------------------------------------------------------------------

extern std::u16string RealProfile;  // the active player profile
extern parray<std::string, 1, 21> pov_fnames;  // clothing picture prefixes by class

// ---- Operations --------------------------------------------------------------------

// Technologies defined for sides 1 to 8, all enabled and not researched;
// every restriction set; no artefact technology or use.
void init_techs();
// A side is friend to itself, side 0 neutral to all and all neutral to it,
// every other pair enemies; allied victory for all.
void init_attitudes();
// No special markers.
void init_specs();
// Sides 1 to 8 active, each with its own fog, fog on.
void init_side_fog();

// The players of a side (their Color) in multiplayer: their names joined
// with " + ", "-" when none; in single player the profile's name.
std::string get_multiplayer_player_name(std::int32_t side);
// The position (1 for the first) of the side's first player, 1 when none;
// in single player the side itself.
std::int32_t get_multiplayer_player_Num(std::int32_t side);
// AvatarSex + 1 of the side's first player, 0 when none; in single player
// the side itself.
std::int32_t get_multiplayer_player_Sex(std::int32_t side);
bool get_multiplayer_player_IsSpec(std::int32_t side);
bool get_multiplayer_player_IsDedi(std::int32_t side);
bool get_multiplayer_player_IsComp(std::int32_t side);

// The sides of the debriefing: the local player's, and in multiplayer
// every side that a player took.
void InitDebriefingSides();

// Shows a hint on the interface when no player is set or the side is the
// local player's.
void SetInterfaceHint(std::int32_t side, std::int32_t text_number, std::int32_t time, bool to_console);
void SetInterfaceHint(std::int32_t side, const std::u16string& text, std::int32_t time, bool to_console);

// "normal\" without a mod, else the mod's folder and "\".
std::string ProfileModDir();
// ProfileModDir followed by the profile's name.
std::u16string Profile();
// The profile's name.
std::u16string Profile2();
// Makes a profile the active one: remembered in the common options and the
// profile's options opened.
void SwitchProfile(const std::u16string& name);

// The clothing picture prefix of a class; "sol" outside 1 to 21.
std::string Getpov_fnames(std::int32_t class_number);

// The campaign of the current mission.
std::int32_t GetMissCamp();

// Every world-state global to its start value (the unit table aside).
void init_world_globals();

}  // namespace world
