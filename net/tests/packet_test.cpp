/*
 * Checks the datagram format from both sides: packets are built as a sender builds them, turned
 * into bytes and read back. Most tests go through `wire`, which finishes a packet and cuts out its
 * bytes, and `received`, which expects the reader to accept them. Golden bytes pin the layout, so
 * a change made equally to writer and reader still shows. Forged packets are signed again after
 * editing, so that they get past the checksum and reach the length and range checks behind it.
 */
#include "net/ppacket.h"

#include "foundation/kqp.h"

#include <gtest/gtest.h>

#include <vector>

namespace net {
namespace {

// Takes the packet by value, so the caller's own packet is not touched by SetPacketSize and can be
// encoded again.
std::vector<std::uint8_t> wire(TPacket p) {
  SetPacketSize(p);
  return {p.buf.begin(), p.buf.begin() + p.wire_size()};
}

// ASSERT_TRUE needs a void function, so a refused datagram is only recorded as a failure here and
// the test goes on with `p`.
TPacket received(const std::vector<std::uint8_t>& bytes) {
  TPacket p;
  EXPECT_TRUE(ReadDatagram(bytes.data(), bytes.size(), p));
  return p;
}

// A packet of any type, built the way its sender builds it.
TPacket build(int mode) {
  // Three types end in data of variable length and are built empty by their own functions. For the
  // others AutoTerm is moved to the end listed in the table, which gives the full body with no
  // field filled in.
  TPacket p;
  const TPacketDesc& d = kPacketTypes[std::size_t(mode)];
  if (mode == MyNewCmd) {
    PutMyNewCmd(p, 1, 2, "");
  } else if (mode == MyNewParam) {
    PutMyNewParam(p, CpMyName, 1, 0, 0, 0, "");
  } else if (mode == ReplyTicks) {
    PutReplyTicks(p, 0, 0, {});
  } else {
    PutEmpty(p, std::uint8_t(mode));
    p.AutoTerm = d.end;
  }
  return p;
}

// Sizes include the 8-byte header, so a type listed with 8 has no body. Types with variable data
// count only their fixed part: MyNewCmd, type 25, is 17 bytes without text.
TEST(PacketFormat, EveryTypeEncodesToItsListedSize) {
  struct Case { int mode; int size; };
  const Case cases[] = {
      {0, 8},    {1, 160},  {2, 27},   {3, 45},  {4, 110}, {5, 30},  {6, 8},   {7, 264},
      {8, 8},    {9, 650},  {10, 8},   {11, 331}, {12, 12}, {13, 22}, {14, 12}, {15, 152},
      {16, 21},  {17, 8},   {18, 8},   {19, 9},  {20, 9},  {21, 38}, {22, 26}, {23, 8},
      {24, 140}, {25, 17},  {26, 9},   {27, 20}, {28, 20}, {29, 12}, {30, 8},  {31, 8},
      {32, 8},   {33, 9},   {34, 457}, {35, 8},  {36, 217}, {37, 8}, {38, 12}, {39, 160},
      {40, 8},
  };
  // A type added to the table without a row here fails at this line.
  ASSERT_EQ(std::size(cases), std::size_t(kPacketTypeCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(kPacketTypes[std::size_t(c.mode)].name);
    EXPECT_EQ(kPacketTypes[std::size_t(c.mode)].mode, c.mode);
    const auto bytes = wire(build(c.mode));
    EXPECT_EQ(int(bytes.size()), c.size);
    EXPECT_EQ(bytes[7], c.mode);
    TPacket back;
    EXPECT_TRUE(ReadDatagram(bytes.data(), bytes.size(), back));
  }
}

// The body starts at byte 8: one byte of result, one length byte, then room for 20 characters, so
// 8 + 1 + 1 + 20 = 30. The full field is sent although "mymod" fills only 5 of it.
TEST(PacketFormat, FixedBodiesAreWrittenAtTheirOffsets) {
  TReplyJoin j{};
  j.rResult = JoinDiffMod;
  j.ServerMod.set("mymod");
  TPacket p;
  PutBody(p, ReplyJoin, j);
  const auto bytes = wire(p);
  ASSERT_EQ(bytes.size(), 30u);
  EXPECT_EQ(bytes[8], JoinDiffMod);
  EXPECT_EQ(bytes[9], 5);
  EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 15), "mymod");
  const TReplyJoin back = received(bytes).get<TReplyJoin>();
  EXPECT_EQ(back.ServerMod.str(), "mymod");
}

TEST(PacketFormat, GoldenAskTicks) {
  TAskTicks a{};
  a.myLastTick = 0x01020304;
  TPacket p;
  PutBody(p, AskTicks, a);
  // Four bytes of CRC, the body length 4 as two bytes, sub-version 1, type 12, then 0x01020304.
  // Numbers go low byte first.
  const std::vector<std::uint8_t> golden = {0x2D, 0x94, 0xD1, 0x27, 4, 0, 1, 12, 4, 3, 2, 1};
  EXPECT_EQ(wire(p), golden);
}

TEST(PacketFormat, GoldenMyNewCmd) {
  TPacket p;
  PutMyNewCmd(p, 0x20000007u, 0x00A1B2C3u, "0123456789");
  const auto bytes = wire(p);
  // The length is 19: two 4-byte numbers, the text's length byte and 10 characters. Only the
  // characters in use are sent.
  std::vector<std::uint8_t> golden = {0x5B, 0x60, 0x7F, 0xEA, 19,   0,    1,    25,   0x07,
                                      0,    0,    0x20, 0xC3, 0xB2, 0xA1, 0x00, 10};
  for (char c : std::string("0123456789")) golden.push_back(std::uint8_t(c));
  EXPECT_EQ(bytes, golden);
  EXPECT_EQ(ReceivedCmdText(received(bytes)), "0123456789");
}

// 0xCBF43926 is the well-known check value of the standard CRC-32 for these nine digits.
TEST(PacketFormat, CrcCheckValue) {
  const char* digits = "123456789";
  EXPECT_EQ(foundation::ComputeCrc(reinterpret_cast<const std::uint8_t*>(digits), 9), 0xCBF43926u);
}

TEST(PacketFormat, ReceivedDatagramChecks) {
  TPacket big;
  PutEmpty(big, ReplyServerInfo);
  big.AutoTerm = kPacketWireMax;
  const auto max = wire(big);
  ASSERT_EQ(max.size(), 658u);
  TPacket p;
  EXPECT_TRUE(ReadDatagram(max.data(), max.size(), p));
  std::vector<std::uint8_t> over(664, 0);
  EXPECT_FALSE(ReadDatagram(over.data(), over.size(), p));

  const auto good = wire(build(MyMigrateStatus));
  // Flips one bit in each byte in turn, the checksum and the header included; every such change
  // must be refused.
  for (std::size_t i = 0; i < good.size(); ++i) {
    auto bad = good;
    bad[i] ^= 0x40;
    EXPECT_FALSE(ReadDatagram(bad.data(), bad.size(), p)) << "byte " << i;
  }
  auto sub = good;
  sub[6] = 2;
  // The CRC covers everything from byte 4 on. It is made to fit again, so that the refusal can
  // only come from the sub-version.
  const std::uint32_t crc = foundation::ComputeCrc(sub.data() + 4, sub.size() - 4);
  for (int i = 0; i < 4; ++i) sub[std::size_t(i)] = std::uint8_t(crc >> (8 * i));
  EXPECT_FALSE(ReadDatagram(sub.data(), sub.size(), p)) << "sub-version";
  // The length field still states the full size, one byte more than is handed over.
  EXPECT_FALSE(ReadDatagram(good.data(), good.size() - 1, p)) << "short datagram";
}

// Signs a forged packet so that it passes the framing checks.
std::vector<std::uint8_t> signed_bytes(std::vector<std::uint8_t> b) {
  // The length field leaves out the 8-byte header, so `b` must hold at least that much.
  const int length = int(b.size()) - 8;
  b[4] = std::uint8_t(length);
  b[5] = std::uint8_t(length >> 8);
  b[6] = 1;
  // Has to come after bytes 4 to 6 are set, since the checksum covers them.
  const std::uint32_t crc = foundation::ComputeCrc(b.data() + 4, b.size() - 4);
  for (int i = 0; i < 4; ++i) b[std::size_t(i)] = std::uint8_t(crc >> (8 * i));
  return b;
}

TEST(PacketFormat, ForgedStringLengthsAreCutToFieldAndDatagram) {
  // MyNewCmd claiming 200 characters but carrying 3.
  std::vector<std::uint8_t> cmd(17 + 3, 0);
  cmd[7] = MyNewCmd;
  cmd[16] = 200;
  cmd[17] = 'a', cmd[18] = 'b', cmd[19] = 'c';
  EXPECT_EQ(ReceivedCmdText(received(signed_bytes(cmd))), "abc");

  // ReplyJoin's string[20] with a length byte of 250.
  std::vector<std::uint8_t> join(30, 'x');
  std::fill(join.begin(), join.begin() + 9, 0);
  join[7] = ReplyJoin;
  join[9] = 250;
  // The claimed 250 is cut to the 20 characters of the field.
  EXPECT_EQ(received(signed_bytes(join)).get<TReplyJoin>().ServerMod.str(), std::string(20, 'x'));

  // MyNewParam with a length byte past the datagram.
  std::vector<std::uint8_t> param(26 + 1, 0);
  param[7] = MyNewParam;
  param[25] = 255;
  param[26] = 'z';
  EXPECT_EQ(ReceivedParamText(received(signed_bytes(param))), "z");
}

TEST(PacketFormat, TickRecordsRoundTripAndStopAtTheDatagram) {
  const TTickCmd second{0x30000002u, 77, "move"};
  const std::vector<TTickRecord> ticks = {
      {}, {JoinTickCommand("build", second), 0x20000001u, 5}, {}, {"stop", 0x10000009u, 6}};
  TPacket p;
  // The return value is the number of records that were put in, here all four.
  EXPECT_EQ(PutReplyTicks(p, 40, 123, ticks), 4);
  TPacket back = received(wire(p));
  EXPECT_EQ(std::int32_t{back.get<TReplyTicks>().rFirstTick}, 40);  // a packed field, read by value
  const auto read = ReadReplyTicks(back);
  ASSERT_EQ(read, ticks);
  const auto cmds = SplitTickCommands(read[1]);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0], (TTickCmd{0x20000001u, 5, "build"}));
  EXPECT_EQ(cmds[1], second);

  // Forged: rNumCmd 30000 over two records, the second one cut off.
  auto forged = wire(p);
  forged.resize(22 + 1 + 27 + 1 + 4);  // three whole records, a third of the fourth
  // rNumCmd is stored low byte first: 0x7530 is 30000. The reader must stop where the data ends,
  // not at this count.
  forged[8] = 0x30, forged[9] = 0x75;
  const auto cut = ReadReplyTicks(received(signed_bytes(forged)));
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[1].Msg, ticks[1].Msg);

  // A record whose length byte runs past the datagram.
  std::vector<std::uint8_t> past(22 + 3, 0);
  past[7] = ReplyTicks;
  past[8] = 5;
  past[22] = 0, past[23] = 200, past[24] = 'q';
  // The empty record takes a single zero byte and is kept; the one claiming 200 characters is
  // dropped whole.
  EXPECT_EQ(ReadReplyTicks(received(signed_bytes(past))).size(), 1u);

  // A further command cut inside its id.
  const TTickRecord broken{std::string("go\1\2\3", 5), 1, 2};
  EXPECT_EQ(SplitTickCommands(broken).size(), 1u);
}

TEST(PacketFormat, TickDataStaysWithin350Bytes) {
  std::vector<TTickRecord> ticks(20, TTickRecord{std::string(40, 'c'), 1, 1});
  TPacket p;
  const int n = PutReplyTicks(p, 0, 0, ticks);
  // A record of 40 characters takes 49 bytes. Seven make 343; an eighth would reach 392, so the
  // other 13 records are left for the caller.
  EXPECT_EQ(n, 350 / 49);
  EXPECT_LE(p.AutoTerm - 22, 350);
  EXPECT_EQ(ReadReplyTicks(received(wire(p))).size(), std::size_t(n));
}

TEST(PacketFormat, RefusesOutOfRangeLobbyValues) {
  // The unedited list is valid, with Team and TeamPos at their highest allowed values. Each case
  // changes one field, so a refusal points to that field.
  auto list = [](auto edit) {
    TReplyPlayerList l{};
    l.rCount = 2;
    l.rYourPos = 1;
    l.rTab[0].Team = 8;
    l.rTab[1].TeamPos = 11;
    edit(l);
    TPacket p;
    PutBody(p, ReplyPlayerList, l);
    return received(wire(p));
  };
  using L = TReplyPlayerList;
  EXPECT_TRUE(LobbyValuesValid(list([](L&) {})));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rCount = 13; })));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rCount = -1; })));
  // Positions count from 0, so with two players 2 is already outside.
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rYourPos = 2; })));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rTab[0].Team = 9; })));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rTab[1].TeamPos = 12; })));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rTab[1].Color = -1; })));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rTab[1].Color = 9; })));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rTab[0].Side = 9; })));
  EXPECT_FALSE(LobbyValuesValid(list([](L& l) { l.rTab[0].Nation = 4; })));

  struct ParamCase { TCPParam kind; int p1, p2; bool ok; };
  // A position of 255 passes although 12 does not, so the check is not a plain upper limit. For
  // CpTeams both values matter: 8 with 8 passes, 0 with 1 does not.
  const ParamCase params[] = {
      {CpMyTeamAndPos, 8, 255, true}, {CpMyTeamAndPos, 9, 0, false},
      {CpMyTeamAndPos, 1, 12, false}, {CpTeams, 0, 1, false},
      {CpTeams, 8, 8, true},          {CpTeams, 8, 9, false},
      {CpMyColor, 9, 0, false},       {CpMySide, 8, 0, true},
      {CpMyNation, 4, 0, false},      {TCPParam(24), 0, 0, false},
  };
  for (const ParamCase& c : params) {
    TPacket p;
    PutMyNewParam(p, c.kind, 1, c.p1, c.p2, 0, "");
    EXPECT_EQ(LobbyValuesValid(received(wire(p))), c.ok) << int(c.kind) << " " << c.p1;
  }

  // The remaining types each get one value out of range in an otherwise zeroed body. `received`
  // expects the framing to be accepted, so the refusal is left to LobbyValuesValid.
  TReplyPlayerListUID uid{};
  uid.rCount = 13;
  TPacket p;
  PutBody(p, ReplyPlayerListUID, uid);
  EXPECT_FALSE(LobbyValuesValid(received(wire(p))));
  TReplyMapParams map{};
  map.rTeamPositions[8] = 9;
  PutBody(p, ReplyMapParams, map);
  EXPECT_FALSE(LobbyValuesValid(received(wire(p))));
  TServerMigrateParam mig{};
  mig.rPos = 12;
  PutBody(p, ServerMigrateParam, mig);
  EXPECT_FALSE(LobbyValuesValid(received(wire(p))));
  TReplyConnStatus st{};
  st.rGameState = 8;
  PutBody(p, ReplyConnStatus, st);
  EXPECT_FALSE(LobbyValuesValid(received(wire(p))));
}

}  // namespace
}  // namespace net
