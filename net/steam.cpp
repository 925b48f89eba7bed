/*
 * Binds a run-time library's exports into one table of function pointers and wraps them in calls
 * that still work when the library or an export is absent. Control starts in Steam_InitLibrary,
 * which drops the earlier library, opens and binds the new one, starts it and registers the
 * notification handlers. From then on Steam_RunFrame lets the bridge deliver notifications, which
 * come back through the Steam_On functions and go on to SteamHooks or refresh NumPlayers. The
 * library handle, the table and the started flag are shared without a lock, so calls must stay on
 * one thread.
 */
#include "net/steam.h"

#include "foundation/text.h"
#include "platform/dynlib.h"
#include "platform/fs.h"

namespace net {

TSteamHooks SteamHooks;
std::string NumPlayers = "-3";

namespace {

using VoidFn = void (*)();
using PersonaFn = void (*)(std::int64_t, int);

// The bound exports; each null when the library or the export is missing.
struct TBridge {
  int (*Init)() = nullptr;
  void (*Shutdown)() = nullptr;
  void (*RunCallbacks)() = nullptr;
  void (*SetCallback)(VoidFn, int) = nullptr;
  void (*SetCallback_PersonaStateChange)(PersonaFn) = nullptr;
  const char* (*GetUserName)() = nullptr;
  std::int64_t (*GetSteamID)() = nullptr;
  int (*GetMediumAvatar_ID)(std::int64_t) = nullptr;
  bool (*GetImageSize)(int, std::uint32_t*, std::uint32_t*) = nullptr;
  bool (*GetImage)(int, std::uint8_t*, int, int) = nullptr;
  bool (*RequestUserInformation_ID)(std::int64_t) = nullptr;
  bool (*GetAchievement)(const char*, bool*) = nullptr;
  bool (*SetAchievement)(const char*) = nullptr;
  bool (*ClearAchievement)(const char*) = nullptr;
  int (*GetNumAchievements)() = nullptr;
  const char* (*GetAchievementName)(int) = nullptr;
  int (*GetNumberOfCurrentPlayers)() = nullptr;
  bool (*SetRichPresence)(const char*, const char*) = nullptr;
  VoidFn GetMediumAvatar = nullptr;
  VoidFn GetAchievementIcon = nullptr;
  VoidFn GetAchievementDisplayAttribute = nullptr;
  VoidFn RequestNumberOfCurrentPlayers = nullptr;
  VoidFn RequestCurrentStats = nullptr;
};

platform::SharedLibrary g_library;
TBridge g_bridge;
// True only between an Init that returned 1 and the next shutdown. The table keeps its pointers
// after a shutdown, so this flag is what stops the wrappers from calling into a stopped bridge.
bool Steam_Initilized = false;

// Fn is deduced from the table field and the raw address is cast to it unchecked, so a field whose
// type differs from the export's real signature still compiles and goes wrong only when called.
template <typename Fn>
void bind(Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(g_library.symbol(name));
}

void bind_all() {
  TBridge& b = g_bridge;
  bind(b.Init, "RIVeviz_Init");
  bind(b.Shutdown, "RIVeviz_Shutdown");
  bind(b.RunCallbacks, "RIVeviz_RunCallbacks");
  bind(b.SetCallback, "RIVeviz_SetCallback");
  bind(b.SetCallback_PersonaStateChange, "RIVeviz_SetCallback_PersonaStateChange");
  bind(b.GetUserName, "RIVeviz_GetUserName");
  bind(b.GetSteamID, "RIVeviz_GetSteamID");
  bind(b.GetMediumAvatar_ID, "RIVeviz_GetMediumAvatar_ID");
  bind(b.GetImageSize, "RIVeviz_GetImageSize");
  bind(b.GetImage, "RIVeviz_GetImage");
  bind(b.RequestUserInformation_ID, "RIVeviz_RequestUserInformation_ID");
  bind(b.GetAchievement, "RIVeviz_GetAchievement");
  bind(b.SetAchievement, "RIVeviz_SetAchievement");
  bind(b.ClearAchievement, "RIVeviz_ClearAchievement");
  bind(b.GetNumAchievements, "RIVeviz_GetNumAchievements");
  bind(b.GetAchievementName, "RIVeviz_GetAchievementName");
  bind(b.GetNumberOfCurrentPlayers, "RIVeviz_GetNumberOfCurrentPlayers");
  bind(b.SetRichPresence, "RIVeviz_SetRichPresence");
  bind(b.GetMediumAvatar, "RIVeviz_GetMediumAvatar");
  bind(b.GetAchievementIcon, "RIVeviz_GetAchievementIcon");
  bind(b.GetAchievementDisplayAttribute, "RIVeviz_GetAchievementDisplayAttribute");
  bind(b.RequestNumberOfCurrentPlayers, "RIVeviz_RequestNumberOfCurrentPlayers");
  bind(b.RequestCurrentStats, "RIVeviz_RequestCurrentStats");
}

// The export when Steam runs, else null.
template <typename Fn>
Fn live(Fn fn) {
  // Folds "not started" and "export missing" into one null, so a wrapper has a single pointer to
  // test.
  return Steam_Initilized ? fn : nullptr;
}

// The longest start of `s` of at most `limit` bytes that ends at a
// character boundary.
std::string cut_utf8(std::string s, std::size_t limit) {
  if (s.size() <= limit) return s;
  // s is longer than limit here, so s[limit] exists. With limit 255 and a two-byte character at
  // bytes 254 and 255, s[255] is a continuation byte, n steps back to 254, the lead byte stops the
  // loop, and 254 bytes remain.
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

}  // namespace

void Steam_Init() { Steam_InitLibrary(platform::program_dir() + "/" + kSteamBridgeLibrary); }

void Steam_InitLibrary(const std::string& host_path) {
  // The order matters: the shutdown calls through the old table into the old library, so it comes
  // before the table is cleared and the library closed. Clearing the table also leaves no stale
  // pointers when the open below fails.
  Steam_Shutdown();
  g_bridge = {};
  g_library.close();
  if (!g_library.open(host_path)) return;
  bind_all();
  // A result other than 1 leaves the library loaded and bound but the flag false, so the wrappers
  // report "unavailable" and no handler is registered.
  Steam_Initilized = g_bridge.Init && g_bridge.Init() == 1;
  if (!Steam_Initilized) return;
  if (g_bridge.SetCallback) {
    g_bridge.SetCallback(&Steam_OnUserStatsReceived, 0);
    g_bridge.SetCallback(&Steam_OnNumberOfCurrentPlayers, 1);
  }
  if (g_bridge.SetCallback_PersonaStateChange) g_bridge.SetCallback_PersonaStateChange(&Steam_OnPersonaStateChange);
}

bool IsSteamInitialized() { return Steam_Initilized; }

void Steam_Shutdown() {
  if (!Steam_Initilized) return;
  // Cleared before the call, so a notification raised during the bridge's shutdown is dropped by
  // the handlers below.
  Steam_Initilized = false;
  if (g_bridge.Shutdown) g_bridge.Shutdown();
}

void Steam_RunFrame() {
  if (!Steam_Initilized) return;
  if (g_bridge.RunCallbacks) g_bridge.RunCallbacks();
  // Runs after the notifications, so the update sees what they changed in the same frame; it also
  // runs when RunCallbacks is missing.
  if (SteamHooks.AchievementsUpdate) SteamHooks.AchievementsUpdate();
}

std::u16string Steam_GetUserName() {
  const auto fn = live(g_bridge.GetUserName);
  const char* name = fn ? fn() : nullptr;
  return name ? foundation::utf8_to_utf16(name) : std::u16string();
}

std::int64_t Steam_GetSteamID() {
  const auto fn = live(g_bridge.GetSteamID);
  return fn ? fn() : 0;
}

std::optional<std::vector<std::uint8_t>> Steam_GetAvatar_ID(std::int64_t steam_id, std::uint32_t& width,
                                                            std::uint32_t& height) {
  // Zeroed first and set again only at the end, so a caller that gets no image also gets a size of
  // 0 x 0.
  width = height = 0;
  const auto id_fn = live(g_bridge.GetMediumAvatar_ID);
  // The last two are tested without live(), since a non-null id_fn already proves that the bridge
  // is started.
  if (!id_fn || !g_bridge.GetImageSize || !g_bridge.GetImage) return std::nullopt;
  const int image = id_fn(steam_id);
  if (image == 0 || image == -1) return std::nullopt;
  std::uint32_t w = 0, h = 0;
  // Avatars are small; a size past 4096 on a side is a fault of the bridge.
  if (!g_bridge.GetImageSize(image, &w, &h) || w == 0 || h == 0 || w > 4096 || h > 4096) return std::nullopt;
  // GetImage is told the sides but not the buffer's length, so the buffer must hold exactly four
  // bytes per pixel: 64 x 64 needs 16384. Widening w first makes the product std::size_t
  // arithmetic.
  std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
  if (!g_bridge.GetImage(image, pixels.data(), int(w), int(h))) return std::nullopt;
  width = w;
  height = h;
  return pixels;
}

bool Steam_RequestUserInformation_ID(std::int64_t steam_id) {
  const auto fn = live(g_bridge.RequestUserInformation_ID);
  return fn && fn(steam_id);
}

bool Steam_GetAchievement(const std::string& name, bool& achieved) {
  achieved = false;
  const auto fn = live(g_bridge.GetAchievement);
  bool got = false;
  // The return value tells whether the query worked, not whether the achievement is earned; on
  // failure, whatever the bridge wrote to got is ignored.
  if (!fn || !fn(name.c_str(), &got)) return false;
  achieved = got;
  return true;
}

bool Steam_SetAchievement(const std::string& name) {
  const auto fn = live(g_bridge.SetAchievement);
  return fn && fn(name.c_str());
}

bool Steam_ClearAchievement(const std::string& name) {
  const auto fn = live(g_bridge.ClearAchievement);
  return fn && fn(name.c_str());
}

int Steam_GetNumAchievements() {
  const auto fn = live(g_bridge.GetNumAchievements);
  return fn ? fn() : 0;
}

std::string Steam_GetAchievementName(int index) {
  const auto fn = live(g_bridge.GetAchievementName);
  const char* name = fn ? fn(index) : nullptr;
  return name ? name : std::string();
}

int Steam_GetNumberOfCurrentPlayers() {
  const auto fn = live(g_bridge.GetNumberOfCurrentPlayers);
  const int n = fn ? fn() : -3;
  // Written on failure too, so the text turns back to "-3" rather than keeping an old count.
  NumPlayers = std::to_string(n);
  return n;
}

bool Steam_SetRichPresence(const std::string& key, const std::u16string& value) {
  const auto fn = live(g_bridge.SetRichPresence);
  // The converted and cut string is a temporary that lives until the call returns, so its pointer
  // is valid only during the call. The 255 bytes do not count the closing zero.
  return fn && fn(key.c_str(), cut_utf8(foundation::utf16_to_utf8(value), 255).c_str());
}

bool Steam_SetRich_Status(const std::u16string& value) { return Steam_SetRichPresence("status", value); }
bool Steam_SetRich_Connect(const std::u16string& value) { return Steam_SetRichPresence("connect", value); }

void Steam_OnUserStatsReceived() {
  if (Steam_Initilized && SteamHooks.UserStatsReceived) SteamHooks.UserStatsReceived();
}

void Steam_OnNumberOfCurrentPlayers() {
  // The notification carries no number, so the count is read back here; the call is made for its
  // side effect on NumPlayers.
  if (Steam_Initilized) Steam_GetNumberOfCurrentPlayers();
}

void Steam_OnPersonaStateChange(std::int64_t steam_id, int flags) {
  if (Steam_Initilized && SteamHooks.PersonaStateChange) SteamHooks.PersonaStateChange(steam_id, flags);
}

}  // namespace net
