// The built game's command buttons: every page's buttons show pictures that
// tell them apart, in the cells they are given, and each picture changes
// with the button's state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "frontend/commpanelbuttons.h"
#include "render/panx_textures.h"
#include "world/pgameuidef.h"

namespace {

using frontend::CommGridIndex;
using frontend::TCommButtonMenu;
using frontend::TCommGrid;

constexpr int kCell = 36;
// Columns of a picture's group: disabled, normal, under the pointer,
// researched, pressed.
constexpr int kDisabled = 0, kNormal = 1, kPressed = 4;

class CommandButtonsTest : public zarn_content_testing::BuiltGameTest {
 protected:
  void SetUp() override {
    BuiltGameTest::SetUp();
    if (HasFatalFailure()) return;
    world::InitGameUIDef();
    const auto dat = foundation::GamePak->GetMemAndReadFile("interface\\CommButtons.dat");
    ASSERT_TRUE(dat.has_value());
    std::istringstream in(std::string(dat->begin(), dat->end()));
    menu_.Load(in);
    const auto png = foundation::GamePak->GetMemAndReadFile("interface\\commbuttons.png");
    ASSERT_TRUE(png.has_value());
    sheet_ = render::DecodePNG(*png, width_, height_);
    ASSERT_EQ(height_ % kCell, 0);
  }
  void TearDown() override {
    world::ResetGameUIDef();
    BuiltGameTest::TearDown();
  }

  // Pixels of the shown part (`w` columns from the left) of two pictures
  // that differ clearly in some channel.
  int difference(int icon_a, int state_a, int icon_b, int state_b, int w) const {
    int n = 0;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* a = pixel(icon_a, state_a, x, y);
        const std::uint8_t* b = pixel(icon_b, state_b, x, y);
        for (int c = 0; c < 3; ++c)
          if (std::abs(a[c] - b[c]) > 48) {
            ++n;
            break;
          }
      }
    return n;
  }

  TCommButtonMenu menu_;

 private:
  const std::uint8_t* pixel(int icon, int state, int x, int y) const {
    const int picture = world::IconNames[std::size_t(icon)].BtnimIdx, per_column = height_ / kCell;
    const int px = (picture / per_column * 5 + state) * kCell + x, py = picture % per_column * kCell + y;
    // The decoded rows run from the bottom, as OpenGL takes them.
    return &sheet_[(std::size_t(height_ - 1 - py) * std::size_t(width_) + std::size_t(px)) * 4];
  }

  std::vector<std::uint8_t> sheet_;
  std::int32_t width_ = 0, height_ = 0;
};

TEST_F(CommandButtonsTest, EveryPageTellsItsCommandsApartInEveryState) {
  // A picture counts as another one when this many pixels differ: a symbol
  // or a badge of its own, not a stray pixel.
  constexpr int kApart = 30;
  int pages = 0;
  for (int p = 0; p < menu_.PageCount(); ++p) {
    TCommGrid grid;
    if (!menu_.BuildButtons(p, grid)) continue;
    ++pages;
    const std::string page = menu_.GetPage(p)->Name;
    for (int nation = 0; nation < frontend::kCommNations; ++nation) {
      struct Shown {
        int icon, width;
      };
      std::vector<Shown> shown;
      for (int cell = 0; cell < frontend::kCommCells; ++cell) {
        const int first = grid[std::size_t(CommGridIndex(nation, cell, 0))];
        const int second = grid[std::size_t(CommGridIndex(nation, cell, 1))];
        for (const int b : {first, second}) {
          if (b < 1 || menu_.GetButton(b - 1) == nullptr) continue;
          const int icon = menu_.GetButton(b - 1)->Command;
          ASSERT_LT(icon, world::IconTypeCount) << page;
          // Buttons.txt gives a button of a split cell half the width.
          const int width = world::IconNames[std::size_t(icon)].W;
          EXPECT_EQ(width, second >= 1 ? kCell / 2 : kCell)
              << page << " cell " << cell + 1 << ": " << world::IconNames[std::size_t(icon)].Name;
          shown.push_back({icon, width});
        }
      }
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        const std::string name = world::IconNames[std::size_t(a.icon)].Name;
        EXPECT_GE(difference(a.icon, kNormal, a.icon, kPressed, a.width), kApart) << name << " pressed";
        EXPECT_GE(difference(a.icon, kNormal, a.icon, kDisabled, a.width), kApart) << name << " disabled";
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          const Shown& b = shown[j];
          if (a.icon == b.icon) continue;
          EXPECT_GE(difference(a.icon, kNormal, b.icon, kNormal, std::min(a.width, b.width)), kApart)
              << page << " (nation " << nation << "): " << name << " and "
              << world::IconNames[std::size_t(b.icon)].Name << " look alike";
        }
      }
    }
  }
  EXPECT_GE(pages, 60);
}

}  // namespace
