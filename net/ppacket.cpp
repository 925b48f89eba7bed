/*
 * Frames, checks, builds and reads the datagrams of the multiplayer protocol. A sender fills a
 * TPacket with one of the Put functions, which leave AutoTerm at the end of the data, and
 * SetPacketSize then writes the length and the checksum as the last step. A receiver passes the
 * bytes to ReadDatagram, checks the lobby values with LobbyValuesValid and then reads the body.
 * The eight header bytes are the checksum (0 to 3), the body length (4 and 5), a fixed 1 (6) and
 * the mode (7). Bodies are structs laid over the buffer, so the compile-time checks pin their
 * offsets.
 */
#include "net/ppacket.h"

#include "foundation/crc.h"
#include "foundation/exception.h"
#include "foundation/kqp.h"

#include <algorithm>

namespace net {

// The number is the size on the wire with the header. The three rows with true carry a variable
// tail, and their number is the size with that tail empty. A changed size must be changed in kEnd
// too, which is what the assertions below compare with.
const std::array<TPacketDesc, kPacketTypeCount> kPacketTypes = {{
    {AskGenericStatus, "AskGenericStatus", 8, false},
    {ReplyGenericStatus, "ReplyGenericStatus", 160, false},
    {AskConnStatus, "AskConnStatus", 27, false},
    {ReplyConnStatus, "ReplyConnStatus", 45, false},
    {AskJoin, "AskJoin", 110, false},
    {ReplyJoin, "ReplyJoin", 30, false},
    {AskServerInfo, "AskServerInfo", 8, false},
    {ReplyServerInfo, "ReplyServerInfo", 264, false},
    {AskPlayerList, "AskPlayerList", 8, false},
    {ReplyPlayerList, "ReplyPlayerList", 650, false},
    {AskMapParams, "AskMapParams", 8, false},
    {ReplyMapParams, "ReplyMapParams", 331, false},
    {AskTicks, "AskTicks", 12, false},
    {ReplyTicks, "ReplyTicks", 22, true},
    {AskChatMsg, "AskChatMsg", 12, false},
    {ReplyChatMsg, "ReplyChatMsg", 152, false},
    {ReplyWaitingFor, "ReplyWaitingFor", 21, false},
    {ReplyServerQuit, "ReplyServerQuit", 8, false},
    {AskLeave, "AskLeave", 8, false},
    {AskStartGame, "AskStartGame", 9, false},
    {AskDropReq, "AskDropReq", 9, false},
    {MyNewParams, "MyNewParams", 38, false},
    {MyNewParam, "MyNewParam", 26, true},
    {MyNewMapProp, "MyNewMapProp", 8, false},
    {MyNewChatMsg, "MyNewChatMsg", 140, false},
    {MyNewCmd, "MyNewCmd", 17, true},
    {MySpeedChange, "MySpeedChange", 9, false},
    {MyMigrateStatus, "MyMigrateStatus", 20, false},
    {ServerMigrateParam, "ServerMigrateParam", 20, false},
    {MyMigrateVote, "MyMigrateVote", 12, false},
    {AskMigrateFinish, "AskMigrateFinish", 8, false},
    {ReplyMigrateFinish, "ReplyMigrateFinish", 8, false},
    {ReplyServerLost, "ReplyServerLost", 8, false},
    {ReplyPaused, "ReplyPaused", 9, false},
    {ReplyPlayerListUID, "ReplyPlayerListUID", 457, false},
    {AskPlayerListUID, "AskPlayerListUID", 8, false},
    {ReplyPlayerListAvatar, "ReplyPlayerListAvatar", 217, false},
    {AskPlayerListAvatar, "AskPlayerListAvatar", 8, false},
    {AskGenericStatusMS, "AskGenericStatusMS", 12, false},
    {ReplyGenericStatusMS, "ReplyGenericStatusMS", 160, false},
    {DTP, "DTP", 8, false},
}};

// ---- Layout checks ------------------------------------------------------------

namespace {

// The descriptor list as written above, for the compile-time checks.
constexpr std::int16_t kEnd[kPacketTypeCount] = {8,   160, 27,  45, 110, 30,  8,  264, 8,  650, 8,
                                                 331, 12,  22,  12, 152, 21,  8,  8,   9,  9,   38,
                                                 26,  8,   140, 17, 9,   20,  20, 12,  8,  8,   8,
                                                 9,   457, 8,   217, 8,  12,  160, 8};

// Term marks the end of a body and is not sent itself. AskTicks has Term at offset 12 and a struct
// size of 13, so 12 bytes go out. The second test also catches padding after Term.
template <class B>
constexpr bool ends_at(int mode) {
  return int(offsetof(B, Term)) == kEnd[mode] && sizeof(B) == std::size_t(kEnd[mode] + 1);
}

static_assert(sizeof(THeader) == 8 && offsetof(THeader, Mode) == 7);
static_assert(sizeof(TChatMsg) == 140 && offsetof(TChatMsg, cMsg) == 12);
// List entries lie back to back, so one byte of padding would shift all players after the first.
// Twelve entries of 53 bytes from offset 14 end at 650, the size of ReplyPlayerList.
static_assert(sizeof(TPlayerEntry) == 53 && offsetof(TPlayerEntry, Name) == 16 &&
              offsetof(TPlayerEntry, PLID) == 37 && offsetof(TPlayerEntry, Nation) == 39 &&
              offsetof(TPlayerEntry, Locked) == 45 && offsetof(TPlayerEntry, Settings) == 48 &&
              offsetof(TPlayerEntry, IsDediHost) == 52);
static_assert(sizeof(TIdentityEntry) == 37 && offsetof(TIdentityEntry, UID) == 33);
static_assert(sizeof(TAvatarEntry) == 17 && offsetof(TAvatarEntry, AvatarSex) == 14);

static_assert(ends_at<TEmptyBody>(AskGenericStatus));
static_assert(ends_at<TReplyGenericStatus>(ReplyGenericStatus));
static_assert(offsetof(TReplyGenericStatus, rNumPl) == 12 &&
              offsetof(TReplyGenericStatus, rServerName) == 14 &&
              offsetof(TReplyGenericStatus, rUniqueID) == 35 &&
              offsetof(TReplyGenericStatus, rHasPassword) == 39 &&
              offsetof(TReplyGenericStatus, rModDir) == 41 &&
              offsetof(TReplyGenericStatus, rModVer) == 62 &&
              offsetof(TReplyGenericStatus, rPort) == 73 &&
              offsetof(TReplyGenericStatus, rMapName) == 77 &&
              offsetof(TReplyGenericStatus, rUsername) == 118 &&
              offsetof(TReplyGenericStatus, rVer) == 139);
static_assert(ends_at<TAskConnStatus>(AskConnStatus));
static_assert(offsetof(TAskConnStatus, myLoaded) == 20 && offsetof(TAskConnStatus, myQLen) == 23);
static_assert(ends_at<TReplyConnStatus>(ReplyConnStatus));
static_assert(offsetof(TReplyConnStatus, rNMVersion) == 10 &&
              offsetof(TReplyConnStatus, rAliveMask) == 22 &&
              offsetof(TReplyConnStatus, rLastParamID) == 24 &&
              offsetof(TReplyConnStatus, rPaused) == 36 &&
              offsetof(TReplyConnStatus, rKQSMatchID) == 37 &&
              offsetof(TReplyConnStatus, rKQNMatchID) == 41);
static_assert(ends_at<TAskJoin>(AskJoin));
static_assert(offsetof(TAskJoin, myName) == 12 && offsetof(TAskJoin, myYourAddr) == 33 &&
              offsetof(TAskJoin, myIAMServer) == 49 && offsetof(TAskJoin, myCurrentMod) == 50 &&
              offsetof(TAskJoin, myModVersion) == 71 && offsetof(TAskJoin, myModCRC) == 75 &&
              offsetof(TAskJoin, myPCRC) == 79 && offsetof(TAskJoin, myPassword) == 83 &&
              offsetof(TAskJoin, myIsDEV) == 109);
static_assert(ends_at<TReplyJoin>(ReplyJoin) && offsetof(TReplyJoin, ServerMod) == 9);
static_assert(ends_at<TReplyServerInfo>(ReplyServerInfo));
static_assert(ends_at<TReplyPlayerList>(ReplyPlayerList) &&
              offsetof(TReplyPlayerList, rCount) == 12 &&
              offsetof(TReplyPlayerList, rYourPos) == 13 && offsetof(TReplyPlayerList, rTab) == 14);
static_assert(ends_at<TReplyMapParams>(ReplyMapParams));
static_assert(offsetof(TReplyMapParams, rMapName) == 12 &&
              offsetof(TReplyMapParams, rRndSeed) == 141 &&
              offsetof(TReplyMapParams, rGameType) == 145 &&
              offsetof(TReplyMapParams, rPeopleNum) == 149 &&
              offsetof(TReplyMapParams, rServerLocked) == 153 &&
              offsetof(TReplyMapParams, rMapParamsCount) == 154 &&
              offsetof(TReplyMapParams, rMapParams) == 155 &&
              offsetof(TReplyMapParams, rTeamPositions) == 215 &&
              offsetof(TReplyMapParams, rClanbaseUsed) == 224 &&
              offsetof(TReplyMapParams, rBudRestrictions) == 225 &&
              offsetof(TReplyMapParams, rTechRestrictions) == 278);
static_assert(ends_at<TAskTicks>(AskTicks));
// The variable types do not use ends_at. Here the fixed part ends where the tick records begin.
static_assert(offsetof(TReplyTicks, rNumCmd) == 8 && offsetof(TReplyTicks, rFirstTick) == 10 &&
              offsetof(TReplyTicks, rServerTime) == 14 && offsetof(TReplyTicks, rCmdData) == 22 &&
              kEnd[ReplyTicks] == 22);
static_assert(ends_at<TAskChatMsg>(AskChatMsg));
static_assert(ends_at<TReplyChatMsg>(ReplyChatMsg) && offsetof(TReplyChatMsg, rMsg) == 12);
static_assert(ends_at<TReplyWaitingFor>(ReplyWaitingFor) && offsetof(TReplyWaitingFor, rTab) == 9);
static_assert(ends_at<TAskStartGame>(AskStartGame) && ends_at<TAskDropReq>(AskDropReq));
static_assert(ends_at<TMyNewParams>(MyNewParams) && offsetof(TMyNewParams, myPlayerReady) == 16 &&
              offsetof(TMyNewParams, myPlayerName) == 17);
// The string's length byte at 25 belongs to the fixed part, hence 26 with an empty text. MyNewCmd
// follows the same rule with 16 and 17.
static_assert(offsetof(TMyNewParam, myParamID) == 9 && offsetof(TMyNewParam, myParam1) == 13 &&
              offsetof(TMyNewParam, myParam3) == 21 && offsetof(TMyNewParam, myParamStr) == 25 &&
              kEnd[MyNewParam] == 26);
static_assert(ends_at<TMyNewChatMsg>(MyNewChatMsg));
static_assert(offsetof(TMyNewCmd, myTime) == 12 && offsetof(TMyNewCmd, myCmdStr) == 16 &&
              kEnd[MyNewCmd] == 17);
static_assert(ends_at<TMySpeedChange>(MySpeedChange));
static_assert(ends_at<TMyMigrateStatus>(MyMigrateStatus));
static_assert(ends_at<TServerMigrateParam>(ServerMigrateParam));
static_assert(ends_at<TMyMigrateVote>(MyMigrateVote) && ends_at<TReplyPaused>(ReplyPaused));
static_assert(ends_at<TReplyPlayerListUID>(ReplyPlayerListUID) &&
              offsetof(TReplyPlayerListUID, rTab) == 13);
static_assert(ends_at<TReplyPlayerListAvatar>(ReplyPlayerListAvatar) &&
              offsetof(TReplyPlayerListAvatar, rTab) == 13);
static_assert(ends_at<TAskGenericStatusMS>(AskGenericStatusMS));
static_assert(ends_at<TReplyGenericStatusMS>(ReplyGenericStatusMS));
static_assert(offsetof(TReplyGenericStatusMS, rMapName) == 73 &&
              offsetof(TReplyGenericStatusMS, rUsername) == 114 &&
              offsetof(TReplyGenericStatusMS, rSendTime) == 135 &&
              offsetof(TReplyGenericStatusMS, rVer) == 139);
static_assert(sizeof(TReplyTicks) <= std::size_t(kPacketArea));

// Tests only that each size lies between the bare header and the largest datagram; it does not
// compare the order of the rows.
constexpr bool descriptors_in_order() {
  for (int i = 0; i < kPacketTypeCount; ++i)
    if (kEnd[i] < kPacketHeader || kEnd[i] > kPacketWireMax) return false;
  return true;
}
static_assert(descriptors_in_order());

// Builds the number byte by byte, so neither the machine's byte order nor the alignment of b
// matters. The casts keep the top byte out of an int's sign bit.
std::uint32_t rd32(const std::uint8_t* b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}

void wr32(std::uint8_t* b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = std::uint8_t(v >> (8 * i));
}

// The length counts the body only. The sum starts behind the checksum field and takes in the other
// four header bytes, so a body of 4 covers bytes 4 to 11 of a 12-byte packet.
std::uint32_t packet_crc(const TPacket& p, int length) {
  return foundation::ComputeCrc(p.buf.data() + 4, std::size_t(length) + 4);
}

// A short string at `offset` of a received packet, cut to N and to the
// datagram.
std::string received_text(const TPacket& p, int offset, int n) {
  // The length byte comes from the sender and may claim more than arrived. With the string at 16
  // in a 30-byte packet at most 13 characters are left, even if it says 200. A packet that ends
  // before the text gives an empty string.
  const int avail = std::clamp(p.wire_size() - offset - 1, 0, n);
  const int len = std::min<int>(p.buf[std::size_t(offset)], avail);
  return std::string(reinterpret_cast<const char*>(p.buf.data()) + offset + 1, std::size_t(len));
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

constexpr int kNations = 3;  // 0 = random

// Must hold before rCount is used as a loop limit over rTab.
template <class List>
bool count_ok(const List& l) {
  return in(l.rCount, 0, MaxPlayers);
}

bool player_list_ok(const TReplyPlayerList& l) {
  if (!count_ok(l) || !in(l.rYourPos, 0, MaxPlayers - 1)) return false;
  // In a list with players the receiver's own position must name one of them. An empty list
  // accepts each position in range.
  if (l.rCount > 0 && l.rYourPos >= l.rCount) return false;
  // Entries past rCount are not looked at, so they must not be used.
  for (int i = 0; i < l.rCount; ++i) {
    const TPlayerEntry& e = l.rTab[i];
    if (!in(e.Nation, 0, kNations) || !in(e.Team, 0, maxsides) ||
        !in(e.TeamPos, 0, MaxPlayers - 1) || !in(e.Side, 0, maxsides) ||
        !in(e.Color, 0, maxsides))
      return false;
  }
  return true;
}

// The meaning of the parameters depends on the kind, so each kind has its own ranges. Kinds
// without a case pass up to CpDediHostID with their parameters unchecked, and higher kinds are
// refused.
bool new_param_ok(const TMyNewParam& m) {
  switch (m.myParamType) {
    case CpMyNation: return in(m.myParam1, 0, kNations);
    case CpMySide:
    case CpMyColor: return in(m.myParam1, 0, maxsides);
    case CpMyTeamAndPos:
      // 255 is accepted as a position besides the real ones, so code that uses it as an index must
      // handle it first.
      return in(m.myParam1, 0, maxsides) && (in(m.myParam2, 0, MaxPlayers - 1) || m.myParam2 == 255);
    // The first value starts at 1 here, while the second may be 0.
    case CpTeams: return in(m.myParam1, 1, maxsides) && in(m.myParam2, 0, maxsides);
    default: return m.myParamType <= CpDediHostID;
  }
}

bool map_params_ok(const TReplyMapParams& m) {
  // Teams count from 1; slot 0 is not checked.
  for (int team = 1; team <= maxsides; ++team)
    if (m.rTeamPositions[team] > maxsides) return false;
  return true;
}

}  // namespace

// ---- Framing ------------------------------------------------------------------

void ZeroPacket(TPacket& p) {
  p.buf.fill(0);
  // An empty body ends right after the header. Builders move AutoTerm on from here.
  p.AutoTerm = kPacketHeader;
}

// Must come after the last change to the packet, as each later write to the body or mode makes the
// checksum wrong. An AutoTerm of 650 gives a length of 642, stored as the bytes 82 02 (hex).
void SetPacketSize(TPacket& p) {
  ZARN_ASSERT(p.AutoTerm >= kPacketHeader && p.AutoTerm <= kPacketWireMax, "PPacket");
  const int length = p.AutoTerm - kPacketHeader;
  p.buf[4] = std::uint8_t(length);
  p.buf[5] = std::uint8_t(length >> 8);
  p.buf[6] = 1;
  // Comes last because the sum covers the length and the fixed byte set just above.
  wr32(p.buf.data(), packet_crc(p, length));
}

// The stated length must match the received size exactly; short and padded datagrams both fail.
// The size tests come first so that the checksum does not run past the buffer on a bad length.
bool ValidPacket(const TPacket& p, int received) {
  const int length = p.length();
  if (length < 0 || received != length + kPacketHeader || received > kPacketWireMax) return false;
  return p.buf[6] == 1 && rd32(p.buf.data()) == packet_crc(p, length);
}

// Copies and checks a received datagram. After a failed checksum p still holds the received bytes,
// so the result decides whether it may be read.
bool ReadDatagram(const std::uint8_t* data, std::size_t size, TPacket& p) {
  ZeroPacket(p);
  // The limit must be tested before the copy, as the size comes from the network.
  if (size < std::size_t(kPacketHeader) || size > std::size_t(kPacketWireMax)) return false;
  std::memcpy(p.buf.data(), data, size);
  p.AutoTerm = int(size);
  return ValidPacket(p, int(size));
}

// ---- Building and reading bodies ------------------------------------------------

void PutEmpty(TPacket& p, std::uint8_t mode) {
  ZeroPacket(p);
  p.buf[7] = mode;
}

// Sends only the used part of the text. A command of 5 characters ends at 17 + 5 = 22.
void PutMyNewCmd(TPacket& p, std::uint32_t id, std::uint32_t time, std::string_view cmd) {
  TMyNewCmd b{};
  b.myID = id;
  b.myTime = time;
  b.myCmdStr.set(cmd);
  PutBody(p, MyNewCmd, b);
  // Set after PutBody so that this shorter end is the one that stands.
  p.AutoTerm = kEnd[MyNewCmd] + b.myCmdStr.len;
}

void PutMyNewParam(TPacket& p, TCPParam kind, std::int32_t id, std::int32_t p1, std::int32_t p2,
                   std::int32_t p3, std::string_view text) {
  TMyNewParam b{};
  b.myParamType = kind;
  b.myParamID = id;
  b.myParam1 = p1;
  b.myParam2 = p2;
  b.myParam3 = p3;
  b.myParamStr.set(text);
  PutBody(p, MyNewParam, b);
  // Same cut as in PutMyNewCmd: 26 plus the text length.
  p.AutoTerm = kEnd[MyNewParam] + b.myParamStr.len;
}

std::string ReceivedCmdText(const TPacket& p) {
  // 255 is the most a one-byte length can state; the real limit is what arrived.
  return received_text(p, int(offsetof(TMyNewCmd, myCmdStr)), 255);
}

std::string ReceivedParamText(const TPacket& p) {
  return received_text(p, int(offsetof(TMyNewParam, myParamStr)), 255);
}

// ---- Tick records -----------------------------------------------------------------

int PutReplyTicks(TPacket& p, std::int32_t first, std::int64_t server_time,
                  const std::vector<TTickRecord>& ticks) {
  // Packs as many whole ticks as fit and returns their number, which may be less than asked for.
  // Only the first tick's number is sent, so the records must be consecutive and in order.
  ZeroPacket(p);
  p.buf[7] = ReplyTicks;
  std::uint8_t* data = p.buf.data() + offsetof(TReplyTicks, rCmdData);
  int used = 0;
  int n = 0;
  for (const TTickRecord& t : ticks) {
    const int len = int(std::min<std::size_t>(t.Msg.size(), 255));
    // An empty tick is a single zero byte without ID and time. A text of 10 characters takes 1 +
    // 10 + 8 = 19 bytes.
    const int need = len == 0 ? 1 : 1 + len + 8;
    // Stops before a record that would not fit whole. The second limit is the largest count
    // rNumCmd can hold in its 16 signed bits.
    if (used + need > kTickDataMax || n == 0x7FFF) break;
    data[used] = std::uint8_t(len);
    if (len > 0) {
      std::memcpy(data + used + 1, t.Msg.data(), std::size_t(len));
      wr32(data + used + 1 + len, t.ID);
      wr32(data + used + 5 + len, t.Time);
    }
    used += need;
    ++n;
  }
  // The count is known only after the loop. The fields are copied bytewise because offsets such as
  // 10 are not aligned for their types.
  const std::int16_t num = std::int16_t(n);
  std::memcpy(p.buf.data() + offsetof(TReplyTicks, rNumCmd), &num, 2);
  std::memcpy(p.buf.data() + offsetof(TReplyTicks, rFirstTick), &first, 4);
  std::memcpy(p.buf.data() + offsetof(TReplyTicks, rServerTime), &server_time, 8);
  // An empty tick and one of 10 characters give 22 + 1 + 19 = 42.
  p.AutoTerm = kEnd[ReplyTicks] + used;
  return n;
}

// Reverses PutReplyTicks. A packet of another mode gives an empty list, and so does a zero or
// negative count.
std::vector<TTickRecord> ReadReplyTicks(const TPacket& p) {
  std::vector<TTickRecord> out;
  if (p.mode() != ReplyTicks) return out;
  std::int16_t num = 0;
  std::memcpy(&num, p.buf.data() + offsetof(TReplyTicks, rNumCmd), 2);
  const std::uint8_t* data = p.buf.data() + offsetof(TReplyTicks, rCmdData);
  // Counts the bytes that arrived after the fixed part, which bound the loop whatever rNumCmd
  // claims.
  const int avail = std::clamp(p.wire_size() - kEnd[ReplyTicks], 0, kPacketWireMax - kEnd[ReplyTicks]);
  int pos = 0;
  for (int i = 0; i < num && pos < avail; ++i) {
    const int len = data[pos];
    TTickRecord t;
    if (len > 0) {
      // A record cut off by the end of the data is dropped with all that follow; the complete ones
      // before it are returned.
      if (pos + 1 + len + 8 > avail) break;
      t.Msg.assign(reinterpret_cast<const char*>(data + pos + 1), std::size_t(len));
      t.ID = rd32(data + pos + 1 + len);
      t.Time = rd32(data + pos + 5 + len);
    }
    pos += len == 0 ? 1 : 1 + len + 8;
    out.push_back(std::move(t));
  }
  return out;
}

// Takes apart a tick that holds several commands. The first is plain text and uses the tick's own
// ID and time. Each further one is a byte 1, four bytes of ID, four of time and its text. An empty
// tick gives no commands.
std::vector<TTickCmd> SplitTickCommands(const TTickRecord& tick) {
  std::vector<TTickCmd> out;
  if (tick.Msg.empty()) return out;
  const std::string& s = tick.Msg;
  std::size_t end = s.find('\1');
  out.push_back({tick.ID, tick.Time, s.substr(0, end)});
  while (end != std::string::npos) {
    const std::size_t at = end + 1;
    // A separator without its full eight bytes ends the list. Exactly eight bytes make a command
    // with empty text.
    if (at + 8 > s.size()) break;
    const auto* b = reinterpret_cast<const std::uint8_t*>(s.data() + at);
    TTickCmd c{rd32(b), rd32(b + 4), {}};
    // The search starts behind ID and time, since those bytes can hold the value 1 themselves: ID
    // 1 is stored as 01 00 00 00. In the text a byte 1 always starts a new command.
    end = s.find('\1', at + 8);
    c.Msg = s.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
    out.push_back(std::move(c));
  }
  return out;
}

// Appends one command in the form SplitTickCommands reads.
std::string JoinTickCommand(std::string_view tick_text, const TTickCmd& more) {
  std::string s(tick_text);
  s += '\1';
  std::uint8_t b[8];
  wr32(b, more.ID);
  wr32(b + 4, more.Time);
  s.append(reinterpret_cast<const char*>(b), 8);
  s += more.Msg;
  // A tick record states its length in one byte. After 250 characters only 4 of the 8 ID and time
  // bytes fit, and SplitTickCommands then leaves the added command out.
  if (s.size() > 255) s.resize(255);
  return s;
}

// ---- Lobby values -------------------------------------------------------------------

bool LobbyValuesValid(const TPacket& p) {
  // The checksum shows only that the bytes arrived as sent; this tests whether the values are in
  // range for later use as indices and states. Modes without a case return true, which means that
  // nothing was tested.
  switch (p.mode()) {
    case ReplyPlayerList: return player_list_ok(p.get<TReplyPlayerList>());
    case ReplyPlayerListUID: return count_ok(p.get<TReplyPlayerListUID>());
    case ReplyPlayerListAvatar: return count_ok(p.get<TReplyPlayerListAvatar>());
    case ReplyConnStatus: return p.get<TReplyConnStatus>().rGameState <= 7;
    case ReplyWaitingFor: return p.get<TReplyWaitingFor>().rState <= 7;
    case AskDropReq: return p.get<TAskDropReq>().myGameState <= 7;
    case ReplyJoin: return p.get<TReplyJoin>().rResult <= JoinDiffPassword;
    case ReplyChatMsg: return p.get<TReplyChatMsg>().rMsg.cType <= MMT_MatchID;
    case MyNewParam: return new_param_ok(p.get<TMyNewParam>());
    case ReplyMapParams: return map_params_ok(p.get<TReplyMapParams>());
    case ServerMigrateParam: return in(p.get<TServerMigrateParam>().rPos, 0, MaxPlayers - 1);
    default: return true;
  }
}

// ---- Addresses -------------------------------------------------------------------------

TWireAddr AddrToWire(const foundation::TWinsockAddr& a) { return a.bytes(); }

// Takes the 16 bytes apart in the layout AddrToWire gives: family, port, address, filler.
foundation::TWinsockAddr AddrFromWire(const TWireAddr& w) {
  foundation::TWinsockAddr a;
  a.ip_family = std::uint16_t(w[0] | (w[1] << 8));
  // Copied without conversion, so the port keeps the byte order it has in the record.
  std::memcpy(&a.ip_port, w.data() + 2, 2);
  std::copy(w.begin() + 4, w.begin() + 8, a.ip_addr.begin());
  std::copy(w.begin() + 8, w.end(), a.ip_zero.begin());
  return a;
}

}  // namespace net
