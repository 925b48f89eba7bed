/*
 * Serves the menu scripts with credits, map lists, single-map starts, videos, sounds and
 * text-picture export. A handler reads its Lua arguments, does its file or media work, usually
 * inside guarded, and pushes a plain result. LoadCredits and SkirmishList also turn file contents
 * into Lua source and run it through to_lua, so scripts can run while a handler is still at work.
 * The handlers share g_text, so a text needed after such a nested run must be copied first.
 * MenuHandlersRegister needs LUAScript to exist and also gives the sound system its way to run Lua
 * text.
 */
#include "frontend/smenuhandlers.h"

#include "foundation/dirlist.h"
#include "foundation/global.h"
#include "foundation/hirestimer.h"
#include "foundation/pakhelpers.h"
#include "foundation/serrorhelper.h"
#include "foundation/sfilehandler.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "frontend/fakeforms.h"
#include "frontend/gamescreen.h"
#include "frontend/slua.h"
#include "media/music.h"
#include "media/oalsound.h"
#include "media/ogl_video.h"
#include "render/panx_desktop.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

extern "C" {
#include <lua.h>
}

#include <cctype>
#include <charconv>
#include <exception>

namespace frontend {

// Optional hook: while it is null, KQ_SKIRMISH_SET_MAPPARAM treats the answer as false and lets
// scripts write.
bool (*MultiJoined)() = nullptr;

namespace {

void to_lua(const std::string& text, const char* task) {
  if (LUAScript) LUAScript->ToLua(text, task);
}

std::string unable_to_find(const char* noun, std::int32_t id) {
  return std::string("Unable to find ") + noun + " with ID <" + std::to_string(id) + ">";
}

// The integer the whole text spells.
std::optional<std::int32_t> integer(std::string_view s) {
  std::int32_t v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // std::from_chars does not take a leading plus, so one is stepped over here; "+5" gives 5.
  if (b != e && *b == '+') ++b;
  const auto [end, ec] = std::from_chars(b, e, v);
  // Trailing characters, blanks, an empty text and values beyond 32 bits all give no result:
  // "80px" and " 80" fail alike.
  if (ec != std::errc() || end != e || b == e) return std::nullopt;
  return v;
}

std::int32_t number_or(std::string_view s, std::int32_t fallback) { return integer(s).value_or(fallback); }

// The text split at `count` colons; none when it holds fewer.
std::optional<std::vector<std::string_view>> split_colons(std::string_view s, std::size_t count) {
  // The parts are views into the caller's text, which must outlive them. A count of 2 yields three
  // parts.
  std::vector<std::string_view> parts;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = s.find(':');
    if (at == std::string_view::npos) return std::nullopt;
    parts.push_back(s.substr(0, at));
    s.remove_prefix(at + 1);
  }
  // The last part ends at the next colon, so surplus fields are dropped: "a:b:c:d" with a count of
  // 2 gives a, b and c.
  parts.push_back(s.substr(0, s.find(':')));
  return parts;
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

// ---- Credits ------------------------------------------------------------------------------

std::string CreditsLineLua(std::string_view line) {
  // A blank line in the credits file becomes vertical space, which is why CreditsLines keeps empty
  // lines.
  if (line.empty()) return "AddCreditSpace();";
  // Clamped for lines shorter than a three-character tag; such a line matches no tag and ends up
  // as plain credit text.
  const std::string_view head = line.substr(0, std::min<std::size_t>(3, line.size()));
  const std::string_view rest = line.substr(head.size());
  if (head == ":I>") {
    const auto p = split_colons(rest, 2);
    // With too few colons the result is empty, and the host skips blank text, so a malformed line
    // adds nothing to the credits.
    if (!p) return {};
    // ":I>logo.png:80:x" becomes AddCreditImage('logo.png',80,100); because a size that is no
    // integer falls back to 100.
    return "AddCreditImage(" + quoted((*p)[0]) + "," + std::to_string(number_or((*p)[1], 100)) + "," +
           std::to_string(number_or((*p)[2], 100)) + ");";
  }
  if (head == ":O>") {
    const auto p = split_colons(rest, 5);
    if (!p) return {};
    const std::vector<std::string_view>& v = *p;
    // ":O>a.png:80::RIGHT:5:-3" gives AddCreditImageOffset('a.png',80,100,true,5,-3); the empty
    // third field takes 100. RIGHT must be in capitals, and any other word gives false.
    return "AddCreditImageOffset(" + quoted(v[0]) + "," + std::to_string(number_or(v[1], 100)) + "," +
           std::to_string(number_or(v[2], 100)) + "," + (v[3] == "RIGHT" ? "true" : "false") + "," +
           std::to_string(number_or(v[4], 0)) + "," + std::to_string(number_or(v[5], 0)) + ");";
  }
  // LuaLongString makes a literal that reads back exactly, so quotes and brackets in the credits
  // stay text.
  if (head == ":C>") return "AddCreditCustom(" + foundation::LuaLongString(rest) + ");";
  // Unknown tags are dropped rather than shown. The test must come after the known tags, and a
  // two-character line such as ":)" still passes as text.
  if (line.size() >= 3 && line[0] == ':') return {};
  return "AddCredit(" + foundation::LuaLongString(line) + ");";
}

std::vector<std::string> CreditsLines(std::string_view file) {
  // A UTF-8 byte order mark would otherwise stick to the first line and hide its tag.
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] != '\r' && file[i] != '\n') continue;
    lines.emplace_back(file.substr(start, i - start));
    // CR LF counts as one break, whereas a lone CR or LF ends a line by itself: "a", CR LF, CR LF,
    // "b" gives "a", "" and "b".
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only an unfinished last line is added here; a file that ends with a break gets no extra empty
  // line.
  if (start < file.size()) lines.emplace_back(file.substr(start));
  return lines;
}

bool LoadCredits(std::int32_t element_id, const std::string& name) {
  render::TPANX_Element* e = render::PANX_Registry.GetElement(element_id);
  if (!e) {
    foundation::SError("KQ_LoadCredits", unable_to_find("Element", element_id));
    return false;
  }
  std::string file;
  // Dots are removed before the extension is added, so a name can neither pick another extension
  // nor climb with "..": "texts/credits.v2" reads texts\creditsv2.txt.
  for (const char c : name)
    if (c != '.') file += c == '/' ? '\\' : c;
  file += ".txt";
  const foundation::TMemBlock data = foundation::GamePakGetMemAndReadFile(file);
  if (!data) {
    foundation::SError("KQ_LoadCredits", "Credits file does not exist <" + file + ">");
    return false;
  }
  // Reached only once the file has been read, so a wrong name leaves the old credits standing. The
  // old children and the script's own list are cleared before the first new line arrives.
  e->DeleteChildren();
  to_lua("ClearCredits();", "credits");
  const std::string text(data->begin(), data->end());
  // Each line runs as a text of its own, so a Lua error in one is reported and the next lines
  // still run.
  for (const std::string& line : CreditsLines(text)) to_lua(CreditsLineLua(line), "credits");
  return true;
}

// ---- Skirmish and single maps --------------------------------------------------------------

std::string SkirmishDescription(const std::string& map, const std::optional<std::string>& info) {
  // A map without an info file is listed under its folder name, with no options.
  if (!info) return "{title=" + quoted(map) + ",map=" + quoted(map) + ",options={},}";
  std::vector<std::string> fields, options;
  for (const std::string& raw : CreditsLines(*info)) {
    const std::size_t eq = raw.find('=');
    // Lines without "=" are not settings and are skipped.
    if (eq == std::string::npos) continue;
    // The word "option" matches in any case and may repeat; only its value is kept. Other lines go
    // into the table whole, so they must already be valid Lua fields.
    if (foundation::lower(trim(raw.substr(0, eq))) == "option")
      options.push_back(trim(raw.substr(eq + 1)));
    else
      fields.push_back(trim(raw));
  }
  const auto joined = [](const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
    return s;
  };
  // A file of options alone gives no field: no comma may open the table.
  const std::string head = fields.empty() ? "{" : "{" + joined(fields) + ",";
  // The lines title="Hill" and option="fog" for map hill give
  // {title="Hill",map='hill',options={"fog"},}. The map field comes after the file's fields, so it
  // replaces a map line in the file.
  return head + "map=" + quoted(map) + ",options={" + joined(options) + "},}";
}

std::vector<std::string> MapList(const std::string& kind) {
  std::unique_ptr<foundation::TFileList> fl;
  foundation::GamePakMakeDirList("missions\\_" + kind, "", "*", nullptr, nullptr, fl);
  std::vector<std::string> maps;
  // No list at all counts as no maps, so callers get a count of 0 and not an error.
  if (!fl) return maps;
  for (const foundation::TFileInfo& f : fl->Items)
    if (!f.Name.empty() && f.Name[0] != '^') maps.push_back(f.Name);
  return maps;
}

std::int32_t SkirmishList(std::int32_t listbox_id) {
  render::TPANX_Element* box = render::PANX_Registry.GetElement(listbox_id);
  if (!box) {
    foundation::SError("KQ_SkirmishList", unable_to_find("ListBox", listbox_id));
    return 0;
  }
  box->DeleteChildren();
  const std::vector<std::string> maps = MapList("skirmish");
  // The position in MapList, counted from 0, goes to the script with each entry.
  for (std::size_t c = 0; c < maps.size(); ++c) {
    std::optional<std::string> info;
    // The info file is optional; when it cannot be read, info stays empty and SkirmishDescription
    // uses its short form.
    if (const foundation::TMemBlock d =
            foundation::GamePakGetMemAndReadFile("missions\\_skirmish\\" + maps[c] + "\\skirmishinfo.txt"))
      info = std::string(d->begin(), d->end());
    to_lua("FROMKQ_SKIRMISH_LISTBOX_ADD(" + SkirmishDescription(maps[c], info) + "," + std::to_string(c) + ");",
           "skirmish list");
  }
  return std::int32_t(maps.size());
}

namespace {

// ---- Lua -----------------------------------------------------------------------------------
//
// Each handler does its work in a guarded step that leaves plain values,
// then pushes them: no C++ object lives while Lua may unwind.

template <class F>
bool guarded(const char* name, F&& f) {
  // Reports a std::exception and returns false, which leaves the caller's result variable at its
  // starting value, such as 0 maps or video -1. Other exception types pass on to the host's
  // barrier.
  try {
    f();
    return true;
  } catch (const std::exception& ex) {
    foundation::SError(name, ex.what());
    return false;
  }
}

std::string g_text;  // a text result, kept outside the handler's frame

int kq_loadcredits(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1);
  g_text = LUA_ToANSIString(L, 2);
  guarded("KQ_LoadCredits", [&] { LoadCredits(id, g_text); });
  return 0;
}

int kq_skirmishlist(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1);
  std::int32_t n = 0;
  guarded("KQ_SkirmishList", [&] { n = SkirmishList(id); });
  lua_pushnumber(L, n);
  return 1;
}

int push_map_count(lua_State* L, const char* name, const std::string& kind) {
  std::int32_t n = 0;
  // The count follows the same filter as the list, so entries beginning with "^" are left out of
  // both.
  guarded(name, [&] { n = std::int32_t(MapList(kind).size()); });
  lua_pushnumber(L, n);
  return 1;
}

int kq_skirmishcount(lua_State* L) { return push_map_count(L, "KQ_skirmishcount", "skirmish"); }

int kq_mapcount(lua_State* L) {
  g_text = LUA_ToANSIString(L, 1);
  return push_map_count(L, "KQ_MAPCOUNT", g_text);
}

// A map that does not start is reported and the menu, hidden for it,
// comes back.
int kq_runmap_single(lua_State* L) {
  g_text = LUA_ToANSIString(L, 1);
  // Only an exception counts as a failed start; a normal return from RunMap is taken as success.
  const bool started = guarded("KQ_runmap_single", [] {
    // Copied before to_lua, because a script run there may call another handler and overwrite
    // g_text.
    std::string path = g_text;
    for (char& c : path)
      if (c == '/') c = '\\';
    to_lua("setVisible(menu,false);", "single map");
    RunMap(cm_start_single, path);
  });
  if (!started) {
    // The game screen is hidden before the script is told to show the menu again.
    if (GameScreen) GameScreen->Hide();
    to_lua("FROMKQ_BACKTOMENU();", "single map");
  }
  return 0;
}

int kq_skirmish_set_mapparam(lua_State* L) {
  const std::int32_t i = LUA_ToInt(L, 1);
  // Bounds the write into MapParams. A missing first argument reads as 0 and so addresses the
  // first entry.
  if (i < 0 || i > 59) {
    foundation::SError("KQ_SKIRMISH_SET_MAPPARAM", "First Paramter must be between 0 and 59");
    return 0;
  }
  // While the hook answers true, the value is dropped without a report.
  if (!MultiJoined || !MultiJoined()) world::MultiDef.MapParams[i] = LUA_ToInt(L, 2);
  return 0;
}

int kq_menumusic(lua_State* L) {
  const bool on = lua_toboolean(L, 1) != 0;
  guarded("KQ_menumusic", [on] {
    // Set before the calls below, so that StopAll and MusicTick already meet the new setting.
    media::DisableMenuMusic = !on;
    world::view().StopAll();
    world::view().MusicTick(true);
  });
  return 0;
}

// ---- Videos ----

// The video's number, or -1 (reported, freed) when it does not play.
std::int32_t video_load(std::int32_t id, std::int32_t type, const std::string& file, bool loop,
                        const std::string& callback) {
  render::TPANX_Element* e = render::PANX_Registry.GetElement(id);
  if (!e) {
    foundation::SError("KQ_VIDEO_LOAD", unable_to_find("Element", id));
    return -1;
  }
  media::TOGL_Video* v = media::OGL_Video_Manager.AddVideo(type, file, loop);
  // Play comes first because Ready and Playing are tested right after it to decide whether the
  // video can be used at all.
  if (v) v->Play(callback);
  if (!v || !v->Ready() || !v->Playing()) {
    foundation::SError("KQ_VIDEO_LOAD", "Unable to Play Video <" + file + ">");
    // A video that was added but does not play is freed here, since the script gets only -1 and
    // has no number to free it by.
    if (v) media::OGL_Video_Manager.StopVideo(v->ID, true);
    return -1;
  }
  // The video is handed over paused; the script sets it going with KQ_VIDEO_PLAY, which is
  // registered as UnPause.
  v->Pause();
  e->SetTextureID(v->FTextureID, v->FVidWidthA, v->FVidHeightA, v->FVidWidth, v->FVidHeight);
  foundation::SystemTimer.Refresh();
  return v->ID;
}

int kq_video_load(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1), type = LUA_ToInt(L, 2);
  const bool loop = lua_toboolean(L, 4) != 0;
  g_text = LUA_ToANSIString(L, 5);
  const std::string file = LUA_ToANSIString(L, 3);
  std::int32_t n = -1;
  guarded("KQ_VIDEO_LOAD", [&] { n = video_load(id, type, file, loop, g_text); });
  lua_pushnumber(L, n);
  return 1;
}

template <void (media::TOGL_Video::*Step)()>
int video_step(lua_State* L) {
  // The step is a template argument, so each instance is a plain function that Lua can call. A
  // number without a video does nothing.
  if (media::TOGL_Video* v = media::OGL_Video_Manager.Video(LUA_ToInt(L, 1))) (v->*Step)();
  return 0;
}

int kq_video_stop(lua_State* L) {
  const std::int32_t n = LUA_ToInt(L, 1);
  const bool free = lua_toboolean(L, 2) != 0;
  guarded("KQ_VIDEO_STOP", [&] { media::OGL_Video_Manager.StopVideo(n, free); });
  return 0;
}

// ---- Sounds ----

// The sound's number (-1 when the file holds no sound); none when the file
// cannot be opened.  The stream flag counts for Ogg Vorbis files only.
// The input stream stays this function's: the player copies what it keeps.
std::optional<std::int32_t> oal_load(const std::string& file, bool loop, bool stream, const std::string& callback,
                                     std::int32_t volume_kind) {
  foundation::TKQStream s = foundation::KQ_FileLoader(file, false);
  if (!s) return std::nullopt;
  // The extension is compared in lower case, so "Theme.OGG" counts as Ogg; a name under four
  // characters is compared whole.
  const std::string ext = foundation::lower(file.size() >= 4 ? file.substr(file.size() - 4) : file);
  if (ext == ".ogg") return media::OALSoundSystem.LoadOGGStream(*s, loop, stream, volume_kind, callback, file);
  // Every other extension is loaded as WAV, and the callback is not passed on for it.
  return media::OALSoundSystem.LoadWavStream(*s, loop, volume_kind, file);
}

int kq_oal_load(lua_State* L) {
  // Scripts supply UTF-8, while the file name is used in code page 1252.
  g_text = foundation::utf16_to_cp1252(foundation::utf8_to_utf16(LUA_ToANSIString(L, 1)));
  const bool loop = lua_toboolean(L, 2) != 0, stream = lua_toboolean(L, 3) != 0;
  const std::string callback = lua_isstring(L, 4) ? LUA_ToANSIString(L, 4) : std::string();
  const std::int32_t volume_kind = LUA_ToInt(L, 5);
  std::optional<std::int32_t> n;
  guarded("KQ_OAL_LOAD", [&] { n = oal_load(g_text, loop, stream, callback, volume_kind); });
  // A file that cannot be opened and an exception both give the number -1, whereas a load that ran
  // returns its number as text.
  if (!n) {
    lua_pushnumber(L, -1);
    return 1;
  }
  g_text = std::to_string(*n);
  lua_pushlstring(L, g_text.data(), g_text.size());
  return 1;
}

template <void (media::TOALSoundSystem::*Step)(std::int32_t)>
int oal_step(lua_State* L) {
  g_text = LUA_ToANSIString(L, 1);
  // Takes the text from KQ_OAL_LOAD or a Lua number in its text form; anything that is not a whole
  // integer, such as "12.5" or nil, is ignored.
  if (const std::optional<std::int32_t> n = integer(g_text)) (media::OALSoundSystem.*Step)(*n);
  return 0;
}

// ---- Text-picture export ----

int kq_ascii_export(lua_State* L) {
  g_text = LUA_ToANSIString(L, 1);
  const std::string folder = LUA_ToANSIString(L, 2);
  const bool flag = lua_toboolean(L, 3) != 0;
  bool ok = false;
  guarded("KQ_ASCII_EXPORT", [&] {
    if (!foundation::KQ_FileLoader(g_text, false)) return;
    // Set before the export, so the result tells that the file could be opened and not that the
    // frames were written.
    ok = true;
    // Built directly and not through OGL_Video_Manager, so it has no number for scripts and ends
    // with this step.
    const media::TOGL_Video video(media::vtASCII, g_text, false);
    std::string dir = folder;
    for (char& c : dir)
      if (c == '/') c = '\\';
    media::ExportASCIIFrames(video, dir, flag);
  });
  lua_pushboolean(L, ok ? 1 : 0);
  return 1;
}

}  // namespace

void MenuHandlersRegister() {
  if (!LUAScript) return;
  const struct {
    const char* name;
    lua_CFunction f;
  } names[] = {
      {"KQ_loadcredits", kq_loadcredits},
      {"KQ_skirmishlist", kq_skirmishlist},
      {"KQ_skirmishcount", kq_skirmishcount},
      {"KQ_MAPCOUNT", kq_mapcount},
      {"KQ_runmap_single", kq_runmap_single},
      {"KQ_SKIRMISH_SET_MAPPARAM", kq_skirmish_set_mapparam},
      {"KQ_menumusic", kq_menumusic},
      {"KQ_VIDEO_LOAD", kq_video_load},
      {"KQ_VIDEO_PLAY", video_step<&media::TOGL_Video::UnPause>},
      {"KQ_VIDEO_PAUSE", video_step<&media::TOGL_Video::Pause>},
      {"KQ_VIDEO_STOP", kq_video_stop},
      {"KQ_OAL_LOAD", kq_oal_load},
      {"KQ_OAL_PLAY", oal_step<&media::TOALSoundSystem::PlaySound>},
      {"KQ_OAL_PAUSE", oal_step<&media::TOALSoundSystem::PauseSound>},
      {"KQ_OAL_STOP", oal_step<&media::TOALSoundSystem::StopSound>},
      {"KQ_OAL_FREE", oal_step<&media::TOALSoundSystem::FreeSound>},
      {"KQ_ASCII_EXPORT", kq_ascii_export},
  };
  for (const auto& n : names) LUAScript->RegFunc(n.name, n.f);
  // The sound system runs its Lua texts through this hook. LUAScript is tested at each call, so a
  // text that arrives without a host is dropped.
  media::OALSoundSystem.ToLua = [](const std::string& text) {
    if (LUAScript) LUAScript->ToLua(text);
  };
}

}  // namespace frontend
