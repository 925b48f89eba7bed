// The section words of the rules files and the name files, each with its
// reader.  A section added to the rules gets its line here, in sorted order.
// A word that no entry holds is skipped up to its END_OF_ word.
#include <algorithm>
#include <array>

#include "world/bldanim.h"
#include "world/ugameinit.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_objects.h"
#include "world/ugameinit_people.h"

namespace world {

namespace {

constexpr TGameInitSection kSections[] = {
    {"BUILDINGS", read_defbuildings, nullptr},
    {"BUILDINGS_ANIM", read_defbuildings_anim, nullptr},
    {"BUILDINGS_EFECTS", read_defbuildings_efects, nullptr},
    {"GRASS", read_defgrass, nullptr},
    {"GROUNDS", read_defgrounds, nullptr},
    {"NATIONS", read_defnations, nullptr},
    {"OBJECTS", read_defobjects, nullptr},
    {"PEOPLE", read_defhumans, nullptr},
    {"SIDES", read_defsides, nullptr},
};

// The name files with a reader so far (Exclamations, TechNames, BuildNames,
// PeopleNames, BonusNames, VehicleNames are read in the driver's order).
constexpr std::array<TGameInitNameFile, 0> kNameFiles{};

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
