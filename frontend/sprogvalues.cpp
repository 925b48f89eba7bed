/*
 * Lets scripts read and change game options, volumes and numbered program values, and look up
 * texts, achievements and file names. Handlers take their arguments from the Lua stack, call the
 * functions here or in the game's modules, and push the result. Text and name lists wait in
 * file-wide buffers while they are pushed, and the handle of the last volume sample is kept so
 * that a later change can adjust it. Values from optional services come through ProgramValueHooks,
 * where an unset hook reads as empty or false, or does nothing.
 */
#include "frontend/sprogvalues.h"

#include "drawing/u_draw.h"
#include "foundation/dirlist.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/slocallang.h"
#include "foundation/text.h"
#include "frontend/game_clock.h"
#include "frontend/game_scroll.h"
#include "frontend/slua.h"
#include "media/music.h"
#include "media/volumes.h"
#include "pictures/u_drawdat.h"
#include "render/ogl.h"
#include "render/panx_desktop.h"
#include "render/panx_label.h"
#include "simulation/ugame_view.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/uview.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <memory>
#include <vector>

namespace frontend {

TProgramValueHooks ProgramValueHooks;

namespace {

constexpr std::int32_t kSpeedMax = 7;
constexpr std::int32_t kProtocolVersion = 124;

// Handle of the last volume sample started; -1 until one has been played.
std::int32_t g_sample = -1;

// Gives a reference, so that KQ_get and KQ_set share one mapping of numbers to options. Callers
// must keep n within 2 to 5, because any other number lands on RunAwayVehicles.
bool& option_flag(std::int32_t n) {
  world::TGameOptions& o = world::GameOptions;
  switch (n) {
    case 2: return o.AutoMissionObjectives;
    case 3: return o.RunAwayWounded;
    case 4: return o.RunAwayNonCombat;
    default: return o.RunAwayVehicles;
  }
}

void write_volume(const char* name, std::int32_t volume) {
  // Without an open settings store the volume still changes for this run but is not written.
  if (foundation::GameOpt) foundation::GameOpt->WriteInt(name, volume);
}

// The speech sample in the text language's folder when the sound archives
// hold it, else the plain one when they hold that.
std::string speech_sample() {
  const std::string own = "Dialogs" + foundation::LangDirExt + kSpeechSample;
  const std::string plain = std::string("Dialogs\\") + kSpeechSample;
  // When the archives hold neither file, the language's own name is given back.
  if (media::SoundArchivesHold(own) || !media::SoundArchivesHold(plain)) return own;
  return plain;
}

// The effects or speech sample: the one still sounding follows the volume,
// else a new one plays.
void sample_at(const std::string& file, std::int32_t volume) {
  if (media::SampleSoundPlaying(g_sample))
    media::SetSampleSoundVolume(g_sample, volume);
  else
    g_sample = media::PlaySampleSound(file, volume);
}

}  // namespace

void SetVolume(std::int32_t kind, std::int32_t value) {
  const std::int32_t v = std::clamp(value, 0, 5000);
  // Scripts count from 0 to 5000, the game stores -5000 to 0: 5000 is kept as 0, 4000 as -1000,
  // and 6000 is first clamped to 5000.
  const std::int32_t stored = v - 5000;
  switch (kind) {
    case media::kVolumeMusic:
      // An unchanged value is neither stored nor applied again. The effects and speech cases below
      // play their sample even so.
      if (stored != media::VolumeMusic) {
        media::VolumeMusic = stored;
        write_volume("VolumeMusic", stored);
        media::ApplyMusicVolume(stored);
        media::SetMusicVolume();  // the playing track follows
      }
      break;
    case media::kVolumeEffects:
      if (stored != media::VolumeEffects) {
        media::VolumeEffects = stored;
        write_volume("VolumeEffects", stored);
      }
      sample_at(kEffectsSample, stored);
      break;
    case media::kVolumeSpeech:
      if (stored != media::VolumeSpeech) {
        media::VolumeSpeech = stored;
        write_volume("VolumeSpeech", stored);
      }
      sample_at(speech_sample(), stored);
      break;
    default: break;
  }
  // This gain runs from 0 to 1, so 2500 gives 0.5. The range test also lets through the video
  // kind, which has no case above and is therefore not stored.
  if (kind >= 0 && kind <= media::kVolumeVideo) media::SetOALVolume(kind, v / 5000.0);
}

// Gives the stored scale and not the one SetVolume takes: after setting music to 4000 this returns
// -1000. A kind without a stored volume gives no value.
std::optional<std::int32_t> GetVolume(std::int32_t kind) {
  switch (kind) {
    case media::kVolumeMusic: return media::VolumeMusic;
    case media::kVolumeEffects: return media::VolumeEffects;
    case media::kVolumeSpeech: return media::VolumeSpeech;
    default: return std::nullopt;
  }
}

std::int32_t VolumeSampleSound() { return g_sample; }

std::optional<std::string> FileListFolder(std::string_view folder) {
  std::string f;
  // Dropping the dots leaves no ".." in the path, and also means that a folder with a dot in its
  // name cannot be reached. Both kinds of slash become backslashes.
  for (char c : folder)
    if (c != '.') f += c == '/' ? '\\' : c;
  for (std::size_t at = f.find("\\\\"); at != std::string::npos; at = f.find("\\\\", at + 1)) f.erase(at, 1);
  // Refused without an active mod, or when at most two characters are left: ".." has become empty
  // by now.
  if (!foundation::UseMod || f.size() <= 2) return std::nullopt;
  if (f.back() != '\\') f += '\\';
  std::string base, rest;
  // A leading %kq% in any letter case selects the game folder, other paths the active mod's.
  // "%KQ%/data" gives PakExeDir followed by data\, while "maps" gives the mod's folder followed by
  // maps\. At least one character must follow the prefix and its backslash.
  if (f.size() >= 6 && foundation::equals_nocase(std::string_view(f).substr(0, 5), "%kq%\\")) {
    base = foundation::PakExeDir;
    rest = f.substr(4);
  } else {
    base = foundation::PakExeDir + "Mods\\" + foundation::ModDir + "\\";
    rest = f;
  }
  while (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
  return base + rest;
}

namespace {

// A text result is kept outside the handler's frame, as the push may unwind.
std::string g_text;

int push_text(lua_State* L) {
  // Pushed with its length, so a zero byte inside the text does not cut it short.
  lua_pushlstring(L, g_text.data(), g_text.size());
  return 1;
}

int kq_get(lua_State* L) {
  const std::int32_t n = LUA_ToInt(L, 1);
  switch (n) {
    case 0: lua_pushnumber(L, world::current_speed); return 1;
    case 1: lua_pushboolean(L, pictures::EngineOptions.Subtitles); return 1;
    case 2:
    case 3:
    case 4:
    case 5: lua_pushboolean(L, option_flag(n)); return 1;
    case 6: lua_pushnumber(L, kSpeedMax); return 1;
    // An unknown number returns no value, which the script sees as nil.
    default: return 0;
  }
}

int kq_set(lua_State* L) {
  const std::int32_t n = LUA_ToInt(L, 1);
  const bool flag = lua_toboolean(L, 2) != 0;
  if (n == 0) {
    // In a single game the speed changes at once. In multiplayer only the server may change it,
    // and through the hook, which gets current minus wanted: going from 5 to 3 passes 2, from 3 to
    // 5 passes -2. A client's request is dropped.
    const std::int32_t speed = std::clamp(LUA_ToInt(L, 2), 1, kSpeedMax);
    if (!world::Multiplayer)
      world::current_speed = speed;
    else if (world::view().IAMServer() && speed != world::current_speed && ProgramValueHooks.change_game_speed)
      ProgramValueHooks.change_game_speed(world::current_speed - speed);
  } else if (n == 1) {
    // The option exists in two places and KQ_get reads only the pictures one, so both have to be
    // set together.
    pictures::EngineOptions.Subtitles = flag;
    world::EngineOptions.Subtitles = flag;
  } else if (n >= 2 && n <= 5) {
    option_flag(n) = flag;
  }
  return 0;
}

// KQ_set saves nothing itself, so a script that wants its changes kept calls this afterwards.
int kq_settings_save(lua_State*) {
  drawing::draw_save_engineoptions();
  simulation::SaveGameOptions();
  return 0;
}

int kq_loadgameoptions(lua_State*) {
  simulation::LoadGameOptions();
  return 0;
}

int kq_settings_setvolume(lua_State* L) {
  SetVolume(LUA_ToInt(L, 1), LUA_ToInt(L, 2));
  return 0;
}

int kq_settings_getvolume(lua_State* L) {
  const std::optional<std::int32_t> v = GetVolume(LUA_ToInt(L, 1));
  if (v)
    lua_pushnumber(L, *v);
  else
    lua_pushnil(L);
  return 1;
}

int kq_set_vsync_videomode(lua_State* L) {
  const bool on = lua_toboolean(L, 1) != 0;
  // Turning vsync off works only while EnableNOVSYNC is set; without it a request for off still
  // switches vsync on.
  if (render::OGL) render::OGL->SetVSync(on || !foundation::EnableNOVSYNC);
  return 0;
}

std::string steam_user_name() {
  return ProgramValueHooks.steam_user_name ? ProgramValueHooks.steam_user_name() : std::string();
}
bool hook_true(bool (*hook)()) { return hook && hook(); }

// The value of getvalue: a text (set in g_text) or a number or truth value.
struct TValue {
  enum Kind { Text, Number, Bool } kind = Text;
  // Truth values travel here as 1.0 and 0.0, and the kind decides how they are pushed.
  double number = 0;
};

TValue program_value(std::int32_t n) {
  using foundation::utf16_to_utf8;
  const auto num = [](double v) { return TValue{TValue::Number, v}; };
  const auto yes = [](bool v) { return TValue{TValue::Bool, v ? 1.0 : 0.0}; };
  // Text cases only fill g_text and fall through to the empty result at the end, whose kind is
  // Text. Clearing first makes an unknown number give an empty text and not the one left from the
  // previous call.
  g_text.clear();
  switch (n) {
    case 0: g_text = foundation::cp1252_to_utf8(foundation::KQ_VER); break;
    case 1: g_text = utf16_to_utf8(world::RealProfile); break;
    case 2: g_text = foundation::cp1252_to_utf8(foundation::ModVerS); break;
    case 3: return yes(foundation::UseMod);
    case 4: return yes(foundation::DeveloperMode);
    case 5: return yes(foundation::UseEditor);
    case 6: g_text = steam_user_name(); break;
    case 7:
      g_text = steam_user_name();
      // Without a user name from the hook, the active profile's name stands in.
      if (g_text.empty()) g_text = utf16_to_utf8(world::RealProfile);
      break;
    case 8: return yes(world::Multiplayer);
    case 9: return num(kProtocolVersion);
    case 10: return yes(world::view().IAMServer());
    case 11: return yes(hook_true(ProgramValueHooks.multi_joined));
    case 12: return yes(world::skirmish);
    case 13: g_text = foundation::LangCode(); break;
    case 14: return num(world::ktery_hrac);
    case 15: g_text = foundation::cp1252_to_utf8(foundation::upper(foundation::ModDir)); break;
    case 16: return yes(GamePausedByUser || GamePaused || MultiPaused);
    case 17: return yes(world::ingame_video);
    case 18: return yes(world::stop_action);
    case 19: return yes(hook_true(ProgramValueHooks.iam_dedihost));
    default: break;
  }
  return {};
}

int kq_getvalue(lua_State* L) {
  const TValue v = program_value(LUA_ToInt(L, 1));
  switch (v.kind) {
    case TValue::Number: lua_pushnumber(L, v.number); return 1;
    case TValue::Bool: lua_pushboolean(L, v.number != 0); return 1;
    case TValue::Text: break;
  }
  return push_text(L);
}

int kq_local_lang(lua_State* L) {
  g_text = foundation::utf16_to_utf8(foundation::GetLocalLang(LUA_ToInt(L, 1)));
  // Turns the two characters backslash and n, as written in the text, into one carriage return.
  // The replacement is a single character, so the search goes on right behind it.
  for (std::size_t at = g_text.find("\\n"); at != std::string::npos; at = g_text.find("\\n", at + 1))
    g_text.replace(at, 2, "\r");
  return push_text(L);
}

int kq_loctest(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1), n = LUA_ToInt(L, 2);
  // An id that belongs to no label is passed over silently.
  if (auto* label = dynamic_cast<render::TPANX_Label*>(render::PANX_Registry.GetElement(id)))
    label->SetText(foundation::LangGetString(n));
  return 0;
}

int kq_has_achievement(lua_State* L) {
  bool has = false;
  // With a mod active the answer is false and the hook is not asked. The name is put in capitals
  // before the lookup.
  if (!foundation::UseMod && ProgramValueHooks.achievement_unlocked)
    has = ProgramValueHooks.achievement_unlocked(foundation::upper(LUA_ToANSIString(L, 1)));
  lua_pushboolean(L, has);
  return 1;
}

// The names found, kept outside the handler's frame.
std::vector<std::string> g_names;

int kq_filelist(lua_State* L) {
  g_names.clear();
  {
    // The extension comes without its dot: "lua" searches for *.lua, and a missing argument for
    // *.*.
    const std::string ext = lua_isstring(L, 2) ? LUA_ToANSIString(L, 2) : std::string("*");
    const std::optional<std::string> folder = FileListFolder(LUA_ToANSIString(L, 1));
    if (!folder) {
      // Nil means the folder was refused; a folder without matches gives an empty table.
      lua_pushnil(L);
      return 1;
    }
    std::unique_ptr<foundation::TFileList> list;
    foundation::MakeDirList(*folder, "*." + ext, "", list, true, nullptr, nullptr);
    if (list)
      for (const foundation::TFileInfo& f : list->Items) g_names.push_back(foundation::cp1252_to_utf8(f.Name));
  }
  // The local strings and the file list are destroyed by now. The calls from here on may raise a
  // Lua error, which in a C build of Lua jumps out of the handler without running destructors.
  lua_createtable(L, int(g_names.size()), 0);
  for (std::size_t i = 0; i < g_names.size(); ++i) {
    lua_pushlstring(L, g_names[i].data(), g_names[i].size());
    // Lua positions start at 1. The call also pops the name, which leaves the table on top for the
    // next round and for the return.
    lua_rawseti(L, -2, int(i + 1));
  }
  return 1;
}

}  // namespace

void SProgValuesRegister() {
  // The engine has to exist before this call, otherwise none of the handlers is registered.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_get", kq_get);
  LUAScript->RegFunc("KQ_set", kq_set);
  LUAScript->RegFunc("KQ_settings_save", kq_settings_save);
  LUAScript->RegFunc("KQ_loadgameoptions", kq_loadgameoptions);
  LUAScript->RegFunc("KQ_settings_setvolume", kq_settings_setvolume);
  LUAScript->RegFunc("KQ_settings_getvolume", kq_settings_getvolume);
  LUAScript->RegFunc("KQ_SET_VSYNC_VIDEOMODE", kq_set_vsync_videomode);
  LUAScript->RegFunc("getvalue", kq_getvalue);
  LUAScript->RegFunc("KQ_LOCAL_LANG", kq_local_lang);
  LUAScript->RegFunc("LocTest", kq_loctest);
  LUAScript->RegFunc("KQ_HAS_ACHIEVEMENT", kq_has_achievement);
  LUAScript->RegFunc("KQ_FILELIST", kq_filelist);
}

void SProgValuesDone() {
  // Only the handle is forgotten; a sample still sounding is not stopped here.
  g_sample = -1;
  g_text.clear();
  g_names.clear();
}

}  // namespace frontend
