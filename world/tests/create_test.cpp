/*
 * Creates people, vehicles, buildings and crates from creation records and compares the resulting
 * units with what the record, the definitions and the game state should give. A test usually fills
 * a record through a fixture helper, changes the fields it is about, calls a create function and
 * then looks at the unit, the unit table jednotky with its top njednotek, the crate list
 * seznam_beden or the hexes. Globals such as loading, mission_number and the random seeds steer
 * creation, so they are set before the call. Random results are predicted with next_draw first,
 * because creation moves the stream on. Some tests go on to upgrades, rebuilding, remote links and
 * destruction.
 */
#include <gmock/gmock.h>

#include <set>

#include "foundation/ufiles.h"
#include "world/tests/create_fixture.h"
#include "testing/recording_view.h"
#include "world/ubases.h"
#include "world/udestroy.h"
#include "world/uexp.h"
#include "world/hexgeom.h"
#include "world/umikrodata_grass.h"
#include "world/upredicates.h"
#include "world/ugameinit_names.h"

namespace {

using namespace create_test;
using testing::ElementsAre;

class Create : public CreateTest {};

// The next draw below n of stream k, without drawing it.
std::int32_t next_draw(int k, std::int32_t n) {
  // Steps a copy of the seed, so the stream stays where it is. The prediction holds just for the
  // first draw made from stream k afterwards, and with the same n, so it has to be taken right
  // before the call under test.
  return foundation::RandBelow(n, foundation::RandStep(std::uint32_t(foundation::randomseeds[k])));
}

// Goes by what the hexes point to, not by the unit's own coordinates, and gives an empty list for
// a unit that is off the map. The row limits differ from row to row. The result is sorted by y and
// then by x, so tests that don't want to depend on that order compare it unordered.
std::vector<std::pair<int, int>> covered_by(const TKQUnit* u) {
  std::vector<std::pair<int, int>> r;
  for (int y = map->hminy; y <= map->hmaxy; ++y)
    for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
      if (hexes[y][x].jedn == u) r.push_back({x, y});
  return r;
}

// A missing shape and a shape without points both give an empty list. The order of the points is
// kept, so comparing two lists also compares the order in which the shapes hold them.
std::vector<std::pair<int, int>> points(const thexshape* s) {
  std::vector<std::pair<int, int>> r;
  if (s != nullptr)
    for (std::int32_t i = 0; i < shape_points(*s); ++i) r.push_back({s->points[i].x, s->points[i].y});
  return r;
}

// ---- Common steps ------------------------------------------------------------------

TEST_F(Create, NewUnitsOfEveryKindGetTheCommonStartValues) {
  tunitcreate cr = common(10, 8);
  cr.sm = 2;
  // A side out of range does not stop the creation; the unit ends up with side 0.
  cr.side = 12;  // outside 0..8
  cr.nident = "Alpha";
  cr.nnat = 2;
  cr.nhp = 800;
  // Number 0 asks the table for a number. The table starts empty here, so the four kinds get the
  // numbers 1 to 4 in turn and cislo can be compared with kind.
  for (std::uint8_t kind = 1; kind <= 4; ++kind) {
    // Cleared in each round, so that one creation can't pass on the flag left by the one before.
    jednotky_zmeneny = false;
    TKQUnit* u = create_unit(cr, kind, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->FTyp, kind);
    EXPECT_EQ(u->cislo, kind);
    EXPECT_EQ(jednotky[kind], u);
    EXPECT_TRUE(jednotky_zmeneny);
    EXPECT_EQ(u->ident, "Alpha");
    EXPECT_TRUE(u->placed);
    EXPECT_EQ(u->strana, 0);
    EXPECT_EQ(u->narod, 2);
    EXPECT_EQ(u->smer, 2);
    EXPECT_EQ(u->health, 800);
    EXPECT_TRUE(u->odhrace);
    EXPECT_TRUE(u->freemode);
    EXPECT_EQ(u->zavazeni, 4);
    EXPECT_EQ(u->domovx, 10);
    EXPECT_EQ(u->domovy, 8);
    EXPECT_EQ(u->freeukol, ' ');
    EXPECT_TRUE(u->novacinnost);
    EXPECT_EQ(u->nfazi, 1);
    EXPECT_EQ(u->faze, 1);
    EXPECT_EQ(u->dalsix, 10);
    EXPECT_EQ(u->dalsiy, 8);
    EXPECT_EQ(u->smerpoh, 6);
    EXPECT_EQ(u->dalsismer, 2);
    EXPECT_EQ(u->nervozita, 17);
    EXPECT_EQ(u->lastnahrx, -1);
    EXPECT_EQ(u->lastnahry, -1);
    // The weapon's direction is counted in finer steps than the hull's, six to one facing: facing
    // 2 gives 12.
    EXPECT_EQ(u->zbran_smer, 12);
    EXPECT_EQ(u->kdo_postrelil, -1);
    EXPECT_EQ(u->strana_postrelila, -1);
    EXPECT_EQ(u->last_draw_xyz_update, -1000);
    EXPECT_EQ(u->zvuk, -1);
    EXPECT_EQ(u->zvukstrelby, -1);
    EXPECT_EQ(u->zvukSpec, -1);
    EXPECT_EQ(u->zvukSpec2, -1);
    for (std::int16_t v : u->Nevhodnost_cile) EXPECT_EQ(v, -1);
    EXPECT_EQ(u->activity, 0);  // everything else cleared
    EXPECT_EQ(u->health, 800);
  }
}

TEST_F(Create, NumbersComeFromTheRecordOrTheTable) {
  const tunitcreate cr = common(10, 8);
  TKQUnit* a = create_unit(cr, typ_vehicle, 50);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->cislo, 50);
  // njednotek is the highest number in use, not a count: a single unit with number 50 raises it to
  // 50 while the slots below stay empty.
  EXPECT_EQ(njednotek, 50);
  EXPECT_EQ(create_unit(cr, typ_vehicle, 50), nullptr);  // taken
  // A given number below the top fills a gap and leaves njednotek alone.
  EXPECT_EQ(create_unit(cr, typ_vehicle, 7)->cislo, 7);
  EXPECT_EQ(njednotek, 50);
  // With number 0 the unit goes after the top, to 51, although slots such as 1 are still empty.
  EXPECT_EQ(create_unit(cr, typ_vehicle, 0)->cislo, 51);

  // Number -1 keeps the unit out of the table. It is linked in at the head of seznam_beden
  // instead, and cislo stays -1, so such units can't be told apart by number.
  TKQUnit* c = create_unit(cr, typ_unit, -1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->cislo, -1);
  ASSERT_NE(seznam_beden, nullptr);
  EXPECT_EQ(seznam_beden->obj, c);
  TKQUnit* c2 = create_unit(cr, typ_unit, -1);
  EXPECT_EQ(seznam_beden->obj, c2);  // newest first
  EXPECT_EQ(seznam_beden->next->obj, c);
  // Neither of the two listed units may also turn up in a slot of the table.
  for (std::int32_t i = 1; i <= njednotek; ++i) EXPECT_TRUE(jednotky[i] != c && jednotky[i] != c2);
}

TEST_F(Create, RefusesNumbersBeyondTheTableAndUnknownKinds) {
  const tunitcreate cr = common(10, 8);
  EXPECT_THROW(create_unit(cr, typ_vehicle, 20001), foundation::Exception);
  // The refused number must not have raised njednotek, or loops up to it would run past the table.
  EXPECT_EQ(njednotek, 0);
  EXPECT_THROW(create_unit(cr, 5, 0), foundation::Exception);
  // With assertions off the same mistakes have to end in a null result instead of an exception.
  foundation::assertions_enabled = false;
  EXPECT_EQ(create_unit(cr, typ_vehicle, 20001), nullptr);
  // A definite number is given so that its slot can be checked: an unknown kind must not leave an
  // entry in slot 3. The top may have risen to 3 by then, but no further.
  EXPECT_EQ(create_unit(cr, 5, 3), nullptr);
  EXPECT_EQ(jednotky[3], nullptr);
  EXPECT_LE(njednotek, 3);
}

TEST_F(Create, AFullTableGivesNoUnit) {
  TKQUnit dummy;
  for (std::int32_t i = 1; i <= maxjednotek; ++i) jednotky[i] = &dummy;
  // The slots were filled directly, without create_unit, so the top has to be set by hand to match
  // them.
  njednotek = maxjednotek;
  foundation::assertions_enabled = false;
  EXPECT_EQ(create_unit(common(10, 8), typ_human, 0), nullptr);
  EXPECT_EQ(njednotek, maxjednotek);
  foundation::assertions_enabled = true;
  EXPECT_THROW(create_unit(common(10, 8), typ_human, 0), foundation::Exception);
  // dummy is a local object shared by all the slots, so the table must let go of its address
  // before the test ends.
  for (std::int32_t i = 1; i <= maxjednotek; ++i) jednotky[i] = nullptr;
}

// ---- People -------------------------------------------------------------------------

TEST_F(Create, PersonGetsTheFieldsOfItsRecord) {
  thumancreate r = human(10, 8);
  r.unitcr.sm = 3;
  r.npoh = 2;
  r.nimp = 120;
  r.nagres = 33;
  r.nattr = {{5, 7}};
  // The given levels in nzad are added to these basic ones: 9 + 3 = 12, 1 + 2 = 3, 0 + 1 = 1 and 2
  // + 0 = 2. The limit of 10 applies to the sum, while bskills keeps the basic levels unchanged.
  r.nbsk = {{3, 2, 1, 0}};
  r.nzad = {{9, 1, 0, 2}};
  r.herec = 'B';
  TKQHuman* h = create_human(r, false);
  ASSERT_NE(h, nullptr);
  // Creation must not leave the exclamations switched off.
  EXPECT_FALSE(DisableExclamations);
  EXPECT_EQ(h->jmeno, "Test Person");
  EXPECT_EQ(h->pohlavi, 2);
  EXPECT_EQ(h->povolani, kSoldier);
  EXPECT_FALSE(h->DeadUnit);
  EXPECT_EQ(h->dulezitost, 120);
  EXPECT_EQ(h->agresivita, 33);
  EXPECT_EQ(h->AktivniUtok, 1);
  EXPECT_EQ(h->Tamer, nullptr);
  EXPECT_EQ(h->attr, (parray<std::int16_t, 1, 2>{{5, 7}}));
  EXPECT_EQ(h->bskills, (parray<std::uint8_t, 1, 4>{{3, 2, 1, 0}}));
  EXPECT_EQ(h->skills, (parray<std::uint8_t, 1, 4>{{10, 3, 1, 2}}));  // 12 held at 10
  EXPECT_EQ(h->zbran_smer, 0);
  EXPECT_EQ(h->anim_telo, 1);
  EXPECT_TRUE(h->leva_noha);
  EXPECT_EQ(h->velikost, 1);
  EXPECT_EQ(h->maxhealth, 1000);
  EXPECT_EQ(h->Herec, 'B');
  EXPECT_EQ(h->jeuvnitr, nullptr);
  EXPECT_EQ(h->typxichtu, 2);  // a random face is a ready portrait afterwards
  EXPECT_EQ(h->randomseed, 99);
  // The voice is 2 + 2 * r with r drawn from 0 to 2, so an odd number here would be a voice of the
  // other sex.
  EXPECT_THAT((std::set<int>{2, 4, 6}), testing::Contains(int(h->Voice)));
  EXPECT_EQ(h->last_mission, 0);
  // -1 stands for no limit on experience, which is what a person gets outside a campaign mission.
  for (std::int32_t v : h->limits) EXPECT_EQ(v, -1);
  EXPECT_THAT(covered_by(h), ElementsAre(std::pair{10, 8}));

  thumancreate r2 = human(12, 8);
  r2.nbsk = {{3, 0, 0, 0}};
  r2.nzad = {{9, 0, 0, 0}};
  // Lifts the limit of 10, so the same sum 9 + 3 stays at 12.
  r2.noskilllimit = true;
  EXPECT_EQ(create_human(r2, true)->skills[1], 12);
  // The second person made in this test has number 2; the second argument of create_human made him
  // a dead unit.
  EXPECT_TRUE(jednotky[2]->DeadUnit);
}

TEST_F(Create, PersonSizeSexAndAggressionFollowTheClass) {
  // Aggression is held within -50 to 50, so 80 becomes 50 and -70 becomes -50. The animal classes
  // and kApeman get sex 1 whatever the record says. Size 2 goes to a crawling soldier, to kTiger
  // and to class 21, the others here have size 1.
  struct Case {
    std::uint8_t cls, sex;
    bool crawl;
    std::int32_t agres;
    std::uint8_t want_sex, want_size;
    std::int32_t want_agres;
  } cases[] = {
      {kSoldier, 2, false, 80, 2, 1, 50},  {kSoldier, 2, true, -70, 2, 2, -50},
      {kAnimal, 2, false, 0, 1, 1, 0},     {kApeman, 2, false, 5, 1, 1, 5},
      {kTiger, 2, false, 0, 1, 2, 0},      {21, 1, false, 0, 1, 2, 0},
  };
  int x = 8;
  for (const Case& c : cases) {
    thumancreate r = human(x++, 12);
    r.npov = c.cls;
    r.npoh = c.sex;
    r.nplizi = c.crawl;
    r.nagres = c.agres;
    TKQHuman* h = create_human(r, false);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->pohlavi, c.want_sex) << int(c.cls);
    EXPECT_EQ(h->velikost, c.want_size) << int(c.cls);
    EXPECT_EQ(h->agresivita, c.want_agres) << int(c.cls);
  }
}

TEST_F(Create, RandomAggressionLiesBetweenMinus50And49) {
  std::set<std::int32_t> seen;
  for (int i = 0; i < 300; ++i) {
    thumancreate r = human(10, 10, false);
    // -99 is not a value but a request for a random one. Taken as a number it would have been held
    // at -50.
    r.nagres = -99;
    // The draw gives 0 to 99, and 50 less makes -50 to 49. It has to be read before create_human,
    // which uses up that draw of stream 15.
    const std::int32_t want = next_draw(15, 100) - 50;
    const std::int32_t a = create_human(r, false)->agresivita;
    EXPECT_EQ(a, want);
    EXPECT_GE(a, -50);
    EXPECT_LE(a, 49);
    seen.insert(a);
  }
  // A stream that stood still would satisfy the comparisons above in every round, since the
  // prediction would stand still too. Asking for more than 50 different values out of 100 rules
  // that out.
  EXPECT_GT(seen.size(), 50u);
}

TEST_F(Create, SkillsTakeExperienceOrRandomExperience) {
  uexp_reset();
  // Given experience: the skills are the levels it reaches.
  thumancreate r = human(10, 10);
  r.setexp = true;
  // With setexp the numbers in nzad are experience, not levels. A level begins exactly at its
  // limit, so the two limits themselves give levels 1 and 2, while 100 and 400 lie below the first
  // limit and give 0.
  r.nzad = {{100, explimits[0][1], explimits[0][2], 400}};
  TKQHuman* h = create_human(r, false);
  EXPECT_EQ(h->experiences, (parray<std::int32_t, 1, 4>{{100, explimits[0][1], explimits[0][2], 400}}));
  EXPECT_EQ(h->skills, (parray<std::uint8_t, 1, 4>{{0, 1, 2, 0}}));
  // Given levels: the experience is drawn within each level.
  r = human(11, 10);
  r.nzad = {{2, 0, 1, 3}};
  TKQHuman* g = create_human(r, false);
  EXPECT_EQ(g->skills, (parray<std::uint8_t, 1, 4>{{2, 0, 1, 3}}));
  for (std::int32_t s = 1; s <= 4; ++s) {
    // The range of a level includes its own limit and excludes the next one. The same half-open
    // rule turns experience into a level, so the drawn experience leads back to the level given.
    EXPECT_GE(g->experiences[s], explimits[0][g->skills[s]]) << s;
    EXPECT_LT(g->experiences[s], explimits[0][g->skills[s] + 1]) << s;
  }
}

TEST_F(Create, VoicesDependOnSexNationAndClass) {
  // Sex 1 starts at 1 and sex 2 at 2, nation 3 adds 10, and the step of 2 keeps the sexes apart as
  // odd and even: nation 3 with sex 1 can have 11, 13 or 15. A voice that is already set stays,
  // here 7, and kApeman gets 255 without regard to the draw.
  struct Case {
    std::uint8_t sex, nation, cls, preset;
    std::int32_t base;  // the voice is base + 2 r, or exactly base when fixed
    bool fixed;
  } cases[] = {{1, 1, kSoldier, 0, 1, false}, {2, 1, kSoldier, 0, 2, false}, {1, 3, kSoldier, 0, 11, false},
               {2, 3, kSoldier, 0, 12, false}, {1, 1, kApeman, 0, 255, true}, {1, 1, kSoldier, 7, 7, true}};
  for (const Case& c : cases)
    for (int i = 0; i < 5; ++i) {
      // A bare object is enough, because the voice is worked out from sex, nation, class and the
      // preset alone.
      TKQHuman h;
      h.pohlavi = c.sex;
      h.narod = c.nation;
      h.povolani = c.cls;
      h.Voice = c.preset;
      const std::int32_t r = next_draw(7, 3);
      Assign_human_voice(&h);
      EXPECT_EQ(h.Voice, c.fixed ? c.base : c.base + 2 * r) << int(c.sex) << " " << int(c.nation);
    }
}

TEST_F(Create, FaceSeedComesFromTheRecordOrTheFaceStream) {
  foundation::set_randseed(13, 4711);
  thumancreate r = human(10, 10);
  r.nrandomseed = 99;
  EXPECT_EQ(create_human(r, false)->randomseed, 99);
  // The person's own seed must not disturb the face stream for those created later.
  EXPECT_EQ(foundation::randomseeds[13], 4711);  // restored

  r = human(11, 10);
  // Zero means that the record brings no seed. The person then takes the current seed of stream
  // 13, and the value is also written back into the record, which create_human therefore changes.
  r.nrandomseed = 0;
  EXPECT_EQ(create_human(r, false)->randomseed, 4711);
  EXPECT_EQ(r.nrandomseed, 4711);

  // When the stream is at zero too, 1 is used for both the person and the stream, so the person
  // doesn't end up with the value that means no seed.
  foundation::set_randseed(13, 0);
  r = human(12, 10);
  r.nrandomseed = 0;
  EXPECT_EQ(create_human(r, false)->randomseed, 1);
  EXPECT_EQ(foundation::randomseeds[13], 1);

  r = human(13, 10);
  // Type 1 is a face picked from a gallery: the gallery's name and the index are kept as given.
  r.ntypxichtu = 1;
  r.ngalery = "heroes";
  r.ncxichtu = 4;
  TKQHuman* g = create_human(r, false);
  EXPECT_EQ(g->typxichtu, 1);
  EXPECT_EQ(g->galery, "heroes");
  EXPECT_EQ(g->cxichtu, 4);

  r = human(14, 10);
  // The gallery named in the record is dropped for this type.
  r.ntypxichtu = 2;  // taken as a random face
  r.ngalery = "heroes";
  TKQHuman* k = create_human(r, false);
  EXPECT_EQ(k->typxichtu, 2);
  EXPECT_EQ(k->galery, "");
}

TEST_F(Create, ColourCodeIsTheSignatureWithoutItsSecondCharacter) {
  // The code is the first character followed by the third to the eighth: A and B2C3D4 give
  // AB2C3D4. Characters from the ninth on are ignored, and a signature too short for this gives
  // just what it has, down to an empty code.
  struct Case {
    const char* signature;
    const char* code;
  } cases[] = {{"A1B2C3D4E5", "AB2C3D4"}, {"12345678", "1345678"}, {"XY", "X"}, {"X", "X"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(colorkod_from_signature(c.signature), c.code) << c.signature;
}

TEST_F(Create, ExperienceLimitsFollowTheCampaignMission) {
  uexp_reset();
  // The missions between the person's last one and this one are skipped,
  // each with its reward; the person starts without experience.
  const auto skipped_reward = [this](std::int32_t last, std::int32_t x) {
    thumancreate r = human(x, 20);
    r.setexp = true;
    r.nlastmission = last;
    // The sum over the four skills is compared, so the test does not depend on how the reward is
    // shared out among them.
    std::int32_t sum = 0;
    for (std::int32_t e : create_human(r, false)->experiences) sum += e;
    return sum;
  };
  mission_number = 5;
  // In mission 5 a person last seen in mission 2 has skipped 3 and 4, one last seen in 3 has
  // skipped only 4, and one last seen in 4 has skipped nothing.
  const std::int32_t two = skipped_reward(2, 10), one = skipped_reward(3, 12), none = skipped_reward(4, 14);
  EXPECT_GT(one, 0);
  EXPECT_GT(two, one);
  EXPECT_EQ(none, 0);
  thumancreate r = human(10, 10);
  r.nlastmission = 2;
  TKQHuman* h = create_human(r, false);
  // The person now counts as having been in the current mission, and the record's last mission is
  // cleared, so reusing the record would not grant the rewards again.
  EXPECT_EQ(h->last_mission, 5);
  EXPECT_EQ(r.nlastmission, 0);
  // The four skills get the same limit, taken from the entry of the current mission.
  for (std::int32_t v : h->limits) EXPECT_EQ(v, 30 * mission_exp_limits[5]);

  // mission_number is still 5 here: multiplayer or skirmish alone is enough to switch off the
  // limits.
  struct Case {
    bool multiplayer, skirm;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    Multiplayer = c.multiplayer;
    skirmish = c.skirm;
    r = human(11, 10);
    r.setexp = true;
    TKQHuman* p = create_human(r, false);
    for (std::int32_t v : p->limits) EXPECT_EQ(v, -1);
    for (std::int32_t e : p->experiences) EXPECT_EQ(e, 0);  // nothing skipped
  }
  Multiplayer = skirmish = false;
  mission_number = 0;
  r = human(12, 10);
  r.setexp = true;
  r.nlastmission = 3;
  TKQHuman* outside = create_human(r, false);
  EXPECT_EQ(outside->last_mission, 0);
  for (std::int32_t e : outside->experiences) EXPECT_EQ(e, 0);  // no campaign mission: nothing skipped
}

TEST_F(Create, PersonOnAnEmptyVehicleBecomesItsDriver) {
  tvehiclecreate vr = vehicle(12, 10);
  // A side other than the person's, so that the change of side below can be seen.
  vr.unitcr.side = 3;
  TKQVehicle* v = create_vehicle(vr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->strana, 3);
  thumancreate r = human(12, 10);
  // can_create_human does more than answer: it finds the empty vehicle on the hex and puts it into
  // njeuvnitr, which create_human then reads. It has to run first.
  ASSERT_TRUE(can_create_human(r));
  EXPECT_EQ(r.njeuvnitr, v);
  TKQHuman* h = create_human(r, false);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(v->driver, h);
  EXPECT_EQ(v->strana, 1);
  EXPECT_EQ(h->jeuvnitr, v);
  // A home with x = -1 is not a hex; y then holds the number of the vehicle the person belongs to.
  EXPECT_EQ(h->domovx, -1);
  EXPECT_EQ(h->domovy, v->cislo);
  // The person counts as placed although no hex points to him: the hex keeps the vehicle, and he
  // is reached through its driver.
  EXPECT_TRUE(h->placed);
  EXPECT_TRUE(covered_by(h).empty());
  EXPECT_EQ(hexes[10][12].jedn, v);

  // While loading, a person put into a vehicle still becomes its driver, but his home stays the
  // hex of the record instead of being turned into the vehicle's number.
  loading = true;
  TKQVehicle* w = make_vehicle(20, 10);
  r = human(20, 10);
  r.njeuvnitr = w;
  TKQHuman* g = create_human(r, false);
  EXPECT_EQ(g->domovx, 20);
  EXPECT_EQ(w->driver, g);
}

TEST_F(Create, GeneratedNamesComeFromTheNationsList) {
  // Each of the four weight columns is non-zero for one nationality only, and each nationality
  // used has one surname and at most one first name per sex. All names are in band 1, the one band
  // with a weight, so the random choice has a single outcome.
  std::string bio = "BIOGRAPHIES\r\nNATIONALITY\r\nAA 1 0 0 0\r\nBB 0 1 0 0\r\nCC 0 0 1 0\r\nDD 0 0 0 1\r\n";
  // Filler entries EA to EW with no weight, which make ZZ the 28th nationality of the list.
  for (int i = 0; i < 23; ++i) bio += std::string("E") + char('A' + i) + " 0 0 0 0\r\n";
  bio += "ZZ 0 0 0 0\r\nEND_OF_NATIONALITY\r\nNAMES\r\n"
         "MALE_SURNAME\r\nAm AA1\r\nAr BB1\r\nMe CC1\r\nRu DD1\r\nOok ZZ1\r\n"
         "MALE_FIRST\r\nJam AA1\r\nJar BB1\r\nJme CC1\r\nJru DD1\r\n"
         "FEMALE_FIRST\r\nMam AA1\r\nMar BB1\r\nMme CC1\r\nMru DD1\r\nEND_OF_NAMES\r\n"
         "NAMES_PROB\r\nFreq_band 1 10\r\nFreq_band 2 0\r\nFreq_band 3 0\r\nFreq_band 4 0\r\n"
         "END_OF_NAMES_PROB\r\nEND_OF_BIOGRAPHIES\r\n";
  foundation::open_text_buffer(world::f, "bio.txt", bio);
  foundation::cti_slovo(world::f);
  read_bio();
  foundation::zavri_soubor(world::f);

  // Nation 2 uses two columns: a warrior draws from BB, a soldier from CC. kApeman takes a surname
  // from ZZ and no first name. Nations 0 and 5 have no column, so other people there stay without
  // a name.
  struct Case {
    std::uint8_t nation, cls, sex;
    const char* name;
  } cases[] = {{1, kSoldier, 1, "Jam Am"}, {2, kWarrior, 1, "Jar Ar"}, {2, kSoldier, 1, "Jme Me"},
               {3, kSoldier, 1, "Jru Ru"}, {3, kSoldier, 2, "Mru Ru"}, {0, kApeman, 2, "Ook"},
               {0, kSoldier, 1, ""},       {5, kSoldier, 1, ""}};
  int x = 5;
  for (const Case& c : cases) {
    thumancreate r = human(x++, 10);
    r.njmeno = "";
    r.unitcr.nnat = c.nation;
    r.npov = c.cls;
    r.npoh = c.sex;
    EXPECT_EQ(create_human(r, false)->jmeno, c.name) << int(c.nation) << " " << int(c.cls);
  }
  thumancreate r = human(20, 10);
  // A name given in the record is cut to 30 characters.
  r.njmeno = std::string(40, 'n');
  EXPECT_EQ(create_human(r, false)->jmeno.size(), 30u);
}

// ---- Vehicles -----------------------------------------------------------------------

TEST_F(Create, FuelFollowsTheEngine) {
  // A positive nfuel is a percentage of the tank: 50 of 100000 is 50000, and 30 of 10000 is 3000.
  // A negative one is the amount itself, so -1234 gives 1234. Engine 3 has no tank but holds 1,
  // which keeps it from counting as out of fuel; engine 4 holds 0 and does count.
  struct Case {
    std::int32_t eng, nfuel, fuel, tank;
  } cases[] = {{1, 50, 50000, 100000}, {1, -1234, 1234, 100000}, {2, 30, 3000, 10000},
               {3, 50, 1, 0},          {1, 0, 0, 100000},        {4, 50, 0, 0}};
  int x = 4;
  for (const Case& c : cases) {
    tvehiclecreate r = vehicle(x, 10);
    x += 3;
    r.eng = c.eng;
    r.nfuel = c.nfuel;
    TKQVehicle* v = create_vehicle(r);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->fuel, c.fuel) << c.eng << " " << c.nfuel;
    EXPECT_EQ(v->maxfuel, c.tank) << c.eng;
    EXPECT_EQ(v->out_of_fuel, c.fuel == 0);
  }
}

TEST_F(Create, VehicleGetsItsChassisPartsAndTurret) {
  tvehiclecreate r = vehicle(10, 10);
  r.unitcr.sm = 2;
  r.con = controler_radar;
  r.weap = 3;
  TKQVehicle* v = create_vehicle(r);
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(DisableExclamations);
  EXPECT_EQ(v->podvozek, kCar);
  EXPECT_EQ(v->velikost, 1);
  EXPECT_EQ(v->typ_pohybu, movement_Wheeled);
  EXPECT_EQ(v->typ_vozidla, typvozidla_kombinovane);
  EXPECT_EQ(v->motor, motor_spalovaci);
  EXPECT_EQ(v->controler, controler_radar);
  EXPECT_EQ(v->zbran, 3);
  EXPECT_EQ(v->druh_otaceni, rotatetype_free);
  EXPECT_EQ(v->fazi_otaceni, 16);
  EXPECT_EQ(v->zbran_rychlost, -1);
  EXPECT_EQ(v->obrazek, 1);
  EXPECT_EQ(v->maxhealth, 1000);
  EXPECT_EQ(v->driver, nullptr);
  EXPECT_EQ(v->zbran_smer, 12);
  EXPECT_EQ(v->zbran_cilsmer, 12);
  EXPECT_TRUE(v->leva_noha);
  EXPECT_EQ(v->nuvnitr, 0);
  EXPECT_THAT(covered_by(v), ElementsAre(std::pair{10, 10}));

  // The turret faces the hull for rotation types 1, 3 and 4 only.
  const std::int32_t turret[] = {12, 0, 12, 12, 0};
  // At facing 2 a turret turned with the hull stands at 12, the others start at 0.
  for (std::int32_t w = 1; w <= 5; ++w) {
    tvehiclecreate t = vehicle(3 * w, 20, kCar, false);
    t.unitcr.sm = 2;
    t.weap = w;
    EXPECT_EQ(create_vehicle(t)->zbran_smer, turret[w - 1]) << w;
  }

  // The chassis number in the record is not necessarily the one stored: 15 becomes kChassis31. The
  // number of rotation phases and the size follow from the resulting chassis.
  struct Case {
    std::int32_t chas;
    std::uint8_t chassis, phases, size;
  } cases[] = {{15, kChassis31, 16, 2}, {kWalker, kWalker, 24, 1}};
  for (const Case& c : cases) {
    TKQVehicle* u = create_vehicle(vehicle(30, 5, c.chas, false));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->podvozek, c.chassis);
    EXPECT_EQ(u->fazi_otaceni, c.phases);
    EXPECT_EQ(u->velikost, c.size);
  }
  // A chassis number outside the definitions has to be refused before a unit number is taken, so
  // the top must not move.
  const std::int32_t before = njednotek;
  EXPECT_EQ(create_vehicle(vehicle(30, 5, 0)), nullptr);
  EXPECT_EQ(create_vehicle(vehicle(30, 5, 150)), nullptr);
  EXPECT_EQ(njednotek, before);
}

TEST_F(Create, AnimalsAreRiddenByTheirNatureAndTheDriverTakesHisSide) {
  // For this chassis the nation, engine, controller and weapon come from the animal itself. Its
  // fuel is 1, so that it doesn't count as out of fuel.
  TKQVehicle* m = create_vehicle(vehicle(10, 10, kMastodon, false));
  EXPECT_EQ(m->narod, 0);
  EXPECT_EQ(m->motor, motor_veverovy);
  EXPECT_EQ(m->controler, controler_desertrider);
  EXPECT_EQ(m->zbran, 61);
  EXPECT_EQ(m->fuel, 1);
  EXPECT_FALSE(m->out_of_fuel);

  thumancreate hr = human(0, 0, false);
  hr.unitcr.side = 4;
  TKQHuman* h = create_human(hr, false);
  tvehiclecreate r = vehicle(15, 10);
  // The driver is handed over in the record. He exists before the vehicle, which takes his side 4,
  // and the link is set in both directions.
  r.nbuderidic = h;
  TKQVehicle* v = create_vehicle(r);
  EXPECT_EQ(v->driver, h);
  EXPECT_EQ(v->strana, 4);
  EXPECT_EQ(h->jeuvnitr, v);
}

TEST_F(Create, NewBehemothTramplesTheGrassUnderIt) {
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      nodes[ny][nx].trava1 = 10;
      nodes[ny][nx].trava2 = 255;  // tall and upright
    }
  // A reference into the global definitions: the trample sizes have to be in place before the
  // behemoth is created, because the trampling happens during the creation.
  tdefchassis& ch = defvehicles.chassis[kBehemoth];
  ch.trample_type = trampletype_small;
  ch.trample_sizeA = {{1, 2}};
  ch.trample_sizeB = {{3, 4}};
  std::int32_t nx = 0, ny = 0;
  hex_to_node(20, 15, nx, ny);
  // Fixes the starting value, so that the drop checked below can come from nothing but the
  // creation.
  ASSERT_EQ(grass_uprightness(nx, ny), 31);
  ASSERT_NE(CreateBehemoth(20, 15, 1, 2), nullptr) << errormesg;
  EXPECT_LT(grass_uprightness(nx, ny), 31);
}

TEST_F(Create, BehemothGetsNineWeaponPartsTurnedToItsFacing) {
  TKQVehicle* b = CreateBehemoth(20, 15, 1, 2);
  ASSERT_NE(b, nullptr) << errormesg;
  EXPECT_EQ(b->podvozek, kBehemoth);
  EXPECT_EQ(b->motor, motor_veverovy);
  EXPECT_EQ(b->controler, controler_computer);
  EXPECT_EQ(b->zbran, 59);
  EXPECT_EQ(b->fazi_otaceni, 36);
  EXPECT_EQ(b->zbran_smer, 6);  // always turned with the hull
  EXPECT_EQ(b->narod, 3);
  EXPECT_EQ(b->strana, 2);
  EXPECT_EQ(b->fuel, 1);
  // The hull and its nine parts are units of their own, each with a number in the table.
  EXPECT_EQ(njednotek, 10);
  struct Part {
    std::int32_t weapon, dx, direction, dy;
  } parts[] = {{56, 1, 4, -1}, {56, 1, 14, 2}, {56, -1, 22, 1}, {56, -1, 32, -2}, {57, 2, 8, 1},
               {57, -2, 26, -1}, {58, 0, 0, 0}, {58, 0, 12, 0}, {58, 0, 24, 0}};
  for (int i = 1; i <= 9; ++i) {
    const Part& p = parts[i - 1];
    TKQVehicle* w = b->BehemothWeapons[i];
    ASSERT_NE(w, nullptr) << i;
    EXPECT_EQ(w->zbran, p.weapon);
    EXPECT_EQ(w->podvozek, kBehemothPart);
    EXPECT_EQ(w->WeaponDX, p.dx);
    EXPECT_EQ(w->WeaponDY, p.dy);
    EXPECT_EQ(w->WeaponDirection, p.direction);
    // In a part the first entry of the list points back to the hull, while in the hull it is the
    // first part. Code that walks the list must know which of the two it holds.
    EXPECT_EQ(w->BehemothWeapons[1], b);
    EXPECT_EQ(w->zbran_cilsmer, 6);
    EXPECT_EQ(w->strana, 2);
    EXPECT_FALSE(w->placed);
    // Facing 1 turns (dx, dy) into (dx - dy, dx).
    EXPECT_EQ(w->xs, 20 + p.dx - p.dy) << i;
    // WeaponDX and WeaponDY keep the offset before turning, while xs and ys are already turned:
    // part 1 with (1, -1) stands at (22, 16).
    EXPECT_EQ(w->ys, 15 + p.dx) << i;
  }

  // While loading, the hull is made alone, without creating its parts.
  loading = true;
  TKQVehicle* quiet = CreateBehemoth(8, 8, 0, 2);
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->BehemothWeapons[1], nullptr);
  loading = false;

  make_building(30, 20, kBasicLab);
  // The hull reaches beyond its own hex, so the building beside it is in the way. The reason for
  // the refusal is left in errormesg.
  EXPECT_EQ(CreateBehemoth(31, 21, 0, 2), nullptr);
  EXPECT_EQ(errormesg, "Cannot create on another object!");
}

TEST_F(Create, APartDestroyedOnItsOwnLeavesItsBehemoth) {
  TKQVehicle* b = CreateBehemoth(20, 15, 1, 2);
  ASSERT_NE(b, nullptr) << errormesg;
  TKQUnit* part = b->BehemothWeapons[3];
  destroy_unit(part, false);
  // The destroyed part must clear its own entry in the hull's list, or the hull would keep a
  // pointer to a dead unit. The other eight entries stay.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(b->BehemothWeapons[i] == nullptr, i == 3) << i;

  // A capture gives the behemoth a number after its parts': the end of the
  // game destroys the parts first, and the behemoth's own destruction, which
  // reads its list, comes after them.
  const std::int32_t n = FindFreeUnitSlot();
  // n was looked up while the old slot was still in use, so it is a different one. Table and cislo
  // have to be changed together, as destruction finds units by number.
  jednotky[b->cislo] = nullptr;
  jednotky[n] = b;
  b->cislo = std::int16_t(n);
  destroy_game_structures();
  for (std::int32_t i = 1; i <= n; ++i) EXPECT_EQ(jednotky[i], nullptr) << i;
}

// ---- Buildings ----------------------------------------------------------------------

TEST_F(Create, BuildingGetsItsDefinitionTurnedToItsFacing) {
  // Two placed extensions whose links are marked stale; a renewal of the
  // extension links of a side clears its ones (no factory is near).
  TKQBuilding* stale1 = make_building(35, 25, kExtension);
  tbuildingcreate other = building(35, 5, kExtension);
  other.unitcr.side = 2;
  TKQBuilding* stale2 = create_building(other);
  // The value itself has no meaning; any non-null pointer shows whether a renewal has gone over
  // the entry.
  stale1->exts[1] = stale2->exts[1] = stale1;
  TKQHuman* builder = make_human(2, 2);
  tbuildingcreate r = building(10, 10, kDepot);
  r.unitcr.sm = 1;
  r.unitcr.nhp = 700;
  r.nlevel = 2;
  r.nbase = 3;
  r.nzednik = builder;
  TKQBuilding* b = create_building(r);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(DisableExclamations);
  EXPECT_EQ(b->b_hx, 10);
  EXPECT_EQ(b->e_hx, 10);
  EXPECT_EQ(b->b_hy, 10);
  EXPECT_EQ(b->e_hy, 10);
  EXPECT_EQ(b->zavazeni, 4);
  EXPECT_FALSE(b->freemode);
  EXPECT_EQ(b->maxhealth, 1000);
  EXPECT_EQ(b->health, 700);
  EXPECT_EQ(b->druh, kDepot);
  EXPECT_EQ(b->level, 2);
  EXPECT_EQ(b->velikost, 0);
  // (1, 0) turns to (1, 1) and (0, 1) to (-1, 0) at facing 1.
  EXPECT_THAT(points(b->tvar), ElementsAre(std::pair{0, 0}, std::pair{1, 1}, std::pair{-1, 0}));
  EXPECT_THAT(points(b->vchody), ElementsAre(std::pair{-2, 0}));
  // near_shape returns a new shape that the caller has to destroy. The surroundings must belong to
  // the turned shape, so they are worked out from tvar and not from the definition.
  thexshape* around = near_shape(*b->tvar);
  EXPECT_EQ(points(b->okoli), points(around));
  destroy_shape(around);
  EXPECT_EQ(b->base, 3);
  EXPECT_EQ(b->consumption, consumption_min);
  // A building's weapon starts three directions on from its facing: 6 * (1 + 3) = 24.
  EXPECT_EQ(b->zbran_smer, 24);
  EXPECT_EQ(b->zednik, builder);
  EXPECT_TRUE(b->changed);
  EXPECT_EQ(b->conchassis, 1);
  EXPECT_EQ(b->conweapon, 1);
  EXPECT_FALSE(b->multi);
  EXPECT_EQ(b->druh1, kBasicLab);
  // The first part's direction is the facing plus 3 and the second's is the facing itself, filled
  // in even for a building that isn't made of several parts.
  EXPECT_EQ(b->smer1, 4);
  EXPECT_EQ(b->smer2, 1);
  EXPECT_EQ(b->TeleportExit, (TPoint{0, 0}));
  // Taken from the health at creation, not from the maximum of 1000.
  EXPECT_EQ(b->DismantleLife, 700);
  // The turned offsets (0, 0), (1, 1) and (-1, 0) added to (10, 10).
  EXPECT_THAT(covered_by(b), testing::UnorderedElementsAre(std::pair{10, 10}, std::pair{11, 11},
                                                            std::pair{9, 10}));
  EXPECT_EQ(stale1->exts[1], stale1);  // a depot links no extensions

  // An extension off the map does not take the base asked for, yet its creation still renews the
  // links of its side.
  tbuildingcreate u = building(20, 20, kExtension, false);
  u.nbase = 3;
  TKQBuilding* e = create_building(u);
  EXPECT_EQ(e->base, 0);
  EXPECT_TRUE(covered_by(e).empty());
  EXPECT_EQ(stale1->exts[1], nullptr);
  EXPECT_EQ(stale2->exts[1], stale1);  // another side's

  // A store building without a base founds one.
  const std::int32_t bases_before = nbases;
  tbuildingcreate f = building(20, 5, kBigDepot);
  // -1 asks for a new base; it gets the next number after nbases, and the building becomes its
  // depot.
  f.nbase = -1;
  // The shape prepared beforehand passes to the building, and the record's pointer is cleared, so
  // that one owner remains.
  thexshape* prepared = create_shape(defbuildings.buildings[kBigDepot].shape, 0);
  f.nbudetvar = prepared;
  TKQBuilding* g = create_building(f);
  ASSERT_EQ(g->base, bases_before + 1);
  EXPECT_EQ(bases[g->base]->depot, g);
  EXPECT_EQ(g->tvar, prepared);
  EXPECT_EQ(f.nbudetvar, nullptr);
  ubases_reset();
}

TEST_F(Create, ThreePartLaboratoryHasItsPartsBesideIt) {
  tbuildingcreate r = building(10, 10, kLab);
  r.ntyp2 = kLabModule;
  TKQBuilding* b = create_building(r);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->multi);
  // The two parts stand on opposite sides of the centre, at offsets (2, 1) and (-2, -1).
  EXPECT_EQ(b->xs1, 12);
  EXPECT_EQ(b->ys1, 11);
  EXPECT_EQ(b->xs2, 8);
  EXPECT_EQ(b->ys2, 9);
  EXPECT_EQ(b->druh1, kBasicLab);
  EXPECT_EQ(b->druh2, kLabModule);
  EXPECT_EQ(b->smer1, 3);
  EXPECT_EQ(b->smer2, 0);
}

TEST_F(Create, BadBuildingTypeRaisesBeforeAnythingChanges) {
  for (std::int32_t t : {0, -3, kNoEntrance + 1, 300}) {
    tbuildingcreate r = building(10, 10, t);
    // Caught by hand rather than with EXPECT_THROW, because the message has to name the bad type.
    try {
      create_building(r);
      ADD_FAILURE() << t;
    } catch (const foundation::Exception& e) {
      EXPECT_EQ(e.message(), "Building definition error: druh=" + std::to_string(t));
    }
    // No number taken, exclamations still on and the hexes as they were: the type is checked
    // before the first step that would have to be undone.
    EXPECT_EQ(njednotek, 0);
    EXPECT_FALSE(DisableExclamations);
    EXPECT_EQ(map->hex_store, empty_map_);
  }
}

TEST_F(Create, BuildingDestroysWhatStandsOnItsSite) {
  TKQHuman* h = make_human(11, 10);
  // Noted now, because the person is destroyed by the building and must not be read afterwards.
  const std::int16_t n = h->cislo;
  TKQUnit* c = create_crates(crate(10, 11));
  ASSERT_NE(c, nullptr);
  TKQBuilding* b = make_building(10, 10, kDepot);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(jednotky[n], nullptr);
  EXPECT_EQ(seznam_beden, nullptr);
  EXPECT_THAT(covered_by(b), testing::UnorderedElementsAre(std::pair{10, 10}, std::pair{11, 10},
                                                            std::pair{10, 11}));
}

TEST_F(Create, WallsJoinTheirNeighbours) {
  // Each wall neighbour sets the bit of its direction, 1 << d. The second wall lies in direction 1
  // of the first, giving 2, and sees the first in direction 4, giving 16. A new wall therefore has
  // to update its neighbours as well as itself.
  TKQBuilding* a = make_building(10, 10, kWall);
  EXPECT_EQ(a->wallframe, 0);
  TKQBuilding* b = make_building(11, 10, kWall);  // direction 1 of a
  EXPECT_EQ(a->wallframe, 2);
  EXPECT_EQ(b->wallframe, 16);
  TKQBuilding* c = make_building(11, 11, kWall);  // direction 2 of a, 3 of b
  EXPECT_EQ(a->wallframe, 2 | 4);
  EXPECT_EQ(b->wallframe, 16 | 8);
  EXPECT_EQ(c->wallframe, 32 | 1);
  make_building(12, 10, kDepot);  // not a wall
  EXPECT_EQ(b->wallframe, 16 | 8);
}

TEST_F(Create, FogCopyOfABuildingStaysOutOfTableAndMap) {
  tbuildingcreate r = building(10, 10, kLab);
  // Unlike a unit in the table, the fog copy keeps this side, and it ignores the number 5 asked
  // for.
  r.unitcr.side = 12;
  r.unitcr.sm = 2;
  r.unitcr.ncislo = 5;
  TKQBuilding* b = create_fogbuilding(r);
  // The copy is in neither the table nor the crate list, so nothing there leads to it; the fixture
  // takes it over.
  world_->adopt(b);
  EXPECT_EQ(b->cislo, 0);
  EXPECT_EQ(njednotek, 0);
  EXPECT_EQ(b->strana, 12);
  EXPECT_TRUE(b->placed);
  EXPECT_EQ(b->tvar, nullptr);
  EXPECT_EQ(b->vchody, nullptr);
  EXPECT_EQ(b->okoli, nullptr);
  // Three directions on from facing 2: 6 * (2 + 3) = 30.
  EXPECT_EQ(b->zbran_smer, 30);
  EXPECT_EQ(b->druh, kLab);
  EXPECT_TRUE(b->multi);
  EXPECT_EQ(b->druh1, kBasicLab);
  EXPECT_EQ(b->base, 0);
  EXPECT_EQ(b->zavazeni, 4);
  EXPECT_EQ(map->hex_store, empty_map_);
}

TEST_F(Create, UpgradeTakesTheNationsNextTypeAndItsDefence) {
  // The values fit 5 plus half a point for each level above 1: level 6 gives 7.5, stored as 8, and
  // level 16 gives 12.5, stored as 12. Rounding halves up would make the second one 13.
  struct Case {
    std::uint8_t level;
    std::int32_t defence;
  } cases[] = {{6, 8}, {16, 12}, {1, 5}};  // 7.5 and 12.5 to even
  // The defence the upgrade itself gives: the refresh after it, which would
  // replace it, is held off while loading.
  int x = 5;
  for (const Case& c : cases) {
    tbuildingcreate r = building(x, 10, kUpgradeSource);
    x += 4;
    r.nlevel = c.level;
    TKQBuilding* b = create_building(r);
    const auto on_map = covered_by(b);
    // The pictures belong to the old type, so the upgrade must leave both pointers null.
    b->budpal = new tpal{};
    b->budpalanim[2] = new tpal{};
    info_zmeneno = false;
    loading = true;
    upgrade_building(b, 0);
    loading = false;
    EXPECT_EQ(b->budpal, nullptr);
    EXPECT_EQ(b->budpalanim[2], nullptr);
    EXPECT_EQ(b->druh, kUpgradeTarget);
    EXPECT_EQ(b->obrana, c.defence) << int(c.level);
    EXPECT_EQ(b->activity, act_build);
    EXPECT_TRUE(info_zmeneno);
    // The type changes in place: the building goes on covering the same hexes.
    EXPECT_EQ(covered_by(b), on_map);
  }
  TKQBuilding* lab = make_building(30, 10, kLab);
  loading = true;
  upgrade_building(lab, 10);
  loading = false;
  EXPECT_EQ(lab->druh, kLabB);
  EXPECT_EQ(lab->druh1, kLabModule);
  EXPECT_EQ(lab->obrana, 10);
  TKQBuilding* d = make_building(30, 20, kDepot);
  upgrade_building(d, 0);  // no upgrade
  EXPECT_EQ(d->druh, kDepot);
  EXPECT_EQ(d->activity, 0);
}

TEST_F(Create, RebuildAndRearmKeepTheMapAndSetTheWeapon) {
  zarn_testing::RecordingView view;
  TKQBuilding* b = make_building(10, 10, kDepot);
  // A bunker remembers the weapon of the building it replaces in cinparam while zbran goes to 0.
  // For kBigDepot, further down, the old weapon 9 is not carried over.
  b->zbran = 42;
  const auto on_map = map->hex_store;
  jednotky_zmeneny = info_zmeneno = false;
  Rebuild_building(b, kBunker);
  EXPECT_EQ(b->druh, kBunker);
  EXPECT_EQ(b->activity, act_build);
  EXPECT_EQ(b->cinparam, 42);
  EXPECT_EQ(b->zbran, 0);
  const std::string n = std::to_string(b->cislo);
  EXPECT_TRUE(view.has("zrus_paletu_budovy " + n));
  EXPECT_TRUE(view.has("zrus_paletu_zbrane_pro_budovu " + n));
  EXPECT_TRUE(view.has("priprav_obrazky_zbrane_budovy " + n));  // the weapon taken off
  EXPECT_TRUE(view.has("priprav_obrazky_budovy " + n));
  EXPECT_TRUE(jednotky_zmeneny);
  EXPECT_TRUE(info_zmeneno);
  EXPECT_EQ(map->hex_store, on_map);
  b->zbran = 9;
  Rebuild_building(b, kBigDepot);
  EXPECT_EQ(b->cinparam, 0);
  EXPECT_THROW(Rebuild_building(b, 99), foundation::Exception);
  // The unknown type is refused before the building is touched.
  EXPECT_EQ(b->druh, kBigDepot);

  TKQVehicle* v = make_vehicle(20, 20);
  const auto with_vehicle = map->hex_store;
  ChangeWeapon(v, 7, false);
  EXPECT_EQ(v->zbran, 7);
  EXPECT_EQ(map->hex_store, with_vehicle);
  ChangeWeapon(b, 5, false);
  EXPECT_EQ(b->zbran, 5);
}

TEST_F(Create, MaterialOnTheSiteCountsCratesOfMaterialsUpTo3) {
  // The depot covers (10, 10), (11, 10) and (10, 11). Cans and oil there count ten units a crate,
  // so 3 and 2 give 30 and 20. The artefacts on the site are left out for their type, and the cans
  // at (12, 10) for their place.
  struct Put {
    std::int32_t x, y;
    std::uint8_t type;
    std::int32_t amount;
  } puts[] = {{10, 10, mat_cans, 3}, {11, 10, mat_oil, 2}, {10, 11, mat_artefact, 5}, {12, 10, mat_cans, 7}};
  for (const Put& p : puts) {
    tcratecreate c = crate(p.x, p.y, p.type);
    c.nkolik = p.amount;
    ASSERT_NE(create_crates(c), nullptr);
  }
  TMaterial m;
  // Filled with a wrong value to show that the entries without material are set to 0 and not
  // merely left.
  m.fill(77);
  GetMaterialFromBuildingCreate(building(10, 10, kDepot), m);
  EXPECT_EQ(m, (TMaterial{{0, 30, 20, 0, 0}}));
}

// ---- Crates -------------------------------------------------------------------------

TEST_F(Create, CratesMaterialiseOrArePredicted) {
  // A crate is kept off the map only when it is both materialising and predicted. stav2 depends on
  // the same two switches and is -1 without materialising.
  struct Case {
    bool mater, prediction, placed;
    std::int32_t stav2;
  } cases[] = {{false, false, true, -1},
               {true, false, true, 1000 + 60 + 5},
               {true, true, false, 1000 + 525},
               {false, true, true, -1}};
  int x = 8;
  for (const Case& c : cases) {
    tcratecreate r = crate(x, 12);
    x += 3;
    r.nmater = c.mater;
    r.nPrediction = c.prediction;
    // This value, the name and the placed flag below are all expected to be overridden by the
    // creation.
    r.nstav2 = 12345;
    r.unitcr.nident = "Box";
    r.unitcr.nplaced = false;
    TKQUnit* u = create_crates(r);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(seznam_beden->obj, u);
    EXPECT_EQ(u->cislo, -1);
    EXPECT_EQ(u->placed, c.placed);
    EXPECT_EQ(u->stav2, c.stav2);
    EXPECT_EQ(covered_by(u).size(), c.placed ? 1u : 0u);
    EXPECT_EQ(u->ident, "");
    EXPECT_EQ(u->velikost, 1);
    EXPECT_EQ(u->stav1, 3);
    EXPECT_EQ(u->obrana, 5);
    EXPECT_EQ(u->health, 200);
    EXPECT_EQ(u->maxhealth, 200);
    EXPECT_EQ(u->CrateType, mat_cans);
    EXPECT_EQ(u->zavazeni, 4);
  }
}

TEST_F(Create, CrateOffsetsAreDrawnAndTurnedBackOntoTheMap) {
  Prediction_Dispersal = 10;
  for (int i = 0; i < 20; ++i) {
    // The draw from 0 to 10, less 10, gives -10 to 0. CrateDY comes from a later draw that
    // next_draw can't foresee, so for it just the range is checked.
    const std::int32_t dx = next_draw(15, 11) - 10;
    TKQUnit* u = create_crates(crate(20, 15));
    EXPECT_EQ(u->CrateDX, dx);
    EXPECT_GE(u->CrateDY, -10);
    EXPECT_LE(u->CrateDY, 0);
  }
  // At the map's first hex every offset but (0, 0) leaves the map and is
  // turned round.
  const std::int32_t y0 = map->hminy, x0 = map->hminx[y0];
  for (int i = 0; i < 20; ++i) {
    TKQUnit* u = create_crates(crate(x0, y0));
    EXPECT_GE(u->CrateDX, 0);
    EXPECT_GE(u->CrateDY, 0);
  }
  // With no dispersal a single offset remains, (0, 0).
  Prediction_Dispersal = 0;
  TKQUnit* z = create_crates(crate(20, 20, mat_oil));
  EXPECT_EQ(z->CrateDX, 0);
  EXPECT_EQ(z->CrateDY, 0);
  EXPECT_EQ(z->utok, OilBarrel_Damage);
}

// ---- Remote control -------------------------------------------------------------------

TEST_F(Create, RemoteLinksNeedARemoteControlAndAnAbleOperator) {
  // An able operator: a mechanic inside a control tower.
  TKQVehicle tower;
  // The tower needs neither creation nor a hex; the operator's check gets what it needs from its
  // weapon type.
  tower.zbran = ar_control_tower;
  TKQHuman* h = make_human(5, 5);
  h->povolani = class_mechanic;
  h->jeuvnitr = &tower;
  tvehiclecreate r = vehicle(10, 10);
  r.con = controler_radar;
  TKQVehicle* v = create_vehicle(r);
  TKQVehicle* manual = make_vehicle(15, 10);
  // Linking keeps every unit where it stands (the vehicle's sight may grow).
  const auto placement = [] {
    // Whole hexes are not compared, because linking may change what they hold about sight; the
    // unit and its surroundings mark must stay.
    std::vector<std::pair<const TKQUnit*, std::uint8_t>> p;
    for (const thex& x : map->hex_store) p.emplace_back(x.jedn, x.okolni);
    return p;
  };
  const auto on_map = placement();

  EXPECT_FALSE(LinkVehicleToHuman(manual, h));
  EXPECT_FALSE(LinkVehicleToHuman(nullptr, h));
  EXPECT_FALSE(LinkVehicleToHuman(v, nullptr));
  info_zmeneno = jednotky_zmeneny = false;
  EXPECT_TRUE(LinkVehicleToHuman(v, h));
  EXPECT_EQ(v->Remote_driver, h);
  EXPECT_TRUE(info_zmeneno);
  EXPECT_TRUE(jednotky_zmeneny);
  EXPECT_EQ(placement(), on_map);

  EXPECT_TRUE(UnlinkVehicle(v));
  EXPECT_EQ(v->Remote_driver, nullptr);
  // There is no link left to undo, which is reported as false.
  EXPECT_FALSE(UnlinkVehicle(v));
  EXPECT_EQ(placement(), on_map);

  h->jeuvnitr = nullptr;  // outside the tower he cannot drive
  info_zmeneno = false;
  EXPECT_FALSE(LinkVehicleToHuman(v, h));
  EXPECT_EQ(v->Remote_driver, nullptr);
  // Even a refused link asks for the information to be redrawn.
  EXPECT_TRUE(info_zmeneno);
  h->jeuvnitr = &tower;

  r = vehicle(20, 10);
  r.con = controler_radar;
  TKQVehicle* w = create_vehicle(r);
  // Not placed on the map. It can be linked like the others, and one operator may hold several
  // vehicles at once, but releasing them all goes over the vehicles on the map and passes this one
  // by.
  r = vehicle(25, 10, kCar, false);
  r.con = controler_radar;
  TKQVehicle* away = create_vehicle(r);
  for (TKQVehicle* x : {v, w, away}) ASSERT_TRUE(LinkVehicleToHuman(x, h));
  UnlinkVehiclesFromHuman(h);
  EXPECT_EQ(v->Remote_driver, nullptr);
  EXPECT_EQ(w->Remote_driver, nullptr);
  EXPECT_EQ(away->Remote_driver, h);  // not on the map
  // tower is a local object, so the person must not point to it once the test is over.
  h->jeuvnitr = nullptr;
}

}  // namespace
