// Game rules (module UGameInit): the records that the rules files fill, and
// the reading of the rules files.
//
// The rules of the game are not compiled in.  At engine start read_gameinit
// reads 22 text files from data\gameinit\ in a fixed order and then six
// UTF-16 name files; every other subsystem reads the filled records until
// the engine closes.  In the multiplayer and skirmish modes a file of the
// same name under data\multiplayer\gameinit\ (or data\skirmish\gameinit\)
// takes the place of the base file when the mod allows separate files, and
// a mod replaces any file by carrying it (the lookup helpers ask the mod's
// layer first).
//
// A rules file is GAMEINIT, sections, END_OF_GAMEINIT.  A section is its
// word, keywords with a fixed number of values each, and END_OF_ + its word
// (BUILDINGS_ANIM alone ends with END_BUILDINGS_ANIM).  Any section may
// stand in any file; the file order decides which later section overwrites
// an earlier one.  Numbered entries are chosen by an entry keyword (SIDE 3,
// BUILDING 12), which resets the fields its section lists; every other field
// keeps its value, so reading the rules again in another mode overlays the
// new files on the old data.
//
// The section words are looked up in one sorted table (ugameinit_sections.cpp);
// each section's reader lives in a file of its own and reads from the one
// open rules file `f`.  An error stops the reading with EReadException:
// the text, " (at line N)", and the file's name in front.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/pmod.h"
#include "foundation/ufiles.h"
#include "world/bldanim.h"
#include "world/udatstr_types.h"

namespace world {

// Three signed damages: against people, vehicles and buildings.
using tdamage = parray<std::int32_t, 1, 3>;

// A hex offset.
struct tshortpoint {
  // Hex.
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const tshortpoint&) const = default;
};

// A list of hex offsets (a footprint, entrances, a laser path).  `points`
// holds `count` offsets; it is empty when `count` is 0 or less.
struct thexshape {
  std::int32_t count = 0;
  std::vector<tshortpoint> points;
  bool operator==(const thexshape&) const = default;
};

// One attack: embedded in person classes, buildings and vehicle weapons.
// Triples are indexed 1 people, 2 vehicles, 3 buildings.
struct tdefattack {
  std::int32_t minrange = 0;       // hexes; 0 when not given
  std::int32_t maxrange = 0;  // greatest range in hexes
  // Damage triple: 1 against people, 2 against vehicles, 3 against buildings (damagetype_*).
  tdamage damage;
  parray<std::int32_t, 1, 3> efficiency;  // efficiency triple, same indexing
  std::int32_t firing_time = 0;    // FREQUENCY, first value
  std::int32_t aiming_time = 0;    // FREQUENCY, second value
  std::uint8_t anim_count = 0;  // first animation value of the attack (ANIM), read by the drawing
  std::uint8_t anim_type = 0;      // attack type, typutoku_* of the unit module
  std::uint8_t anim_file = 0;  // third animation value (ANIM)
  bool attackGround = false;       // may target a hex of the ground
  std::uint8_t render_type = 0;    // how a person's firing is drawn
};

// A colour written in hexadecimal: lowest byte red, then green, then blue.
using TColor = std::int32_t;

// ---- OBJECTS, SIDES, GROUNDS, GRASS ---------------------------------------

struct tdefobjects {
  std::string OBJECT_LABEL, XCOORD_LABEL, YCOORD_LABEL, DIRECTION_LABEL, FRAME_LABEL,
      RANDOM_LABEL;
};
extern tdefobjects defobjects;

struct tdefside {
  std::string name;
  TColor color = 0;          // recolours the side's pictures
  TColor minimap_color = 0;
  TColor text_color = 0;     // texts naming the side, selection of its buildings
  std::int32_t default_nation = 0;  // -1 for none
};
struct tdefsides {
  std::string SIDE_LABEL;  // label of the section
  parray<tdefside, 0, 8> sides;  // one entry per side number 0..8
};
extern tdefsides defsides;
extern std::int32_t nsides;  // highest side number defined

// The action table of a ground kind; nothing fills it.
struct tactiondata {
  std::array<std::uint8_t, 65536> data;
};
struct tdefground {
  std::string name;
  TColor dummy_color = 0;    // minimap terrain and ground overview
  tactiondata* actions = nullptr;
};
struct tdefgrounds {
  std::string GROUND_LABEL;  // label of the section
  parray<tdefground, 1, 20> grounds;  // one entry per ground kind
};
extern tdefgrounds defgrounds;
extern std::int32_t ngrounds;

// Movement-cost multiplier of each ground kind (0: impassable for people),
// applied by the movement-cost queries; the GROUNDS section may set any
// entry.  Starts as 1, 1, 0, 0, 2, 0, 1, 3 and 1 for kinds 9 to 20.
extern parray<std::int32_t, 1, 20> nartab;
inline constexpr std::array<std::int32_t, 20> kStartNartab = {1, 1, 0, 0, 2, 0, 1, 3, 1, 1,
                                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

struct tdefgrasstype {
  std::string name;                        // may be a multi-language text
  parray<std::uint8_t, 1, 2> count;        // pictures: 1 untrampled, 2 trampled
  // Picture set names: [1] untrampled, [2] trampled.
  parray<parray<ShortString<16>, 0, 15>, 1, 2> symbols;
  std::uint8_t R = 0, G = 0, B = 0;  // colour of the grass kind for its palette
};
struct tdefgrass {
  parray<tdefgrasstype, 1, 10> types;
};
extern tdefgrass defgrass;
extern std::int32_t ngrasstypes;

// ---- NATIONS, PEOPLE ---------------------------------------------------------

struct tdefnation {
  std::string name;    // multi-language text; read_nation compares CleanName of it
  std::string symbol;
};
struct tdefnations {
  std::string NATION_LABEL;  // label of the section
  parray<tdefnation, 0, 3> nations;
};
extern tdefnations defnations;
extern std::int32_t nnations;  // highest nation number defined

// A person class (profession).  Pictures and fall directions are per
// nation 0..3 and gender 1..2.
struct tdefclass {
  std::string name;  // class name; also copied into the class-name list professions_fnames at the same index
  std::int32_t class_type = 0;   // the skill 1..4 that counts double
  std::int32_t nation = 0;       // -1: none; pictures then given for nations 1..3
  // Picture set names by nation 0 to 3 and gender 1 to 2.
  parray<parray<std::string, 1, 2>, 0, 3> symbols;
  parray<parray<bool, 1, 2>, 0, 3> defined;  // the picture set exists
  // Bonuses added to the person's defence, speed and sight.
  std::int32_t armor_bonus = 0, speed_bonus = 0, sight_bonus = 0;
  // Values shown with the bonuses in the person's info panel.
  std::uint8_t armor_bonus_desc = 0, speed_bonus_desc = 0, sight_bonus_desc = 0;
  // Number of animation pictures of the class, read when its pictures are prepared and drawn.
  std::int32_t anim_count = 0;
  // Directions in which a dying person of that nation and gender falls.
  parray<parray<std::int32_t, 1, 2>, 0, 3> fall_dirs;
  std::int32_t attacks = 0;      // attack modes in use, 1..3
  parray<tdefattack, 1, 3> attack;  // the attack modes
  std::int32_t sel_ox = 0, sel_oy = 0;  // offset of the selection mark
  std::string sound_name;  // sound of the class
  bool sound_cycle = false;  // the sound loops
  bool head = false;  // flag of the class; true unless the file says otherwise
  std::string customsound;       // replaces the person's name when exclamations are chosen
  std::int16_t height = 0;  // height of the person, used for example as the height of a laser's origin
  std::string icon;              // picture name for generated faces
  std::int32_t class_override = 0;   // classes 22 and above: the built-in class they act as
  std::int32_t PayloadOverride = 0;  // payload override of the class's attacks (GetPayloadOverride)
  std::int32_t commbuttonpage = 0;  // -1: the default page
};
struct tdefhumancolor {
  std::string name;
};
struct tdefgender {
  std::string name, symbol;
};
struct tdefattribute {
  std::string name;
};
struct tdefskill {
  std::string name;
};
struct tdefhuman {
  std::string HUMAN_LABEL, NAME_LABEL, DESCRIPTION_LABEL;  // labels
  std::int32_t sight = 0;  // sight value of the section
  std::string COLORS_LABEL;  // label
  parray<tdefhumancolor, 1, 2> colors;  // names of the two person colours; counter nhumancolors
  std::string CLASS_LABEL;  // label
  parray<tdefclass, 1, 99> classes;  // the person classes; counter nclasses
  std::string GENDER_LABEL;  // label
  parray<tdefgender, 1, 2> genders;  // counter ngenders
  std::string ATTRIBUTES_LABEL;  // label
  parray<tdefattribute, 1, 2> attributes;  // 1 strength, 2 speed
  std::string SKILLS_LABEL;  // label
  parray<tdefskill, 1, 4> skills;  // names of the four skills; counter nskills
};
extern tdefhuman defhumans;
extern std::int32_t nhumancolors, nclasses, ngenders, nattributes, nskills;

// The class names by class number, for the unit model.
extern parray<std::string, 1, 99> professions_fnames;

// Building types: `buildings` holds the indices 0 to maxbuildings once the
// table is sized; until then it is empty.
// A cleared entry is all zeros.
struct tdefbuilding {
  std::string NAME;  // name of the building type
  std::string ident;  // identifier word of the type
  std::uint8_t nation = 0;         // 0 nature, 1 American, 2 Arabian, 3 Russian
  std::int32_t kind = 0;           // b_* of the scripts, 0..39
  bool pristavek = false;          // an extension (kind 16..25)
  // Kind, -1 for none.
  std::int32_t upgraded_from = 0;
  std::int32_t upgraded_to = 0;
  parray<std::int32_t, 1, 3> material;  // 1 crates, 2 oil, 3 veverovo
  std::int32_t energy = 0;  // power value of the type
  std::int32_t defend = 0;  // defence value
  bool canattack = false;  // the type has a weapon attack
  tdefattack attack;  // the attack
  std::int32_t time = 0;           // construction time
  std::uint8_t tech = 0;           // technology needed
  std::uint8_t humans = 0;         // people it takes in; 0: none may enter
  std::uint8_t size = 0;  // size; always 0: no keyword fills it
  bool obstacle = false;           // for the line-of-fire tests
  std::int32_t flek_type = 0;      // ground patch under the building
  thexshape shape;  // hex footprint: a count and that many hex offsets, each two 16-bit signed integers
  thexshape entrances;  // entrance hexes, same form
  std::int32_t build_phases2 = 0;  // construction phases
  std::int32_t sel_ox = 0, sel_oy = 0;  // offset of the selection mark
  std::int32_t anim_cfg_done = 0;  // animation configuration flag
  std::int32_t nphases = 0;  // number of animation phases
  tdbphases phases;  // animation phases
  bool SingleDirection = false;  // the type exists in one direction only
  std::uint8_t sight = 0;  // sight range
  std::int16_t height = 0;  // height of the building
  std::int16_t spawnondeath = 0;   // what the building leaves when destroyed
  std::uint8_t spawnondeathcount = 0;  // how many of it
  std::int16_t weapon = 0;         // the building's own weapon, 0 for none
  std::string icon;  // icon picture name
  std::uint8_t repair = 0;  // repair value, 100 unless given
  std::int32_t commbuttonpage = 0;  // -1: the default page
};
// A picture file of the effects that building animations play; efmode 0 N,
// 1 P, 2 K.
struct tdefbuildingefect {
  std::int32_t efmode = 0;
  std::string filename;
};
struct tdefbuildings {
  std::string BUILDING_LABEL;
  std::string symbol;
  std::vector<tdefbuilding> buildings;
  parray<tdefbuildingefect, 0, 300> efects;
};
extern tdefbuildings defbuildings;
extern std::int32_t nbuildings;  // highest building number read

// The definition of building number druh; none outside the table.
const tdefbuilding* building_def(std::int32_t druh);

// ---- Rules modes and files ----------------------------------------------------

// The mission is not part of a campaign (set when a mission description is
// loaded).  With Multiplayer (world/udatstr_globals.h) it picks the rules mode.
extern bool skirmish;

// The rules modes: 0 campaign and single missions, 1 multiplayer, 2 skirmish.
inline constexpr std::uint8_t kRulesCampaign = 0, kRulesMultiplayer = 1, kRulesSkirmish = 2;

// The mode for which the rules were last read; the engine start sets it
// just before read_gameinit.
extern std::uint8_t GameInit_LastMode;
// Whether the multiplayer and skirmish modes may have rules files of their
// own (the default game: true; a mod: its setting, default false).
using foundation::GameInit_Separate_Files;
// Language letter of get_string.
extern char lang;

// The rules files in reading order (".txt"), and the name files (".wri");
// the seventh name file, BioComp, is listed but not read.
inline constexpr std::array<std::string_view, 22> GameInitFiles = {
    "objects",      "sides",          "grounds",          "grass",      "nations",
    "buildings",    "people",         "vehicles",         "env_shapes", "environments",
    "micrologic",   "technologies",   "buildings_anim",   "buildings_efects",
    "shapes",       "bio",            "upgrades",         "explosions", "exclamations",
    "voices",       "music",          "game"};
inline constexpr std::array<std::string_view, 7> UnicodeGameInitFiles = {
    "Exclamations", "TechNames", "BuildNames", "PeopleNames", "BonusNames", "VehicleNames", "BioComp"};
inline constexpr std::size_t kReadUnicodeGameInitFiles = 6;

// The one open rules file, which every section reader reads, and the one
// open name file.
extern foundation::tsoubor f;
extern foundation::TUniSoubor flang;

// 1 with Multiplayer set, else 2 with skirmish set, else 0.
std::uint8_t GameInit_CurrentMode();

// The path under which a rules or name file is read: the mode folder when
// separate files are allowed and the game layers hold the file there, else
// data\gameinit\; with Localize, its language variant.
std::string get_gameinit_filename(std::string_view fname, bool Localize);

// Reads the 22 rules files in order, then the six name files.  A missing
// file reads nothing; an error leaves the data read so far and raises.
void read_gameinit();
// One rules file, by base name (".txt" added).
void read_specific_gameinit(std::string_view name);
// Reads the rules file already open in `f` (GAMEINIT up to END_OF_GAMEINIT)
// and closes it; errors get `name` in front of their text.
void read_open_gameinit(std::string_view name);
// One name file, by base name (".wri" added, localized).
void read_specific_unicodegameinit(std::string_view name);

// Releases the heap parts of the rules: building shapes and phases, and
// what the other sections hold.  nbuildings becomes 0.
void free_gameinit();

// The empty loading-phase handler.
void h(std::int32_t phase, const std::string& text);

// Module start: the records of this header at their start values, the
// files closed.  Module end: free_gameinit and the files closed.
void UGameInitInit();
void UGameInitDone();

// ---- Section dispatch ---------------------------------------------------------

// A section word and its reader; `release` (may be null) frees what the
// section holds on the heap, called by free_gameinit.
struct TGameInitSection {
  std::string_view word;
  void (*read)();
  void (*release)();
};
// A name file and its reader, which reads `flang`.
struct TGameInitNameFile {
  std::string_view name;
  void (*read)();
  void (*release)();
};
// The tables, sorted by word and name (ugameinit_sections.cpp).
std::span<const TGameInitSection> gameinit_sections();
std::span<const TGameInitNameFile> gameinit_name_files();
// The entry of an exact word; null for none.
const TGameInitSection* find_gameinit_section(std::string_view word);
const TGameInitNameFile* find_gameinit_name_file(std::string_view name);

// ---- Reading helpers of the section readers ---------------------------------

// Closes `f` and raises EReadException: message + " (at line N)".
[[noreturn]] void read_error(const std::string& message, std::int32_t line);
// read_error of "Unexpected identifier " + word + " in " + section at f.line.
[[noreturn]] void read_unexpected(std::string_view word, std::string_view section);
// A word for a message: the end-of-file word reads "<end of file>".
std::string message_word(std::string_view word);

// The next word, integer, hexadecimal integer and real of `f`.  A value that
// is no number is a read error at its line.
std::string read_word();
std::int32_t read_int();
std::int32_t read_hexa();
double read_real();
// An integer within lo..hi; outside it, the read error
// "Range check error: <keyword> <value> in <section> is outside lo..hi".
std::int32_t read_int_in(std::int32_t lo, std::int32_t hi, std::string_view keyword,
                         std::string_view section);
inline std::uint8_t read_byte(std::string_view keyword, std::string_view section) {
  return static_cast<std::uint8_t>(read_int_in(0, 255, keyword, section));
}
inline std::int16_t read_int16(std::string_view keyword, std::string_view section) {
  return static_cast<std::int16_t>(read_int_in(-32768, 32767, keyword, section));
}
// The range error for a value already read.
[[noreturn]] void range_error(std::int64_t value, std::int64_t lo, std::int64_t hi,
                              std::string_view keyword, std::string_view section);

// Skips a section that no reader knows: words up to END_OF_ + name.  At the
// end of the file instead: "Unknown identifier " + name at the line where the
// section began.
void read_unknown_section(std::string_view name);
// Skips words up to `end_word`; the end of the file first is
// "Unexpected identifier <end of file> in " + section.
void skip_words_to(std::string_view end_word, std::string_view section);

// Reads an attack block up to END_OF_ATTACK.  minrange, maxrange, anim_count,
// anim_type, render_type and attackGround start anew; the damage,
// efficiency, times and anim_file keep their values.  `context` names the
// section in errors ("<context> ATTACK").
void read_defattack(tdefattack& attack, std::string_view context);

// The current language's part of a multi-language text such as
// E(Tank)C(Tanky): after lang + "(", else after the first "(", up to the
// next ")" or the end; a text without "(" is returned whole.
std::string get_string(std::string_view s);

}  // namespace world

// The records of the sections with headers of their own, so that this header
// gives every rules record.
#include "world/ugameinit_vehicles.h"
