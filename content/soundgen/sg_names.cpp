// The files the game asks for, from the rules tables.
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "content/soundgen/soundgen.h"
#include "foundation/ufiles.h"
#include "world/ugameinit.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_vehicles.h"

namespace soundgen {

namespace {

// Builds the list of sound files to generate by walking the world tables of the rules and adding
// names fixed in the code. One function per area feeds a shared Collector, and sound_files runs
// them in turn and takes the result, sorted by path. The first entry of a path wins, so both the
// order of these calls and the order of adds inside them decide the kind and variant of a path
// that is asked for twice. The world tables have to be filled before sound_files runs; the
// environment sounds come from a data file read during the call.
bool named(const std::string& s) { return !s.empty() && s != "none"; }

// The folder part of a vehicle sound's path, with its trailing separator. A nation outside 1 to 3
// gives an empty text, so the file lands directly in the Vehicles folder.
const char* nation_dir(int nation) {
  switch (nation) {
    case 1: return "am\\";
    case 2: return "ar\\";
    case 3: return "ru\\";
    default: return "";
  }
}

// The sound of a weapon or tool by the words of its name.
Kind kind_by_name(const std::string& name) {
  // Matches anywhere in the name and is case-sensitive. The tests run from the top and the first
  // hit decides, so moving a line can change the kind of a name that holds two of the words.
  const auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  for (const char* a : {"hominid", "growl", "croak", "screech", "squeak", "whinny", "tiger", "ape"})
    if (has(a)) return Kind::Animal;
  if (has("gatling") || has("_mg")) return Kind::Burst;
  if (has("rocket") || has("missile") || has("volley")) return Kind::Rocket;
  if (has("laser") || has("lapser") || has("beam")) return Kind::Beam;
  if (has("flame")) return Kind::Flame;
  if (has("radar") || has("relay") || has("obelisk")) return Kind::Beacon;
  if (has("crane") || has("dozer")) return Kind::Tool;
  // Comes after the more specific words: "gatling_gun" has already left as Burst, and only a name
  // with none of the words above becomes a Cannon here.
  if (has("gun")) return Kind::Cannon;
  return Kind::SmallArms;
}

// Engines by their chassis: 1 light .. 4 heavy.
int engine_weight(const std::string& chassis) {
  // The heaviest words are tested first, so a chassis sound holding both "heavy" and "tracks"
  // weighs 4, not 3.
  const auto has = [&](const char* w) { return chassis.find(w) != std::string::npos; };
  if (has("heavy") || has("colossus")) return 4;
  if (has("tracks") || has("tusker")) return 3;
  if (has("medium") || has("morph")) return 2;
  return 1;
}

// Gathers the files in a map keyed by path, which gives the sorted order and the absence of
// duplicates that soundgen.h promises. Keys compare byte by byte, so paths that differ in letter
// case are separate entries.
class Collector {
 public:
  void add(std::string path, Kind kind, int variant = 0, bool ogg = false) {
    // emplace leaves an existing entry untouched, which is what makes the first add win. The path
    // inside the SoundFile stays empty here because the key already holds it.
    files_.emplace(std::move(path), SoundFile{"", kind, variant, ogg});
  }
  std::vector<SoundFile> take() {
    std::vector<SoundFile> out;
    for (auto& [path, f] : files_) {
      // Fills in the path from the key; until this point the stored entries have none.
      f.path = path;
      out.push_back(f);
    }
    return out;
  }

 private:
  std::map<std::string, SoundFile> files_;  // first entry of a path wins
};

void vehicle_sounds(Collector& c) {
  using world::defvehicles;
  for (int ch = 1; ch <= world::nchassis; ++ch) {
    const world::tdefchassis& chassis = defvehicles.chassis[ch];
    if (!named(chassis.sound)) continue;
    // Each sounding chassis is paired with each sounding engine, as the file name is the two sound
    // names joined. The loops start at 1 because these tables count from 1.
    for (int e = 1; e <= world::nengines; ++e) {
      const world::tdefengine& engine = defvehicles.engines[e];
      if (!named(engine.sound)) continue;
      // The variant packs both halves: weight times ten plus the engine number, so a "heavy"
      // chassis with engine 2 gets 4 * 10 + 2 = 42.
      c.add("Effects\\Vehicles\\" + std::string(nation_dir(chassis.nation)) + chassis.sound + engine.sound + ".wav",
            Kind::Engine, engine_weight(chassis.sound) * 10 + e);
    }
  }
  for (int w = 1; w <= world::nweapons; ++w) {
    const std::string& s = defvehicles.weapons[w].sound;
    if (named(s)) c.add("Effects\\Vehicles\\" + s + ".wav", kind_by_name(s));
  }
  // The kind is given outright because kind_by_name looks for lower-case words: it would miss
  // "Lapser" in TimeLapser and return SmallArms.
  for (const char* s : {"RemoteControl", "ComputerControl", "DodirezaRocket", "DodirezaRocket1", "TimeLapser",
                        "DoubleLaser"})
    c.add(std::string("Effects\\Vehicles\\Select\\") + s + ".wav", Kind::Beacon);
  c.add("Effects\\Vehicles\\Select\\Ape.wav", Kind::Animal);
}

void people_sounds(Collector& c) {
  for (int k = 1; k <= world::nclasses; ++k) {
    const std::string& s = world::defhumans.classes[k].sound_name;
    if (named(s)) c.add("Effects\\People\\Weapons\\" + s + ".wav", kind_by_name(s));
  }
  // Fixed names follow the class loop, so if a class already asked for the same path, its entry
  // stays.
  c.add("Effects\\People\\Weapons\\carabine.wav", Kind::SmallArms);
  c.add("Effects\\People\\Weapons\\Am\\pistol.wav", Kind::SmallArms);  // the volume page's sample
  c.add("Effects\\People\\Weapons\\MakeInvisible.wav", Kind::Magic);
  c.add("Effects\\People\\Weapons\\Teleportation.wav", Kind::Magic);
  c.add("Effects\\People\\Weapons\\Teleportation2.wav", Kind::Magic);
  c.add("Effects\\People\\Radio.wav", Kind::Radio);
  for (const char* s : {"ApeAttack", "TigerAttack", "MastodontAttack", "ApemanYell", "tiger\\selekce",
                        "Vakomys\\selekce", "Vakomys\\death"})
    c.add(std::string("Effects\\Nature\\") + s + ".wav", Kind::Animal);
}

void building_sounds(Collector& c) {
  for (const world::tdefbuilding& b : world::defbuildings.buildings) {
    // The first two characters of the identifier are a prefix that the file name drops: "b_depot"
    // would give "depot.wav". Without this check a two-character identifier would yield a bare
    // ".wav", and substr would throw on a shorter one.
    if (b.ident.size() <= 2) continue;
    const std::string n = b.ident.substr(2) + ".wav";
    c.add("Effects\\Buildings\\work\\" + n, Kind::Work);
    c.add("Effects\\Buildings\\select\\" + n, Kind::Select);
  }
  c.add("Effects\\Buildings\\work\\EON.wav", Kind::Work);
  c.add("Effects\\Buildings\\select\\EON.wav", Kind::Select);
  c.add("Effects\\Buildings\\select\\select12.wav", Kind::Select);
  c.add("Effects\\Buildings\\build.wav", Kind::Build);
  c.add("Effects\\Buildings\\fire.wav", Kind::Fire);
}

// Bullets' and shells' hits are short; the rest explode.
Kind blast_kind(const std::string& sound, int kind) {
  // Tested before the name, so whatever is shown as kind 6 is Magic. Below, "beam" and "flame"
  // come before "hit": "beam_hit" is a Beam.
  if (kind == 6) return Kind::Magic;
  if (sound.find("beam") != std::string::npos) return Kind::Beam;
  if (sound.find("flame") != std::string::npos) return Kind::Flame;
  if (sound.find("hit") != std::string::npos || sound.find("splash") != std::string::npos) return Kind::Hit;
  return Kind::Explosion;
}

// The explosion drawing picks a WAV of the folder of its blast kind; each
// folder gets the sounds of the rules' explosions that show that kind.
void explosion_sounds(Collector& c) {
  // Blast kind, which also indexes an explosion's types, and its folder. Several kinds share a
  // folder, so a folder can be filled through more than one of them.
  static constexpr std::array<std::pair<int, const char*>, 13> kFolders = {{{1, "VehicleExpl"},
                                                                           {2, "GunHit"},
                                                                           {3, "GunHit"},
                                                                           {4, "MortarHit"},
                                                                           {5, "MortarHit"},
                                                                           {6, "Materialization"},
                                                                           {7, "VevRocketHit"},
                                                                           {8, "BuildingExpl"},
                                                                           {9, "MortarHit"},
                                                                           {10, "BuildingExpl"},
                                                                           {11, "VehicleExpl"},
                                                                           {12, "MineExpl"},
                                                                           {13, "MortarHit"}}};
  std::map<std::string, bool> filled;
  // Enters each folder as unfilled, so that the last loop also sees those no explosion reaches.
  for (const auto& [kind, folder] : kFolders) filled[folder] = false;
  for (int i = 1; i <= world::ndefExplosions; ++i) {
    const world::tdefexplosion& e = world::defExplosion[i];
    if (!named(e.sound_file)) continue;
    for (const auto& [kind, folder] : kFolders) {
      // A sound with this word in its name goes into the folder of kind 7 even when the explosion
      // is not flagged for that kind.
      const bool veverovo = kind == 7 && e.sound_file.find("veverovo") != std::string::npos;
      if (!e.types[kind] && !veverovo) continue;
      // The variant is the blast kind. An explosion flagged 2 and 3 asks for the same GunHit path
      // twice, and the first add keeps variant 2.
      c.add(std::string("Effects\\Explosions\\") + folder + "\\" + e.sound_file + ".wav", blast_kind(e.sound_file, kind),
            kind);
      filled[folder] = true;
    }
  }
  // The drawing picks from a folder, so one left empty gets a stand-by sound, for example
  // MineExpl\snd_MineExpl.wav.
  for (const auto& [folder, done] : filled)
    if (!done) c.add("Effects\\Explosions\\" + folder + "\\snd_" + folder + ".wav", Kind::Explosion);
  c.add("Effects\\Explosions\\Detection\\Detection.wav", Kind::Beacon);
}

void interface_sounds(Collector& c) {
  for (const char* s : {"menu", "cancel", "funkce", "hint", "click"})
    c.add(std::string("Effects\\Interface\\") + s + ".wav", Kind::Click);
}

// The name of the first voice in the table that belongs to the hero, or an empty text when there
// is none; answer_sounds skips such items.
std::string voice_name(int hero) {
  for (int v = 1; v <= world::defVoicesCount; ++v)
    if (world::defvoices[v].Hero == hero) return std::string(world::defvoices[v].Name.view());
  return {};
}

// Spoken answers: the identifiers the exclamations' items lead to, under
// the folder of the speaker's nation (Boreans' voices 11 to 16, the
// commanders either).
void answer_sounds(Collector& c) {
  // Tested from the highest range down: 101 and above get both folders, 11 to 100 the RU one, and
  // anything lower the AM one.
  const auto folders = [](int hero) -> std::vector<std::string> {
    if (hero >= 101) return {"AM\\Exclamations\\", "RU\\Exclamations\\"};
    if (hero >= 11) return {"RU\\Exclamations\\"};
    return {"AM\\Exclamations\\"};
  };
  // Sound names of the classes that have their own. Duplicates may stay in the list, since the
  // Collector drops repeated paths.
  std::vector<std::string> custom;
  for (int k = 1; k <= world::nclasses; ++k)
    if (!world::defhumans.classes[k].customsound.empty()) custom.push_back(world::defhumans.classes[k].customsound);
  for (int t = 1; t <= world::maxexclamations; ++t) {
    const world::tExclamation& ex = world::defExclamations[t];
    if (ex.Name.view().empty()) continue;
    const std::string type(ex.Name.view());
    for (int p = 1; p <= ex.ProbsCount; ++p) {
      const std::string tail = "-" + std::to_string(p) + ".wav";
      bool spoken = false;
      for (int i = 1; i <= world::maxprobitems; ++i) {
        const world::tProbItem& it = ex.Prob[p][i];
        // Hero and Voice both zero mark an unused item.
        if (it.Hero == 0 && it.Voice == 0) continue;
        const std::string voice = voice_name(it.Hero);
        if (voice.empty() || it.Voice < 0) continue;
        // Set before the hand-over check below, so a variant whose items all hand over still gets
        // its custom class sounds.
        spoken = true;
        if (it.Voice > 0) continue;  // the hand-over's own type lists the voice
        // The variant joins the two numbers: p = 2 and hero 12 give 2012, filed under RU. Hero 101
        // gives 2101, once in each of the two folders.
        for (const std::string& f : folders(it.Hero))
          c.add("Dialogs\\" + f + "EX_" + type + "-" + voice + tail, Kind::Answer, p * 1000 + it.Hero);
      }
      if (spoken)
        for (const std::string& v : custom) c.add("Dialogs\\Nature\\EX_" + type + "-" + v + tail, Kind::Animal, p);
    }
  }
  c.add("Dialogs\\Am\\Exclamations\\EX_CA-ARM-2.wav", Kind::Answer, 2001);  // the volume page's sample
}

void music_files(Collector& c) {
  // The variant is the track's class from the table. The fixed menu track comes afterwards, so a
  // table entry of the same name would keep its own class.
  for (int i = 1; i <= world::nmusic; ++i)
    if (!world::defmusic[i].name.empty()) c.add("hudba\\" + world::defmusic[i].name + ".wav", Kind::Music, world::defmusic[i].cl);
  c.add("hudba\\Menu.wav", Kind::Music, 5);
  c.add("hudba\\menu.ogg", Kind::Music, 5, true);
  c.add("hudba\\calm.ogg", Kind::Music, 3, true);
  c.add("hudba\\battle.ogg", Kind::Music, 1, true);
}

// The environment sounds that data\env_sounds.txt names: after a kind word
// and its integer, weight and name pairs up to a negative weight.
void ambient_sounds(Collector& c) {
  foundation::tsoubor f;
  foundation::otevri_soubor(f, "data\\env_sounds.txt");
  static constexpr std::array<const char*, 4> kKinds = {"WATER", "SWAMP", "GRASS", "TREE"};
  // Words that are not one of the four kinds are passed over one at a time until a kind word or
  // the end of the file.
  for (std::string w = foundation::cti_slovo(f); !foundation::is_eof_word(w); w = foundation::cti_slovo(f)) {
    const auto k = std::find_if(kKinds.begin(), kKinds.end(), [&](const char* n) { return w == n; });
    if (k == kKinds.end()) continue;
    foundation::cti_integer(f);
    // The weight only steers the loop; its name is read only when the weight is not negative.
    // "SWAMP 5 10 frog 3 toad -1" adds frog and toad, both with variant 2, the index of SWAMP plus
    // one.
    while (foundation::cti_integer(f) >= 0)
      c.add("Effects\\Environment\\" + foundation::cti_slovo(f) + ".wav", Kind::Ambient, int(k - kKinds.begin()) + 1);
  }
  foundation::zavri_soubor(f);
}

}  // namespace

std::vector<SoundFile> sound_files() {
  Collector c;
  vehicle_sounds(c);
  people_sounds(c);
  building_sounds(c);
  explosion_sounds(c);
  interface_sounds(c);
  answer_sounds(c);
  music_files(c);
  ambient_sounds(c);
  return c.take();
}

std::uint64_t seed_of(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  // Reads the bytes as unsigned, so one above 127 does not spread its sign into the upper bits.
  // The product wraps modulo 2^64 by design. Any change here alters the seeds and so the sounds
  // drawn from them.
  for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
  return h;
}

}  // namespace soundgen
