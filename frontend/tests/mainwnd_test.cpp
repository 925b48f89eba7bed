/*
 * Checks that InitDXSurfaces returns 0, turns PixForm565 on and sets both global rectangles from
 * ScrWidth and ScrHeight.
 */
#include "frontend/mainwnd.h"

#include "foundation/global.h"
#include "foundation/pglobal.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(DisplayStartUp, SwitchesTheSoftwareDrawingTo565AndTakesTheDrawingArea) {
  const bool saved_format = foundation::PixForm565;
  const std::int32_t saved_w = foundation::ScrWidth, saved_h = foundation::ScrHeight;
  // Starts false so that the true seen later must come from the call.
  foundation::PixForm565 = false;
  foundation::ScrWidth = 800;
  foundation::ScrHeight = 600;
  EXPECT_EQ(InitDXSurfaces(), 0);
  EXPECT_TRUE(foundation::PixForm565);
  EXPECT_EQ(g_rcViewport, (TScreenRect{0, 0, 800, 600}));
  EXPECT_EQ(g_rcScreen, g_rcViewport);
  // A failed EXPECT does not return, so these globals are still put back.
  foundation::PixForm565 = saved_format;
  foundation::ScrWidth = saved_w;
  foundation::ScrHeight = saved_h;
}

}  // namespace
}  // namespace frontend
