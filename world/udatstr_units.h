// The unit classes and the unit table (module UDatStr).
//
// Every person, vehicle, building and crate of a game is a TKQUnit or one of
// its subclasses TKQHuman, TKQVehicle and TKQBuilding.  The simulation, the
// path search, scripts, saves, drawing, the interface and multiplayer read
// and write these objects directly, so their fields are the common
// vocabulary of the game; the fields keep their declared widths.
//
// The fields of each class live in a plain record (TKQUnitData and the
// three subclass records) from which the class derives.  Clear assigns a
// fresh record, so every field is cleared and none can be forgotten; Clear
// frees nothing: shapes, palettes, the portrait and the task list that a
// unit owns are only forgotten, their owners free them first.
//
// Units of the game are reached through the table `jednotky` by their
// number 1 to 20000; the number is a unit's identity in order messages,
// scripts, saves and replays.  Numbers are handed out in increasing order
// (FindFreeUnitSlot) and reused only once `njednotek` has reached 20000.
// Crates (number -1), the fog-of-war copies of buildings and the scratch
// units (number 0) live outside the table.
//
// Units, the table and its counters belong to the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/udatstr_activities.h"
#include "world/udatstr_pictures.h"
#include "world/udatstr_types.h"
#include "world/ugameinit.h"
#include "world/unitlinks.h"

namespace simulation {
struct tukol;  // a node of a unit's task list
}
namespace ai {
struct tzadost;  // a path request
}

namespace world {

class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;

// ---- Vocabulary of the unit module ---------------------------------------------

// Unit kinds (FTyp).
inline constexpr std::uint8_t typ_human = 1;
inline constexpr std::uint8_t typ_vehicle = 2;
inline constexpr std::uint8_t typ_building = 3;
inline constexpr std::uint8_t typ_unit = 4;  // a crate

inline constexpr int maxjednotek = 20000;  // unit numbers 1 to 20000
inline constexpr std::int16_t full_health = 1000;
inline constexpr std::int32_t hranice_umirani = 250;  // health at which a unit is dying

// Indices of a damage triple.
inline constexpr int damagetype_peoples = 1;
inline constexpr int damagetype_vehicles = 2;
inline constexpr int damagetype_buildings = 3;

// Attack types.
inline constexpr std::uint8_t typutoku_hlavicka = 0;
inline constexpr std::uint8_t typutoku_kulomet = 1;
inline constexpr std::uint8_t typutoku_delo = 2;
inline constexpr std::uint8_t typutoku_puska = 3;
inline constexpr std::uint8_t typutoku_bazuka = 4;
inline constexpr std::uint8_t typutoku_pistole = 5;
inline constexpr std::uint8_t typutoku_minomet = 6;
inline constexpr std::uint8_t typutoku_raketomet = 7;
inline constexpr std::uint8_t typutoku_laser = 8;
inline constexpr std::uint8_t typutoku_multiarrow = 9;
inline constexpr std::uint8_t typutoku_flame = 10;
inline constexpr std::uint8_t typutoku_close = 11;
inline constexpr std::uint8_t typutoku_bulldozer = 12;
inline constexpr std::uint8_t typutoku_mina = 13;
inline constexpr std::uint8_t typutoku_crane = 14;
inline constexpr std::uint8_t typutoku_SpaceShifting = 15;
inline constexpr std::uint8_t typutoku_TimeShifting = 16;
inline constexpr std::uint8_t typutoku_DoubleLaser = 17;
inline constexpr std::uint8_t typutoku_TimeLapser = 18;
inline constexpr std::uint8_t typutoku_Kamikaze = 19;
inline constexpr std::uint8_t typutoku_Contamination = 20;
inline constexpr std::uint8_t typutoku_TimeSlowDown = 21;
inline constexpr std::uint8_t typutoku_SelfDestruction = 22;
inline constexpr std::uint8_t typutoku_VeverovoRocket = 23;
inline constexpr std::uint8_t typutoku_VeverovoExplosion = 24;
inline constexpr std::uint8_t typutoku_VeverovoExplosion_Contamination = 25;
inline constexpr std::uint8_t typutoku_Dismantle = 26;
inline constexpr std::uint8_t typutoku_OilBarrel = 27;
inline constexpr std::uint8_t typutoku_DoubleLaser2 = 28;
inline constexpr std::uint8_t typutoku_puskalaser = 29;

// Wheel kinds of the wheel and track pictures.
inline constexpr std::int32_t wheeltype_wheel = 1;
inline constexpr std::int32_t wheeltype_track = 2;
inline constexpr std::int32_t wheeltype_special = 3;
inline constexpr std::int32_t wheeltype_hover = 4;

// Vehicle controls (controler).
inline constexpr std::uint8_t controler_human = 1;
inline constexpr std::uint8_t controler_radar = 2;  // remote control
inline constexpr std::uint8_t controler_computer = 3;
inline constexpr std::uint8_t controler_desertrider = 4;
inline constexpr std::uint8_t controler_apeman = 5;

// Engines (motor).
inline constexpr std::uint8_t motor_spalovaci = 1;  // combustion
inline constexpr std::uint8_t motor_solarni = 2;
inline constexpr std::uint8_t motor_veverovy = 3;

// Vehicle types of a chassis (typ_vozidla).
inline constexpr std::uint8_t typvozidla_kombinovane = 1;  // an assembled vehicle
inline constexpr std::uint8_t typvozidla_behemoth = 2;
inline constexpr std::uint8_t typvozidla_zvire = 3;  // a ridden animal

// Movement types of a chassis (typ_pohybu).
inline constexpr std::uint8_t movement_Wheeled = 1;
inline constexpr std::uint8_t movement_Tracked = 2;
inline constexpr std::uint8_t movement_HalfTracked = 3;
inline constexpr std::uint8_t movement_Foot = 4;
inline constexpr std::uint8_t pohyb_specialni_kola = 5;
inline constexpr std::uint8_t pohyb_specialni_pasy = 6;
inline constexpr std::uint8_t movement_Hover = 7;
inline constexpr std::uint8_t movement_Behemoth = 8;
inline constexpr std::uint8_t movement_Behemoth2 = 9;

// Trample types of a chassis.
inline constexpr std::uint8_t trampletype_trike = 1;
inline constexpr std::uint8_t trampletype_small = 2;
inline constexpr std::uint8_t trampletype_big = 3;
inline constexpr std::uint8_t trampletype_behemoth = 4;
inline constexpr std::uint8_t trampletype_hover = 5;
inline constexpr std::uint8_t trampletype_mastodont = 6;

// Rotation types of a weapon.
inline constexpr std::uint8_t rotatetype_firm = 1;
inline constexpr std::uint8_t rotatetype_limited = 2;
inline constexpr std::uint8_t rotatetype_free = 3;
inline constexpr std::uint8_t rotatetype_free_gyro = 4;
inline constexpr std::uint8_t rotatetype_bulldozer = 5;
inline constexpr std::uint8_t rotatetype_head = 6;
inline constexpr std::uint8_t rotatetype_rotate = 7;

// Discharge types of a weapon.
inline constexpr std::uint8_t dischargetype_r2 = 1;
inline constexpr std::uint8_t dischargetype_r3 = 2;
inline constexpr std::uint8_t dischargetype_k6 = 3;

// Nations (narod).
inline constexpr std::uint8_t nation_nature = 0;  // animals and nature's vehicles
inline constexpr std::uint8_t nation_american = 1;
inline constexpr std::uint8_t nation_arabian = 2;
inline constexpr std::uint8_t nation_russian = 3;

// Skills: the index of a person's skills, bskills, experiences and limits.
inline constexpr int skill_combat = 1;
inline constexpr int skill_engineering = 2;
inline constexpr int skill_mechanical = 3;
inline constexpr int skill_scientific = 4;

// Material numbers (CrateType, conese, Kolik_ceho_veze).
inline constexpr int mat_none = 0;
inline constexpr int mat_cans = 1;
inline constexpr int mat_oil = 2;
inline constexpr int mat_dodireza = 3;  // veverovo
inline constexpr int mat_artefact = 4;

// Per-unit switches: the index of `options` (and of the per-side defaults).
enum OptionType : std::uint8_t {
  OT_CombatCmb,
  OT_CombatSci,
  OT_CombatEng,
  OT_CombatMch,
  OT_CombatVeh,
  OT_BuildEng,
  OT_ResearchSci,
  OT_ManufactureMch,
  OT_RepairMch,
  OT_RepairEng,
  OT_HealSci,
  OT_FuelVeh,
  OT_GlobalSwitch,
  OT_OPTIONTYPE_END,
};
using toptions = parray<std::uint8_t, OT_CombatCmb, OT_OPTIONTYPE_END>;

using tunitident = ShortString<12>;
using TMaterial = parray<std::int32_t, 0, 4>;  // 0 total, 1 cans, 2 oil, 3 veverovo, 4 artefact
using TPortraitFlashState = parray<std::uint32_t, 1, 4>;  // ms times; 1 is the last hit

// A laser link: the partner's number (0 for a free slot) and the hexes of
// the beam between the two.
struct TLaserPath {
  std::int32_t Laser = 0;
  thexshape* Path = nullptr;
  bool operator==(const TLaserPath&) const = default;
};

// ---- Fields ----------------------------------------------------------------------

struct TKQUnitData {
  // The first two lines of a record hold what the walks over the whole
  // unit table and the step prices read.  The first: kind, side, and the
  // references to other units that a destruction clears.
  std::uint8_t FTyp = 0;  // unit kind 1 to 4 (table above)
  // The unit stands on the hex map (false while inside a vehicle or building, or not yet placed).
  bool placed = false;
  // Unit number: its index in jednotky (1 to 20000); -1 for a crate; 0 for an object outside the table.
  std::int16_t cislo = 0;
  std::uint8_t strana = 0;  // side 0 to 8; 0 is nobody's side
  std::uint8_t narod = 0;  // nation; 0 is nature (animals, nature's vehicles)
  std::uint8_t smer = 0;  // facing, one of the six hex directions 0 to 5
  // Size: 0 means the unit occupies the hex shape tvar (buildings); people have 1, or 2 when crawling or of
  // class 14 or 21; crates 1; vehicles take the unit size of their chassis.
  std::uint8_t velikost = 0;
  simulation::tukol* ukol = nullptr;  // first node of the unit's task list; owned by the unit
  UnitLink<LinkKind::attack> AttackTarget;  // current attack target
  UnitLink<LinkKind::activity> cilcinnosti;  // target unit of the current activity
  UnitLink<LinkKind::patient> je_cilem;  // unit that has this unit as its target
  UnitLink<LinkKind::transport> transport;  // transporting unit
  // Home hex; (-1, number of the carrier) for a unit created inside a vehicle or building.
  HomeCoord<false> domovx;
  // Home hex; (-1, number of the carrier) for a unit created inside a vehicle or building.
  HomeCoord<true> domovy;
  // The second: place, health, the dying and activity state, the target
  // ratings, what a unit on a hex adds to a step's price, the sight counts,
  // and the selection and the flash of a hit that every tick reads.
  std::int32_t xs = 0, ys = 0;  // hex position
  std::int32_t health = 0;  // hit points
  // State values of the activity; for a crate stav1 is the amount and stav2 the tick at which it materialises
  // (-1 when present).
  std::int32_t stav1 = 0;
  std::int32_t umira = 0;  // dying counter; 0 while alive
  tactivity activity;  // current activity code
  parray<std::int16_t, 0, 8> Nevhodnost_cile;  // unsuitability as a target, per side; -1 at creation
  std::int16_t maxhealth = 0;  // full hit points (1000 for people, vehicles and buildings, 200 for crates)
  std::uint8_t zavazeni = 0;  // how the unit is in the way of others (1 to 4; 4 at creation)
  std::uint8_t viditelnost = 0;  // visibility
  bool nadvou = false;  // the unit stands across two hexes during a step
  bool Sleep = false;  // the unit sleeps
  parray<std::uint8_t, 0, 8> kdokolikvidi;  // per side, how many of that side's units see this unit
  std::uint8_t selected = 0;  // selection mark
  std::int32_t Flash = 0;  // millisecond time of the last hit
  tunitident ident;  // script identifier of the unit; empty for none
  std::int32_t dluh = 0;  // damage balance kept by the combat code: lowered by damage from friendly sides
  thexshape* tvar = nullptr;  // hex shape the unit occupies (buildings); owned by the unit when velikost is 0
  std::int32_t rychlost = 0;  // speed
  std::int32_t obrana = 0;  // defence
  std::int32_t dohled = 0;  // sight range
  tdamage utok;  // attack damage values (for an oil-barrel crate the blast damage)
  std::uint8_t typ_utoku = 0;  // attack kind
  std::uint8_t min_dosah_utoku = 0, max_dosah_utoku = 0;  // minimum and maximum attack range
  std::int32_t AttackTargetID = 0;  // number of the attack target
  std::int32_t MistoUtokuX = 0, MistoUtokuY = 0;  // hex attacked when the target is a place
  std::uint8_t UseAttack = 0;  // attack mode in use
  bool odhrace = false;  // the current task list was given by the player; true at creation
  // Duration counter of the current idea; in a dead-person record, the number the person had.
  std::int32_t trvaninapadu = 0;
  std::int32_t plan = 0;  // plan state of the task list; 0 for a new list
  std::int32_t Expire = 0;  // nonzero: a pick-up task ends once nothing is left to pick up
  // The unit acts on its own when idle (true for new people and vehicles, false for buildings).
  bool freemode = false;
  std::int32_t remx = 0, remy = 0;  // remembered hex
  std::uint16_t remunit = 0;  // remembered unit number
  std::int32_t lastnahrx = 0, lastnahry = 0;  // last substitute hex; -1 when none
  std::int32_t stesk = 0;  // homesickness counter
  std::int32_t freeindex = 0, freedalka = 0;  // index and distance of the free-mode behaviour
  char freeukol = 0;  // task letter of the free-mode behaviour; a blank at creation
  std::int32_t macro = 0;  // number of the AI commander that owns the unit; 0 for none
  std::int32_t cincilx = 0, cincily = 0, cinparam = 0;  // target hex and parameter of the activity
  bool novacinnost = false;  // a new activity has to start
  std::int32_t nfazi = 0, faze = 0;  // number of phases of the activity and the current phase
  ai::tzadost* zadosti = nullptr;  // list of path requests the unit has made
  ai::tzadost* plnena_zadost = nullptr;  // request being fulfilled
  std::int32_t typanim = 0;  // animation kind
  // State values of the activity; for a crate stav1 is the amount and stav2 the tick at which it materialises
  // (-1 when present).
  std::int32_t stav2 = 0, stav3 = 0;
  std::int8_t ma_vlajecku = 0;  // the unit carries a flag marker
  std::int32_t dalsix = 0, dalsiy = 0;  // next hex of a movement
  std::uint8_t smerpoh = 0;  // direction of movement; 6 when not moving
  std::uint8_t dalsismer = 0;  // next facing
  std::int32_t nervozita = 0;  // nervousness
  std::uint8_t strileni = 0, nabijeni = 0;  // shooting and reloading state
  std::int8_t faze_strelby = 0;  // phase of the shot
  std::int8_t zbran_smer = 0;  // weapon direction in steps of a sixth of a hex direction (0 to 35)
  bool chce_strilet = false;  // the unit wants to shoot
  std::int32_t kdystrilel = 0;  // tick of the last shot
  std::int32_t kdo_postrelil = 0;  // number of the unit that last hit it; -1 for none
  std::int32_t kdy_postrelil = 0;  // tick of the last hit
  std::int8_t strana_postrelila = 0;  // side that last hit it; -1 for none
  // Laser links: each a laser number (integer) Laser and a reference Path to a thexshape.
  parray<TLaserPath, 1, 4> LaserPath;
  TPoint LapserPlaced;  // hex of the time-lapser marker
  float Time = 0;  // tick credit under time slow-down; the unit acts while it is at least 1
  std::uint8_t UnitDetected = 0;  // detection state
  std::uint8_t CrateType = 0;  // material of a crate: 0 none, 1 cans, 2 oil, 3 veverovo, 4 artefact
  std::int8_t CrateDX = 0, CrateDY = 0;  // offset of a predicted crate from its landing hex
  std::int32_t IdleTime = 0;  // ticks without work, reset by healing, repairing and building
  std::int32_t Testovaci = 0;  // placements minus removals; a check value of the map placement
  TPortraitFlashState FlashState;  // millisecond times of flash effects; element 1 is the time of the last hit
  std::int32_t activatetime = 0;  // when the unit was selected, saved with the selection
  std::uint8_t SelectedCount = 0;  // selection count
  std::int16_t formdx = 0, formdy = 0;  // offset in a formation
  bool changed = false;  // drawing must be renewed
  std::int32_t draw_x = 0, draw_y = 0;  // drawing position
  std::uint8_t draw_ss = 0;  // drawing state
  std::int16_t b_hx = 0, b_hy = 0;  // hex where the current step began
  std::uint8_t b_s = 0;  // facing at the beginning of the step
  std::int16_t e_hx = 0, e_hy = 0;  // hex where the current step ends
  std::uint8_t e_s = 0;  // facing at the end of the step
  std::int32_t b_x = 0, b_y = 0, e_x = 0, e_y = 0;  // pixel positions of the beginning and end of the step
  std::uint8_t old_c = 0;  // drawing state
  std::int32_t hlaven_draw_x = 0, hlaven_draw_y = 0, hlaven_draw_z = 0;  // drawing position of the gun barrel
  std::int32_t last_draw_xyz_update = 0;  // tick of the last barrel-position update; -1000 at creation
  // Current and previous drawing registrations (TRegPic objects) kept by the world drawing.
  pictures::TRegPic* draw_rp = nullptr;
  // Current and previous drawing registrations (TRegPic objects) kept by the world drawing.
  pictures::TRegPic* draw_old_rp = nullptr;
  std::int16_t cislicko = 0;  // small number shown with the unit
  // Handles of the unit's running sounds; -1 for none.
  std::int32_t zvuk = 0, zvukstrelby = 0, zvukSpec = 0, zvukSpec2 = 0;
  toptions options;  // per-unit switches (below)
  bool DeadUnit = false;  // the object is a dead-person record
  std::int32_t SortNumber = 0;  // sort key handed to the interface
  bool SelfDestruction = false;  // self-destruction is armed

  bool operator==(const TKQUnitData&) const = default;
};

// The record's table pointer takes the first 8 bytes of its first line.
static_assert(offsetof(TKQUnitData, domovy) + sizeof(std::int32_t) <= 64 - 8, "the first line overflows");
static_assert(offsetof(TKQUnitData, Flash) + sizeof(std::int32_t) <= 128 - 8, "the second line overflows");

struct TKQHumanData {
  // Read by the walks over the unit table, as the first fields above.
  UnitLink<LinkKind::inside> jeuvnitr;  // vehicle or building the person is in; nullptr outside
  UnitLink<LinkKind::tamer> Tamer;  // person taming this animal
  std::int32_t Slept = 0;  // sleep state
  ShortString<30> jmeno;  // name
  std::uint8_t pohlavi = 0;   // 1 male, 2 female
  std::uint8_t povolani = 0;  // class 1 to 99
  parray<std::int16_t, 1, 2> attr;  // attributes
  parray<std::uint8_t, 1, 4> skills;  // skill levels
  parray<std::uint8_t, 1, 4> bskills;  // base skill levels
  parray<std::int32_t, 1, 4> experiences;  // experience per skill
  parray<std::int32_t, 1, 4> limits;  // experience limit per skill; -1 for none
  std::uint8_t last_mission = 0;  // number of the last campaign mission the person took part in
  std::int32_t barvakuze = 0, barvavlasu = 0;  // skin and hair colour, taken from the portrait
  ShortString<8> colorkod;  // colour code taken from the portrait's signature
  std::uint8_t chlavy = 0;  // head variant, the digit value of the first character of colorkod
  std::int16_t dulezitost = 0;  // importance of the person (important characters)
  // Face kind: 0 random face from the seed, 1 face from a gallery, 2 face already generated.
  std::uint8_t typxichtu = 0;
  std::string galery;  // gallery name of a gallery face
  std::int32_t cxichtu = 0;  // face number within the gallery
  pictures::TXichtPortret* portret = nullptr;  // the person's portrait object; owned by the person
  std::int32_t randomseed = 0;  // seed of the random face
  std::int32_t specrate = 0;  // rate of the person's special work (the health a medic heals a tick)
  bool plizi = false;  // the person crawls
  std::int32_t conese = 0;  // material the person carries (0 none; 4 the artefact)
  std::int32_t koliknese = 0;  // amount carried
  std::int32_t cimbude = 0;  // what the person is to become (saved with the person)
  std::int32_t charge = 0;  // number of the mine the person has laid; the mine is removed with the person
  std::int32_t agresivita = 0;  // aggressiveness, -50 to 50
  std::uint8_t chovani = 0;  // behaviour state
  std::int32_t Ochoceni = 0;  // taming progress of an animal
  std::int32_t OldStrach = 0, OldDuvera = 0;  // previous fear and trust of an animal
  // Body animation: kind (1 at creation), direction, speed, duration.
  std::int8_t anim_telo = 0, anim_telo_smer = 0, anim_telo_rychlost = 0, anim_telo_doba = 0;
  bool leva_noha = false;  // left foot forward in the walk animation
  bool cil_lezi = false;  // the target lies down
  // Palettes of the body, the head and two further layers.
  tpal* telopal = nullptr;
  tpal* hlavapal = nullptr;
  tpal* padpal = nullptr;
  tpal* dummypal = nullptr;
  std::uint8_t jeuvnitrvidet = 0;  // the person can be seen while inside
  std::int32_t TrvaniUkolu = 0;  // duration of the current task
  std::uint8_t RemoteCount = 0;  // number of remote-controlled vehicles linked to the person
  std::int32_t Bezi = 0;  // running state
  char Herec = 0;  // actor letter of the person in dialogues
  std::uint8_t Voice = 0;  // voice number; 255 for none
  std::int32_t AktivniUtok = 0;  // active attack; 1 at creation
  std::int32_t cislo_stavby = 0;  // number of the building the person is constructing

  bool operator==(const TKQHumanData&) const = default;
};

struct TKQVehicleData {
  std::uint8_t podvozek = 0;   // chassis 1 to 100
  std::uint8_t motor = 0;  // engine: 1 combustion, 2 solar, 3 veverovo
  std::uint8_t controler = 0;  // control: 1 manual, 2 remote, 3 computer, 4 rider (mastodon), 5 apeman
  std::uint8_t zbran = 0;      // weapon 1 to 200
  std::uint8_t typ_vozidla = 0;  // vehicle type of the chassis: 1 ordinary vehicle, 2 behemoth, 3 animal
  std::uint8_t typ_pohybu = 0;  // movement type of the chassis
  // Number of turning phases: 24 for movement type 4, 36 for a behemoth, otherwise 16.
  std::uint8_t fazi_otaceni = 0;
  std::uint8_t druh_otaceni = 0;  // rotation type of the weapon
  std::int16_t zbran_rychlost = 0;  // weapon speed; -1 at creation
  std::int32_t obrazek = 0;  // picture number; 1 at creation
  TKQUnit* driver = nullptr;  // the person driving
  std::int32_t nastup_vystup = 0;  // boarding or alighting state
  TKQHuman* Remote_driver = nullptr;  // the person remote-controlling the vehicle
  std::int16_t zbran_cilsmer = 0;  // target direction of the weapon, in the steps of zbran_smer
  TMaterial Kolik_ceho_veze;  // cargo amount per material: 0 none, 1 cans, 2 oil, 3 veverovo, 4 artefact
  std::int32_t fuel = 0, maxfuel = 0;  // fuel and tank size
  bool out_of_fuel = false;  // the tank is empty
  // A behemoth's nine weapon parts; in a weapon part, element 1 references its behemoth.
  parray<TKQVehicle*, 1, 9> BehemothWeapons;
  std::int8_t WeaponDirection = 0;  // direction of a weapon part on its behemoth
  std::int8_t WeaponDX = 0, WeaponDY = 0;  // offset of a weapon part from its behemoth
  bool Full_search = false;  // full path search requested
  // Exhaust smoke: bytes begi, endi, rand1, rand2, maxst and prvky, 15 particles of integers xr, yr, signed
  // 16-bit vxr, vyr, byte typ, signed 8-bit anim.
  tkour kour;
  bool leva_noha = false;  // left foot forward (animals)
  std::uint8_t anim_kola = 0;  // wheel animation phase
  // Palettes of the chassis, the weapon, the engine and the control.
  tpal* podvpal = nullptr;
  tpal* zbranpal = nullptr;
  tpal* motorpal = nullptr;
  tpal* rizenipal = nullptr;
  // Tilt when drawn, at the beginning and at the end of a step.
  std::int8_t draw_nakl = 0, b_nakl = 0, e_nakl = 0;
  std::uint8_t nuvnitr = 0;  // number of occupants
  parray<TKQUnit*, 1, 16> uvnitr;  // occupants, the driver among them

  bool operator==(const TKQVehicleData&) const = default;
};

struct TKQBuildingData {
  std::uint8_t druh = 0;  // building type
  std::uint8_t level = 0;  // upgrade level, raised by an engineer up to his engineering skill
  std::int16_t base = 0;  // 0: no base
  TKQUnit* zednik = nullptr;  // the builder inside the site while it is built
  std::uint8_t nuvnitr = 0;  // number of occupants
  parray<TKQUnit*, 1, 16> uvnitr;  // occupants
  thexshape* vchody = nullptr;  // entrance hexes, relative to xs, ys and turned to the facing; owned
  thexshape* okoli = nullptr;  // the hexes next to the building's shape; owned
  // Palettes of the building and of its weapon.
  tpal* budpal = nullptr;
  tpal* budzbranpal = nullptr;
  parray<tpal*, 1, 3> budpalanim;  // animation palettes
  bool multi = false;  // the building has two attached parts (laboratory kinds 6 to 8)
  std::uint8_t druh1 = 0, smer1 = 0;  // type and facing of the first part
  std::int32_t xs1 = 0, ys1 = 0;  // hex of the first part
  tpal* budpal1 = nullptr;  // palette of the first part
  std::uint8_t druh2 = 0, smer2 = 0;  // type and facing of the second part
  std::int32_t xs2 = 0, ys2 = 0;  // hex of the second part
  tpal* budpal2 = nullptr;  // palette of the second part
  parray<TKQBuilding*, 1, 5> exts;  // linked extensions
  // Components chosen for construction; 1 at creation.
  std::int32_t conchassis = 0, conengine = 0, concontrol = 0, conweapon = 0;
  std::int32_t crchassis = 0, crengine = 0, crcontrol = 0, crweapon = 0;  // components being made
  std::uint8_t research = 0;  // research in progress
  std::uint8_t suspend = 0;  // suspended activity
  std::uint8_t zbran = 0;  // weapon of a bunker or turret
  std::uint8_t consumption = 0;  // power consumption
  std::uint8_t transport_mat = 0;  // material being transported
  TPoint TeleportExit;  // exit hex of a teleport; (0, 0) for none
  std::uint8_t Dismantlement = 0;  // dismantling state; 0 at creation
  std::int32_t DismantleLife = 0;  // health when dismantling began; the creation health at creation
  bool LowPower = false;  // the building lacks power
  ShortString<20> bname;  // name of the building
  std::uint8_t wallframe = 0;  // bit d: a wall segment stands next to this one in direction d

  bool operator==(const TKQBuildingData&) const = default;
};

// ---- Classes ---------------------------------------------------------------------

// A record starts on a cache line.  The data of its class follows the
// base's own data in the base's tail padding, on the base's last line
// (kClassHeadLine): the walks over the unit table read the record's first
// line and that one.
class alignas(64) TKQUnit : public TKQUnitData {
 public:
  // Create: a cleared object.
  TKQUnit();
  virtual ~TKQUnit();
  TKQUnit(const TKQUnit&) = delete;
  TKQUnit& operator=(const TKQUnit&) = delete;

  // Every field zero, false, nullptr or empty, and FTyp = GetType.  The
  // subclasses clear the base fields first, then their own.
  virtual void Clear();
  // Optionally clears (the whole object), then copies the source's fields
  // except FTyp, tvar, zadosti, plnena_zadost, draw_rp and draw_old_rp,
  // which keep this object's values.  The subclasses then copy their own
  // fields when the source is of their class, keeping the palettes, the
  // portrait and a building's entrances and surroundings.  References are
  // shared with the source.
  virtual void CopyFrom(const TKQUnit& source, bool DoClear);
  // The command-panel page of the unit; -1 for the default.
  virtual std::int32_t GetPage() const;

  // 1 person, 2 vehicle, 3 building, 4 a plain unit, by the class.
  virtual std::uint8_t GetType() const;
  std::uint8_t Typ() const { return FTyp; }

  // A new object of the class that FTyp names, filled by CopyFrom without
  // clearing; the caller owns it.
  TKQUnit* Duplicate() const;

  // Whether the health bar is drawn.
  bool ShowHPBar();
  // The share of damage that the battle flags of the unit's side take off
  // it, 0 to 1.
  double GetBFlagDamageReduction() const;

  TKQUnitData& data() { return *this; }
  const TKQUnitData& data() const { return *this; }

  // Hexes whose `jedn` this unit set and has not taken back itself: at
  // least the hexes that point at it now (another unit's placement may
  // have overwritten some).  Kept by the map placement; neither copied nor
  // cleared with the fields.
  std::int32_t hexes_held = 0;
};

// Where in a record the line holding the first fields of its class's data
// begins.
inline constexpr std::size_t kClassHeadLine = sizeof(TKQUnit) - 64;

class TKQHuman : public TKQUnit, public TKQHumanData {
 public:
  TKQHuman();
  ~TKQHuman() override;
  TKQHuman(const TKQHuman&) = delete;
  TKQHuman& operator=(const TKQHuman&) = delete;
  void Clear() override;
  void CopyFrom(const TKQUnit& source, bool DoClear) override;
  std::int32_t GetPage() const override;
  std::uint8_t GetType() const override { return typ_human; }

  TKQHumanData& human_data() { return *this; }
  const TKQHumanData& human_data() const { return *this; }
};

class TKQVehicle : public TKQUnit, public TKQVehicleData {
 public:
  TKQVehicle();
  void Clear() override;
  void CopyFrom(const TKQUnit& source, bool DoClear) override;
  std::int32_t GetPage() const override;
  std::uint8_t GetType() const override { return typ_vehicle; }

  TKQVehicleData& vehicle_data() { return *this; }
  const TKQVehicleData& vehicle_data() const { return *this; }
};

class TKQBuilding : public TKQUnit, public TKQBuildingData {
 public:
  TKQBuilding();
  void Clear() override;
  void CopyFrom(const TKQUnit& source, bool DoClear) override;
  std::int32_t GetPage() const override;
  std::uint8_t GetType() const override { return typ_building; }

  TKQBuildingData& building_data() { return *this; }
  const TKQBuildingData& building_data() const { return *this; }
};

// Checked downcasts by the object's class, read from FTyp (which holds
// GetType from construction on); nullptr for nullptr or a unit of another
// class.  Cheaper than dynamic_cast or a virtual call in the loops over the
// table.
inline TKQHuman* as_human(TKQUnit* u) {
  return u != nullptr && u->FTyp == typ_human ? static_cast<TKQHuman*>(u) : nullptr;
}
inline const TKQHuman* as_human(const TKQUnit* u) {
  return u != nullptr && u->FTyp == typ_human ? static_cast<const TKQHuman*>(u) : nullptr;
}
inline TKQVehicle* as_vehicle(TKQUnit* u) {
  return u != nullptr && u->FTyp == typ_vehicle ? static_cast<TKQVehicle*>(u) : nullptr;
}
inline const TKQVehicle* as_vehicle(const TKQUnit* u) {
  return u != nullptr && u->FTyp == typ_vehicle ? static_cast<const TKQVehicle*>(u) : nullptr;
}
inline TKQBuilding* as_building(TKQUnit* u) {
  return u != nullptr && u->FTyp == typ_building ? static_cast<TKQBuilding*>(u) : nullptr;
}
inline const TKQBuilding* as_building(const TKQUnit* u) {
  return u != nullptr && u->FTyp == typ_building ? static_cast<const TKQBuilding*>(u) : nullptr;
}

// ---- The unit table --------------------------------------------------------------

// Element n holds the unit numbered n; element 0 is never used.
extern parray<TKQUnit*, 0, maxjednotek> jednotky;
// The highest number handed out so far (at most 20000).
extern std::int32_t njednotek;
// The unit numbered n; nullptr outside 1..20000 and for a free number.
inline TKQUnit* unit_by_number(std::int32_t n) {
  return n >= 1 && n <= maxjednotek ? jednotky[n] : nullptr;
}
// The face textures of each unit number.
extern parray<drawing::TFaceList*, 1, maxjednotek> UnitFaces;

// The units the interface shows as active, selected, and active before.
extern TKQUnit* ActiveUnit;
extern TKQUnit* SelectedUnit;
extern TKQUnit* oldActiveUnit;
// The info panel (and the command icons) must be renewed at the next frame.
extern bool info_zmeneno;
extern bool ikony_zmeneny;

// A free unit number: the one above njednotek while that is at most 20000,
// else the lowest free slot; with all 20000 taken, the consistency failure
// "FindFreeUnitSlot - Max Units Reached" and 0.
std::int32_t FindFreeUnitSlot();

// Marks the info panel (with Ikony also the command icons) for renewal when
// the unit is the active or the selected one.
void info_zmeneno_test(const TKQUnit* unit, bool Ikony);

// The table empty, the interface's unit references nullptr.
void init_unit_table();

}  // namespace world
