/*
 * Carries out the menu scripts' requests on profile folders and on the choice of mod, answering by
 * return values and by pieces of Lua source sent back to the script. A profile name goes through
 * ProfileFolderOf before its folder is made, renamed or removed, and a change of profile is
 * followed by a reload of the options and custom settings. For mods, one directory scan feeds both
 * the list box and the script's list. Init has to run before Switch, which reads the list box it
 * kept, and InitEx before SwitchEx, which looks ids up in FList.
 */
#include "frontend/sprofiles.h"

#include "foundation/dirlist.h"
#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/plang.h"
#include "foundation/pmod.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "drawing/u_draw.h"
#include "frontend/customsettings.h"
#include "frontend/slua.h"
#include "media/volumes.h"
#include "platform/config.h"
#include "platform/fs.h"
#include "render/panx_desktop.h"
#include "render/panx_listbox.h"
#include "simulation/ugame_view.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

extern "C" {
#include <lua.h>
}

#include <filesystem>
#include <memory>
#include <system_error>

namespace frontend {

namespace fs = std::filesystem;

TSProfile ProfileForm;
TSMods ModsForm;

namespace {

// The error code overload keeps a failed removal from throwing. The code itself is dropped,
// because Delete looks afterwards at whether the folder still exists.
void remove_folder_tree(const std::string& host_path) {
  std::error_code ec;
  fs::remove_all(host_path, ec);
}

}  // namespace

void (*RemoveFolderTree)(const std::string& host_path) = &remove_folder_tree;

namespace {

constexpr std::int32_t kTextDefaultProfile = 419, kTextDeleteProfile = 499, kTextYes = 483, kTextNo = 484;
constexpr std::int32_t kTextNameRefused = 2020, kTextNotDeleted = 2019;

// Without a script engine the text is dropped, so callers need no check of their own.
void to_lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text, "profiles");
}

// The script's error window with the text.
void err(const std::u16string& text) { to_lua("Err(" + TLUA::SafeString_UTF8(text) + ");"); }
// The reason is taken as code page 1252 text, so callers holding a UTF-16 name convert it first.
// It appears in parentheses after the language text.
void err(std::int32_t text, const std::string& reason) {
  err(foundation::LangGetString(text) + u" (" + foundation::cp1252_to_utf16(reason) + u")");
}

fs::path host_of(std::u16string_view game_path) {
  return platform::host_path(foundation::utf16_to_utf8(game_path));
}

std::u16string trimmed(std::u16string_view s) { return foundation::WideTrim(s); }

// Whether `inner` lies strictly inside `outer` once both are resolved.
bool lies_inside(const fs::path& inner, const fs::path& outer) {
  // weakly_canonical also accepts a path whose last parts do not exist yet, which a profile about
  // to be created needs. A failure to resolve either path counts as not inside. The comparison
  // goes by path component, so /p/ab is not taken to lie in /p/a.
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  const fs::path b = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  auto i = a.begin();
  for (auto o = b.begin(); o != b.end(); ++o, ++i) {
    if (o->empty()) continue;  // the trailing separator of a folder
    if (i == a.end() || *i != *o) return false;
  }
  for (; i != a.end(); ++i)
    if (!i->empty()) return true;
  return false;
}

}  // namespace

bool IsSafeProfileName(std::u16string_view name) {
  // Two dots in a row are refused anywhere in the name, a single one is not: "v1.2" passes, "a..b"
  // does not.
  if (trimmed(name).empty() || name.find(u"..") != std::u16string_view::npos) return false;
  for (char16_t c : name) {
    if (c < 32 || c == 127 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
    if (!foundation::IsWideCharMappableToAnsi(c)) return false;
  }
  return true;
}

std::u16string ProfilesFolder() {
  // Built anew at each call, so a change of ProfileModDir moves later lookups to the other mod's
  // folder.
  return foundation::cp1252_to_utf16(foundation::ProfilesPath + world::ProfileModDir());
}

std::optional<std::u16string> ProfileFolderOf(std::u16string_view name) {
  if (!IsSafeProfileName(name)) return std::nullopt;
  const std::u16string folder = ProfilesFolder() + std::u16string(name) + u"\\";
  // The name "." gets through the character check but stands for the profiles folder itself; it is
  // turned away here because the folder must lie strictly inside.
  if (!lies_inside(host_of(folder), host_of(ProfilesFolder()))) return std::nullopt;
  return folder;
}

// ---- Profiles -----------------------------------------------------------------------------------------

std::int32_t TSProfile::LoadProfiles() {
  std::unique_ptr<foundation::TFileListW> list;
  foundation::WideMakeDirList(ProfilesFolder(), u"", u"*", list, true, nullptr, nullptr);
  std::string items;
  std::int32_t n = 0;
  for (const foundation::TFileInfoW& f : list->Items) {
    // Counted up before use, so the keys start at 1 as Lua arrays do. Two folders give COUNT=2
    // with entries [1] and [2]; the comma left after the last entry is allowed in a Lua table.
    ++n;
    items += "[" + std::to_string(n) + "]={NAME=" + TLUA::SafeString_UTF8(f.Name) +
             ",SELECTED=" + (f.Name == world::RealProfile ? "True" : "False") + "},";
  }
  to_lua("FROMKQ_PROFILES({COUNT=" + std::to_string(n) + ",PROFILE={" + items + "}});");
  return n;
}

void LoadProfileOptions() {
  media::LoadVolumes();
  simulation::LoadGameOptions();
  drawing::draw_load_engineoptions();
}

void TSProfile::SwitchProfile(const std::u16string& name) {
  // A refused name is reported and leaves the active profile as it was.
  if (!ProfileFolderOf(name)) {
    err(kTextNameRefused, foundation::utf16_to_cp1252(name));
    return;
  }
  // The switch has to come first: the loaders after it read from whichever profile is active.
  world::SwitchProfile(name);
  LoadProfileOptions();
  LoadCustomSettings(true);
}

bool TSProfile::New(const std::u16string& name) {
  // A blank name fails silently, while a refused one also opens the script's error window.
  if (trimmed(name).empty()) return false;
  const std::optional<std::u16string> folder = ProfileFolderOf(name);
  if (!folder) {
    err(kTextNameRefused, foundation::utf16_to_cp1252(name));
    return false;
  }
  std::error_code ec;
  // Missing parent folders are made as well. A folder that is already there is no error, so New
  // gives true for an existing profile; Exists can tell the two cases apart. The new profile is
  // not made active.
  fs::create_directories(host_of(*folder), ec);
  if (ec) {
    err(foundation::cp1252_to_utf16(ec.message()));
    return false;
  }
  return true;
}

bool TSProfile::Rename(const std::u16string& old_name, const std::u16string& new_name) {
  const std::optional<std::u16string> from = ProfileFolderOf(old_name), to = ProfileFolderOf(new_name);
  if (!from || !to) {
    // When both names are refused the old one is reported, since the new name is shown only if the
    // old one passed.
    err(kTextNameRefused, foundation::utf16_to_cp1252(from ? new_name : old_name));
    return false;
  }
  std::error_code ec;
  // A rename never replaces another profile.
  if (fs::exists(host_of(*to), ec))
    ec = std::make_error_code(std::errc::file_exists);
  else
    fs::rename(host_of(*from), host_of(*to), ec);
  // Holds either the rename's own failure or the file_exists set above. Renaming an existing
  // profile to its own name ends in the latter.
  if (ec) {
    err(foundation::cp1252_to_utf16(ec.message()));
    return false;
  }
  // The folder already bears the new name here, so the options are loaded from where the files now
  // are. Renaming a profile that is not active changes nothing but the folder.
  if (world::RealProfile == old_name) SwitchProfile(new_name);
  return true;
}

bool TSProfile::Exists(const std::u16string& name) {
  if (trimmed(name).empty()) return true;
  const std::optional<std::u16string> folder = ProfileFolderOf(name);
  return folder && foundation::WideDirectoryExists(*folder);
}

bool TSProfile::Delete(const std::u16string& name) {
  if (name.empty()) return false;
  const std::optional<std::u16string> folder = ProfileFolderOf(name);
  if (!folder) {
    err(kTextNameRefused, foundation::utf16_to_cp1252(name));
    return false;
  }
  const std::vector<std::u16string> answers = {foundation::LangGetString(kTextYes),
                                               foundation::LangGetString(kTextNo)};
  // The dialog gives the index of the chosen answer. Yes is at 0, so any other result leaves the
  // profile alone; the order of the answers must not change without this test.
  if (world::view().GameDialog(foundation::LangGetString(kTextDeleteProfile), answers) != 0) return false;
  SwitchProfile(name);
  // Single files that cannot be removed are passed over; what counts is
  // whether the folder is gone.
  const fs::path host = host_of(*folder);
  RemoveFolderTree(host.string());
  std::error_code ec;
  // symlink_status looks at the entry itself and does not follow a link, so a link left behind
  // counts as still there even when its target is gone.
  if (fs::exists(fs::symlink_status(host, ec))) {
    err(kTextNotDeleted, foundation::utf16_to_cp1252(name));
    LoadProfiles();
    return false;
  }
  const std::u16string fallback = foundation::LangGetString(kTextDefaultProfile);
  world::SwitchProfile(fallback);
  LoadProfileOptions();
  // The default profile may have no folder yet, or may be the one just deleted, so its folder is
  // made here, before LoadProfiles lists the folders again. A failure to create it is passed over.
  if (const std::optional<std::u16string> f = ProfileFolderOf(fallback)) fs::create_directories(host_of(*f), ec);
  LoadCustomSettings(true);
  LoadProfiles();
  return true;
}

// ---- Mods ---------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<std::vector<std::string>> SL;  // the lines of the last ini read

// The mods' settings files, in name order: each file name and its folder.
struct ModFile {
  std::string file, dir;
};
std::vector<ModFile> mod_files() {
  std::vector<ModFile> out;
  std::unique_ptr<foundation::TFileList> list;
  foundation::MakeDirList(foundation::PakExeDir + "mods\\", "*.ini", "", list, true, nullptr, nullptr);
  if (!list) return out;
  for (const foundation::TFileInfo& f : list->Items) {
    const std::string& n = f.Name;
    // The length test comes first because size() - 4 would wrap around for a shorter name. The
    // ending is cut off whatever its letter case: "Pirates.INI" gives the folder "Pirates".
    if (n.size() < 4 || !foundation::equals_nocase(std::string_view(n).substr(n.size() - 4), ".ini")) continue;
    const std::string dir = n.substr(0, n.size() - 4);
    // A file left out here takes no line in the list box and no id in the script's list, as both
    // are built from this result.
    if (foundation::IsPlainModDir(dir)) out.push_back({foundation::PakExeDir + "mods\\" + n, dir});
  }
  return out;
}

std::string read_text(const std::string& game_path) {
  const std::optional<std::string> t = platform::read_host_file(foundation::PakHostPath(game_path));
  // A file that cannot be read counts as empty text, which ModINITextToLua turns into the empty
  // table {}.
  return t ? *t : std::string();
}

// The carriage return is stripped at the end only, where lines split at a line feed keep it. The
// result points into the argument's characters and must not outlive them.
std::string_view trim8(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void replace_first(std::string& s, std::string_view what) {
  if (const std::size_t at = s.find(what); at != std::string::npos) s.erase(at, what.size());
}

}  // namespace

std::string LoadModName(const std::string& mod_file) { return foundation::ReadModInfo(mod_file).Name; }

std::string ModINITextToLua(std::string_view text) {
  if (!SL) SL = std::make_unique<std::vector<std::string>>();
  SL->clear();
  // A UTF-8 byte order mark would otherwise stick to the first line and hide a section header or
  // comment there, or become part of a key.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    SL->emplace_back(text.substr(pos, end - pos));
    // A last line without a line feed ends at the text's size, and pos then lies past it and stops
    // the loop. A text that ends in a line feed gets no extra empty line.
    pos = end + 1;
  }
  std::string out = "{";
  bool first = true;
  for (const std::string& raw : *SL) {
    const std::string_view line = trim8(raw);
    // Section headers are skipped like comments, so the keys of different sections land in one
    // flat table.
    if (line.empty() || line.front() == ';' || (line.front() == '[' && line.back() == ']')) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // The split is at the first equals sign: "Desc=a=b" has the value a=b. Blanks at the end went
    // with the line's trim, so only the front is left to strip.
    std::string_view value = line.substr(eq + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    std::string v = TLUA::SafeString3_ASCII(foundation::cp1252_to_utf16(value));
    // A value that opens with a brace is passed on as a Lua table. Others become a quoted string,
    // and their own quotes are dropped because one would end the string early. An empty value
    // gives "".
    if (v.empty() || v.front() != '{') {
      std::string q = "\"";
      for (char c : v) {
        if (c == '"') continue;
        if (c == '\\') q += '\\';  // a backslash reads back as itself
        q += c;
      }
      v = q + "\"";
    }
    std::string key(trim8(line.substr(0, eq)));
    // Keys are written bare in the Lua table, where a blank inside a name would be a syntax error;
    // "Req Ver" becomes Req_Ver.
    for (char& c : key)
      if (c == ' ' || c == '\t') c = '_';
    if (key == "Req_Ver") {
      replace_first(v, "_OGL");
      replace_first(v, "_DD");
      // The cut at the parenthesis also takes the closing quote, which is put back: "1.2_OGL
      // (beta)" with its quotes becomes "1.2 (beta)" above, then "1.2 here, then "1.2" again.
      if (const std::size_t paren = v.find('('); paren != std::string::npos) {
        // The trimmed view points into the temporary made by substr, which lives only to the end
        // of this statement, so the copy has to be made within it.
        v = std::string(trim8(v.substr(0, paren)));
        if (!v.empty() && v.front() == '"') v += '"';
      }
    }
    if (!first) out += ",";
    first = false;
    out += key + "=" + v;
  }
  return out + "}";
}

std::string ModINIToLua(const std::string& file_name) { return ModINITextToLua(read_text(file_name)); }

std::int32_t TSMods::Init(render::TPANX_Listbox* list_box) {
  FListBox = list_box;
  std::u16string text = u"Default";
  std::int32_t count = 0, selected = 0;
  for (const ModFile& m : mod_files()) {
    text += u"\r" + foundation::cp1252_to_utf16(LoadModName(m.file));
    ++count;
    if (m.dir == foundation::ModDir) selected = count;
  }
  if (list_box) {
    list_box->SetText(text);
    list_box->SetIndex(selected);
  }
  return count;
}

std::int32_t TSMods::InitEx() {
  // Ids are positions in FList, so the names of an earlier call must go first or the new ids would
  // point at them.
  FList.clear();
  to_lua(std::string("FROMKQ_MODS_ADD({id=-1,selected=") + (foundation::ModDir.empty() ? "true" : "false") +
         ",ini={Mod='Default',Desc='This is the default Zarn'}});");
  std::int32_t id = 0;
  for (const ModFile& m : mod_files()) {
    to_lua("FROMKQ_MODS_ADD({id=" + std::to_string(id) + ",dir=" + TLUA::SafeAnsiString(m.dir) +
           ",selected=" + (m.dir == foundation::ModDir ? "true" : "false") + ",ini=" + ModINIToLua(m.file) + "});");
    FList.push_back(LoadModName(m.file));
    ++id;
  }
  return id;
}

void TSMods::LoadMod(const std::string& name) {
  foundation::FindAndLoadMod(name);
  LoadCustomSettings(true);
}

void TSMods::Switch() {
  // Nothing happens before Init has handed over a list box or while no line is selected.
  if (!FListBox || FListBox->FIndex < 0) return;
  const std::int32_t i = FListBox->FIndex;
  // The display name is converted back to code page 1252, the reverse of what Init did when it
  // filled the box.
  LoadMod(i == 0 ? std::string("Default") : foundation::utf16_to_cp1252(FListBox->GetString(i)));
}

void TSMods::SwitchEx(std::int32_t id) {
  // Negative ids are dealt with first, so the casts to an unsigned size below cannot turn one into
  // a huge index.
  if (id < 0)
    LoadMod("Default");
  else if (std::size_t(id) < FList.size())
    LoadMod(FList[std::size_t(id)]);
}

// ---- Lua handlers -------------------------------------------------------------------------------------

namespace {

std::u16string utf8_arg(lua_State* L, int index) { return foundation::utf8_to_utf16(LUA_ToANSIString(L, index)); }

int kq_profile_init(lua_State* L) {
  lua_pushnumber(L, ProfileForm.LoadProfiles());
  return 1;
}
int kq_profile_switch(lua_State* L) {
  ProfileForm.SwitchProfile(utf8_arg(L, 1));
  return 0;
}
int kq_profile_new(lua_State* L) {
  lua_pushboolean(L, ProfileForm.New(utf8_arg(L, 1)));
  return 1;
}
int kq_profile_rename(lua_State* L) {
  lua_pushboolean(L, ProfileForm.Rename(utf8_arg(L, 1), utf8_arg(L, 2)));
  return 1;
}
int kq_profile_delete(lua_State* L) {
  lua_pushboolean(L, ProfileForm.Delete(utf8_arg(L, 1)));
  return 1;
}
int kq_profile_exists(lua_State* L) {
  lua_pushboolean(L, ProfileForm.Exists(utf8_arg(L, 1)));
  return 1;
}

int kq_mods_init(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1);
  // The cast gives null for an element that is not a list box, so a wrong id ends in the error
  // message. The handler then returns no value, which the script sees as nil.
  auto* list = dynamic_cast<render::TPANX_Listbox*>(render::PANX_Registry.GetElement(id));
  if (!list) {
    foundation::SError("Mods_Init", "Unable to find ListBox with ID <" + std::to_string(id) + ">");
    return 0;
  }
  lua_pushnumber(L, ModsForm.Init(list));
  return 1;
}
int kq_mods_switch(lua_State*) {
  ModsForm.Switch();
  // The interface is restarted even when Switch found nothing to change.
  render::PANX_Restart();
  return 0;
}
int kq_mods_initex(lua_State* L) {
  lua_pushnumber(L, ModsForm.InitEx());
  return 1;
}
int kq_mods_switchex(lua_State* L) {
  ModsForm.SwitchEx(LUA_ToInt(L, 1));
  render::PANX_Restart();
  return 0;
}

}  // namespace

void SProfilesRegister() {
  // The handlers are registered with the engine that exists at this moment, so it has to be
  // created before this call.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_profile_init", kq_profile_init);
  LUAScript->RegFunc("KQ_profile_switch", kq_profile_switch);
  LUAScript->RegFunc("KQ_profile_new", kq_profile_new);
  LUAScript->RegFunc("KQ_profile_rename", kq_profile_rename);
  LUAScript->RegFunc("KQ_profile_delete", kq_profile_delete);
  LUAScript->RegFunc("KQ_profile_exists", kq_profile_exists);
  LUAScript->RegFunc("KQ_mods_init", kq_mods_init);
  LUAScript->RegFunc("KQ_mods_switch", kq_mods_switch);
  LUAScript->RegFunc("KQ_mods_initex", kq_mods_initex);
  LUAScript->RegFunc("KQ_mods_switchex", kq_mods_switchex);
}

void SProfilesDone() {
  // A fresh object drops the borrowed list box pointer and the names behind the ids. ProfileForm
  // holds no data and needs no reset.
  ModsForm = TSMods{};
  SL.reset();
}

}  // namespace frontend
