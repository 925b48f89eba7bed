// The multiplayer face avatars on the game's own face types: the nation's
// background, part lists that travel and rebuild the same face, the slot
// avatars and their gallery, the parts table of the interface, and the
// preview as a golden picture.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter=Avatars*
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/tests/built_game.h"
#include "drawing/unit_faces.h"
#include "foundation/sfilehandler.h"
#include "foundation/urandom.h"
#include "frontend/smultiavatars.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/xichtportret.h"
#include "testing/golden_image.h"
#include "world/udatstr.h"

namespace {

using frontend::TAvatarParts;

// Checks the avatar functions of the frontend against face types loaded by the base fixture, from
// single portraits through part lists and room slots to finished pixels. SetUp fixes the random
// seed after the base has loaded the faces, and TearDown frees the avatars before the base cleans
// up. The tests compare components by name through name_of, since the names show which part was
// chosen.
class Avatars : public zarn_content_testing::BuiltFacesTest {
 protected:
  void SetUp() override {
    BuiltFacesTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    foundation::set_randseed(13, 7);
  }
  void TearDown() override {
    // Also runs after tests that built no slots or already freed them, so FreeAvatars has to cope
    // with having nothing to free.
    frontend::FreeAvatars();
    BuiltFacesTest::TearDown();
  }

  // An empty part gives an empty name instead of a null dereference.
  static std::string name_of(const pictures::TXichtPortret& p, std::int32_t part) {
    return p.AktKomp[std::size_t(part)] ? p.AktKomp[std::size_t(part)]->Nazev : "";
  }

};

TEST_F(Avatars, TheNationChoosesTheBackgroundOnAPlainHead) {
  // Nations 0 and 7 lie outside 1 to 3 and must fall back to the background of nation 1.
  const struct {
    std::int32_t nation;
    const char* background;
  } cases[] = {{1, "USsol1"}, {2, "Asol"}, {3, "Rusol"}, {0, "USsol1"}, {7, "USsol1"}};
  frontend::TAvatarType a;
  pictures::TXichtPortret& p = *a.AvatarPortrait;
  for (const auto& c : cases) {
    // One portrait goes through all the cases. The result is not checked here because a step such
    // as nation 0 to 7 keeps the same background; the repeated call below must report false.
    frontend::SetAvatarBase(p, c.nation);
    EXPECT_EQ(name_of(p, 12), c.background) << c.nation;
    EXPECT_EQ(name_of(p, 1), "normalni");
    for (std::int32_t k = 1; k <= 11; ++k) EXPECT_EQ(p.XichtTyp->DruhyBarev[std::size_t(k)]->Aktivni, 1);
    EXPECT_FALSE(frontend::SetAvatarBase(p, c.nation)) << "nothing left to change";
  }
}

TEST_F(Avatars, APartListRebuildsTheSameFace) {
  frontend::TAvatarType a, b;
  const std::string list = frontend::GetPartList(*a.AvatarPortrait);
  TAvatarParts parts = frontend::ParsePartList(list);
  // Components count from 1, so a zero would mean that a part of the fresh face was missing from
  // the list.
  for (std::int32_t part = 1; part <= frontend::kAvatarParts; ++part) EXPECT_GT(parts[std::size_t(part)], 0) << part;
  frontend::SetAvatarParts(*b.AvatarPortrait, 2, parts);
  // Part 12 is left out: face b is built for nation 2, which sets its own background whatever the
  // list says.
  for (std::int32_t part : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13})
    EXPECT_EQ(name_of(*b.AvatarPortrait, part), name_of(*a.AvatarPortrait, part)) << part;
  EXPECT_EQ(name_of(*b.AvatarPortrait, 12), "Asol");  // the nation's, not the list's

  // Unknown numbers leave their parts as they are.
  const std::string before = frontend::GetPartList(*b.AvatarPortrait);
  // Starts as zeros, so the parts not set below also carry a number that must change nothing.
  TAvatarParts bad{};
  bad[3] = 0;
  bad[5] = 201;
  // The first number past the end, as valid ones run from 1 to KompCount.
  bad[6] = b.AvatarType->Typ[6]->KompCount() + 1;
  EXPECT_FALSE(frontend::SetAvatarParts(*b.AvatarPortrait, 2, bad));
  EXPECT_EQ(frontend::GetPartList(*b.AvatarPortrait), before);
  // Index 0 is unused, so the first field lands at 1. The unreadable "x" and the empty field both
  // become 0 but keep their places, which puts the 3 at index 4.
  EXPECT_EQ(frontend::ParsePartList("1;x;;3"), (TAvatarParts{0, 1, 0, 0, 3}));
}

TEST_F(Avatars, TheRoomBuildsSlotsAndRebuildsOnASexChange) {
  std::vector<std::pair<std::int32_t, std::string>> sent;
  frontend::SetupAvatars(2, [&](std::int32_t sex, const std::string& parts) { sent.emplace_back(sex, parts); });
  // Setting up reports one list, that of the own slot 2, through the callback.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].first == 0 || sent[0].first == 1);
  EXPECT_EQ(sent[0].second, frontend::GetPartList(*frontend::AvatarGallery[2]->AvatarPortrait));
  pictures::TXichtGallery* g = drawing::FindGallery(frontend::kAvatarGallery);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->PortretCount(), frontend::kAvatarSlots);

  world::TMultiPlayer player;
  player.Nation = 3;
  player.AvatarSex = 1;
  for (std::int32_t part = 1; part <= frontend::kAvatarParts; ++part) player.Avatar[part] = 1;
  EXPECT_TRUE(frontend::RefreshAvatar(5, player));
  const frontend::TAvatarType& slot = *frontend::AvatarGallery[5];
  EXPECT_EQ(slot.LastSex, 1);
  EXPECT_EQ(slot.AvatarType->Adresar, "female\\");
  EXPECT_EQ(name_of(*slot.AvatarPortrait, 3), slot.AvatarType->Typ[3]->komp(1)->Nazev);
  EXPECT_EQ(name_of(*slot.AvatarPortrait, 12), "Rusol");  // part 12's number is ignored
  // The gallery holds plain pointers into the slot, so a rebuild for the other sex has to renew
  // them too, or they would still lead to the previous type.
  EXPECT_EQ(g->Portret[5]->XichtTyp, slot.AvatarType.get());
  EXPECT_EQ(g->Portret[5]->AktKomp[3], slot.AvatarPortrait->AktKomp[3]);
  EXPECT_FALSE(frontend::RefreshAvatar(5, player)) << "nothing changed";

  frontend::FreeAvatars();
  EXPECT_EQ(drawing::FindGallery(frontend::kAvatarGallery), nullptr);
  EXPECT_EQ(frontend::AvatarGallery[5], nullptr);

  // The dedicated server builds no faces.
  frontend::AvatarsWithoutFaces = true;
  // The flag is global, so it is raised only around this call and cannot reach the checks or tests
  // that follow.
  frontend::SetupAvatars(0, [&](std::int32_t sex, const std::string& parts) { sent.emplace_back(sex, parts); });
  frontend::AvatarsWithoutFaces = false;
  // The callback still fires without faces, with sex 0 and a zero for each of the 14 parts.
  EXPECT_EQ(sent.back(), (std::pair<std::int32_t, std::string>{0, "0;0;0;0;0;0;0;0;0;0;0;0;0;0;"}));
  EXPECT_EQ(drawing::FindGallery(frontend::kAvatarGallery), nullptr);
  EXPECT_EQ(frontend::AvatarGallery[0], nullptr);
}

TEST_F(Avatars, ThePartsTableListsEveryComponent) {
  const std::string t = frontend::GetXichtParts(0);
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(t.rfind("{FACE={PARTS={[1]=", 0), 0u) << t.substr(0, 40);
  for (const char* name : {",NECK={", ",CHEEK={", ",EYE={", ",NOSE={", ",MOUTH={", ",EAR={", ",EYEBROW={", ",HAIR={",
                           ",BEARD={", ",BACKGROUND={", ",GLASSES={"})
    EXPECT_NE(t.find(name), std::string::npos) << name;
  EXPECT_NE(t.find("USsol1"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 2), ",}");
  EXPECT_EQ(frontend::GetXichtParts(1).find("beard0"), std::string::npos) << "no beards for women";
}

// Previews of both sexes and three nations, with the same parts.
TEST_F(Avatars, PreviewsGolden) {
  TAvatarParts parts{};
  // Spreads the numbers over 1 to 3: part 1 gets 2, part 2 gets 3, part 3 gets 1.
  for (std::int32_t part = 1; part <= frontend::kAvatarParts; ++part) parts[std::size_t(part)] = part % 3 + 1;
  const int n = 4, w = 80, h = 100;
  std::vector<std::uint16_t> sheet(std::size_t(w * n * h));
  // Sex, then nation.
  const std::pair<std::int32_t, std::int32_t> faces[n] = {{0, 1}, {0, 2}, {1, 3}, {1, 1}};
  for (int i = 0; i < n; ++i) {
    // Seeding per face keeps each preview independent of how many random numbers the ones before
    // it drew.
    foundation::set_randseed(13, 20 + i);
    const auto pixels = frontend::RenderAvatarPreview(faces[i].first, faces[i].second, parts);
    // Copies the face row by row into its 80-pixel column of the 320-pixel sheet: row 1 of face 2
    // starts at 320 + 160 = 480.
    for (int y = 0; y < h; ++y)
      std::copy_n(pixels.begin() + y * w, w, sheet.begin() + y * w * n + i * w);
  }
  // The nation shows: the first two differ only in it (and their random colours).
  std::int32_t differ = 0;
  // Compares each pixel of the first face with the one 80 columns to its right, in the second.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differ += sheet[std::size_t(y * w * n + x)] != sheet[std::size_t(y * w * n + w + x)];
  EXPECT_GT(differ, 200);
  // An empty text means that the picture matched.
  EXPECT_EQ(zarn_testing::match_golden("multiplayer_avatars", sheet.data(), w * n, h, w * n), "");
}

}  // namespace
