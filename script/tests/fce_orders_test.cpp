// The unit order built-ins: the order texts they queue (golden), their
// batching and modes, and an order carried out by the game.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "script/velmfce_orders.h"
#include "script/velmvariables.h"
#include "simulation/u_msg.h"
#include "testing/velm_rig.h"
#include "world/udatstr_units.h"

namespace {

using zarn_testing::VelmRig;

std::vector<std::string> sent;
void capture(std::string_view m) { sent.emplace_back(m); }

// Captures the queued texts while it lives.
struct Capture {
  Capture() {
    sent.clear();
    simulation::MultiMsgAdd = &capture;
  }
  ~Capture() { simulation::MultiMsgAdd = nullptr; }
};

struct OrderCase {
  const char* source;  // statements of the starting block (tick 0)
  std::vector<std::string> texts;
  std::vector<std::string> reports;
};

TEST(VelmOrderBuiltins, QueueTheirOrderTexts) {
  const std::vector<OrderCase> cases = {
      {"ComMoveXY([5, 12], 10, 7)", {"000000>M0002:0005,0012 to:0010,0007 "}, {}},
      {"ComMoveXY([5], 99, 7)", {}, {"Command to invalid hex!"}},
      {"com_queue := true; ComMoveXY([5], 10, 7)", {"000000+M0001:0005 to:0010,0007 "}, {}},
      {"AddComMoveXY([5], 10, 7); r := com_queue", {"000000+M0001:0005 to:0010,0007 "}, {}},
      {"ComAttackPlace([1], 3, 4)", {"000000>|0001:0001 to:0003,0004 "}, {}},
      {"ComTurnUnit([1], 2)", {"000000>\\0001:0001 unit:0002 "}, {}},
      {"ComStop([1, -4, 20001, 0, 20000])", {"000000>S0003:0001,0000,D000"}, {}},
      {"ComStop([])", {}, {}},
      {"ComWait([12345], 65537)", {"000000>s0001:<345 wait:0001 "}, {}},
      {"ComConstruct([3], 1, 2, 3, 4)", {"000000>j0001:0003 comb:0001 0002 0003 0004 "}, {}},
      {"ComTameXY([1], 6, 6)", {"000000>T0001:0001 unit:0000  to:0006,0006 "}, {}},
      {"ComPlaceRemoteCharge([1], 6, 7, 9)", {"000000>p0001:0001 unit:0009  x:0006  y:0007 1 "}, {}},
      {"ComTransport([1], 4, 2)", {"000000><0001:0001 unit:0004  par:0002 "}, {}},
      {"ComTeleportExit([1], 6, 7, 8)", {"000000>e0001:0001 to:0006,0007  par:0008 "}, {}},
      {"ComUpgrade([2])", {"000000>b0001:0002 unitcr:0000 "}, {}},
      {"AddComVelmEvent([2], 7)", {"000000+;0001:0002 velm:0007 "}, {}},
      {"ComEnterUnit([1], 2)", {"000000>E0001:0001 unit:0002 "}, {}},   // 2 is a vehicle
      {"ComEnterUnit([2], 1)", {"000000>m0001:0002 unit:0001 "}, {}},   // 1 is a human
      {"ComEnterUnit([1], 77)", {}, {}},
      {"r := ComBuild([2], 1, 6, 6, 0)", {}, {}},  // a vehicle cannot build
      {"r := ComBuild([], 1, 6, 6, 0)", {}, {"Units is nil!"}},
      {"r := ComBuildBehemoth([], 1, 6, 6, 0)", {}, {}},
  };
  for (const OrderCase& c : cases) {
    VelmRig rig({.units = "human 1 at 8,8 class 1\nvehicle 1 at 12,12 chassis 1 engine 1 control 1 weapon 1\n"});
    ASSERT_TRUE(rig.compile(std::string("var r; starting begin ") + c.source + " end;")) << c.source << rig.error();
    script::VELMcomqueue = false;  // kept across missions
    Capture cap;
    rig.run(1);
    script::VELMcomqueue = false;
    EXPECT_EQ(sent, c.texts) << c.source;
    std::vector<std::string> reports;
    for (const std::string& r : rig.reports()) reports.push_back(r.substr(r.rfind(": ") + 2));
    EXPECT_EQ(reports, c.reports) << c.source;
    if (std::string(c.source).find("r := com_queue") != std::string::npos) EXPECT_EQ(rig.local("r"), "0") << c.source;
    if (std::string(c.source).find("ComBuild") != std::string::npos) EXPECT_EQ(rig.local("r"), "0") << c.source;
  }
}

TEST(VelmOrderBuiltins, SplitLongListsIntoMessagesOf31Units) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("var l, i; starting begin l := []; for i := 1 to 32 do l := l ^ [i]; ComHold(l);"
                          " ComHold(Delete(l, 32)) end;"))
      << rig.error();
  Capture cap;
  rig.run(1);
  ASSERT_EQ(sent.size(), 3u);
  std::string all31 = "000000>H0031:";
  for (int i = 1; i <= 31; ++i) all31 += (i > 1 ? "," : "") + script::w2s(i);
  EXPECT_EQ(sent[0], all31);
  EXPECT_EQ(sent[1], "000000>H0001:0032");
  EXPECT_EQ(sent[2], all31);
}

TEST(VelmOrderBuiltins, NumberFieldsFrom10000CarryTheThousandsInOneCharacter) {
  EXPECT_EQ(script::w2s(0), "0000");
  EXPECT_EQ(script::w2s(9999), "9999");
  EXPECT_EQ(script::w2s(10000), ":000");
  EXPECT_EQ(script::w2s(20000), "D000");
  EXPECT_EQ(script::w2s(65535), "q535");
  EXPECT_EQ(script::w2s(65536), "0000");
  EXPECT_EQ(script::w2s(-1), "q535");
}

TEST(VelmOrderBuiltins, AScriptOrderIsCarriedOutByTheGame) {
  VelmRig rig({.units = "human 1 at 8,8 class 1\n"});
  ASSERT_TRUE(rig.compile("starting ComMoveXY([1], 14, 8);")) << rig.error();
  const world::TKQUnit* u = world::unit_by_number(1);
  ASSERT_NE(u, nullptr);
  const bool arrived = rig.game().run_until([&] { return u->xs == 14 && u->ys == 8; }, 600);
  EXPECT_TRUE(arrived) << u->xs << "," << u->ys;
}

}  // namespace
