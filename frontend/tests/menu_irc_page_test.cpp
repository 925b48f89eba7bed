// The shipped chat lobby page: opening it asks for the lobby and hands over
// its views, the name list shows the items the lobby gives (a nick from
// the server shown as it is), the typed line goes to the lobby, and
// leaving gives the lobby up.
#include "frontend/sirc_lua.h"
#include "frontend/tests/menu_fixture.h"
#include "render/panx_customlist.h"

namespace frontend::testing {
namespace {

std::vector<std::pair<std::string, std::string>> g_said;

class IrcPage : public MenuTest {
 protected:
  void TearDown() override {
    IRCSendText = nullptr;
    WantIRCThread = false;
    IRCBoxIds = {-1, -1, -1, -1};
    MenuTest::TearDown();
  }
  // The texts of the rows' labels.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    if (const render::TPANX_Element* list = Element("IrcLobby.names"))
      for (const render::TPANX_Element* row : list->FChildren)
        for (const render::TPANX_Element* c : row->FChildren) out.push_back(TextOf(c));
    return out;
  }
};

TEST_F(IrcPage, OpensWithItsViewsShowsMembersAndSendsTheTypedLine) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  g_said.clear();
  IRCSendText = [](const std::string& text, const std::string& user) { g_said.emplace_back(text, user); };
  Lua("IrcLobby_Open()");
  EXPECT_TRUE(Shown("IrcLobby.box"));
  EXPECT_TRUE(WantIRCThread);
  EXPECT_EQ(IRCBoxIds, (std::array<std::int32_t, 4>{Id("IrcLobby.box"), Id("IrcLobby.names"), -1, -1}));

  auto* list = dynamic_cast<render::TPANX_CustomListBox*>(Element("IrcLobby.names"));
  ASSERT_NE(list, nullptr);
  list->AddItem("{name='All'}");
  list->AddItem("{name=[[_KQP_ann]],nick=[[ann]],iskqp=true,op=[[@]],steamid='0'}");
  list->AddItem("{name=[=[x']]\"y]=],nick=[=[x']]\"y]=],iskqp=false,op=[[]],steamid='0'}");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"All", "@ann", "x']]\"y"}));

  Lua("panx_set(IrcLobby.edit, PROP_TEXT, 'hello ^C4there')");
  Click("IrcLobby.send");
  Click("IrcLobby.send");  // an empty line is not sent
  EXPECT_EQ(g_said, (std::vector<std::pair<std::string, std::string>>{{"hello ^C4there", ""}}));
  EXPECT_EQ(Str("panx_get(IrcLobby.edit, PROP_TEXT)"), "");

  Click("IrcLobby.back");
  EXPECT_FALSE(WantIRCThread);
  EXPECT_TRUE(Shown("MainMenu.main"));
  EXPECT_TRUE(g_reports.empty()) << ::testing::PrintToString(g_reports);
}

}  // namespace
}  // namespace frontend::testing
