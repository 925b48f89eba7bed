// The Steam bridge binding over the stand-in library (testing/bridge_stub):
// no library, a library with exports missing, and the whole one.
#include "net/steam.h"

#include "platform/dynlib.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace net {
namespace {

std::string stub_path(const char* variant) {
  return std::string(ZARN_BINARY_DIR) + "/testing/bridge_stub/" + variant + "/RIVeviz.so";
}

// What the hooks saw.
struct Seen {
  int user_stats = 0;
  int updates = 0;
  std::vector<std::pair<std::int64_t, int>> personas;
};
Seen seen;

// The stub loaded a second time by the test: the same instance the binding
// uses, so its control functions reach the binding's state.
class SteamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = {};
    SteamHooks.UserStatsReceived = [] { ++seen.user_stats; };
    SteamHooks.AchievementsUpdate = [] { ++seen.updates; };
    SteamHooks.PersonaStateChange = [](std::int64_t id, int flags) { seen.personas.emplace_back(id, flags); };
  }
  void TearDown() override {
    Steam_InitLibrary("");  // lets go of the library
    SteamHooks = {};
    NumPlayers = "-3";
  }

  // Loads `variant` of the stub, resets it and starts the binding on it.
  void Start(const char* variant, int init_result = 1) {
    ASSERT_TRUE(stub_.open(stub_path(variant))) << stub_.error();
    fn<void (*)(int)>("BridgeStub_Reset")(init_result);
    Steam_InitLibrary(stub_path(variant));
  }
  template <typename Fn>
  Fn fn(const char* name) {
    auto f = reinterpret_cast<Fn>(stub_.symbol(name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  std::string calls() { return fn<const char* (*)()>("BridgeStub_Calls")(); }
  std::string presence(const char* key) {
    const char* v = fn<const char* (*)(const char*)>("BridgeStub_RichPresence")(key);
    return v ? v : "<none>";
  }

  platform::SharedLibrary stub_;
};

// Every wrapper's value for an unavailable bridge.
void ExpectUnavailable() {
  EXPECT_FALSE(IsSteamInitialized());
  EXPECT_EQ(Steam_GetSteamID(), 0);
  EXPECT_EQ(Steam_GetNumberOfCurrentPlayers(), -3);
  EXPECT_EQ(NumPlayers, "-3");
  EXPECT_EQ(Steam_GetUserName(), u"");
  bool achieved = true;
  EXPECT_FALSE(Steam_GetAchievement("ACH_BUILDER", achieved));
  EXPECT_FALSE(achieved);
  EXPECT_FALSE(Steam_SetAchievement("ACH_BUILDER"));
  EXPECT_FALSE(Steam_ClearAchievement("ACH_BUILDER"));
  EXPECT_EQ(Steam_GetNumAchievements(), 0);
  EXPECT_EQ(Steam_GetAchievementName(0), "");
  std::uint32_t w = 1, h = 1;
  EXPECT_FALSE(Steam_GetAvatar_ID(5, w, h));
  EXPECT_FALSE(Steam_RequestUserInformation_ID(5));
  EXPECT_FALSE(Steam_SetRich_Status(u"playing"));
  Steam_RunFrame();
  Steam_Shutdown();
  EXPECT_EQ(seen.updates, 0);
}

TEST_F(SteamTest, WithoutTheLibraryEverythingIsOff) {
  for (const std::string& path : {std::string("/nonexistent/RIVeviz.so"), std::string(ZARN_SOURCE_DIR) + "/README.md"}) {
    SCOPED_TRACE(path);
    Steam_InitLibrary(path);
    ExpectUnavailable();
  }
}

TEST_F(SteamTest, AFailedStartRegistersNothing) {
  Start("full", 0);
  ExpectUnavailable();
  EXPECT_EQ(calls(), "Init\n") << "no callback set, no RunCallbacks, no Shutdown";
}

TEST_F(SteamTest, BindsTheWholeBridge) {
  Start("full");
  ASSERT_TRUE(IsSteamInitialized());
  EXPECT_EQ(calls(), "Init\nSetCallback 0\nSetCallback 1\nSetCallback_PersonaStateChange\n");
  EXPECT_EQ(Steam_GetUserName(), u"Kap\u00edtan Stub");
  EXPECT_EQ(Steam_GetSteamID(), 76561197960265729LL);

  // Achievements by name and index; an unknown name fails.
  ASSERT_EQ(Steam_GetNumAchievements(), 3);
  EXPECT_EQ(Steam_GetAchievementName(1), "ACH_BUILDER");
  EXPECT_EQ(Steam_GetAchievementName(3), "");
  bool achieved = true;
  EXPECT_TRUE(Steam_GetAchievement("ACH_BUILDER", achieved));
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(Steam_SetAchievement("ACH_BUILDER"));
  EXPECT_TRUE(Steam_GetAchievement("ACH_BUILDER", achieved));
  EXPECT_TRUE(achieved);
  EXPECT_TRUE(Steam_ClearAchievement("ACH_BUILDER"));
  EXPECT_TRUE(Steam_GetAchievement("ACH_BUILDER", achieved));
  EXPECT_FALSE(achieved);
  EXPECT_FALSE(Steam_SetAchievement("ACH_NONE"));
  EXPECT_EQ(Steam_GetNumberOfCurrentPlayers(), 42);
  EXPECT_EQ(NumPlayers, "42");

  // Avatars: a known image is copied whole, an id without one gives none.
  const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  fn<void (*)(std::int64_t, int, int, int, const std::uint8_t*)>("BridgeStub_SetAvatar")(5, 9, 2, 1, rgba.data());
  std::uint32_t w = 0, h = 0;
  EXPECT_EQ(Steam_GetAvatar_ID(5, w, h), rgba);
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 1u);
  EXPECT_FALSE(Steam_GetAvatar_ID(6, w, h));

  // Notifications arrive inside the frame, then the achievement update.
  fn<void (*)()>("BridgeStub_QueueUserStats")();
  fn<void (*)(int)>("BridgeStub_QueuePlayers")(7);
  fn<void (*)(std::int64_t, int)>("BridgeStub_QueuePersona")(5, k_EPersonaChangeName);
  EXPECT_TRUE(Steam_RequestUserInformation_ID(6));
  Steam_RunFrame();
  EXPECT_EQ(seen.user_stats, 1);
  EXPECT_EQ(NumPlayers, "7");
  EXPECT_EQ(seen.personas, (std::vector<std::pair<std::int64_t, int>>{{5, k_EPersonaChangeName},
                                                                      {6, k_EPersonaChangeAvatar}}));
  EXPECT_EQ(seen.updates, 1);

  Steam_Shutdown();
  EXPECT_FALSE(IsSteamInitialized());
  EXPECT_FALSE(fn<bool (*)()>("BridgeStub_Running")());
  const std::string before = calls();
  Steam_RunFrame();
  EXPECT_EQ(calls(), before) << "nothing reaches the bridge after the shutdown";
}

TEST_F(SteamTest, RichPresenceIsCutTo255Bytes) {
  Start("full");
  const struct {
    std::u16string value;
    std::string sent;
  } cases[] = {
      {u"In the lobby", "In the lobby"},
      {std::u16string(300, u'a'), std::string(255, 'a')},
      {std::u16string(255, u'b'), std::string(255, 'b')},
      // 150 two-byte characters: cut before the one that would be split.
      {std::u16string(150, u'\u00e9'), [] {
         std::string s;
         for (int i = 0; i < 127; ++i) s += "\xC3\xA9";
         return s;
       }()},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Steam_SetRich_Status(c.value));
    EXPECT_EQ(presence("status"), c.sent);
  }
  EXPECT_TRUE(Steam_SetRich_Connect(u"+connect 10.0.0.1:27963"));
  EXPECT_EQ(presence("connect"), "+connect 10.0.0.1:27963");
}

TEST_F(SteamTest, MissingExportsLeaveTheirFeaturesOff) {
  Start("partial");
  ASSERT_TRUE(IsSteamInitialized());
  // No RIVeviz_SetCallback: only the persona notification is registered.
  EXPECT_EQ(calls(), "Init\nSetCallback_PersonaStateChange\n");
  EXPECT_EQ(Steam_GetUserName(), u"");
  EXPECT_FALSE(Steam_SetRich_Status(u"playing"));
  EXPECT_EQ(Steam_GetSteamID(), 76561197960265729LL);
  const std::vector<std::uint8_t> rgba(4, 9);
  fn<void (*)(std::int64_t, int, int, int, const std::uint8_t*)>("BridgeStub_SetAvatar")(5, 9, 1, 1, rgba.data());
  std::uint32_t w = 0, h = 0;
  EXPECT_FALSE(Steam_GetAvatar_ID(5, w, h)) << "no RIVeviz_GetImage";

  fn<void (*)()>("BridgeStub_QueueUserStats")();
  fn<void (*)(std::int64_t, int)>("BridgeStub_QueuePersona")(5, k_EPersonaChangeAvatar);
  Steam_RunFrame();
  EXPECT_EQ(seen.user_stats, 0);
  EXPECT_EQ(seen.personas, (std::vector<std::pair<std::int64_t, int>>{{5, k_EPersonaChangeAvatar}}));
  EXPECT_EQ(seen.updates, 1);
}

}  // namespace
}  // namespace net
