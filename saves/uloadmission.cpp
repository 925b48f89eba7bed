/*
 * Makes a mission folder the current mission. load_mission runs the description first and then
 * after_map; a saved game enters the second half through finish_mission_load. The description's
 * keys act as they are met, so the map is loaded in the middle of the parse, while name lists,
 * texts and hints follow once the file is closed. Results go into globals of world, script and
 * this namespace, many of them reset before the parse. An extra archive named in ReqPak1 stays
 * mounted after the load; unmount_mission_paks takes it away.
 */
#include "saves/uloadmission.h"

#include <cstdio>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/slocallang.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"
#include "foundation/unicodestringlist.h"
#include "foundation/usaveloadutils.h"
#include "saves/ucampaignsave.h"
#include "saves/umapstream.h"
#include "saves/usavegame.h"
#include "script/velmcompile.h"
#include "script/velmlex.h"
#include "simulation/gameengine.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/uinfo.h"
#include "world/uview.h"

namespace saves {

std::string mission_author;
bool use_working_input_output = false;
std::string mission_input_file, mission_output_file;
std::string mission_texts;
std::vector<std::u16string> hint_strings;
std::string ReqPak1, ReqPak2;
std::string Lastcoldef, LastPNGOverride;
bool reload_fconfigs_because_mission_loaded = false;

namespace {

// Loading phases told to the view: 421 once the colours are reloaded, 422 once the grass palette
// is ready.
constexpr std::int32_t kPhaseColours = 421, kPhaseGrass = 422;

// The keyword stream's binary switch set for one read or write.
class BinarySwitch {
 public:
  // was_ takes the old switch before the body overwrites it. The destructor puts it back even when
  // load_map throws, so a failed binary load does not leave the switch changed.
  explicit BinarySwitch(bool on) : was_(foundation::SaveLoadUtils.bin) { foundation::SaveLoadUtils.bin = on; }
  ~BinarySwitch() { foundation::SaveLoadUtils.bin = was_; }
  BinarySwitch(const BinarySwitch&) = delete;
  BinarySwitch& operator=(const BinarySwitch&) = delete;

 private:
  bool was_;
};

// A description fault, reported as the compiler reports its errors.
[[noreturn]] void description_error(const foundation::tsoubor& f, const std::string& expected,
                                    const std::string& word) {
  const std::string shown = foundation::is_eof_word(word) ? std::string("end of file") : word;
  const std::string line = std::to_string(f.line);
  throw script::VelmCompileError("Compiling error at " + f.txt.name + " line " + line + ": DESCRIPTION: " + expected +
                                 " expected but '" + shown + "' found at " + line + "!");
}

// The entries of an open sources list after its "SOURCE_CODES" word.
void read_source_entries(foundation::tsoubor& f, std::vector<std::string>& list, bool keep_flag) {
  // Entries are pairs of flag and module name, appended to what the list already holds. The
  // end-of-file word is no flag, so a cut list ends in description_error and not in an endless
  // loop.
  for (;;) {
    const std::string key = foundation::cti_slovo(f);
    if (key == "END_OF_SOURCE_CODES") return;
    if (key != "ENABLED" && key != "DISABLED") description_error(f, "END_OF_SOURCE_CODES", key);
    const std::string module = foundation::cti_slovo(f);
    if (foundation::is_eof_word(module)) description_error(f, "END_OF_SOURCE_CODES", module);
    // "DISABLED units" gives "-units" with keep_flag and plain "units" without it, so a disabled
    // library is listed like an enabled one.
    list.push_back(keep_flag ? (key == "ENABLED" ? "+" : "-") + module : module);
  }
}

// A file whose first word is not SOURCE_CODES adds nothing and raises no error. The list is not
// cleared here; load_mission_description does that before parsing.
void read_source_list(const std::string& file, std::vector<std::string>& list, bool keep_flag) {
  foundation::tsoubor f;
  foundation::otevri_soubor(f, file);
  if (foundation::cti_slovo(f) == "SOURCE_CODES") read_source_entries(f, list, keep_flag);
  foundation::zavri_soubor(f);
}

// The mission's extra archive from a name: lower case, leading '_' gone,
// the first '\' gone, "_cont" gone.  Mounted when it is a campaign map.
void mount_extra_archive(std::string name) {
  // Step by step, "__AM05_Cont" becomes "__am05_cont", then "am05_cont", then "am05", which passes
  // isValidCampaignName.
  name = foundation::lower(name);
  name.erase(0, name.find_first_not_of('_') == std::string::npos ? name.size() : name.find_first_not_of('_'));
  if (const std::size_t slash = name.find('\\'); slash != std::string::npos) name.erase(slash, 1);
  for (std::size_t at; (at = name.find("_cont")) != std::string::npos;) name.erase(at, 5);
  // The name is kept even when nothing gets mounted, which is why unmount_mission_paks asks
  // IsSubPakFile before it removes the archive.
  ReqPak1 = name;
  if (!isValidCampaignName(name) || foundation::GamePak == nullptr) return;
  if (foundation::GamePak->AddPakFile(ReqPak1, foundation::UseMod, -1)) world::view().AddRemoveSoundPak(ReqPak1, true);
}

void load_map_of(const std::string& folder, const std::string& word) {
  // The word is cut at its first dot: "map.txt" gives the stem "map" and the tries "map.bin2",
  // "map.bin" and at last "map.txt" itself as text. A word without a dot is its own stem.
  const std::string stem = word.substr(0, word.find('.'));
  const std::string bin = stem + ".bin";
  if (DoesMapExist(folder + bin + "2")) {
    BinarySwitch b(true);
    load_map(folder, bin + "2");
  } else if (DoesMapExist(folder + bin)) {
    BinarySwitch b(true);
    load_map(folder, bin);
  } else {
    BinarySwitch b(false);
    load_map(folder, word);
  }
}

void LoadMissionWRI(const std::string& file, const std::string& folder, foundation::TUnicodeStringList& list) {
  // The mission's folder wins over the shared Texts folder. When neither holds the file, the list
  // keeps its earlier content.
  bool from_mod = false;
  if (DoesGamePakFileExistMODORGAME(folder + file, from_mod))
    list.LoadFromFile(foundation::GamePakLocalize(folder + file, from_mod));
  else if (foundation::DoesGamePakFileExist("Texts\\" + file))
    list.LoadFromFile(foundation::GamePakLocalize("Texts\\" + file));
}

std::vector<std::u16string> read_lines(const std::string& file) {
  foundation::TUnicodeStringList list;
  list.LoadFromFile(file);
  std::vector<std::u16string> out;
  out.reserve(list.Items.size());
  for (const auto& item : list.Items) out.push_back(item.WS);
  return out;
}

// The default text file of the mission (campaign texts or Texts.txt).
std::string default_text_file(const std::string& folder) {
  const std::int32_t c = world::mission_campaign;
  // Campaigns 1 to 4 take their texts from the campaign folder. Mission 5 gives "Txt05.wri"; the
  // remainder by 100 keeps the number to two digits, so 105 gives the same name.
  if (c < 1 || c > 4) return folder + world::TextFiles;
  char number[8];
  std::snprintf(number, sizeof number, "%02d", int(world::mission_number % 100));
  const std::string base = std::string("Campaigns\\") + campaign_short_name(c) + "\\Txt" + number + ".wri";
  // The mod's text counts when both its plain and its localized name exist in the mod. Otherwise
  // the game's localized name is returned without a check that it exists.
  if (foundation::UseMod && foundation::DoesGamePakFileExist(base, true)) {
    const std::string localized = foundation::GamePakLocalize(base, true);
    if (foundation::DoesGamePakFileExist(localized, true)) return localized;
  }
  return foundation::GamePakLocalize(base);
}

void load_mission_texts(const std::string& folder) {
  // The first file that exists is taken whole, and later ones are not merged in. With a mod
  // active, its texts come first for skirmish and multiplayer; a campaign mission starts with its
  // campaign text.
  std::vector<std::string> tries;
  const bool own_texts = world::skirmish || world::Multiplayer;
  if (foundation::UseMod && own_texts) {
    tries.push_back("mod:" + folder + "texts.wri");
    tries.push_back("mod:" + folder + "texts.txt");
  }
  tries.push_back(default_text_file(folder));
  tries.push_back(folder + "texts.wri");
  tries.push_back(folder + "texts.txt");
  world::mission_strings.clear();
  for (const std::string& t : tries) {
    // The "mod:" mark is local to this list: it limits the search to the mod, and its 4 characters
    // are cut off before the name is used.
    const bool mod_only = t.starts_with("mod:");
    const std::string name = mod_only ? t.substr(4) : t;
    if (!foundation::DoesGamePakFileExist(name, mod_only)) continue;
    world::mission_strings = read_lines(foundation::GamePakLocalize(name, mod_only));
    return;
  }
}

void tell_interface_texts() {
  world::GameView& view = world::view();
  view.ToLua("FROMKQ_MISSION_STRINGS_CLEAR()");
  // Taken by reference because trailing blanks are stripped from the stored string, after Lua has
  // received the unstripped text.
  for (std::u16string& s : world::mission_strings) {
    view.ToLua("FROMKQ_MISSION_STRINGS_ADD(" + foundation::LuaLongString(foundation::utf16_to_utf8(s)) + ")");
    while (!s.empty() && s.back() == u' ') s.pop_back();
  }
}

// Colours, grass palette, script and the mission's Lua script: the steps
// after the map that mission and saved-game loading share.
void after_map(const std::string& coldefs, const std::string& mission) {
  world::GameView& view = world::view();
  Lastcoldef = coldefs;
  view.reload_coldefs(coldefs);
  view.colors_was_changed();
  view.SetLoadingPhase(kPhaseColours);
  view.prepare_grass_palette();
  view.SetLoadingPhase(kPhaseGrass);
  if (!script::read_compiled_mission_code()) script::compile_and_link_mission();
  reload_fconfigs_because_mission_loaded = true;
  // These empty defaults must precede include_lua_script, or they would overwrite the mission's
  // own definitions.
  view.ToLua("function FROMKQ_MAP_START(MAPPATH) end;");
  view.ToLua("function FROMKQ_MAP_END() end;");
  foundation::LoadLocalLangFile("Missions\\" + mission + "\\locallang.wri");
  view.include_lua_script("%map%Missions\\" + mission + "\\map");
}

}  // namespace

void finish_mission_load(const std::string& coldefs, const std::string& mission) { after_map(coldefs, mission); }

// A number outside 0..4 gives an empty string, not null. Otherwise the pointer belongs to
// world::camp_names and holds while that entry is unchanged.
const char* campaign_short_name(std::int32_t campaign) {
  return campaign >= 0 && campaign <= 4 ? world::camp_names[campaign].c_str() : "";
}

bool isValidCampaignName(const std::string& name) {
  // The first four characters decide: "Am05cont" passes, "am5" is too short and "amx5" has no
  // digit in third place.
  if (name.size() < 4) return false;
  const std::string two = foundation::lower(name.substr(0, 2));
  if (two != "am" && two != "ru") return false;
  const char a = name[2], b = name[3];
  return a >= '0' && a <= '9' && b >= '0' && b <= '9';
}

bool DoesMapExist(const std::string& file) {
  if (foundation::UseMod && foundation::GamePak_Dir != nullptr)
    return foundation::GamePak_Dir->VFS.FileExists(foundation::lower(file));
  return foundation::GamePak != nullptr && foundation::GamePak->VFS.FileExists(file);
}

bool DoesGamePakFileExistMODORGAME(const std::string& file, bool& from_mod) {
  from_mod = foundation::UseMod && foundation::DoesGamePakFileExist(file, true);
  return from_mod || foundation::DoesGamePakFileExist(file);
}

void load_source_codes(const std::string& file) { read_source_list(file, mission_source_codes, true); }

void load_libary_source_codes(const std::string& file) {
  read_source_list(file, mission_libary_source_codes, false);
}

void load_mission_description(const std::string& name, bool with_map) {
  const std::string folder = "Missions\\" + name + "\\";
  world::mission_name = name;
  // Single player mounts by the folder name before the description is opened, so the archive is in
  // place for the reads below. Multiplayer waits, because its archive name needs the CAMPAIGN key.
  if (!world::Multiplayer) mount_extra_archive(name);

  foundation::tsoubor f;
  foundation::otevri_soubor(f, folder + "description.txt");
  // Reset before the check for an empty description, so a failed load keeps no modules or campaign
  // of the mission before. skirmish starts true, and a campaign number other than 0 clears it.
  mission_source_codes.clear();
  mission_libary_source_codes.clear();
  world::skirmish = true;
  world::mission_campaign = 0;
  world::mission_number = 0;
  mission_author.clear();
  use_working_input_output = false;
  mission_input_file.clear();
  mission_output_file.clear();
  if (f.notloaded || f.txt.data.empty())
    throw foundation::Exception(folder + "description.txt is empty or doesn`t exist");

  // Keys take effect in file order. MAP runs the whole map load at this point, with campaign and
  // mission number still 0 if CAMPAIGN comes later.
  for (bool done = false; !done;) {
    const std::string key = foundation::cti_slovo(f);
    if (key == "MISSION" || key == "UNCOMPILED") {
    } else if (key == "MAP") {
      const std::string word = foundation::cti_slovo(f);
      // The word is consumed even when the map is not wanted, so that the next read starts at a
      // key.
      if (with_map) load_map_of(folder, word);
    } else if (key == "TEXTS") {
      mission_texts = foundation::cti_slovo(f);
      world::mission_strings.clear();
    } else if (key == "SOURCES") {
      load_source_codes(folder + foundation::cti_slovo(f));
    } else if (key == "LIBARYSOURCES") {
      load_libary_source_codes(folder + foundation::cti_slovo(f));
    } else if (key == "COMPILED") {
      foundation::cti_slovo(f);
    } else if (key == "SOURCE_CODES") {
      // Inline entries go to the same list as those of SOURCES; a description with both adds them
      // up in file order.
      read_source_entries(f, mission_source_codes, true);
    } else if (key == "CAMPAIGN") {
      world::mission_campaign = foundation::cti_integer(f);
      world::mission_number = foundation::cti_integer(f);
      if (world::mission_campaign != 0) world::skirmish = false;
    } else if (key == "AUTOR") {
      mission_author = foundation::cti_slovo(f);
    } else if (key == "ENABLED_INPUT_OUTPUT" || key == "DISABLED_INPUT_OUTPUT") {
      // Both names are stored for the disabled form too; set_mission_files acts on the flag.
      mission_input_file = foundation::cti_slovo(f);
      mission_output_file = foundation::cti_slovo(f);
      use_working_input_output = key == "ENABLED_INPUT_OUTPUT";
    } else if (key == "END_OF_MISSION") {
      done = true;
    } else {
      // The end of the file lands here as well, so a description without END_OF_MISSION stops with
      // an error.
      description_error(f, "END_OF_MISSION", key);
    }
  }
  foundation::zavri_soubor(f);

  if (world::Multiplayer && world::mission_campaign >= 1 && world::mission_campaign <= 4) {
    // The archive's name is the campaign's short name plus what follows the folder name's first 12
    // characters: a name of 14 characters adds its last 2, one of 12 or fewer adds nothing.
    const std::string lowered = foundation::lower(name);
    mount_extra_archive(std::string(campaign_short_name(world::mission_campaign)) +
                        (lowered.size() > 12 ? lowered.substr(12) : std::string()));
  }

  LoadMissionWRI("Counters.wri", folder, simulation::CounterTexts);
  LoadMissionWRI("BNames.wri", folder, world::BNames);
  LoadMissionWRI("CharName.wri", folder, world::CharNames);
  load_mission_texts(folder);
  tell_interface_texts();
  hint_strings.clear();
  if (foundation::DoesGamePakFileExist("Campaigns\\hints.wri"))
    hint_strings = read_lines(foundation::GamePakLocalize("Campaigns\\hints.wri"));
  world::view().prepare_env_sounds("Am05cont");
}

void load_mission(const std::string& name, bool with_map) {
  was_quicksaved = false;
  load_mission_description(name, with_map);
  after_map("Missions\\" + name + "\\colors.txt", name);
}

void load_mission(const std::string& name) { load_mission(name, true); }

void set_mission_files() {
  // With a campaign save current, both paths are left alone. Otherwise the input gets the
  // mission's folder in front, while the output name is used bare: "in.txt" becomes
  // "Missions\<name>\in.txt" and "out.txt" stays as it is.
  if (!use_working_input_output || current_camp_save != nullptr) return;
  const std::string folder = "Missions\\" + world::mission_name + "\\";
  if (!mission_input_file.empty()) current_input = folder + mission_input_file;
  if (!mission_output_file.empty()) current_output = mission_output_file;
}

void clear_load_requests() {
  world::change_map_request.clear();
  world::tmp_global_data_saved = false;
}

void unmount_mission_paks() {
  world::GameView& view = world::view();
  if (!ReqPak1.empty() && foundation::GamePak != nullptr && foundation::GamePak->IsSubPakFile(ReqPak1)) {
    foundation::GamePak->RemovePakFile(ReqPak1);
    view.AddRemoveSoundPak(ReqPak1, false);
  }
  if (!ReqPak2.empty() && foundation::GamePak != nullptr && foundation::GamePak->IsSubPakFile(ReqPak2))
    foundation::GamePak->RemovePakFile(ReqPak2);
  // With the names cleared, a second call does nothing.
  ReqPak1.clear();
  ReqPak2.clear();
}

}  // namespace saves
