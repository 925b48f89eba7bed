// The Steam bridge binding.
//
// The game reaches Steam only through the bridge library RIVeviz.so, which
// lies beside the program and is loaded at run time; it is not part of this
// system.  Steam_Init loads it, binds its 23 functions by name and starts it;
// each function is optional: a missing library or export leaves its feature
// off, and every wrapper below then returns its "unavailable" value, so that
// Steam names, achievements, avatars, rich presence and Steam ids fall back
// to their plain paths.  Nothing here raises or is fatal.
//
// The bridge's three notifications (user statistics received, number of
// current players, a change of another user's persona) arrive inside
// RIVeviz_RunCallbacks, which Steam_RunFrame calls every frame.  Everything
// runs on the main thread.
//
// The library's exports, all with the C calling convention; texts are
// zero-terminated 8-bit strings (UTF-8 for names and rich presence), a Steam
// id is a 64-bit integer by value, a boolean is a C bool:
//
//   RIVeviz_Init                         () -> int, 1 = started
//   RIVeviz_Shutdown                     ()
//   RIVeviz_RunCallbacks                 ()  delivers pending notifications
//   RIVeviz_SetCallback                  (void (*)(), int kind)  0 user stats, 1 player count
//   RIVeviz_SetCallback_PersonaStateChange (void (*)(int64 id, int flags))
//   RIVeviz_GetUserName                  () -> const char* or null
//   RIVeviz_GetSteamID                   () -> int64, 0 without Steam
//   RIVeviz_GetMediumAvatar_ID           (int64 id) -> int image, 0 or -1 = none yet
//   RIVeviz_GetImageSize                 (int image, uint32* w, uint32* h) -> bool
//   RIVeviz_GetImage                     (int image, uint8* rgba, int w, int h) -> bool
//   RIVeviz_RequestUserInformation_ID    (int64 id) -> bool, true = a persona change follows
//   RIVeviz_GetAchievement               (const char* name, bool* achieved) -> bool
//   RIVeviz_SetAchievement, _ClearAchievement (const char* name) -> bool
//   RIVeviz_GetNumAchievements           () -> int
//   RIVeviz_GetAchievementName           (int index) -> const char* or null
//   RIVeviz_GetNumberOfCurrentPlayers    () -> int
//   RIVeviz_SetRichPresence              (const char* key, const char* value) -> bool
//   RIVeviz_GetMediumAvatar, _GetAchievementIcon, _GetAchievementDisplayAttribute,
//   RIVeviz_RequestNumberOfCurrentPlayers, _RequestCurrentStats   bound, not called
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace net {

// The library's file name, looked for in the program's folder.
inline constexpr const char* kSteamBridgeLibrary = "RIVeviz.so";

// Persona-change flags of the persona notification.
enum : int {
  k_EPersonaChangeName = 1,
  k_EPersonaChangeStatus = 2,
  k_EPersonaChangeComeOnline = 4,
  k_EPersonaChangeGoneOffline = 8,
  k_EPersonaChangeGamePlayed = 16,
  k_EPersonaChangeGameServer = 32,
  k_EPersonaChangeAvatar = 64,
  k_EPersonaChangeJoinedSource = 128,
  k_EPersonaChangeLeftSource = 256,
  k_EPersonaChangeRelationshipChanged = 512,
  k_EPersonaChangeNameFirstSet = 1024,
  k_EPersonaChangeFacebookInfo = 2048,
  k_EPersonaChangeNickname = 4096,
  k_EPersonaChangeSteamLevel = 8192,
};

// Where the notifications go: the achievement manager and the avatar cache
// fill these when they start; an empty cell drops its notification.
struct TSteamHooks {
  void (*UserStatsReceived)() = nullptr;                             // read all achievements
  void (*AchievementsUpdate)() = nullptr;                            // each Steam_RunFrame
  void (*PersonaStateChange)(std::int64_t steam_id, int flags) = nullptr;  // avatars
};
extern TSteamHooks SteamHooks;

// The last number of current players as decimal text ("-3" unavailable).
extern std::string NumPlayers;

// Loads the bridge from the program's folder and starts it; no failure is
// reported.  Steam_InitLibrary does the same with the library at
// `host_path`; either first lets go of a library bound before.
void Steam_Init();
void Steam_InitLibrary(const std::string& host_path);

// Whether the bridge's start reported success.
bool IsSteamInitialized();

// At program end: clears the flag and stops the bridge.
void Steam_Shutdown();

// Every frame: the bridge's pending notifications, then the achievement
// manager's update.
void Steam_RunFrame();

// The user's name; empty when unavailable.
std::u16string Steam_GetUserName();
// The user's Steam id; 0 when unavailable.
std::int64_t Steam_GetSteamID();

// The medium avatar of `steam_id` as width x height pixels of R G B A;
// none while there is no image yet, or when its size is unavailable or 0,
// or the copy fails.
std::optional<std::vector<std::uint8_t>> Steam_GetAvatar_ID(std::int64_t steam_id, std::uint32_t& width,
                                                            std::uint32_t& height);
// True when the user's information is being fetched (a persona change
// notification follows).
bool Steam_RequestUserInformation_ID(std::int64_t steam_id);

// Achievements: false (and not achieved) when unavailable.
bool Steam_GetAchievement(const std::string& name, bool& achieved);
bool Steam_SetAchievement(const std::string& name);
bool Steam_ClearAchievement(const std::string& name);
int Steam_GetNumAchievements();                    // 0 when unavailable
std::string Steam_GetAchievementName(int index);   // empty when unavailable

// The number of players in the game on Steam, -3 when unavailable; also
// kept as text in NumPlayers.
int Steam_GetNumberOfCurrentPlayers();

// Rich presence: the value goes out in UTF-8, cut to 255 bytes (at a
// character boundary); false when unavailable.
bool Steam_SetRichPresence(const std::string& key, const std::u16string& value);
bool Steam_SetRich_Status(const std::u16string& value);   // key "status"
bool Steam_SetRich_Connect(const std::u16string& value);  // key "connect"

// The bridge's notifications; each does nothing unless Steam runs.
void Steam_OnUserStatsReceived();
void Steam_OnNumberOfCurrentPlayers();
void Steam_OnPersonaStateChange(std::int64_t steam_id, int flags);

}  // namespace net
