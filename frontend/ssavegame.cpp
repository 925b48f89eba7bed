/*
 * Lists, previews, loads, writes and deletes saved games for the interface scripts. The Lua
 * handlers at the end turn script names into plain save names and call TSSaveGame, with exceptions
 * caught by guarded. A save is either a .kqp archive or a folder of the same name, and the service
 * adds the extension itself. Previews go through a queue: LoadPreview adds a request,
 * LoadPreview_InitLoad serves the first few at once, and the frame hook set by SSaveGameInit
 * serves the rest one at a time. Names must pass name_fault before they become part of a path that
 * is opened, written or removed.
 */
#include "frontend/ssavegame.h"

#include "foundation/dirlist.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "foundation/timesource.h"
#include "frontend/fakeforms.h"
#include "frontend/game_scroll.h"
#include "frontend/gamescreen.h"
#include "frontend/mainwnd.h"
#include "frontend/pdialogui.h"
#include "frontend/slua.h"
#include "render/panx_desktop.h"
#include "render/panx_element.h"
#include "saves/usavegame.h"
#include "simulation/ugame.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

extern "C" {
#include <lua.h>
}

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

namespace frontend {

TSSaveGame SSaveGames;
// Holds the pause state found right after a save was loaded; changed only by a successful Load and
// by SSaveGameDone.
bool SaveGamePause = false;

namespace {

namespace fs = std::filesystem;

// Number of queued previews served in one go when the list opens.
constexpr std::size_t kInitLoadCount = 10;
// The picture of a save still waiting for its preview, and of one without.
constexpr const char* kNoPreview = "empty.png";
constexpr std::uint64_t kPreviewSpacingMs = 10;

// Changes ASCII letters only; accented cp1252 letters stay as they are, whatever the locale.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool same_name(const std::string& a, const char* b) { return upper(a) == upper(b); }

// The extension of a name: from its last '.' after the last separator, or
// empty.
std::string extension_of(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t sep = name.find_last_of("\\/:");
  // A dot before the last separator belongs to a folder: "a.b\\c" has no extension.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  return name.substr(dot);
}

// Takes off whatever last extension there is, not only .kqp.
std::string without_extension(const std::string& name) {
  return name.substr(0, name.size() - extension_of(name).size());
}

fs::path host(const std::string& game_path) { return foundation::PakHostPath(game_path); }

bool entry_exists(const std::string& game_path) {
  std::error_code ec;
  // The entry itself is looked at without following links, so a link counts as present even if its
  // target is gone. The error code form keeps a failed query from throwing.
  return fs::exists(fs::symlink_status(host(game_path), ec));
}

bool is_folder(const std::string& game_path) {
  std::error_code ec;
  // A link to a folder is not a folder here, which keeps Delete from treating it as a save folder.
  return fs::is_directory(fs::symlink_status(host(game_path), ec));
}

world::GameView& view() { return world::view(); }

// Why a name from the scripts cannot name a save of the folder, or empty:
// besides the save module's checks, an at-sign in front would send the save
// to the temporary-save folder.
std::string name_fault(const std::string& name) {
  if (!name.empty() && name[0] == '@') return "starts with '@'";
  return saves::save_path_fault(name);
}

// The dialog gives the index of the answer, and Yes is the first, so each other outcome counts as
// no.
bool ask_yes(std::int32_t text) { return view().GameDialog(foundation::LangGetString(text), AnswerYesNo) == 0; }

void tell(const std::u16string& text) { view().GameDialogOK(text); }

}  // namespace

// ---- Names ----------------------------------------------------------------------------------------------

std::string SaveGamePrefix() {
  const std::int32_t camp = world::mission_campaign, mission = world::mission_number;
  // Outside a campaign, or with a number the name tables do not cover, the prefix is empty and the
  // player's name stands alone. The range tests must precede the indexing.
  if (camp <= 0 || mission <= 0 || !decltype(world::camp_names)::in_range(camp) ||
      !decltype(world::mission_names)::in_range(mission))
    return {};
  return world::camp_names[camp] + world::mission_names[mission];
}

// Takes apart what SaveGamePrefix and the player's text make up: two characters of campaign, three
// of mission, then the name. "Ru12a Bridge" gives "Ru", "12a" and "Bridge". A name that does not
// fit the pattern comes back whole, with the first two parts empty.
TSaveNameParts SplitSaveName(const std::string& name) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  bool camp = false;
  // The size test makes name[4] readable. A campaign code matches only if it is exactly these two
  // characters, in the same case.
  if (name.size() > 4 && digit(name[2]) && digit(name[3]) && (name[4] == ' ' || digit(name[4]) || letter(name[4])))
    for (const std::string& code : world::camp_names) camp = camp || name.compare(0, 2, code) == 0;
  if (!camp) return {"", "", name};
  // A blank that parts the name from a three-letter code is dropped ("Ru12a Bridge").
  const std::size_t rest = name.find_first_not_of(' ', 5);
  return {name.substr(0, 2), name.substr(2, 3), rest == std::string::npos ? std::string() : name.substr(rest)};
}

// Scripts get full file names in SAVENAME and may send them back, while the service works with
// names without extension and adds .kqp where needed.
std::string SaveNameFromScript(const std::string& utf8) {
  return without_extension(foundation::utf8_to_cp1252(utf8));
}

// ---- Times ----------------------------------------------------------------------------------------------

namespace {

struct DosTime {
  int year, month, day, hour, minute, second;
};

// Unpacks the DOS date and time: seven bits of year from 1980, four of month, five of day, then
// five of hour, six of minute and five of seconds in steps of two. A lower half of 0x792D gives
// 15, 9 and 13 * 2, so 15:09:26.
DosTime unpack(std::uint32_t t) {
  return {int(1980 + ((t >> 25) & 0x7F)), int((t >> 21) & 0x0F), int((t >> 16) & 0x1F),
          int((t >> 11) & 0x1F),          int((t >> 5) & 0x3F),  int((t & 0x1F) * 2)};
}

// Writes the last two digits only; the % 10 on the tens keeps the character a digit for numbers of
// 100 and above.
std::string two(int n) { return std::string{char('0' + n / 10 % 10), char('0' + n % 10)}; }

std::string clock_text(const DosTime& d) { return two(d.hour) + ":" + two(d.minute) + ":" + two(d.second); }

}  // namespace

std::string SaveTimeText(std::uint32_t dos_time) {
  static constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
  static constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
  const DosTime d = unpack(dos_time);
  std::string date;
  const std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(unsigned(d.month)),
                                        std::chrono::day(unsigned(d.day))};
  // The packed bits can hold impossible dates, such as month 0 or day 0. These have no weekday and
  // would index outside the month names, so they are written as plain numbers.
  if (ymd.ok() && d.month >= 1) {
    const unsigned wd = std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding();
    date = std::string(kDays[wd]) + ", " + std::to_string(d.day) + " " + kMonths[std::size_t(d.month - 1)] + " " +
           std::to_string(d.year);
  } else {
    date = std::to_string(d.year) + " " + two(d.month) + " " + two(d.day);
  }
  return date + "\r" + clock_text(d);
}

std::string SaveTimeSortText(std::uint32_t dos_time) {
  const DosTime d = unpack(dos_time);
  // Largest unit first and padded with zeros, so that comparing the texts puts saves in order of
  // time. The year always has four digits, as it runs from 1980 to 2107.
  return std::to_string(d.year) + " " + two(d.month) + " " + two(d.day) + " " + clock_text(d);
}

std::string SaveListTable(const std::vector<TSaveGameEntry>& saves) {
  std::string list;
  for (std::size_t i = 0; i < saves.size(); ++i) {
    const TSaveGameEntry& s = saves[i];
    // The parts are for display and are taken without the extension; SAVENAME keeps the full name,
    // which identifies the save.
    const TSaveNameParts parts = SplitSaveName(without_extension(s.Name));
    const auto text = [](const std::string& cp1252) { return TLUA::SafeString_UTF8(foundation::cp1252_to_utf16(cp1252)); };
    std::string fields;
    fields += "SAVENAME=" + text(s.Name) + ",";
    fields += "TIME=" + text(SaveTimeText(s.Time)) + ",";
    fields += "TIMESORT=" + text(SaveTimeSortText(s.Time)) + ",";
    fields += "NAME=" + text(parts.Name) + ",";
    fields += "MAP=" + text(parts.Map) + ",";
    fields += "CAMP=" + text(parts.Camp) + ",";
    foundation::LUASTR_ARRAY_ADD(list, std::int32_t(i), "{" + fields + "}");
  }
  return "{" + list + "}";
}

// ---- The service ----------------------------------------------------------------------------------------

void TSSaveGame::GetSaves() {
  FSaves.clear();
  std::unique_ptr<foundation::TFileList> files;
  foundation::MakeDirList(saves::save_folder(), "*.kqp", "*", files, true, nullptr, nullptr);
  if (files) {
    std::vector<foundation::TFileInfo>& items = files->Items;
    for (const char* reserved : {"___tmp", "___tmp.kqp", "___interrupt"})
      for (auto it = items.begin(); it != items.end(); ++it)
        if (same_name(it->Name, reserved)) {
          // erase invalidates the iterator, so the search stops after one hit for each reserved
          // name.
          items.erase(it);
          break;
        }
    for (const foundation::TFileInfo& f : items)
      if (upper(extension_of(f.Name)).find(".KQP") != std::string::npos) FSaves.push_back({f.Name, f.Time});
  }
  // With no last load time, the next tick serves a request without waiting.
  FLTTime.reset();
}

void TSSaveGame::LoadPreview(render::TPANX_Element& element, const std::string& save) {
  element.SetTexture(kNoPreview);
  // The element's id is queued, not its address: the element may be gone by the time the request
  // is served, and DoLoadPreview then drops the request.
  FLoadTextures.push_back({without_extension(save), element.FID});
}

void TSSaveGame::LoadPreview_InitLoad() {
  // With fewer requests than this, the remaining calls find the queue empty and do nothing.
  for (std::size_t i = 0; i < kInitLoadCount; ++i) DoLoadPreview();
}

void TSSaveGame::LoadPreviewTick() {
  if (FLoadTextures.empty()) return;
  foundation::TTimeSource& clock = foundation::GameTimeSource();
  // Loads are spaced so that a long list does not hold up the frames. After a load that ended at
  // 1000 ms, a tick at 1010 still waits and one at 1011 loads.
  if (FLTTime && clock.NowMs() - *FLTTime <= kPreviewSpacingMs) return;
  DoLoadPreview();
  // The clock is read again after loading, so the time the load itself took does not count towards
  // the gap.
  FLTTime = clock.NowMs();
}

void TSSaveGame::DoLoadPreview() {
  if (FLoadTextures.empty()) return;
  // Copied, because pop_front destroys the front element. Removing the request before it is served
  // also means that one that fails is not tried again.
  const TPreviewRequest request = FLoadTextures.front();
  FLoadTextures.pop_front();
  render::TPANX_Element* e = render::PANX_Registry.GetElement(request.ElementID);
  if (e == nullptr) return;
  const std::string& s = request.Save;
  // A name that could reach outside the folder shows no picture.
  if (!name_fault(s).empty()) {
    e->SetTexture(kNoPreview);
    return;
  }
  const std::string archive = saves::save_folder() + s;
  const std::string folder_picture = archive + "\\preview.tga";
  // The archive is preferred; a folder that happens to end in .kqp does not count as one.
  if (entry_exists(archive + ".kqp") && !is_folder(archive + ".kqp") && foundation::GamePak) {
    // The archive's preview.tga at the root of the archive layer; an
    // archive mounted already (the loaded game's) stays mounted.  A damaged
    // archive shows no picture; loading it tells what is wrong.
    bool mounted = false;
    try {
      // True only when this call mounted the archive, so the removal below never takes away one
      // that was mounted before.
      mounted = !foundation::GamePak->IsSubPakFile(archive) && foundation::GamePak->AddPakFile(archive, false, 8);
      if (foundation::DoesGamePakFileExist("preview.tga")) {
        e->SetTexture("|%custom%preview.tga");
        // The texture is forced in while the archive is still mounted, because the archive is
        // removed a few steps further on.
        e->ForceTextures();
      } else {
        e->SetTexture(kNoPreview);  // saved without a picture
      }
    } catch (const std::exception& ex) {
      foundation::DebugLog(foundation::LOG_ENGINE, "Save preview " + archive + ".kqp: " + ex.what());
      e->SetTexture(kNoPreview);
    }
    if (mounted) foundation::GamePak->RemovePakFile(archive);
  } else if (entry_exists(folder_picture)) {
    e->SetTexture("|%custom%" + folder_picture);
    e->ForceTextures();
  } else {
    e->SetTexture(kNoPreview);
  }
}

void TSSaveGame::Load(const std::string& save) {
  // Checked before the running game is closed, so a refused name leaves that game as it was.
  if (const std::string fault = name_fault(save); !fault.empty())
    throw foundation::Exception("Save name \"" + save + "\" " + fault);
  simulation::CloseGame();
  try {
    RunMap(cm_load_saved, save);
  } catch (...) {
    // The menu comes back in place of the game that could not start.
    if (GameScreen) GameScreen->Hide();
    _LeaveGameHook();
    // Passed on after the clean-up so that the caller can report the cause; KQ_SAVEGAME_LOAD does
    // this through guarded.
    throw;
  }
  // Reached only when the map has started.
  SaveGamePause = GamePaused;
}

bool TSSaveGame::Save(const std::string& save) {
  // The prefix becomes part of the name before the check, so the check sees the very name that is
  // written.
  const std::string name = SaveGamePrefix() + save;
  if (!name_fault(name).empty()) {
    tell(foundation::LangGetString(622));
    return false;
  }
  const std::string d = saves::save_folder() + name;
  // Only Yes overwrites: No, Escape or a closed question keep the old save.
  if ((entry_exists(d + ".kqp") || entry_exists(d)) && !ask_yes(619)) return false;
  // The game screen's picture for saves, when it has taken one.
  const std::string picture = GameScreen && entry_exists(GameScreen->SaveIm) ? GameScreen->SaveIm : std::string();
  bool written = false;
  {
    // The inner block ends this object's life before the closing message opens, so that the wait
    // for the player is not part of the untimed work.
    const TUntimedWork untimed("saving the game");
    written = saves::save_game(name, picture);
  }
  tell(written ? foundation::LangGetString(607) : foundation::LangGetString(623));
  return written;
}

bool TSSaveGame::Delete(const std::string& save) {
  // The check has to stand before any removal, since remove_all deletes everything below the path
  // that the name leads to.
  if (!name_fault(save).empty()) return false;
  const std::string d = saves::save_folder() + save;
  std::error_code ec;
  // When the archive exists, only it is deleted; a folder of the same name stays.
  if (entry_exists(d + ".kqp")) return fs::remove(host(d + ".kqp"), ec) && !ec;
  if (!is_folder(d)) return false;
  fs::remove_all(host(d), ec);
  // remove_all returns a count rather than success, so the error code and a second look at the
  // folder decide.
  return !ec && !entry_exists(d);
}

// ---- The interrupted game -------------------------------------------------------------------------------

std::int32_t SaveNextExitCheck() {
  const std::string folder = saves::save_folder();
  if (!is_folder(folder)) return -1;
  std::unique_ptr<foundation::TFileList> files;
  foundation::MakeDirList(folder, "*.kqp", "", files, true, nullptr, nullptr);
  if (!files || files->IndexOf("___interrupt.kqp") < 0) return -1;
  const std::vector<std::u16string> answers = {foundation::LangGetString(609), foundation::LangGetString(616),
                                               foundation::LangGetString(486)};
  const std::int32_t chosen = view().GameDialog(foundation::LangGetString(603), answers);
  if (chosen == 0) {
    simulation::CloseGame();
    RunMap(cm_load_saved, "___interrupt");
    // Deleted only after RunMap has returned; if starting throws, the save is still there.
    Delete_Iterrupt_Save();
  } else if (chosen == 1) {
    Delete_Iterrupt_Save();
  }
  return chosen;
}

// ---- Lua ------------------------------------------------------------------------------------------------

namespace {

// A handler's body with every C++ exception reported under its name.
template <class F>
void guarded(const char* name, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    foundation::SError(name, ex.what());
  }
}

std::string g_text;  // outside the handlers' frames: a push may unwind

int kq_savegame_get(lua_State*) {
  guarded("KQ_SAVEGAME_GET", [] {
    // Requests still waiting belong to the former list and are dropped before the new one is read.
    SSaveGames.ClearPreviews();
    SSaveGames.GetSaves();
    g_text = "FROMKQ_SAVEGAME_LIST(" + SaveListTable(SSaveGames.Saves()) + ")";
  });
  if (LUAScript && !g_text.empty()) LUAScript->ToLua(g_text, "KQ_SAVEGAME_GET");
  g_text.clear();
  return 0;
}

int kq_savegame_preview_get(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1);
  render::TPANX_Element* e = render::PANX_Registry.GetElement(id);
  if (!e) {
    foundation::SError("KQ_SAVEGAME_PREVIEW_GET", "Unable to find ELEMENT with ID <" + std::to_string(id) + ">");
    return 0;
  }
  const std::string save = SaveNameFromScript(LUA_ToANSIString(L, 2));
  // This only queues the picture; it appears with the initial load or a later frame tick.
  guarded("KQ_SAVEGAME_PREVIEW_GET", [&] { SSaveGames.LoadPreview(*e, save); });
  return 0;
}

int kq_savegame_preview_init_load(lua_State*) {
  guarded("KQ_SAVEGAME_PREVIEW_INIT_LOAD", [] { SSaveGames.LoadPreview_InitLoad(); });
  return 0;
}

int kq_savegame_save(lua_State* L) {
  const std::string save = SaveNameFromScript(LUA_ToANSIString(L, 1));
  // Stays false if saving throws, so the script gets a result in each case.
  bool written = false;
  guarded("KQ_SAVEGAME_SAVE", [&] { written = TSSaveGame::Save(save); });
  lua_pushboolean(L, written ? 1 : 0);
  return 1;
}

int kq_savegame_prefix(lua_State* L) {
  g_text = foundation::cp1252_to_utf8(SaveGamePrefix());
  lua_pushlstring(L, g_text.data(), g_text.size());
  return 1;
}

int kq_savegame_load(lua_State* L) {
  const std::string save = SaveNameFromScript(LUA_ToANSIString(L, 1));
  guarded("KQ_SAVEGAME_LOAD", [&] { SSaveGames.Load(save); });
  return 0;
}

// Asks first; a deletion that did not happen is told as such.
int kq_savegame_delete(lua_State* L) {
  const std::string save = SaveNameFromScript(LUA_ToANSIString(L, 1));
  bool deleted = false;
  guarded("KQ_SAVEGAME_DELETE", [&] {
    // A refused name is not worth the question.
    if (name_fault(save).empty() && !ask_yes(618)) return;
    deleted = TSSaveGame::Delete(save);
    tell(deleted ? foundation::LangGetString(620) : foundation::LangGetString(621));
  });
  lua_pushboolean(L, deleted ? 1 : 0);
  return 1;
}

int kq_savenexit_check(lua_State* L) {
  std::int32_t chosen = -1;
  guarded("KQ_SAVENEXIT_CHECK", [&] { chosen = SaveNextExitCheck(); });
  lua_pushnumber(L, chosen);
  return 1;
}

// Stands in for a function that scripts may call but that has nothing to do here; it returns no
// values.
int kq_nothing(lua_State*) { return 0; }

void preview_tick() { guarded("LoadPreviewTick", [] { SSaveGames.LoadPreviewTick(); }); }

}  // namespace

void SSaveGameRegister() {
  // The registration does nothing without a script, so the Lua script has to exist before this is
  // called.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_SAVEGAME_GET", kq_savegame_get);
  LUAScript->RegFunc("KQ_SAVEGAME_PREVIEW_GET", kq_savegame_preview_get);
  LUAScript->RegFunc("KQ_SAVEGAME_PREVIEW_INIT_LOAD", kq_savegame_preview_init_load);
  LUAScript->RegFunc("KQ_SAVEGAME_SAVE", kq_savegame_save);
  LUAScript->RegFunc("KQ_SAVEGAME_PREFIX", kq_savegame_prefix);
  LUAScript->RegFunc("KQ_SAVEGAME_LOAD", kq_savegame_load);
  LUAScript->RegFunc("KQ_SAVEGAME_DELETE", kq_savegame_delete);
  LUAScript->RegFunc("KQ_SAVENEXIT_CHECK", kq_savenexit_check);
  LUAScript->RegFunc("KQ_SETINGAMELOADSAVEEDTEXT", kq_nothing);
}

// Without this hook, requests beyond those of the initial load would stay in the queue.
void SSaveGameInit() { FrameHooks.SavePreviewTick = &preview_tick; }

void SSaveGameDone() {
  // The hook is cleared only if it is still this module's, so one set by others survives.
  if (FrameHooks.SavePreviewTick == &preview_tick) FrameHooks.SavePreviewTick = nullptr;
  // A fresh object drops the list, the queued previews and the last load time together.
  SSaveGames = TSSaveGame();
  SaveGamePause = false;
}

}  // namespace frontend
