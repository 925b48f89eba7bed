// Profiles and mods of the menus (modules SProfile and SMods).
//
// A profile is a folder of the current mod's profiles folder
// <profiles folder><ProfileModDir>, named after the profile; its own
// folder <profiles folder><ProfileModDir><name> holds its saves, custom
// settings and the other per-profile files.  Names come from the scripts
// as UTF-8 and are refused (IsSafeProfileName) when they could leave that
// folder or name no folder of their own; every path made from a name is
// checked to stay inside the profiles folder.  Folder creation, renaming
// and deletion failures reach the script as a call of its Err function
// with the reason, and the operation gives false.
//
// The mods are the settings files mods\*.ini of the game folder, in name
// order (letter case ignored), the same order for the list box and for the
// scripts' list; a mod's folder name is its file's name without ".ini".
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {
class TPANX_Listbox;
}

namespace frontend {

// Whether a name can be a profile folder: not blank, no '\', '/', ':',
// "..", control character or other character a folder name cannot hold,
// and every character one of the 8-bit code page.
bool IsSafeProfileName(std::u16string_view name);
// The profiles folder of the current mod (game path, ending in '\').
std::u16string ProfilesFolder();
// A profile's folder (game path, ending in '\'); none when the name is
// refused or its folder would not lie inside the profiles folder.
std::optional<std::u16string> ProfileFolderOf(std::u16string_view name);

class TSProfile {
 public:
  // Sends FROMKQ_PROFILES({COUNT=n,PROFILE={[i]={NAME=..,SELECTED=..},..}});
  // and gives n.
  std::int32_t LoadProfiles();
  // Makes the profile active and loads its custom settings, the script told.
  void SwitchProfile(const std::u16string& name);
  bool New(const std::u16string& name);
  // The active profile renamed stays the active one under its new name.
  bool Rename(const std::u16string& old_name, const std::u16string& new_name);
  // A blank name counts as taken; a refused one as not there.
  bool Exists(const std::u16string& name);
  // Asks text 499 (Yes, No); on Yes removes the profile's folder tree and
  // makes the default profile (text 419) active.  True only when the folder
  // is gone; a folder that is still there afterwards is reported to Err.
  bool Delete(const std::u16string& name);
};

// The display name of a mod settings file (game path): key Mod of section
// Main, "Unknown Name" when missing.
std::string LoadModName(const std::string& mod_file);
// A mod settings file (game path) as a Lua table literal of its keys.
std::string ModINIToLua(const std::string& file_name);
// The same from the file's text.
std::string ModINITextToLua(std::string_view text);

class TSMods {
 public:
  // Fills the list box with "Default" and the mods' display names, the
  // active mod's line selected; gives the number of mods.
  std::int32_t Init(render::TPANX_Listbox* list_box);
  // Sends the default entry and each mod through FROMKQ_MODS_ADD; gives
  // the number of mods.
  std::int32_t InitEx();
  // Switches to the mod of that display name ("Default": no mod) and loads
  // the profile's custom settings, the script told.
  void LoadMod(const std::string& name);
  // The mod of the list box's selected line.
  void Switch();
  // Mod number id of the last InitEx; below 0 "Default"; past the end
  // nothing.
  void SwitchEx(std::int32_t id);

  render::TPANX_Listbox* FListBox = nullptr;  // not owned
  std::vector<std::string> FList;             // display names
};

// Removes a folder tree (host path) depth first, passing over what cannot
// be removed; the file system's own by default (tests put in one that
// fails).
extern void (*RemoveFolderTree)(const std::string& host_path);

// Reads the active profile's volumes, game options and engine draw options
// into the game, so that what the options page shows and stores is the
// profile's own from its first showing.
void LoadProfileOptions();

extern TSProfile ProfileForm;
extern TSMods ModsForm;

// Registers KQ_profile_init, _switch, _new, _rename, _delete, _exists and
// KQ_mods_init, _switch, _initex, _switchex.
void SProfilesRegister();
// Module state back to its start (tests).
void SProfilesDone();

}  // namespace frontend
