// Joining a server, the status poll, the LAN server list and the lobby timer.
#include "net/multi.h"

#include "foundation/globaldec.h"
#include "foundation/plang.h"
#include "frontend/game_scroll.h"
#include "frontend/multi_tick.h"
#include "net/clanbase.h"
#include "world/udatstr.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace net {

namespace {

constexpr std::uint32_t kJoinRetryMs = 200;
constexpr std::uint32_t kServerItemLifeMs = 2000;
constexpr std::uint32_t kChatLostMs = 10000;
constexpr std::uint32_t kChatWaitMs = 4000;

// The address with its last dotted part hidden.
std::u16string hidden_address(const TWinsockAddr& a) {
  std::string s = NetAddrToString(a, false);
  const auto dot = s.rfind('.');
  if (dot != std::string::npos) s = s.substr(0, dot + 1) + "***";
  return foundation::cp1252_to_utf16(s);
}

bool game_starting(TGameState s) { return s == TGameState::Load || s == TGameState::Game; }

}  // namespace

// One pass of the join loop: repeats the request when it is due and sets gave_up once the tries
// are used up. It holds JoinMutex throughout, so the caller must not.
void TMulti::join_idle(bool& gave_up) {
  const std::uint32_t now = Now();
  std::lock_guard<TMutex> g(JoinMutex);
  // A time of 0 means that nothing was sent yet, so the first pass sends at once.
  if (LastJoinReqTime == 0 || now - LastJoinReqTime > kJoinRetryMs) {
    // A clock reading of exactly 0 is stored as 1 to keep it apart from that mark.
    LastJoinReqTime = now == 0 ? 1 : now;
    // Counted down before the test, so a start value of 20 gives 19 requests and the twentieth
    // turn gives up, about four seconds after the first.
    --JoinRetriesLeft;
    if (JoinRetriesLeft > 0) {
      TPacket p = JoinPacket;
      send(JoinThisServer, p);
    } else {
      gave_up = true;
    }
  }
}

// Blocks until the server answers, the tries run out or the session is joined. The reply arrives
// through on_reply_join, which shares the Join fields with this method under JoinMutex. True means
// joined, or that a switch to the server's mod was started.
bool TMulti::JoinServer(const TWinsockAddr& addr, bool as_host) {
  _IAMServer = as_host;
  if (OffLine || FJoined) return false;

  TAskJoin aj{};
  aj.myVersion = ProtocolVersion;
  aj.myName.set(MyName);
  aj.myYourAddr = AddrToWire(addr);
  aj.myIAMServer = as_host;
  // Must follow AddrToWire, because the hook changes the wire address that it filled.
  if (as_host && Server.SignHostJoin) Server.SignHostJoin(aj.myYourAddr);
  aj.myCurrentMod.set(foundation::UseMod ? foundation::ModDir : std::string());
  aj.myModVersion = foundation::ModVersion;
  aj.myModCRC = foundation::ModCRC;
  aj.myPCRC = foundation::PCRC;
  aj.myPassword.set(JoinPassword);
  aj.myIsDEV = 0;
  {
    // The reset is one locked step: on_reply_join then sees either no join in progress or the
    // complete new one, with the old result already cleared.
    std::lock_guard<TMutex> g(JoinMutex);
    JoinEnabled = true;
    JoinRes = JoinNoResponse;
    JoinServerMod.clear();
    // A host waits practically without limit for its own server; GameZoneDoJoin allows roughly 30
    // seconds.
    JoinRetriesLeft = as_host ? 1000000 : (GameZoneDoJoin ? 150 : 20);
    JoinThisServer = addr;
    PutBody(JoinPacket, AskJoin, aj);
    LastJoinReqTime = 0;
  }
  SetStatus(foundation::LangGetString(883));

  bool gave_up = false;
  auto idle = [&] {
    // join_idle takes and releases JoinMutex itself, so it has to run before the lock below.
    join_idle(gave_up);
    std::lock_guard<TMutex> g(JoinMutex);
    return JoinRes != JoinNoResponse || FJoined || gave_up;
  };
  const std::u16string text = u"Connecting to: " + hidden_address(addr);
  if (Hooks.JoinDialog) {
    Hooks.JoinDialog(text, idle);
  } else {
    while (!idle()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  TMultiJoinRes res;
  std::string mod;
  {
    std::lock_guard<TMutex> g(JoinMutex);
    // From here on a late answer is ignored, and the result copied below stays final.
    JoinEnabled = false;
    res = JoinRes;
    mod = JoinServerMod;
  }
  // Tested before the result: on_reply_join sets FJoined first and JoinRes afterwards, so the loop
  // can end while JoinRes still reads JoinNoResponse.
  if (FJoined) {
    SetStatus(u"");
    SendSteamID();
    return true;
  }
  if (res == JoinDiffMod) {
    // The server's folder name becomes a path and a restart: only a plain
    // folder name (or none, the game without mod) is followed.
    const bool plain = mod.empty() || AcceptableServerMod(mod);
    const bool installed = mod.empty() || (Hooks.ModInstalled && Hooks.ModInstalled(mod));
    if (plain && installed && Hooks.ModChangeJoin) {
      lua("FROMKQ_MULTIPLAYER_MODCHANGE();");
      // Remembered for the join that follows the switch; this call itself has not joined anything.
      Multi_ServerToJoin = addr;
      Hooks.ModChangeJoin(mod);
      return true;
    }
  }
  join_failed_status(res, mod);
  return false;
}

void TMulti::join_failed_status(TMultiJoinRes res, const std::string& mod) {
  (void)mod;
  switch (res) {
    case JoinFull: SetStatus(foundation::LangGetString(879)); break;
    case JoinLocked: SetStatus(foundation::LangGetString(880)); break;
    case JoinGameRunning: SetStatus(foundation::LangGetString(881)); break;
    case JoinDiffVersion: SetStatus(foundation::LangGetString(884)); break;
    case JoinDiffMod:
    case JoinDiffModVersion: SetStatus(foundation::LangGetString(1021)); break;
    case JoinDiffModCRC: SetStatus(foundation::LangGetString(1023)); break;
    case JoinDiffPCRC: SetStatus(u"Error: zarn dll different"); break;
    case JoinDiffPassword: SetStatus(foundation::LangGetString(1039)); break;
    // Also taken when no answer came; it is the text already shown while connecting.
    default: SetStatus(foundation::LangGetString(883)); break;
  }
}

void TMulti::on_reply_join(const TWinsockAddr& from, const TPacket& p) {
  const auto r = p.get<TReplyJoin>();
  {
    std::lock_guard<TMutex> g(JoinMutex);
    // Only the server being joined answers a join.
    if (!JoinEnabled || !CompareWSA(from, JoinThisServer)) return;
  }
  // JoinMutex is free during this block, and JoinRes is written only after it, so a waiting
  // JoinServer that sees JoinOk finds the server address and times already set.
  if (r.rResult == JoinOk) {
    SetServerAddress(from);
    SetJoined(true);
    // A joining client starts without match ids and takes them from the status replies; a host
    // keeps those it has.
    if (!_IAMServer) {
      StatsGameLaunched = 0;
      std::lock_guard<TMutex> g(PlayersMutex);
      world::MultiDef.KQSGameID = world::MultiDef.KQNGameID = 0;
    }
    // Without a fresh time, lobby_timer would measure from an old reply and could end the new
    // session at once.
    LastReplyConnStatus = Now();
    LastServerResponse = Now();
  }
  std::lock_guard<TMutex> g(JoinMutex);
  JoinRes = TMultiJoinRes(r.rResult);
  JoinServerMod = r.ServerMod.str();
}

// ---- Status poll -------------------------------------------------------------------------

void TMulti::SendAskConnStatus() {
  TAskConnStatus a{};
  {
    // The counts and version numbers are read together under CommandsMutex; the packet is sent
    // after it is released.
    std::lock_guard<TMutex> c(CommandsMutex);
    NextAskConnStatus = Now() + 1000;
    a.myNM = NMVersion;
    a.myMap = MapVersion;
    a.myLastOkTeam = LastOkTeam;
    a.myLoaded = Loaded;
    a.myTeamReady = TeamReady;
    a.myOkToServQuit = ServerLost;
    a.myQLen = Commands.Count();
  }
  TPacket p;
  PutBody(p, AskConnStatus, a);
  send_server(p);
}

// The poll's reply drives the room: it carries version numbers and counts, and whatever is behind
// here is asked for in separate packets.
void TMulti::on_conn_status(const TPacket& p) {
  const auto r = p.get<TReplyConnStatus>();
  // StatsGameLaunched goes from 0 to 1 when a match id first arrives and to 2 when the game starts
  // loading. From 2 on, the ids are frozen, so later replies cannot change those of the running
  // match.
  if (StatsGameLaunched < 2) {
    // A hosting process's server reads these ids from the same record:
    // written only when they change.
    std::lock_guard<TMutex> g(PlayersMutex);
    if (world::MultiDef.KQSGameID != r.rKQSMatchID) world::MultiDef.KQSGameID = r.rKQSMatchID;
    if (world::MultiDef.KQNGameID != r.rKQNMatchID) world::MultiDef.KQNGameID = r.rKQNMatchID;
    if (StatsGameLaunched == 0 && (r.rKQSMatchID != 0 || r.rKQNMatchID != 0)) StatsGameLaunched = 1;
  }
  if (!r.rJoined) {
    LastReplyConnStatus = 0;
    SetJoined(false);
    lua("FROMKQ_MULTIROOM_CONNSTATUS_NOTJOINED();");
    return;
  }
  LastReplyConnStatus = Now();
  bool empty;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    empty = world::MultiDef.PlayerCount <= 0;
  }
  // The three requests go together, since names, ids and avatars arrive in separate replies. An
  // empty list is asked for again even when the version matches.
  if (NMVersion < r.rNMVersion || empty) {
    send_empty_to_server(AskPlayerList);
    send_empty_to_server(AskPlayerListUID);
    send_empty_to_server(AskPlayerListAvatar);
  }
  if (MapVersion < r.rMapVersion || empty) send_empty_to_server(AskMapParams);
  {
    std::lock_guard<TMutex> m(MsgsMutex);
    // The count held here is also the ID of the next message wanted, because on_chat appends in
    // order.
    if (std::int32_t(MsgsFromServer.size()) < r.rMsgsOnServer) {
      TAskChatMsg a{};
      a.MyMsgCount = std::int32_t(MsgsFromServer.size());
      TPacket q;
      PutBody(q, AskChatMsg, a);
      send_server(q);
    }
    // Tells resend_chat how many of our own messages the server already has.
    LastMsgsFromClientCount = r.rMsgsFromClientCount;
  }
  frontend::MultiPaused = r.rPaused != 0;
  const auto now_state = TGameState(r.rGameState);
  // True only on the step from the room into Load or Game, so it must be tested before GameState
  // is overwritten below.
  if (!game_starting(GameState) && game_starting(now_state) && foundation::multi_running) {
    bool ladder;
    {
      std::lock_guard<TMutex> g(PlayersMutex);
      ladder = world::MultiDef.ClanbaseUsed;
    }
    if (ladder) ClanbaseStarted = true;
  }
  GameState = now_state;
  if (StatsGameLaunched == 1 && game_starting(now_state)) StatsGameLaunched = 2;
  frontend::MultiTickLength = r.rTickLength;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    // Bit i stands for player i: a mask of 5 marks players 0 and 2 alive and the others not.
    for (int i = 0; i < MaxPlayers; ++i) world::MultiDef.Players[i].Alive = (r.rAliveMask >> i) & 1;
  }
  std::lock_guard<TMutex> q(ParamsMutex);
  // ChangeParam queues rising IDs, so the confirmed ones are at the front: with 4, 5 and 6 queued
  // and 5 confirmed, only 6 is kept for resending.
  auto confirmed = std::find_if(ParamsQ.begin(), ParamsQ.end(), [&](const TPacket& x) {
    return x.get<TMyNewParam>().myParamID > r.rLastParamID;
  });
  ParamsQ.erase(ParamsQ.begin(), confirmed);
}

// ---- Server list -------------------------------------------------------------------------

void TMulti::RefreshServerList() {
  if (OffLine || !Client) return;
  TPacket p;
  PutEmpty(p, AskGenericStatus);
  // One query to the LAN address; each server that answers enters the list through
  // on_generic_status.
  send(LanQueryAddr, p);
}

void TMulti::QueryServerInfo(const TWinsockAddr& addr) {
  if (!Client) return;
  TPacket p;
  PutEmpty(p, AskServerInfo);
  send(addr, p);
}

void TMulti::on_generic_status(const TWinsockAddr& from, const TPacket& p) {
  const auto r = p.get<TReplyGenericStatus>();
  std::lock_guard<TMutex> g(ServersMutex);
  // The address is the key, so a repeated answer refreshes its entry instead of adding another.
  auto it = std::find_if(Servers.begin(), Servers.end(),
                         [&](const TServerItem& s) { return CompareWSA(s.Addr, from); });
  if (it == Servers.end()) {
    Servers.push_back({});
    it = Servers.end() - 1;
    it->Addr = from;
  }
  it->NumPl = r.rNumPl;
  it->MaxPl = r.rMaxPl;
  it->ServerName = r.rServerName.str();
  it->UniqueID = r.rUniqueID;
  it->HasPassword = r.rHasPassword != 0;
  it->IsDedi = r.rIsDedi != 0;
  it->ModDir = r.rModDir.str();
  it->ModVer = r.rModVer.str();
  it->ProtocolVersion = r.rGameVer;
  it->ReplyTime = it->SentTime = 0;
  // These fields count only from the given protocol versions on: a server of version 103 gets
  // empty texts, one of 110 a map and host name but no version text.
  it->MapName = r.rGameVer >= 104 ? r.rMapName.str() : std::string();
  it->Host = r.rGameVer >= 104 ? r.rUsername.str() : std::string();
  it->Ver = r.rGameVer >= 118 ? r.rVer.str() : std::string();
  // Each answer renews the entry; one that stays silent for two seconds is removed by
  // server_list_upkeep.
  it->ExpireTime = Now() + kServerItemLifeMs;
}

void TMulti::on_server_info(const TWinsockAddr& from, const TPacket& p) {
  const auto r = p.get<TReplyServerInfo>();
  std::lock_guard<TMutex> g(ServersMutex);
  LastServerInfo = r.rDetails.str();
  LastServerInfoAddr = from;
  LastServerInfoFresh = true;
}

void TMulti::server_list_upkeep() {
  const std::uint32_t now = Now();
  std::lock_guard<TMutex> g(ServersMutex);
  // The signed difference survives a clock wrap: with now at 5 and an expiry of 0xFFFFFFF0 it is
  // 21, so the entry goes.
  std::erase_if(Servers, [&](const TServerItem& s) { return std::int32_t(now - s.ExpireTime) >= 0; });
  if (Servers.empty()) LastServerInfo.clear();
}

// ---- Lobby timer -------------------------------------------------------------------------

void TMulti::StartGame(bool pseudo) {
  if (!IAMServer()) return;
  // Only records the wish, and only on the host; lobby_timer sends the request.
  RequestedGameStart = true;
  RequestedGameStartPS = pseudo;
  NextAskConnStatus = 0;
  if (Client) Client->ForceTimeout();
}

void TMulti::lobby_timer() {
  const std::uint32_t since = Now() - LastReplyConnStatus;
  // Silence has two limits: past 4 seconds the room only shows that it waits, past 10 seconds the
  // session is given up and nothing more is sent on this pass.
  if (since > kChatLostMs) {
    ChatConnLost = true;
    SetJoined(false);
    lua("FROMKQ_MULTIROOM_TIMEOUT();");
    return;
  }
  ChatWaitForServer = since > kChatWaitMs;
  server_list_upkeep();
  resend_params();
  // The flag is not cleared here, so the request is repeated on every pass while it stands, which
  // covers a lost packet.
  if (IAMServer() && RequestedGameStart) {
    TAskStartGame a{};
    a.myPseudo = RequestedGameStartPS;
    TPacket p;
    PutBody(p, AskStartGame, a);
    send_server(p);
    bool ladder;
    {
      std::lock_guard<TMutex> g(PlayersMutex);
      ladder = world::MultiDef.ClanbaseUsed;
    }
    if (ladder) ClanbaseStarted = true;
    // Asks for the status straight away, since the new game state arrives only with that reply.
    SendAskConnStatus();
  }
}

}  // namespace net
