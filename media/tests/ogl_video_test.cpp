// The video manager's players: type by extension and the loop flag.
#include <gtest/gtest.h>

#include <string>

#include "media/ogl_video.h"

namespace {

using namespace media;

TEST(VideoManager, PlayerKeepsItsLoopFlagAndTakesItsTypeFromTheExtension) {
  struct Case {
    std::int32_t type;
    const char* name;
    bool loop;
    std::int32_t want_type;
  } cases[] = {{vtIntro, "video\\intro.AVI", true, vtAVI},  {vtIntro, "video/end.ogv", false, vtTheora},
               {vtAVI, "seq\\talk.rlx", true, vtRilx},      {vtIntro, "a.b\\art.frm", false, vtASCII},
               {vtTheora, "dir.avi\\clip", true, vtTheora}, {vtASCII, "plain", false, vtASCII}};
  TOGL_Video_Manager manager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOGL_Video* v = manager.AddVideo(c.type, c.name, c.loop);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Type(), c.want_type);
    EXPECT_EQ(v->Loop(), c.loop);
    EXPECT_FALSE(v->Playing());  // not started by being added
  }
  EXPECT_EQ(manager.Count(), std::size(cases));
  EXPECT_EQ(manager.AddVideo(5, "clip", true), nullptr);  // no such type
  EXPECT_EQ(manager.AddVideo(-1, "clip", true), nullptr);
}

}  // namespace
