/*
 * Packs the running game into one archive per save and restores it again, with description.txt as
 * the index that names the other files. Saving builds the files in a private work folder, may add
 * a copy of the quick-restart point, and packs as its last step. Loading mounts the archive or
 * falls back to the unpacked folder, rebuilds the quick-restart point and then acts on the
 * description key by key, so the order of keys in write_save is the order in which state returns.
 * Both directions share was_quicksaved and the campaign, input and output variables. Paths here
 * are game paths with backslashes; host() turns them into disk paths for std::filesystem and the
 * platform calls.
 */
#include "saves/usavegame.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/text.h"
#include "foundation/ufiles.h"
#include "foundation/usaveloadutils.h"
#include "platform/config.h"
#include "platform/fs.h"
#include "saves/ucampaignsave.h"
#include "saves/uloadmission.h"
#include "saves/umapextra.h"
#include "saves/umapstream.h"
#include "saves/usavecompanions.h"
#include "script/velmdatstr.h"
#include "script/velmglobaldata.h"
#include "script/velmlex.h"
#include "script/velmsave.h"
#include "simulation/ugame.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace saves {

namespace fs = std::filesystem;

// save_game reads this to decide whether the quick-restart files travel inside the new save;
// load_game sets it anew from what the loaded save holds.
bool was_quicksaved = false;

namespace {

constexpr const char* kQuickName = "___tmp";
// The files of a quick-restart copy, with the companion state of the map
// stream beside them.
constexpr std::array<const char*, 8> kQuickFiles = {"description.txt", "input.txt",   "velm.txt",
                                                    "map.bin2",        "nodes.bin",   "unit_idents.txt",
                                                    "dialogs.bin",     kMapExtraName};

// Kept without ".kqp", exactly as given to AddPakFile, because unmount_save hands the same string
// to RemovePakFile and read_save_description compares it with its own path.
std::string mounted_save;  // the archive load_game mounted, empty for none

// The profile's own folder: below the mod's folder ("normal" without a mod).
std::string profile_folder() {
  return foundation::ProfilesPath + foundation::utf16_to_cp1252(world::Profile()) + "\\";
}

std::string host(const std::string& game_path) { return foundation::PakHostPath(game_path); }

bool host_exists(const std::string& game_path) {
  // With an error code the query does not throw; a path that cannot be examined counts as absent.
  std::error_code ec;
  return fs::exists(host(game_path), ec);
}

void remove_file(const std::string& game_path) {
  // A file that is missing or cannot be removed is passed over, and the caller learns nothing of
  // it.
  std::error_code ec;
  fs::remove(host(game_path), ec);
}

// Copies a disk file (game paths); a missing source is an error.
void copy_disk_file(const std::string& from, const std::string& to) {
  std::string error;
  const std::optional<std::string> bytes = platform::read_host_file(host(from), &error);
  if (!bytes) throw foundation::Exception("Cannot read " + from + (error.empty() ? "" : ": " + error));
  if (!platform::write_host_file_atomic(host(to), *bytes)) throw foundation::Exception("Cannot write " + to);
}

// The map stream in its binary form for one write or read.
class BinaryStream {
 public:
  // The switch is global, so the old value is remembered here and put back by the destructor, also
  // when save_map or load_map throws.
  BinaryStream() : was_(foundation::SaveLoadUtils.bin) { foundation::SaveLoadUtils.bin = true; }
  explicit BinaryStream(bool on) : was_(foundation::SaveLoadUtils.bin) { foundation::SaveLoadUtils.bin = on; }
  ~BinaryStream() { foundation::SaveLoadUtils.bin = was_; }
  BinaryStream(const BinaryStream&) = delete;
  BinaryStream& operator=(const BinaryStream&) = delete;

 private:
  bool was_;
};

// Ends the line after one key and its value. A bare zapis_slovo leaves the line open, which is how
// "ANSWER 2 CAMPAIGN ..." comes to stand on one line.
void key_line(foundation::tsoubor& f, const std::string& key, const std::string& value) {
  foundation::zapis_slovo(f, key);
  foundation::zapis_slovo(f, value);
  foundation::ukonci_radek(f);
}

// The description and every file it names, into the work folder.
void write_save(const std::string& work) {
  foundation::tsoubor f;
  foundation::otevri_soubor_pro_zapis(f, work + "description.txt");
  foundation::zapis_radek(f, "SAVE");
  foundation::odsad(f, 2);
  if (current_camp_save != nullptr) {
    // An answer of 1 is left out because load_game and SaveDescription both start from 1; changing
    // that default means changing all three places.
    if (current_answer > 1) {
      foundation::zapis_slovo(f, "ANSWER");
      foundation::zapis_integer(f, current_answer);
    }
    foundation::zapis_slovo(f, "CAMPAIGN");
    // The name goes out without ".txt"; load_game appends it before looking up the campaign save.
    key_line(f, world::akt_camp, current_camp_save->fname);
  }
  key_line(f, "MISSION", world::mission_name);
  if (script::unit_identifiers_exist) {
    key_line(f, "UNIT_IDENTIFIERS", "unit_idents.txt");
    save_unit_identifiers(work + "unit_idents.txt");
  }
  // The globals go under a fixed name whatever path current_input holds, since load_game rebuilds
  // the path from the place of the save.
  if (!current_input.empty()) {
    foundation::zapis_slovo(f, "INPUT_FILE");
    foundation::zapis_slovo(f, "input.txt");
    script::save_global_data(work + "input.txt");
  }
  if (!current_output.empty()) {
    foundation::zapis_slovo(f, "OUTPUT_FILE");
    foundation::zapis_slovo(f, current_output);
  }
  // COLDEF and PNGOVER must stand before MAP, because load_game applies both while it handles that
  // key.
  if (!Lastcoldef.empty()) key_line(f, "COLDEF", Lastcoldef);
  if (!LastPNGOverride.empty()) key_line(f, "PNGOVER", LastPNGOverride);
  // The listing says map.txt although the stream is written as map.bin2; load_game derives the
  // binary names from this word.
  key_line(f, "MAP", "map.txt");
  {
    BinaryStream b;
    save_map(work, "map.bin2");
  }
  save_map_extra(work + kMapExtraName);
  key_line(f, "VELM", "velm.txt");
  script::VELM_save_state(work + "velm.txt");
  if (simulation::sejvovano) foundation::zapis_slovo(f, "SAVED_AND_LOADED");
  key_line(f, "DIALOGS", "dialogs.bin");
  save_DialogsLog(work + "dialogs.bin");
  if (world::view().game_paused_by_user()) foundation::zapis_radek(f, "GAMEWASPAUSED");
  foundation::prisad(f, 2);
  foundation::zapis_radek(f, "END_OF_SAVE");
  // The listing has to be complete and closed before save_game packs the folder.
  foundation::zavri_soubor(f);
}

// The quick-restart save's files into <work>QuickSave\.
void copy_quick_restart(const std::string& folder, const std::string& work) {
  const std::string dest = work + "QuickSave\\";
  if (!foundation::ForceDirectories(dest)) throw foundation::Exception("Cannot create " + dest);
  // The folder is always GameSaves here, since save_game makes no copy for names with an at-sign.
  // When the point exists both packed and unpacked, the archive is taken.
  const std::string archive = folder + kQuickName;
  if (host_exists(archive + ".kqp")) {
    foundation::TPak pak("quicksave", "", "|" + archive);
    for (const char* file : kQuickFiles)
      if (pak.VFS.FileExists(file) && !pak.SaveFileTo(file, dest + file))
        throw foundation::Exception("Cannot extract " + std::string(file) + " of " + archive + ".kqp");
  } else {
    for (const char* file : kQuickFiles) {
      const std::string from = folder + kQuickName + "\\" + file;
      // Points made before the companion state was written lack it.
      if (file != std::string(kMapExtraName) || host_exists(from)) copy_disk_file(from, dest + file);
    }
  }
}

// A name as a message shows it: control characters as \xNN.
std::string shown(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    // Through unsigned char a byte such as 0xE9 counts as 233; as a signed char it would be
    // negative and pass for a control character.
    const auto b = static_cast<unsigned char>(c);
    // Byte 0x1B gives kHex[1] and kHex[11], shown as \x1B.
    if (b < 0x20 || b == 0x7F)
      out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    else
      out += c;
  }
  return out;
}

// Refuses a bare save name (`name` as given, for the message) that is no
// plain file name.
void check_save_name(const std::string& bare, const std::string& name) {
  if (const std::string fault = save_name_fault(bare); !fault.empty())
    throw foundation::Exception("Save name \"" + shown(name) + "\" " + fault);
}

// Whether the archive and the folder of the bare name, resolved on the disk
// (links and all), lie directly in the folder.
bool lies_in(const std::string& folder, const std::string& bare) {
  // weakly_canonical resolves the part of a path that exists and accepts a missing rest, so a save
  // that has not been written yet can be checked too.
  std::error_code ec;
  fs::path dir = fs::weakly_canonical(host(folder), ec);
  if (ec) return false;
  // A path that ends in a separator has an empty last component, which the parent_path of an entry
  // would never equal; it is dropped so that the comparison can match.
  if (!dir.has_filename()) dir = dir.parent_path();
  for (const std::string& entry : {folder + bare + ".kqp", folder + bare}) {
    const fs::path file = fs::weakly_canonical(host(entry), ec);
    if (ec || file.parent_path() != dir) return false;
  }
  return true;
}

// The folder of a save name and the name without its at-sign; a name that
// could leave the folder is refused.
std::string folder_of(const std::string& name, std::string& bare) {
  // "@x" gives the bare name "x" in TempSaves, and "x" the same bare name in GameSaves. A lone "@"
  // leaves an empty bare name, which check_save_name refuses.
  const bool temporary = !name.empty() && name[0] == '@';
  bare = temporary ? name.substr(1) : name;
  const std::string folder = temporary ? temp_save_folder() : save_folder();
  // The name is checked before lies_in, so that the paths built there hold the bare name as a
  // single component.
  check_save_name(bare, name);
  if (!lies_in(folder, bare))
    throw foundation::Exception("Save name \"" + shown(name) + "\" leads out of " + folder);
  return folder;
}

// A work folder of this save alone in `folder`, removed with what it holds
// when the save ends, whichever way.
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& folder) {
    if (!foundation::ForceDirectories(folder)) throw foundation::Exception("Cannot create " + folder);
    std::string made;
    if (!platform::make_unique_dir(host(folder) + "/temp.", made))
      throw foundation::Exception("Cannot create a work folder in " + folder + ": " + std::strerror(errno));
    // The unique folder comes back as a disk path. Only its last component is kept, so
    // ".../temp.a1B2c3" becomes the game path <folder>temp.a1B2c3\.
    path_ = folder + made.substr(made.rfind('/') + 1) + "\\";
  }
  ~WorkFolder() { foundation::Promaz_Pod_Adresare(path_); }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Rebuilds the quick-restart point ___tmp from the save's QuickSave\ copy.
void restore_quick_restart(const std::string& path, bool from_archive) {
  const std::string quick = path + "QuickSave\\";
  auto exists = [&](const std::string& file) {
    return from_archive ? foundation::DoesGamePakFileExist(quick + file) : host_exists(quick + file);
  };
  std::string map_file;
  if (exists("map.bin2"))
    map_file = "map.bin2";
  else if (exists("map.bin"))
    map_file = "map.bin";
  // The map stream stands for the whole point. Without it the save carries none: the flag is
  // cleared and files already under ___tmp are left alone.
  if (map_file.empty()) {
    was_quicksaved = false;
    return;
  }
  const std::string folder = save_folder() + kQuickName + "\\";
  // Stale files of an older point must not mix with this one, and an older
  // packed point would win over an unpacked one.
  foundation::Promaz_Pod_Adresare(folder);
  // The archive case needs no removal here, because PackFolder below writes to that same name.
  if (!from_archive) remove_file(save_folder() + kQuickName + ".kqp");
  if (!foundation::ForceDirectories(folder)) throw foundation::Exception("Cannot create " + folder);
  const std::array<std::string, 8> files = {"description.txt", "input.txt",       "velm.txt",    map_file,
                                            "nodes.bin",       "unit_idents.txt", "dialogs.bin", kMapExtraName};
  for (const std::string& file : files) {
    if (from_archive) {
      if (exists(file) && !foundation::GamePak->SaveFileTo(quick + file, folder + file))
        throw foundation::Exception("Cannot extract " + quick + file);
    } else if (file != kMapExtraName || exists(file)) {
      copy_disk_file(quick + file, folder + file);
    }
  }
  // Coming from an archive, the folder is only a staging place: its files are packed into ___tmp
  // and the folder is cleared. Coming from a folder, the point stays unpacked.
  if (from_archive) {
    foundation::PackFolder(folder, save_folder() + kQuickName, false);
    foundation::Promaz_Pod_Adresare(folder);
  }
  was_quicksaved = true;
}

}  // namespace

std::string save_folder() { return profile_folder() + "GameSaves\\"; }
std::string temp_save_folder() { return profile_folder() + "TempSaves\\"; }

void DeleteSave(const std::string& name) {
  // The check has to come first, because the folder is deleted with its contents: the name ".."
  // would reach the whole profile folder.
  check_save_name(name, name);
  foundation::Promaz_Pod_Adresare(save_folder() + name);
}

bool DeleteSaveGame(const std::string& name) {
  if (!save_path_fault(name).empty()) return false;
  const std::string archive = host(save_folder() + name + ".kqp");
  const std::string folder = save_folder() + name;
  std::error_code ec;
  const bool has_archive = fs::is_regular_file(archive, ec);
  const bool has_folder = fs::is_directory(host(folder), ec);
  // Starts true so that a form of the save that does not exist cannot spoil the result. With only
  // an archive, removing it gives true; with neither form, the return below gives false.
  bool gone = true;
  if (has_archive) gone = fs::remove(archive, ec) && !ec;
  if (has_folder) {
    foundation::Promaz_Pod_Adresare(folder);
    gone = gone && !fs::exists(host(folder), ec);
  }
  return (has_archive || has_folder) && gone;
}

std::string save_path_fault(const std::string& name) {
  if (std::string fault = save_name_fault(name); !fault.empty()) return fault;
  if (!lies_in(save_folder(), name)) return "leads out of " + save_folder();
  return {};
}

std::string save_name_fault(const std::string& name) {
  if (name.empty()) return "is empty";
  if (name.find_first_of("\\/") != std::string::npos) return "holds a path separator";
  // On Windows a colon would introduce a drive or an alternate data stream.
  if (name.find(':') != std::string::npos) return "holds a colon";
  // Without separators a name is one path component: only these two move.
  if (name == "." || name == "..") return "is \"" + name + "\"";
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "holds a control character";
  return {};
}

bool save_game(const std::string& name, const std::string& preview) {
  try {
    std::string bare;
    const std::string folder = folder_of(name, bare);
    if (name == "AutoSave") DeleteSave(name);
    bool quick_copy = was_quicksaved;
    // folder_of has already refused an empty name, so there is a first character to read. A save
    // with an at-sign raises the flag but carries no copy of the point itself.
    if (name[0] == '@') {
      was_quicksaved = true;
      quick_copy = false;
    }
    // Each save builds in a folder of its own, so that saves of other
    // processes into this profile never mix with it.
    const WorkFolder work_folder(folder);
    const std::string& work = work_folder.path();
    write_save(work);
    if (!preview.empty()) {
      remove_file(work + "Preview.tga");
      std::error_code ec;
      // A rename moves the picture, so it is gone from its old place afterwards, and a target on
      // another file system gives an error that fails the save.
      fs::rename(host(preview), host(work + "Preview.tga"), ec);
      if (ec) throw foundation::Exception("Cannot move " + preview + ": " + ec.message());
    }
    // Saving ___tmp itself takes no copy, otherwise each point would contain the one before it.
    if (quick_copy && bare != kQuickName) copy_quick_restart(folder, work);
    // Packing comes last: an exception in any step above leaves before the archive of this name is
    // touched.
    foundation::PackFolder(work, folder + bare, false);
    return true;
  } catch (const std::exception& e) {
    // The work folder is already removed at this point, since unwinding destroyed it before the
    // handler runs.
    foundation::DebugLog(foundation::LOG_ENGINE, "save_game " + shown(name) + ": " + e.what());
    return false;
  }
}

bool save_for_quick_restart() { return save_game(kQuickName, ""); }

// Unlike save_game, failures reach the caller as exceptions, and part of the running state may
// have been replaced by then.
void load_game(const std::string& name, bool from_archive) {
  world::GameView& view = world::view();
  was_quicksaved = false;
  // These two values stand when the description has no CAMPAIGN or ANSWER key.
  current_camp_save = nullptr;
  current_answer = 1;
  std::string bare;
  const std::string folder = folder_of(name, bare);
  // Entries lie at the root of a mounted archive, so they are named without a folder.
  const std::string path = from_archive ? std::string() : folder + bare + "\\";
  // ___tmp is the quick-restart point, so there is nothing to rebuild from it and raising the flag
  // is enough.
  if (bare != kQuickName)
    restore_quick_restart(path, from_archive);
  else
    was_quicksaved = true;

  current_input.clear();
  current_output.clear();
  // Values held back while reading: coldef and pngover wait for the MAP key, dialogs for the end
  // of the listing.
  std::string dialogs, coldef, pngover;
  view.set_game_paused(false, false);

  const std::string description = path + "description.txt";
  foundation::tsoubor f;
  foundation::otevri_soubor(f, description);
  if (f.notloaded) throw foundation::Exception("Cannot open " + description);
  for (;;) {
    const std::string key = foundation::cti_slovo(f);
    if (key == "END_OF_SAVE") break;
    // END_OF_SAVE is the only regular way out of the loop, so a listing that was cut short has to
    // be caught here.
    if (foundation::is_eof_word(key)) throw foundation::Exception(description + ": END_OF_SAVE missing");
    if (key == "ANSWER") {
      current_answer = foundation::cti_integer(f);
    } else if (key == "CAMPAIGN") {
      const std::string camp = foundation::cti_slovo(f);
      const std::string fname = foundation::cti_slovo(f);
      if (!campaign_is_read(camp)) read_campaign(camp);
      current_camp_save = get_camp_save_by_fname(fname + ".txt");
    } else if (key == "MISSION") {
      load_mission_description(foundation::cti_slovo(f), false);
    } else if (key == "UNIT_IDENTIFIERS") {
      load_unit_identifiers(path + foundation::cti_slovo(f));
    } else if (key == "INPUT_FILE") {
      // The input file belongs to the save and gets its path in front; the output name is taken as
      // it was written.
      current_input = path + foundation::cti_slovo(f);
    } else if (key == "OUTPUT_FILE") {
      current_output = foundation::cti_slovo(f);
    } else if (key == "COLDEF") {
      coldef = foundation::cti_slovo(f);
    } else if (key == "PNGOVER") {
      pngover = foundation::cti_slovo(f);
    } else if (key == "MAP") {
      const std::string word = foundation::cti_slovo(f);
      // For "map.txt" the part before the first dot gives "map.bin", which is tried first, then
      // "map.bin2", and finally the word itself as a text stream. A word without a dot is used
      // whole.
      const std::string bin = word.substr(0, word.find('.')) + ".bin";
      if (foundation::DoesGamePakFileExist(path + bin)) {
        BinaryStream b;
        load_map(path, bin);
      } else if (foundation::DoesGamePakFileExist(path + bin + "2")) {
        BinaryStream b;
        load_map(path, bin + "2");
      } else {
        // The switch is forced off as well, because it may be on when this point is reached.
        BinaryStream b(false);
        load_map(path, word);
      }
      load_map_extra(path + kMapExtraName);
      // An override that is already in force, compared without regard to case, is not loaded a
      // second time.
      if (!pngover.empty() && !foundation::equals_nocase(pngover, LastPNGOverride)) {
        LastPNGOverride = pngover;
        view.load_png_override(pngover);
      }
      // Without a COLDEF key the colors.txt of the mission's own folder stands in.
      finish_mission_load(coldef.empty() ? "Missions\\" + world::mission_name + "\\colors.txt" : coldef,
                          world::mission_name);
    } else if (key == "VELM") {
      script::VELM_load_state(path + foundation::cti_slovo(f));
      script::started = true;
    } else if (key == "SAVED_AND_LOADED") {
      simulation::sejvovano = true;
    } else if (key == "DIALOGS") {
      dialogs = foundation::cti_slovo(f);
    } else if (key == "GAMEWASPAUSED") {
      view.set_game_paused(true, true);
    }
  }
  foundation::zavri_soubor(f);
  if (!dialogs.empty()) load_DialogsLog(path + dialogs);
}

void load_game(const std::string& name) {
  // Only one mounted archive is remembered, so the previous one must go before its name is
  // overwritten.
  unmount_save();
  std::string bare;
  const std::string archive = folder_of(name, bare) + bare;
  if (host_exists(archive + ".kqp") && foundation::GamePak != nullptr &&
      foundation::GamePak->AddPakFile(archive, false, -1)) {
    // Recorded before the restore starts, so that an archive whose load throws is still known to
    // unmount_save.
    mounted_save = archive;
    load_game(name, true);
  } else {
    load_game(name, false);
  }
}

void unmount_save() {
  // Without a recorded archive this does nothing, so it may be called repeatedly.
  if (mounted_save.empty()) return;
  if (foundation::GamePak != nullptr) foundation::GamePak->RemovePakFile(mounted_save);
  mounted_save.clear();
}

SaveDescription read_save_description(const std::string& name) {
  std::string bare;
  const std::string folder = folder_of(name, bare);
  const std::string archive = folder + bare;
  // Unmounts the archive and closes the file however the read ends.
  struct Reading {
    std::string mounted;
    foundation::tsoubor f;
    // The file is closed before the archive is unmounted, because it may have been opened from
    // that archive.
    ~Reading() {
      foundation::zavri_soubor(f);
      if (!mounted.empty() && foundation::GamePak != nullptr) foundation::GamePak->RemovePakFile(mounted);
    }
  } r;
  std::string path = archive + "\\";
  if (mounted_save != archive && host_exists(archive + ".kqp") && foundation::GamePak != nullptr &&
      foundation::GamePak->AddPakFile(archive, false, -1)) {
    r.mounted = archive;
    path.clear();
  } else if (mounted_save == archive) {
    // An archive still mounted by load_game is read in place; r.mounted stays empty, so it remains
    // mounted afterwards.
    path.clear();
  }
  const std::string file = path + "description.txt";
  foundation::otevri_soubor(r.f, file);
  SaveDescription d;
  for (;;) {
    const std::string key = foundation::cti_slovo(r.f);
    if (key == "END_OF_SAVE") break;
    // An empty word is treated like the end of the file, so a listing that yields nothing ends
    // here too.
    if (key.empty() || foundation::is_eof_word(key))
      throw foundation::Exception(shown(name) + " (" + file + "): Save corrupted!");
    // Other words fall through one at a time, values included: "MAP map.txt" takes two passes and
    // matches nothing.
    if (key == "CAMPAIGN") {
      d.campaign = foundation::cti_slovo(r.f);
      d.campaign_save = foundation::cti_slovo(r.f);
    } else if (key == "ANSWER") {
      d.answer = foundation::cti_integer(r.f);
    } else if (key == "MISSION") {
      d.mission = foundation::cti_slovo(r.f);
    }
  }
  return d;
}

}  // namespace saves
