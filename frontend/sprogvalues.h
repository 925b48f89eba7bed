// The settings, volume and program value handlers of the interface scripts.
//
// KQ_get / KQ_set (the SETTING_ numbers), KQ_settings_save,
// KQ_loadgameoptions, KQ_settings_setvolume / KQ_settings_getvolume (the
// volume sliders, media/volumes.h), KQ_SET_VSYNC_VIDEOMODE, getvalue (the
// KQV_ numbers), KQ_LOCAL_LANG, LocTest, KQ_HAS_ACHIEVEMENT and
// KQ_FILELIST.  What lies above the front end (the multiplayer session,
// the Steam bridge) answers through ProgramValueHooks; a hook left unset
// gives false, an empty text, or does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

struct TProgramValueHooks {
  std::string (*steam_user_name)() = nullptr;
  bool (*multi_joined)() = nullptr;
  bool (*iam_dedihost)() = nullptr;
  bool (*achievement_unlocked)(const std::string& upper_name) = nullptr;
  // The server's game speed change by the difference current less new.
  void (*change_game_speed)(std::int32_t difference) = nullptr;
};
extern TProgramValueHooks ProgramValueHooks;

// The sample sounds of the volume sliders.
inline constexpr const char* kEffectsSample = "Effects\\People\\Weapons\\Am\\pistol.wav";
inline constexpr const char* kSpeechSample = "Am\\Exclamations\\EX_CA-ARM-2.wav";

// KQ_settings_setvolume: the value clamped to 0..5000 and stored less 5000.
void SetVolume(std::int32_t kind, std::int32_t value);
// The stored volume (-5000..0) of kind 0, 1 or 2.
std::optional<std::int32_t> GetVolume(std::int32_t kind);
// The sample sound that the last effects or speech change played (-1: none).
std::int32_t VolumeSampleSound();

// The search folder (game path, ending in '\') of KQ_FILELIST for a folder
// text; none when no mod is active or the text is too short.
std::optional<std::string> FileListFolder(std::string_view folder);

// Registers the handlers above.
void SProgValuesRegister();
// Module state back to its start (tests).
void SProgValuesDone();

}  // namespace frontend
