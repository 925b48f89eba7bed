// Reads arbitrary bytes as one rules file: the tokenizer, the section
// dispatch and every section reader.  A reading either ends or raises the
// system's error; it never reads outside its data, never hangs and never
// grows a table beyond its limits.
//
// The rules modules are set up once.  After each input only the modules
// whose sections the input can have entered are reset, as UGameInitInit
// resets them: the dispatch enters a section only at its word, so a module
// none of whose words occurs in the bytes is as it was.  The complete reset
// costs far more than a typical reading, almost all of it in the tables of
// sections the input never names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/exception.h"
#include "foundation/ufiles.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_names.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A module of the rules: the section words whose readers write its state,
// and its reset.
struct Module {
  std::initializer_list<std::string_view> words;
  void (*reset)();
};

// The terrain multipliers as the one-time set-up left them.
world::parray<std::int32_t, 1, 20>& start_nartab() {
  static world::parray<std::int32_t, 1, 20> t = world::nartab;
  return t;
}

const Module kModules[] = {
    {{"OBJECTS", "SIDES", "GROUNDS", "GRASS"},
     [] {
       world::defobjects = world::tdefobjects();
       world::defsides = world::tdefsides();
       world::nsides = 0;
       world::defgrounds = world::tdefgrounds();
       world::ngrounds = 0;
       world::nartab = start_nartab();
       world::defgrass = world::tdefgrass();
       world::ngrasstypes = 0;
     }},
    {{"NATIONS", "PEOPLE", "VEHICLES"},  // the vehicles' weapons look at the people
     [] {
       world::defnations = world::tdefnations();
       world::nnations = 0;
       world::defhumans = world::tdefhuman();
       world::nhumancolors = world::nclasses = world::ngenders = world::nattributes = world::nskills = 0;
       world::professions_fnames = world::parray<std::string, 1, 99>();
     }},
    {{"BUILDINGS", "BUILDINGS_ANIM", "BUILDINGS_EFECTS"},
     [] {
       world::defbuildings = world::tdefbuildings();
       world::nbuildings = 0;
     }},
    {{"VEHICLES"}, world::init_gameinit_vehicles},
    {{"GAME"}, world::init_gameinit_game},
    {{"ENVIROMENTS", "SHAPES"}, world::init_gameinit_env},
    {{"MICROLOGIC"}, world::init_gameinit_behaviour},
    {{"TECHNOLOGIES", "UPGRADES"}, world::init_gameinit_tech},
    {{"BIOGRAPHIES"}, world::init_gameinit_names},
    {{"EXPLOSIONS", "EXCLAMATIONS", "VOICES", "MUSIC"}, world::init_gameinit_sounds},
};

bool set_up() {
  world::UGameInitInit();
  start_nartab();
  // Every section belongs to a module above; a new section stops the target
  // here until it is given its reset.
  for (const world::TGameInitSection& s : world::gameinit_sections()) {
    bool known = false;
    for (const Module& m : kModules) known = known || std::find(m.words.begin(), m.words.end(), s.word) != m.words.end();
    check(known);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  world::maxbuildings = 100;
  foundation::open_text_buffer(world::f, "fuzz.txt", bytes);
  try {
    world::read_open_gameinit("fuzz.txt");
  } catch (const foundation::Exception&) {
  }
  check(world::maxbuildings >= 100 && world::maxbuildings <= world::kMaxBuildingNumber);
  check(world::defbuildings.buildings.empty() ||
        world::defbuildings.buildings.size() == size_t(world::maxbuildings) + 1);
  check(world::nbuildings <= world::maxbuildings);
  check(world::nsides >= 0 && world::nsides <= 8);
  check(world::nclasses >= 0 && world::nclasses <= 99);
  for (int g = 1; g <= 10; ++g)
    for (int k = 1; k <= 2; ++k) check(world::defgrass.types[g].count[k] <= 16);

  // Back to the state of the set-up.
  world::free_gameinit();
  for (const Module& m : kModules)
    for (std::string_view w : m.words)
      if (bytes.find(w) != std::string::npos) {
        m.reset();
        break;
      }
  world::skirmish = false;
  world::GameInit_LastMode = world::kRulesCampaign;
  world::lang = 'E';
  foundation::zavri_soubor(world::f);
  world::f = foundation::tsoubor{};
  foundation::zavri_soubor(world::flang);
  return 0;
}
