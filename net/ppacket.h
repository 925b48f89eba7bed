// Game packets: the framing, the body of every packet type, and the checks a
// received datagram passes before anything reads it.
//
// Every datagram is one packet: an 8-byte header, then the body that `Mode`
// selects.  Integers are little-endian; addresses keep the socket layout
// (port and address in network order).  Short strings are a length byte and
// up to N characters in N + 1 bytes (`TShortStr<N>`).
//
//   offset  size  field
//   0       4     _CRC32       CRC-32 of bytes 4 .. end
//   4       2     _Length      bytes after the header (wire size - 8)
//   6       1     _SubVersion  always 1
//   7       1     Mode         packet type 0..40
//   8       ..    body         at most 650 bytes
//
// In memory a packet is the 659-byte wire area plus `AutoTerm`, the offset
// of the first byte not sent.  A fixed-size body ends at its `Term` member
// (not sent); a variable one after its last string character.
//
// Each body below is a packed record whose members sit at their wire
// offsets (header included); `kPacketTypes` lists all 41 types with their
// end offsets, and static_asserts in ppacket.cpp tie the two together.
//
// Received bytes are never trusted: strings are cut to their field and to
// the datagram, tick records stop at the end of the datagram, and
// `LobbyValuesValid` refuses lists longer than 12 entries and lobby values
// outside the tables they index (nation 0..3, team, side, colour and map
// team 0..8, team position 0..11, game states 0..7).
#pragma once

#include "foundation/winsockaddr.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace net {

static_assert(std::endian::native == std::endian::little, "packet records are little-endian");

constexpr std::int32_t ProtocolVersion = 124;
constexpr int MaxPlayers = 12;
constexpr int maxsides = 8;
constexpr int MaxMapParams = 60;
constexpr std::uint32_t CLPrefixMask = 0xF0000000u;
constexpr std::uint16_t SocketNumber = 27963;

constexpr int kPacketHeader = 8;
constexpr int kPacketWireMax = 658;   // largest datagram sent or accepted
constexpr int kPacketArea = 659;      // wire area of the in-memory packet
constexpr int kPacketBuffer = 663;    // the in-memory packet with its end pointer
constexpr int kTickDataMax = 350;     // tick record bytes in one ReplyTicks

// Join answers (TMultiJoinRes).
enum TMultiJoinRes : std::uint8_t {
  JoinOk, JoinFull, JoinLocked, JoinGameRunning, JoinNoResponse, JoinDiffVersion,
  JoinDiffMod, JoinDiffModVersion, JoinDiffModCRC, JoinDiffPCRC, JoinDiffPassword,
};

// Parameter kinds of MyNewParam (TCPParam).
enum TCPParam : std::uint8_t {
  CpMyName, CpMyNation, CpMySide, CpMyTeamAndPos, CpMyTeamName, CpMyColor, CpMyHandicap,
  CpMyLocked, CpMyReady, CpTeams, CpMap, CpMapParam, CpServerLocked, CpKickPlayer,
  CpAddComputer, CPSID, CpClanbaseUsed, CPAVATAR, CpMyIsSpec, CPSTEAMID, CpSettings,
  CpBuildingRestrictions, CpTechRestrictions, CpDediHostID,
};

// Chat line kinds (TMultiMsgType).
enum TMultiMsgType : std::uint8_t {
  MMT_UserMsg, MMT_PlayerJoined, MMT_PlayerLeft, MMT_PlayerKick, MMT_PlayerTimeout,
  MMT_PlayerDrop, MMT_ServerRelocated, MMT_MatchID,
};

// Packet types (Mode).  21, 23, 30, 31 and 40 are never sent; their numbers
// stay taken.
enum TPacketMode : std::uint8_t {
  AskGenericStatus, ReplyGenericStatus, AskConnStatus, ReplyConnStatus, AskJoin, ReplyJoin,
  AskServerInfo, ReplyServerInfo, AskPlayerList, ReplyPlayerList, AskMapParams,
  ReplyMapParams, AskTicks, ReplyTicks, AskChatMsg, ReplyChatMsg, ReplyWaitingFor,
  ReplyServerQuit, AskLeave, AskStartGame, AskDropReq, MyNewParams, MyNewParam,
  MyNewMapProp, MyNewChatMsg, MyNewCmd, MySpeedChange, MyMigrateStatus, ServerMigrateParam,
  MyMigrateVote, AskMigrateFinish, ReplyMigrateFinish, ReplyServerLost, ReplyPaused,
  ReplyPlayerListUID, AskPlayerListUID, ReplyPlayerListAvatar, AskPlayerListAvatar,
  AskGenericStatusMS, ReplyGenericStatusMS, DTP,
};
constexpr int kPacketTypeCount = 41;

// One packet type: its number, name, the offset its body ends at (for a
// variable body, the end with an empty string or no tick data) and whether
// the body is variable.
struct TPacketDesc {
  std::uint8_t mode;
  const char* name;
  std::int16_t end;
  bool variable;
};
extern const std::array<TPacketDesc, kPacketTypeCount> kPacketTypes;

#pragma pack(push, 1)

// string[N]: a length byte and N characters.
template <int N>
struct TShortStr {
  std::uint8_t len = 0;
  char ch[N] = {};

  // The text, cut to the field.
  std::string str() const { return std::string(ch, len < N ? len : N); }
  // Stores up to N characters; the rest of the field stays zero.
  void set(std::string_view s) {
    std::memset(ch, 0, N);
    len = static_cast<std::uint8_t>(s.size() < std::size_t(N) ? s.size() : std::size_t(N));
    if (len != 0) std::memcpy(ch, s.data(), len);  // an empty view may have no data
  }
};

using TWireAddr = std::array<std::uint8_t, 16>;  // TWinsockAddr as stored
using TPlayerName = TShortStr<20>;

struct THeader {
  std::uint32_t _CRC32;
  std::int16_t _Length;
  std::uint8_t _SubVersion;
  std::uint8_t Mode;
};

struct TChatMsg {
  std::uint8_t cType;  // TMultiMsgType
  std::uint8_t pad[3];
  std::int32_t cParam1;
  std::int32_t cParam2;
  TShortStr<127> cMsg;
};

struct TPlayerEntry {
  TWireAddr Addr;
  TPlayerName Name;
  std::uint16_t PLID;
  std::int8_t Nation, Team, TeamPos, Side, Color, Handicap;
  std::uint8_t Locked, Ready, IsComp;
  std::uint8_t Settings[4];
  std::uint8_t IsDediHost;
};

struct TIdentityEntry {
  TShortStr<32> SID;
  std::uint32_t UID;
};

struct TAvatarEntry {
  std::uint8_t Avatar[14];
  std::uint8_t AvatarSex;
  std::uint8_t IsSpec, IsDedi;
};

// Bodies.  Booleans are bytes (0 or 1 when sent by this system).
struct TEmptyBody { THeader h; std::uint8_t Term; };

struct TReplyGenericStatus {
  THeader h;
  std::int32_t rGameVer;
  std::uint8_t rNumPl, rMaxPl;
  TShortStr<20> rServerName;
  std::int32_t rUniqueID;
  std::uint8_t rHasPassword, rIsDedi;
  TShortStr<20> rModDir;
  TShortStr<10> rModVer;
  std::int32_t rPort;
  TShortStr<40> rMapName;
  TShortStr<20> rUsername;
  TShortStr<20> rVer;
  std::uint8_t Term;
};

struct TAskConnStatus {
  THeader h;
  std::int32_t myNM, myMap, myLastOkTeam;
  std::uint8_t myLoaded, myTeamReady, myOkToServQuit;
  std::int32_t myQLen;
  std::uint8_t Term;
};

struct TReplyConnStatus {
  THeader h;
  std::uint8_t rJoined;
  std::uint8_t rGameState;  // TGameState
  std::int32_t rNMVersion, rMapVersion, rTickLength;
  std::uint16_t rAliveMask;
  std::int32_t rLastParamID, rMsgsOnServer, rMsgsFromClientCount;
  std::uint8_t rPaused;
  std::uint32_t rKQSMatchID, rKQNMatchID;
  std::uint8_t Term;
};

struct TAskJoin {
  THeader h;
  std::int32_t myVersion;
  TPlayerName myName;
  TWireAddr myYourAddr;
  std::uint8_t myIAMServer;
  TShortStr<20> myCurrentMod;
  float myModVersion;
  std::int32_t myModCRC, myPCRC;
  TShortStr<25> myPassword;
  std::uint8_t myIsDEV;
  std::uint8_t Term;
};

struct TReplyJoin {
  THeader h;
  std::uint8_t rResult;  // TMultiJoinRes
  TShortStr<20> ServerMod;
  std::uint8_t Term;
};

struct TReplyServerInfo { THeader h; TShortStr<255> rDetails; std::uint8_t Term; };

struct TReplyPlayerList {
  THeader h;
  std::int32_t rVersion;
  std::int8_t rCount, rYourPos;
  TPlayerEntry rTab[MaxPlayers];
  std::uint8_t Term;
};

struct TReplyMapParams {
  THeader h;
  std::int32_t rMapVersion;
  TShortStr<128> rMapName;
  std::int32_t rRndSeed, rGameType, rPeopleNum;
  std::uint8_t rServerLocked;
  std::int8_t rMapParamsCount;  // written 0, not read
  std::int8_t rMapParams[MaxMapParams];
  std::uint8_t rTeamPositions[maxsides + 1];  // 1..8; 0 unused
  std::uint8_t rClanbaseUsed;
  TShortStr<52> rBudRestrictions;
  TShortStr<52> rTechRestrictions;
  std::uint8_t Term;
};

struct TAskTicks { THeader h; std::int32_t myLastTick; std::uint8_t Term; };

// Variable: ends after the tick data.
struct TReplyTicks {
  THeader h;
  std::int16_t rNumCmd;      // ticks in the packet
  std::int32_t rFirstTick;
  std::int64_t rServerTime;  // sender's clock, not read
  std::uint8_t rCmdData[401];
};

struct TAskChatMsg { THeader h; std::int32_t MyMsgCount; std::uint8_t Term; };
struct TReplyChatMsg { THeader h; std::int32_t rID; TChatMsg rMsg; std::uint8_t Term; };

struct TReplyWaitingFor {
  THeader h;
  std::uint8_t rState;  // TGameState
  std::uint8_t rTab[MaxPlayers];
  std::uint8_t Term;
};

struct TAskStartGame { THeader h; std::uint8_t myPseudo; std::uint8_t Term; };
struct TAskDropReq { THeader h; std::uint8_t myGameState; std::uint8_t Term; };

struct TMyNewParams {
  THeader h;
  std::int32_t myParamsID;
  std::int8_t mySide, myTeam, myTeamPos, myNation;
  std::uint8_t myPlayerReady;
  TPlayerName myPlayerName;
  std::uint8_t Term;
};

// Variable: ends after the last character of myParamStr.
struct TMyNewParam {
  THeader h;
  std::uint8_t myParamType;  // TCPParam
  std::int32_t myParamID, myParam1, myParam2, myParam3;
  TShortStr<255> myParamStr;
};

struct TMyNewChatMsg { THeader h; std::int32_t myID; TShortStr<127> myMsg; std::uint8_t Term; };

// Variable: ends after the last character of myCmdStr.
struct TMyNewCmd {
  THeader h;
  std::uint32_t myID;  // prefix (position + 1) in the top four bits, sequence below
  std::uint32_t myTime;
  TShortStr<255> myCmdStr;
};

struct TMySpeedChange { THeader h; std::int8_t myReqSpeed; std::uint8_t Term; };

struct TMyMigrateStatus {
  THeader h;
  std::int32_t myLastAddedTick, myLastMsgsFromClientCount, myMsgsToClientCount;
  std::uint8_t Term;
};

struct TServerMigrateParam {
  THeader h;
  std::int32_t rPos, rSeeCount, rTickCount;
  std::uint8_t Term;
};

struct TMyMigrateVote { THeader h; std::int32_t myVote; std::uint8_t Term; };
struct TReplyPaused { THeader h; std::uint8_t rPaused; std::uint8_t Term; };

struct TReplyPlayerListUID {
  THeader h;
  std::int32_t rVersion;
  std::int8_t rCount;
  TIdentityEntry rTab[MaxPlayers];
  std::uint8_t Term;
};

struct TReplyPlayerListAvatar {
  THeader h;
  std::int32_t rVersion;
  std::int8_t rCount;
  TAvatarEntry rTab[MaxPlayers];
  std::uint8_t Term;
};

struct TAskGenericStatusMS { THeader h; std::uint32_t SendTime; std::uint8_t Term; };

struct TReplyGenericStatusMS {
  THeader h;
  std::int32_t rGameVer;
  std::uint8_t rNumPl, rMaxPl;
  TShortStr<20> rServerName;
  std::int32_t rUniqueID;
  std::uint8_t rHasPassword, rIsDedi;
  TShortStr<20> rModDir;
  TShortStr<10> rModVer;
  TShortStr<40> rMapName;
  TShortStr<20> rUsername;
  std::uint32_t rSendTime;
  TShortStr<20> rVer;
  std::uint8_t Term;
};

#pragma pack(pop)

// The packet as it is built and received.
struct TPacket {
  std::array<std::uint8_t, kPacketArea> buf{};
  int AutoTerm = kPacketHeader;  // offset of the first byte not sent

  std::uint8_t mode() const { return buf[7]; }
  std::int16_t length() const { return std::int16_t(buf[4] | (buf[5] << 8)); }
  int wire_size() const { return length() + kPacketHeader; }

  // The body as a record (a copy; the buffer has no alignment).
  template <class B>
  B get() const {
    static_assert(sizeof(B) <= kPacketArea);
    B b;
    std::memcpy(&b, buf.data(), sizeof(B));
    return b;
  }
};

// Clears the buffer; the packet ends after its header.
void ZeroPacket(TPacket& p);

// Sets _Length from AutoTerm, _SubVersion 1 and the CRC.  An AutoTerm outside
// 8 .. 658 fails the module's assertion.
void SetPacketSize(TPacket& p);

// Whether a received packet of `received` bytes has the right length,
// sub-version and CRC.
bool ValidPacket(const TPacket& p, int received);

// Zeroes `p`, copies the datagram and checks it: false for a datagram longer
// than a packet can be, or one that is not a valid packet.
bool ReadDatagram(const std::uint8_t* data, std::size_t size, TPacket& p);

// Builds a packet from its body record: the header of `body` is
// overwritten, the packet ends at the body's Term (a variable body's sender
// sets AutoTerm after the string).
template <class B>
void PutBody(TPacket& p, std::uint8_t mode, const B& body) {
  ZeroPacket(p);
  std::memcpy(p.buf.data(), &body, sizeof(B));
  std::memset(p.buf.data(), 0, sizeof(THeader));
  p.buf[7] = mode;
  p.AutoTerm = int(sizeof(B) - 1);
}

// The empty packets (no body).
void PutEmpty(TPacket& p, std::uint8_t mode);

// The variable packets, built from their fields.
void PutMyNewCmd(TPacket& p, std::uint32_t id, std::uint32_t time, std::string_view cmd);
void PutMyNewParam(TPacket& p, TCPParam kind, std::int32_t id, std::int32_t p1, std::int32_t p2,
                   std::int32_t p3, std::string_view text);

// Reads the string of a received variable packet (MyNewCmd, MyNewParam): its
// length is cut to the field and to the bytes the datagram carries.
std::string ReceivedCmdText(const TPacket& p);
std::string ReceivedParamText(const TPacket& p);

// One tick in ReplyTicks: no commands when Msg is empty, otherwise the tick's
// command text (first text, then for every further command the byte 1, its
// id, its time and its text) and the id and time of its first command.
struct TTickRecord {
  std::string Msg;
  std::uint32_t ID = 0;
  std::uint32_t Time = 0;
  bool operator==(const TTickRecord&) const = default;
};

// One command of a tick.
struct TTickCmd {
  std::uint32_t ID = 0;
  std::uint32_t Time = 0;
  std::string Msg;
  bool operator==(const TTickCmd&) const = default;
};

// Builds a ReplyTicks from `first` on: writes the records in order while
// they fit in 350 bytes and returns how many were written.
int PutReplyTicks(TPacket& p, std::int32_t first, std::int64_t server_time,
                  const std::vector<TTickRecord>& ticks);

// Reads the tick records of a received ReplyTicks: at most rNumCmd, and
// never past the end of the datagram; a record cut off by the end is left
// out, as is everything after it.
std::vector<TTickRecord> ReadReplyTicks(const TPacket& p);

// The commands of one tick record; a further command cut off inside its id
// or time ends the list.
std::vector<TTickCmd> SplitTickCommands(const TTickRecord& tick);
// The tick text that SplitTickCommands reads back (cut at 255 characters).
std::string JoinTickCommand(std::string_view tick_text, const TTickCmd& more);

// Whether the lobby values of a received packet lie in range: list counts
// 0..12, the asker's position inside the list, nation 0..3, team, side,
// colour and a team's map team 0..8 (0 = none or random), team position
// 0..11 (MyNewParam's may also be 255, "first free"), the migration
// position 0..11, game states 0..7, join results 0..10, parameter kinds
// 0..23.  Packets of other types always pass.
bool LobbyValuesValid(const TPacket& p);

// The address as stored in a packet, and back.
TWireAddr AddrToWire(const foundation::TWinsockAddr& a);
foundation::TWinsockAddr AddrFromWire(const TWireAddr& w);

}  // namespace net
