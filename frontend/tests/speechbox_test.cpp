// The speech box: the caption's text in the label, hidden elements while
// nobody speaks.
#include <gtest/gtest.h>

#include "frontend/speechbox.h"
#include "render/panx_label.h"
#include "world/ucaptions.h"

namespace frontend {
namespace {

TEST(SpeechBox, TheCaptionShowsInTheLabelAndNothingShowsWhileNobodySpeaks) {
  render::TPANX_Element face;
  render::TPANX_Label say;
  world::lvypis_name = u"^12AB34John:";
  world::lvypis_text = u"Cover ^FF0000me";
  world::lxicht_jedn = 0;
  SpeechBoxDraw(&face, &say);
  EXPECT_EQ(say.GetText(), u"#C12AB34John:\r" u"Cover #CFF0000me");
  EXPECT_TRUE(say.GetVisible());
  EXPECT_FALSE(face.GetVisible()) << "no speaker";
  world::lvypis_name.clear();
  world::lvypis_text.clear();
  SpeechBoxDraw(&face, &say);
  EXPECT_EQ(SpeechBoxText(), u"");
  EXPECT_FALSE(say.GetVisible());
  SpeechBoxDraw(nullptr, nullptr);  // unbound elements
  SpeechBoxFree();
}

}  // namespace
}  // namespace frontend
