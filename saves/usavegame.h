// The saved-game archive (module USaveGame): one KQP archive per save in
// the player's profile.
//
//   <profiles folder><profile>\GameSaves\<name>.kqp     a save
//   <profiles folder><profile>\TempSaves\<name>.kqp     a save named "@<name>"
//   <save folder>___tmp.kqp                             the quick-restart point
//
// Reserved names: "AutoSave" (an unpacked folder of that name left by older
// versions is deleted first), "___tmp" (quick restart), "___interrupt" (a
// game left by closing the program).
//
// Every entry lies at the archive's root, stored without zlib (scrambled
// except WAV files):
//
//   description.txt   the listing below                          always
//   map.bin2          the map state stream, binary (umapstream)  always
//   map_extra.txt     the state the map stream leaves out        always
//                     (umapextra.h)
//   nodes.bin         the node grid (unodesfile.h)               always
//   velm.txt          the script state (script/velmsave.h)       always
//   dialogs.bin       the dialogue log (usavecompanions.h)       always
//   unit_idents.txt   the script's unit identifiers              with a list
//   input.txt         the campaign globals                       with an input
//   Preview.tga       the caller's preview picture               when given
//   QuickSave\...     the files of the quick-restart save        with one
//
// description.txt, a word file with its inner lines indented by two:
//
//   SAVE
//   [ANSWER n] CAMPAIGN <short name> <campaign-save file>   in a campaign
//   MISSION <mission>
//   UNIT_IDENTIFIERS unit_idents.txt
//   [INPUT_FILE input.txt] [OUTPUT_FILE <name>] COLDEF <file>
//   PNGOVER <file>
//   MAP map.txt
//   VELM velm.txt
//   [SAVED_AND_LOADED] DIALOGS dialogs.bin
//   GAMEWASPAUSED
//   END_OF_SAVE
//
// Bracketed keys share the line of the key after them; optional lines are
// left out when their state is empty.  The reader takes the keys in file
// order and skips unknown words; "MAP" reads map.bin, else map.bin2, else
// the named text stream.
//
// A save is built in a work folder of its own (<folder>temp.XXXXXX\, made
// exclusively and removed afterwards, also after a failure), so that saves
// of several processes into one profile never share one, and packed
// through a temporary archive file that replaces the old save only once it
// is whole: a failed save leaves the old one as it was.
#pragma once

#include <cstdint>
#include <string>

namespace saves {

// The game carries a quick-restart point (the save "___tmp").
extern bool was_quicksaved;

// <profiles folder><profile>\GameSaves\ and ...\TempSaves\ (game paths), where
// <profile> is the profile's folder below the mod's ("normal\<name>").
std::string save_folder();
std::string temp_save_folder();

// Why a save name (without its at-sign) cannot name a save, or empty: a
// name is a plain file name, not empty, not "." or "..", and without '\',
// '/', ':' or control characters.  save_game, load_game and DeleteSave refuse such
// names, and names whose archive would resolve outside the save folder.
std::string save_name_fault(const std::string& name);
// save_name_fault, or why the name's archive or folder resolves outside the
// save folder (a link inside it that points elsewhere); empty for a good name.
std::string save_path_fault(const std::string& name);

// Saves the running game under the name; the preview picture file (a game
// path, or empty) is moved into the save.  False when anything failed; the
// old save of that name then stays as it was.
bool save_game(const std::string& name, const std::string& preview);
// save_game("___tmp") without a preview.
bool save_for_quick_restart();
// Deletes the unpacked save folder <save folder><name> with its contents.
void DeleteSave(const std::string& name);
// Deletes the save of that name, its archive <name>.kqp and its unpacked
// folder; true when either was there and all of it went.  A name that
// save_path_fault refuses deletes nothing and is false.
bool DeleteSaveGame(const std::string& name);

// Restores the game from the save: through the game's file layer at the
// root of the mounted archive (`from_archive`), or from the unpacked folder
// <save folder><name>\.
void load_game(const std::string& name, bool from_archive);
// Mounts <save folder><name>.kqp into the game's archives when it exists
// and restores the game from it, else from the unpacked folder.
void load_game(const std::string& name);
// The archive that load_game mounted unmounted again.
void unmount_save();

// The campaign position a save's description names.
struct SaveDescription {
  std::string campaign;       // CAMPAIGN's short name; empty outside a campaign
  std::string campaign_save;  // its campaign-save name, without ".txt"
  std::int32_t answer = 1;    // ANSWER
  std::string mission;        // MISSION's path
};
// Reads the description of the save <save folder><name>: from its archive,
// mounted for the read and unmounted again, or from the unpacked folder.  A
// description that ends (or is missing) before END_OF_SAVE raises "Save
// corrupted!" with the file's name; the file is closed and the archive
// unmounted on every path.
SaveDescription read_save_description(const std::string& name);

}  // namespace saves
