// The client view forwards the world model's presentation calls: portraits
// of persons and drawing registrations.
#include <gtest/gtest.h>

#include "frontend/client_view.h"
#include "pictures/regpic.h"
#include "pictures/ucolors.h"
#include "pictures/ugr.h"
#include "world/ugameinit.h"
#include "pictures/xichtportret.h"
#include "world/udatstr_units.h"

namespace {

// Checks that the view turns the world model's requests into work on real picture objects. The
// tests build a person or a registration by hand, call the view and then read the fields of the
// object behind it. Ownership is by raw pointer: free_portrait and FreeRegPic also null the
// pointer they are given, while the dead copy belongs to the caller. The last test changes the
// shared side table and puts it back.
TEST(ClientViewWorld, DeadPersonsPortraitIsAGreyCopy) {
  frontend::ClientView view;
  world::TKQHuman h;
  h.portret = new pictures::TXichtPortret;
  h.portret->Voice = 3;
  h.portret->Signatura = "A1B2";
  pictures::TXichtPortret* copy = view.dead_portrait(h);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, h.portret);
  EXPECT_TRUE(copy->dead);
  EXPECT_FALSE(h.portret->dead);
  EXPECT_EQ(copy->Voice, 3);
  EXPECT_EQ(copy->Signatura, "A1B2");
  delete copy;
  view.free_portrait(h);
  EXPECT_EQ(h.portret, nullptr);
}

TEST(ClientViewWorld, NewPersonTakesVoiceAndSignatureFromItsPortrait) {
  frontend::ClientView view;
  world::TKQHuman h;
  world::GameView::PortraitTraits traits;
  EXPECT_FALSE(view.portrait_traits(h, traits));  // no portrait
  h.portret = new pictures::TXichtPortret;
  h.portret->Voice = 7;
  ASSERT_TRUE(view.portrait_traits(h, traits));
  EXPECT_EQ(traits.voice, 7);
  EXPECT_EQ(traits.signature, h.portret->Signatura);
  // The flag has to be set before the call, since prepare_portrait carries the person's state over
  // to the portrait.
  h.DeadUnit = true;
  view.prepare_portrait(h, false);
  EXPECT_TRUE(h.portret->dead);
  view.portrait_side_color(h, 0x123456);
  EXPECT_EQ(h.portret->BarvaStrany.Barva, 0x123456);
  // The nation picks the entry that rises: with 2, Vlastnosti[2] becomes 100 and Vlastnosti[1]
  // stays 0.
  h.narod = 2;
  view.portrait_new_clothes(h, "sold");
  EXPECT_EQ(h.portret->Vlastnosti[2], 100);  // wishes of the person's nation
  EXPECT_EQ(h.portret->Vlastnosti[1], 0);
  view.free_portrait(h);
}

TEST(ClientViewWorld, RegistrationsKeepTheirLabelUntilFreed) {
  frontend::ClientView view;
  pictures::TRegPic* rp = view.new_regpic("prekazka(Tree)");
  ASSERT_NE(rp, nullptr);
  EXPECT_EQ(rp->Label(), "prekazka(Tree)");
  view.FreeRegPic(rp);
  EXPECT_EQ(rp, nullptr);
  view.FreeRegPic(rp);  // nothing
}

}  // namespace

namespace {

// The engine's graphics start and close through the view, and a change of
// side recolours through it.
TEST(ClientViewWorld, GraphicsStartCloseAndRecolourReachThePictureEngine) {
  frontend::ClientView view;
  view.init_gr();
  EXPECT_NE(pictures::tmp_veh_layer, nullptr);
  view.close_gr();
  EXPECT_EQ(pictures::tmp_veh_layer, nullptr);

  world::TKQHuman h;
  h.strana = 0;
  h.povolani = 1;
  h.telopal = new world::tpal{};
  // The side table is global, so its colour is kept here and restored after the comparison.
  const std::int32_t saved = world::defsides.sides[0].color;
  world::defsides.sides[0].color = 0x3050A0;
  view.prebarvi_jednotku(&h);
  EXPECT_TRUE(h.changed);
  world::tpal ref{};
  pictures::paint_ramp(&ref, 1, world::defsides.sides[0].color);
  EXPECT_EQ(*h.telopal, ref);
  // Guards the comparison above: two palettes left at zero would also be equal.
  EXPECT_NE(ref[24], 0);
  world::defsides.sides[0].color = saved;
  view.zrus_paletu_cloveka(h);
  EXPECT_EQ(h.telopal, nullptr);
}

}  // namespace
