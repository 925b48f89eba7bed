// The interface's command panel over the game's own data: the script hands
// its nine cells to the game, which fills them for the commanded unit.
#include <gtest/gtest.h>

#include "frontend/commpanelbuttons.h"
#include "frontend/tests/menu_fixture.h"
#include "render/panx_buttons.h"
#include "world/pgameuidef.h"
#include "world/udatstr_units.h"

namespace frontend::testing {

class CommPanelScript : public MenuTest {};

TEST_F(CommPanelScript, TheScriptsCellsShowTheCommandedUnitsPage) {
  zarn_testing::OwnCampaignGame camp;
  StartInterface();
  std::array<render::TPANX_SpriteMapButtons*, kCommCells> pairs{};
  for (int i = 0; i < kCommCells; ++i) {
    pairs[std::size_t(i)] = dynamic_cast<render::TPANX_SpriteMapButtons*>(
        render::PANX_Registry.GetElement(PANX_CommButtons[std::size_t(i)]));
    ASSERT_NE(pairs[std::size_t(i)], nullptr) << "cell " << i;
    EXPECT_EQ(pairs[std::size_t(i)]->getButton(0)->FTextures[0].Filename, "commbuttons.png");
  }
  ASSERT_NE(Element("CommPanel.element"), nullptr);
  EXPECT_EQ(Element("CommPanel.element")->FParent, Element("GameScreenUi.command_area"));
  Lua("GameScreen_Show(true)");

  CommPanelInit();
  world::InitGameUIDef();
  world::TKQVehicle vehicle;
  world::ActiveUnit = &vehicle;
  ButtonMenu->SetMainTech(world::TT_Vehicle);
  ButtonMenu->NewTechType(world::TT_Vehicle, false);
  // Move in the first cell, whole; self-destruction and unlink share the last.
  render::TPANX_SpriteMapButton* move = pairs[0]->getButton(0);
  EXPECT_TRUE(pairs[0]->GetVisible());
  EXPECT_FALSE(pairs[0]->FIsHalf);
  EXPECT_TRUE(move->GetVisible());
  EXPECT_EQ(move->FRow, world::IT_Move);  // picture row in its column group
  EXPECT_EQ(move->FTag, ButtonMenu->Cells[0].half[0].tag);
  EXPECT_EQ(ButtonMenu->GetButton(move->FTag)->Command, world::IT_Move);
  EXPECT_EQ(foundation::utf16_to_utf8(move->FHint), "[M] Move");
  EXPECT_EQ(move->FShortcut, u'M');
  EXPECT_TRUE(pairs[8]->FIsHalf);
  EXPECT_FALSE(pairs[8]->getButton(0)->GetVisible());  // hidden by the panel's own rule

  // A click on the cell goes to the game's key handling as the icon action.
  static std::vector<std::uint32_t> keys;
  keys.clear();
  auto* saved = CommPanelSendKey;
  CommPanelSendKey = [](std::uint32_t& key, TShiftState) { keys.push_back(key); };
  move->DoMouseClick(0, 0, 0);
  CommPanelSendKey = saved;
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{0xBB00u + world::IT_Move}));

  world::ActiveUnit = nullptr;
  CommPanelFree();
  world::ResetGameUIDef();
}

}  // namespace frontend::testing
