// The shipped profiles and mods pages on the game's own handlers: the
// player makes, switches to and deletes profiles by clicking, and sees the
// game's mods with the active one marked.
#include <gmock/gmock.h>

#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "frontend/customsettings.h"
#include "frontend/sprofiles.h"
#include "frontend/tests/menu_fixture.h"
#include "media/volumes.h"

namespace frontend::testing {
namespace {

class ProfilesPage : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    foundation::PGameOptInit();
    fs::create_directories(profiles() / "Tester");
  }
  void TearDown() override {
    FreeCustomSettings();
    SProfilesDone();
    media::VolumesReset();
    foundation::GameOpt.reset();
    foundation::PGameOptDone();
    if (saved_config_)
      ::setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    MenuTest::TearDown();
  }
  fs::path profiles() const { return root_ / "UserProfiles" / "normal"; }
  // The captions of the rows of a list element.
  std::vector<std::string> Rows(const std::string& expr) {
    std::vector<std::string> out;
    if (const render::TPANX_Element* e = Element(expr))
      for (const render::TPANX_Element* c : e->FChildren) out.push_back(TextOf(c));
    return out;
  }
  void Type(const std::string& name) { Lua("panx_set(ProfilesPage.name, PROP_TEXT, '" + name + "')"); }

  std::optional<std::string> saved_config_;
};

TEST_F(ProfilesPage, MakeSwitchAndDeleteProfilesByClicking) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  Click("MainMenu.profiles");
  EXPECT_EQ(Rows("ProfilesPage.list"), std::vector<std::string>{"Tester"});
  EXPECT_EQ(TextOf(Element("ProfilesPage.active")), "Tester");

  Type("Ann");
  Click("ProfilesPage.new");
  EXPECT_TRUE(fs::is_directory(profiles() / "Ann"));
  EXPECT_EQ(world::RealProfile, u"Ann");
  EXPECT_EQ(Rows("ProfilesPage.list"), (std::vector<std::string>{"Ann", "Tester"}));
  EXPECT_EQ(TextOf(Element("ProfilesPage.active")), "Ann");
  EXPECT_TRUE(fs::is_directory(profiles() / "Ann")) << "its settings folder";

  // A name that would leave the profiles folder is refused and told.
  Type("../../x");
  Click("ProfilesPage.new");
  EXPECT_TRUE(Shown("ErrWindow"));
  EXPECT_FALSE(fs::exists(root_ / "x"));
  EXPECT_FALSE(fs::exists(root_ / "UserProfiles" / "x"));
  Lua("Err_Close()");

  Click("ProfilesPage.rows[2]");
  Click("ProfilesPage.switch");
  EXPECT_EQ(world::RealProfile, u"Tester");

  // Deleting asks first; Yes removes the profile and lists the rest.
  view_.replies = {1};
  Click("ProfilesPage.rows[1]");
  Click("ProfilesPage.delete");
  EXPECT_TRUE(fs::is_directory(profiles() / "Ann")) << "No keeps it";
  view_.replies = {0};
  Click("ProfilesPage.rows[1]");
  Click("ProfilesPage.delete");
  EXPECT_FALSE(fs::exists(profiles() / "Ann"));
  EXPECT_EQ(world::RealProfile, u"Player") << "the default profile";
  EXPECT_EQ(Rows("ProfilesPage.list"), (std::vector<std::string>{"Player", "Tester"}));
  EXPECT_EQ(TextOf(Element("ProfilesPage.active")), "Player");
  EXPECT_EQ(view_.questions.size(), 2u);
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

// Started again (as a mod switch does), the interface shows its menu
// without the first start's call.
TEST_F(ProfilesPage, TheMenuShowsAfterTheInterfaceStartsAgain) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  Click("MainMenu.mods");
  render::PANXStart(800, 600, false);
  EXPECT_TRUE(Shown("menu"));
  EXPECT_TRUE(Shown("MainMenu.main"));
  EXPECT_FALSE(Shown("ModsPage.root"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

TEST_F(ProfilesPage, TheModsPageOffersTheGamesMods) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  Click("MainMenu.mods");
  EXPECT_EQ(Rows("ModsPage.list"), (std::vector<std::string>{"Default", "Sandstorm"}));
  EXPECT_EQ(Id("ModsPage.chosen"), 1) << "no mod is active";
  EXPECT_FALSE(Shown("ModsPage.use")) << "the active one is not offered";
  Lua("calls = {} function KQ_mods_switchex(id) calls[#calls + 1] = 'KQ_mods_switchex ' .. id end");
  Click("ModsPage.rows[2]");
  EXPECT_EQ(TextOf(Element("ModsPage.info")), "A land of sand, dunes and quicksand.");
  Click("ModsPage.use");
  EXPECT_EQ(Calls(), std::vector<std::string>{"KQ_mods_switchex 0"});
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend::testing
