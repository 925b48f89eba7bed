// The section words of the rules files and the name files, each with its
// reader.  A section added to the rules gets its line here, in sorted order.
// A word that no entry holds is skipped up to its END_OF_ word.
#include <algorithm>
#include <array>

#include "world/bldanim.h"
#include "world/namelists.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_names.h"
#include "world/ugameinit_objects.h"
#include "world/ugameinit_people.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"

namespace world {

namespace {

constexpr TGameInitSection kSections[] = {
    {"BIOGRAPHIES", read_bio, nullptr},
    {"BUILDINGS", read_defbuildings, nullptr},
    {"BUILDINGS_ANIM", read_defbuildings_anim, nullptr},
    {"BUILDINGS_EFECTS", read_defbuildings_efects, nullptr},
    {"ENVIROMENTS", read_defenviroments, free_gameinit_enviroments},
    {"EXCLAMATIONS", read_exclamations, nullptr},
    {"EXPLOSIONS", read_explosions, nullptr},
    {"GAME", read_game, nullptr},
    {"GRASS", read_defgrass, nullptr},
    {"GROUNDS", read_defgrounds, nullptr},
    {"MICROLOGIC", read_defml, nullptr},
    {"MUSIC", read_music, nullptr},
    {"NATIONS", read_defnations, nullptr},
    {"OBJECTS", read_defobjects, nullptr},
    {"PEOPLE", read_defhumans, nullptr},
    {"SHAPES", read_shapes, free_gameinit_shapes},
    {"SIDES", read_defsides, nullptr},
    {"TECHNOLOGIES", read_deftech, nullptr},
    {"UPGRADES", read_defupgrades, nullptr},
    {"VEHICLES", read_defvehicles, nullptr},
    {"VOICES", read_voices, nullptr},
};

// The name files by name (the driver reads Exclamations, TechNames,
// BuildNames, PeopleNames, BonusNames and VehicleNames in this order).
constexpr std::array<TGameInitNameFile, 6> kNameFiles{{
    {"BonusNames", read_BonusNames_wri, nullptr},
    {"BuildNames", read_BuildNames_wri, nullptr},
    {"Exclamations", read_exclamations_wri, Free_exclamations_wri},
    {"PeopleNames", read_PeopleNames_wri, nullptr},
    {"TechNames", read_TechNames_wri, nullptr},
    {"VehicleNames", read_VehicleNames_wri, nullptr},
}};

static_assert(std::is_sorted(std::begin(kSections), std::end(kSections),
                             [](const TGameInitSection& a, const TGameInitSection& b) {
                               return a.word < b.word;
                             }),
              "section words must stay sorted");
static_assert(std::is_sorted(kNameFiles.begin(), kNameFiles.end(),
                             [](const TGameInitNameFile& a, const TGameInitNameFile& b) {
                               return a.name < b.name;
                             }),
              "name files must stay sorted");

}  // namespace

std::span<const TGameInitSection> gameinit_sections() { return kSections; }
std::span<const TGameInitNameFile> gameinit_name_files() { return kNameFiles; }

}  // namespace world
