// A stand-in for the Steam bridge library, for the tests of the binding and
// of what uses it (achievements, avatars, rich presence).
//
// It exports the bridge's functions (built with BRIDGE_STUB_PARTIAL it
// leaves some out) and keeps a small Steam of its own: a user, three
// achievements, a player count, avatars, rich-presence values and queued
// notifications that RIVeviz_RunCallbacks delivers.  Every bridge call is
// recorded as one line ("SetAchievement ACH_BUILDER"), readable through
// BridgeStub_Calls and, when RIVEVIZ_STUB_LOG names a file, appended there
// (for tests that run the game as a process).  The BridgeStub_ functions
// let a test set the state up and read it back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

using VoidFn = void (*)();
using PersonaFn = void (*)(std::int64_t, int);

struct Notification {
  int kind;  // 0 user stats, 1 player count, 2 persona change
  std::int64_t id;
  int flags;
};

struct Avatar {
  int w, h;
  std::vector<std::uint8_t> rgba;
};

struct State {
  int init_result = 1;
  bool running = false;
  std::string calls;
  VoidFn callbacks[2] = {nullptr, nullptr};
  PersonaFn persona = nullptr;
  std::vector<std::string> names = {"ACH_FIRST_WIN", "ACH_BUILDER", "ACH_TANKS"};
  std::map<std::string, bool> achieved;
  int players = 42;
  std::map<std::int64_t, int> avatar_of;  // Steam id -> image handle
  std::map<int, Avatar> images;
  std::map<std::string, std::string> presence;
  std::deque<Notification> pending;
};

State& state() {
  static State s;
  return s;
}

void record(const std::string& line) {
  state().calls += line + "\n";
  if (const char* path = std::getenv("RIVEVIZ_STUB_LOG")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
}

bool known(const char* name) {
  for (const std::string& n : state().names)
    if (name && n == name) return true;
  return false;
}

}  // namespace

extern "C" {

// ---- The bridge ---------------------------------------------------------------------------

int RIVeviz_Init() {
  record("Init");
  state().running = state().init_result == 1;
  return state().init_result;
}

void RIVeviz_Shutdown() {
  record("Shutdown");
  state().running = false;
}

void RIVeviz_RunCallbacks() {
  record("RunCallbacks");
  State& s = state();
  while (!s.pending.empty()) {
    const Notification n = s.pending.front();
    s.pending.pop_front();
    if (n.kind < 2 && s.callbacks[n.kind]) s.callbacks[n.kind]();
    if (n.kind == 2 && s.persona) s.persona(n.id, n.flags);
  }
}

#ifndef BRIDGE_STUB_PARTIAL
void RIVeviz_SetCallback(VoidFn fn, int kind) {
  record("SetCallback " + std::to_string(kind));
  if (kind == 0 || kind == 1) state().callbacks[kind] = fn;
}
#endif

void RIVeviz_SetCallback_PersonaStateChange(PersonaFn fn) {
  record("SetCallback_PersonaStateChange");
  state().persona = fn;
}

#ifndef BRIDGE_STUB_PARTIAL
const char* RIVeviz_GetUserName() {
  record("GetUserName");
  return "Kap\xC3\xADtan Stub";  // "Kapítan Stub" in UTF-8
}
#endif

std::int64_t RIVeviz_GetSteamID() {
  record("GetSteamID");
  return 76561197960265729LL;
}

int RIVeviz_GetMediumAvatar_ID(std::int64_t id) {
  record("GetMediumAvatar_ID " + std::to_string(id));
  const auto it = state().avatar_of.find(id);
  return it == state().avatar_of.end() ? 0 : it->second;
}

bool RIVeviz_GetImageSize(int image, std::uint32_t* w, std::uint32_t* h) {
  record("GetImageSize " + std::to_string(image));
  const auto it = state().images.find(image);
  if (it == state().images.end()) return false;
  *w = std::uint32_t(it->second.w);
  *h = std::uint32_t(it->second.h);
  return true;
}

#ifndef BRIDGE_STUB_PARTIAL
bool RIVeviz_GetImage(int image, std::uint8_t* rgba, int w, int h) {
  record("GetImage " + std::to_string(image));
  const auto it = state().images.find(image);
  if (it == state().images.end() || it->second.w != w || it->second.h != h) return false;
  std::memcpy(rgba, it->second.rgba.data(), it->second.rgba.size());
  return true;
}
#endif

bool RIVeviz_RequestUserInformation_ID(std::int64_t id) {
  record("RequestUserInformation_ID " + std::to_string(id));
  state().pending.push_back({2, id, 64});
  return true;
}

bool RIVeviz_GetAchievement(const char* name, bool* achieved) {
  record(std::string("GetAchievement ") + (name ? name : ""));
  if (!known(name)) return false;
  *achieved = state().achieved[name];
  return true;
}

bool RIVeviz_SetAchievement(const char* name) {
  record(std::string("SetAchievement ") + (name ? name : ""));
  if (!known(name)) return false;
  state().achieved[name] = true;
  return true;
}

bool RIVeviz_ClearAchievement(const char* name) {
  record(std::string("ClearAchievement ") + (name ? name : ""));
  if (!known(name)) return false;
  state().achieved[name] = false;
  return true;
}

int RIVeviz_GetNumAchievements() {
  record("GetNumAchievements");
  return int(state().names.size());
}

const char* RIVeviz_GetAchievementName(int index) {
  record("GetAchievementName " + std::to_string(index));
  if (index < 0 || index >= int(state().names.size())) return nullptr;
  return state().names[std::size_t(index)].c_str();
}

int RIVeviz_GetNumberOfCurrentPlayers() {
  record("GetNumberOfCurrentPlayers");
  return state().players;
}

#ifndef BRIDGE_STUB_PARTIAL
bool RIVeviz_SetRichPresence(const char* key, const char* value) {
  record(std::string("SetRichPresence ") + key + " " + std::to_string(std::strlen(value)));
  state().presence[key] = value;
  return true;
}
#endif

void RIVeviz_GetMediumAvatar() { record("GetMediumAvatar"); }
void RIVeviz_GetAchievementIcon() { record("GetAchievementIcon"); }
void RIVeviz_GetAchievementDisplayAttribute() { record("GetAchievementDisplayAttribute"); }

void RIVeviz_RequestNumberOfCurrentPlayers() {
  record("RequestNumberOfCurrentPlayers");
  state().pending.push_back({1, 0, 0});
}

void RIVeviz_RequestCurrentStats() {
  record("RequestCurrentStats");
  state().pending.push_back({0, 0, 0});
}

// ---- The test's side ----------------------------------------------------------------------

// Back to the first state; `init_result` is what RIVeviz_Init will return.
void BridgeStub_Reset(int init_result) {
  state() = State{};
  state().init_result = init_result;
}

// Every bridge call so far, one line each.
const char* BridgeStub_Calls() { return state().calls.c_str(); }

// Queues the notifications that the next RIVeviz_RunCallbacks delivers.
void BridgeStub_QueueUserStats() { state().pending.push_back({0, 0, 0}); }
void BridgeStub_QueuePlayers(int count) {
  state().players = count;
  state().pending.push_back({1, 0, 0});
}
void BridgeStub_QueuePersona(std::int64_t id, int flags) { state().pending.push_back({2, id, flags}); }

// Gives `id` the avatar image `image` of w x h pixels (R G B A).
void BridgeStub_SetAvatar(std::int64_t id, int image, int w, int h, const std::uint8_t* rgba) {
  state().avatar_of[id] = image;
  state().images[image] = Avatar{w, h, std::vector<std::uint8_t>(rgba, rgba + std::size_t(w) * std::size_t(h) * 4)};
}

// The last rich-presence value of `key`, null when none was set.
const char* BridgeStub_RichPresence(const char* key) {
  const auto it = state().presence.find(key);
  return it == state().presence.end() ? nullptr : it->second.c_str();
}

// Whether the stub's Steam runs (between a successful Init and Shutdown).
bool BridgeStub_Running() { return state().running; }

}  // extern "C"
