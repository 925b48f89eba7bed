/*
 * Runs the host's side of a multiplayer session over datagrams: joining, the lobby, the wait for
 * loading and the switch into play. A datagram enters at OnPacket, which checks it, takes Lock and
 * keeps sender and packet in FromAddr and FromP; dispatch then finds the sender's entry and picks
 * a handler by GameState. The timer works on the same state through timer_locked, also under Lock.
 * Handlers answer by filling a body record and passing it through PutBody to send_to. A game
 * starts only once every client has reported the current NMVersion and MapVersion.
 */
#include "net/pserver.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/text.h"
#include "platform/time.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace net {

// Filled only after a successful Start and emptied by ServerStop; null is read below as no server
// running.
std::unique_ptr<TServer> ServerThread;
TWinsockAddr _ServerAddr;
std::uint16_t SrvP1 = 0;

namespace {

// The period of a timer that only TimerStep drives.
constexpr std::uint32_t kManualPeriod = 3600u * 1000u;

// A name filled once from the options for the rest of the program's life.
std::mutex g_name_lock;
std::string g_filled_server_name;

// The address is in network order, so byte 0 is the first octet and the whole 127.x.x.x range
// matches.
bool loopback(const TWinsockAddr& a) { return a.ip_family == 2 && a.ip_addr[0] == 127; }

using TClientList = std::vector<std::unique_ptr<TClientInfo>>;

// Calls f(entry, record, is computer) for the entries of a player list:
// clients first, then computers, at most twelve.
template <class F>
void each_entry(const TClientList& clients, const TClientList& computers, F f) {
  // The index runs on across both lists: with 3 clients and 2 computers, the computers get 3 and
  // 4. The player lists and the alive mask all number players this way.
  int i = 0;
  for (const TClientList* list : {&clients, &computers})
    for (const auto& c : *list) {
      // Callers use the index for tables of MaxPlayers rows, so it must stay below 12.
      if (i >= MaxPlayers) return;
      f(i++, *c, list == &computers);
    }
}

}  // namespace

// Bytes 0..7 hold family, port and IP and stay as they are; the token travels in the eight padding
// bytes after them.
void SetHostToken(TWireAddr& your_addr, std::uint64_t token) {
  std::memcpy(your_addr.data() + 8, &token, 8);
}

std::uint64_t GetHostToken(const TWireAddr& your_addr) {
  std::uint64_t t = 0;
  std::memcpy(&t, your_addr.data() + 8, 8);
  return t;
}

// The option wins over the profile name, which also serves when GameOpt is null or the option is
// empty. The result is UTF-8, so callers convert it where a packet needs cp1252.
std::string GetFinalMultiName() {
  std::u16string name;
  if (foundation::GameOpt) name = foundation::GameOpt->ReadWideString("MultiPlayerName", u"");
  if (name.empty()) name = world::Profile2();
  return foundation::utf16_to_utf8(name);
}

// ---- Life ------------------------------------------------------------------------

TServer::TServer() {
  std::random_device rd;
  host_token_ = (std::uint64_t(rd()) << 32) ^ rd();
  // An address with zeroed padding reads back as token 0, so 0 must never be a server's token.
  if (host_token_ == 0) host_token_ = 1;
}

// ShutDown runs here, while the members of TServer still exist.
TServer::~TServer() { ShutDown(); }

// Milliseconds cut to 32 bits wrap after about 49.7 days, so compare two times by their unsigned
// difference, not by size.
std::uint32_t TServer::Now() const {
  return std::uint32_t(options_.clock ? options_.clock() : platform::tick_count_ms());
}

bool TServer::Start(const TServerOptions& options) {
  // The options are stored before Create because Now and CustomInit depend on them.
  options_ = options;
  Dedicated = options.dedicated;
  // Set apart from the timer's own period: with manual_timer the timer gets one hour, while
  // clients are still told a tick length based on InitialServerDelay.
  period_ = InitialServerDelay;
  Create(options.fixed_port, options.manual_timer ? kManualPeriod : InitialServerDelay,
         options.start_disabled, options.port);
  return !ErrNoProto;
}

void TServer::CustomInit() {
  std::lock_guard<std::mutex> g(Lock);
  Clients.clear();
  Computers.clear();
  FirstTick = LastTick = 0;
  Ticks.Clear();
  std::mt19937 rng(Now() ^ std::uint32_t(host_token_));
  // The seed also goes out as rUniqueID in both generic status replies.
  MapRandSeed = std::int32_t(rng());
  MapVersion = 1;
  MapGameType = 1;
  GameState = TGameState::ChatRoom;
  SyncPauseTime = 0;
  // 52 bytes fill the wire field exactly. The first two hold 400 with the low byte first (0x90,
  // 0x01), the other 50 are 255.
  std::string restr(52, char(255));
  restr[0] = char(400 & 0xFF);
  restr[1] = char(400 >> 8);
  BudRestrictions = TechRestrictions = restr;
  // While this is negative, send_player_list marks nobody as the dedicated host.
  DediServerHostID = -1;
}

void TServer::CustomDone() {
  std::unique_lock<std::mutex> g(Lock);
  if (GameState == TGameState::ChatRoom) {
    // Datagrams can get lost, so the notice is sent four times, which makes closing a lobby take
    // about 400 ms. Lock is released during each sleep to let other threads work, so the client
    // list may differ from round to round and is walked afresh.
    for (int round = 0; round < 4; ++round) {
      for (const auto& c : Clients) send_not_joined(c->Addr);
      g.unlock();
      platform::sleep_ms(100);
      g.lock();
    }
  }
  Clients.clear();
  Computers.clear();
  Ticks.Clear();
}

void TServer::TimerStep() {
  std::lock_guard<std::mutex> g(Lock);
  timer_locked();
}

void TServer::OnTimeout() { TimerStep(); }

// Lock must already be held. It is not recursive, so nothing called from here may call TimerStep.
void TServer::timer_locked() {
  switch (GameState) {
    case TGameState::ChatRoom: lobby_timeouts(); break;
    case TGameState::Load: loading_check(); break;
    case TGameState::Game: game_check(); break;
    case TGameState::FindServer: migration_step(); break;
    default: break;
  }
}

// ---- Dispatch ------------------------------------------------------------------------

void TServer::OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) {
  TPacket p;
  // The sign is tested before the cast, since -1 would turn into a huge size_t. A refused datagram
  // gets no answer and leaves the server's state untouched.
  if (size < 0 || !ReadDatagram(data, std::size_t(size), p) || !LobbyValuesValid(p)) return;
  std::lock_guard<std::mutex> g(Lock);
  FromAddr = from;
  FromP = p;
  // PCI points into an entry of Clients and is good for the current packet only.
  PCI = nullptr;
  PCIIndex = -1;
  dispatch(p);
}

void TServer::dispatch(const TPacket& p) {
  // These four are answered for any sender, joined or not; everything further down needs an entry
  // in Clients.
  switch (p.mode()) {
    case AskGenericStatus: reply_generic_status(); return;
    case AskJoin: ask_join(); return;
    case AskServerInfo: reply_server_info(); return;
    case AskGenericStatusMS: reply_generic_status_ms(); return;
    default: break;
  }
  for (std::size_t i = 0; i < Clients.size(); ++i) {
    if (CompareWSA(Clients[i]->Addr, FromAddr)) {
      PCI = Clients[i].get();
      PCIIndex = int(i);
      break;
    }
  }
  if (!PCI) {
    send_not_joined(FromAddr);
    return;
  }
  // Any packet from a known client counts as a sign of life, even a type that the present state
  // ignores.
  PCI->LastTime = Now();
  const std::uint8_t m = p.mode();
  switch (GameState) {
    case TGameState::ChatRoom:
      if (m == AskPlayerList) return send_player_list(PCIIndex);
      if (m == AskMapParams) return send_map_params(PCIIndex);
      if (m == AskStartGame) return ask_start_game();
      if (m == MyNewParam) return my_new_param();
      if (m == AskPlayerListUID) return send_player_list_uid(PCIIndex);
      if (m == AskPlayerListAvatar) return send_player_list_avatar(PCIIndex);
      break;
    case TGameState::Game:
      if (m == AskTicks) return ask_ticks();
      if (m == MyNewCmd) return my_new_cmd();
      if (m == MySpeedChange) return my_speed_change();
      break;
    case TGameState::FindServer:
      if (m == MyMigrateStatus) return my_migrate_status();
      if (m == MyMigrateVote) return my_migrate_vote();
      // During migration nothing else is handled, not even AskConnStatus; the other states go on
      // to the common types below.
      return;
    default: break;
  }
  switch (m) {
    case AskConnStatus: ask_conn_status(); break;
    case AskChatMsg: ask_chat_msg(); break;
    case AskLeave: ask_leave(); break;
    case AskDropReq: ask_drop_req(); break;
    case MyNewChatMsg: my_new_chat_msg(); break;
    default: break;
  }
}

// The zeroed body says it all: rJoined 0 tells the receiver that it has no place here.
void TServer::send_not_joined(const TWinsockAddr& to) {
  TPacket p;
  PutBody(p, ReplyConnStatus, TReplyConnStatus{});
  send_to(to, p);
}

// ---- Status queries ---------------------------------------------------------------------

int TServer::alive_count(const std::vector<std::unique_ptr<TClientInfo>>& list) const {
  return int(std::count_if(list.begin(), list.end(), [](const auto& c) { return c->Alive; }));
}

// Counts the dead as well; alive_count leaves them out.
std::int32_t TServer::player_count() const { return std::int32_t(Clients.size() + Computers.size()); }

// Reads Clients, so the caller holds Lock; g_name_lock is taken inside it.
std::string TServer::server_name() const {
  if (Dedicated && options_.dedi_server_name) return options_.dedi_server_name();
  if (!foundation::ServerName.empty()) return foundation::ServerName;
  std::lock_guard<std::mutex> g(g_name_lock);
  if (g_filled_server_name.empty()) g_filled_server_name = foundation::ShortString20(GetFinalMultiName());
  // This fallback is not stored, so a later call tries the options again.
  if (g_filled_server_name.empty() && !Clients.empty()) return Clients[0]->Name;
  return g_filled_server_name;
}

TClientInfo* TServer::FindPlayer(std::uint16_t plid) {
  TClientInfo* found = nullptr;
  each_entry(Clients, Computers, [&](int, const TClientInfo& c, bool) {
    // each_entry cannot be stopped early, so the test on found keeps the first match. The cast is
    // valid because the lists own non-const objects.
    if (c.PLID == plid && !found) found = const_cast<TClientInfo*>(&c);
  });
  return found;
}

// Fills the fields the two status replies share.
template <class R>
static void fill_status(R& r, const TServer& s, int num, int max, const std::string& name,
                        const std::string& username) {
  r.rGameVer = ProtocolVersion;
  r.rNumPl = std::uint8_t(num);
  r.rMaxPl = std::uint8_t(max);
  r.rServerName.set(name);
  r.rUniqueID = s.MapRandSeed;
  r.rHasPassword = !foundation::MyPassword.empty();
  r.rIsDedi = s.Dedicated;
  // The record arrives zeroed, so without a mod both fields go out as empty strings.
  if (foundation::UseMod) {
    r.rModDir.set(foundation::ModDir);
    r.rModVer.set(foundation::ModVerS);
  }
  r.rMapName.set(s.MapName);
  r.rUsername.set(username);
  r.rVer.set(foundation::KQ_VER);
}

void TServer::reply_generic_status() {
  // The lobby shows everyone present out of 12. Later the reply shows the living out of all
  // listed: 5 players with 2 dead give 3 of 5.
  const bool lobby = GameState == TGameState::ChatRoom;
  TReplyGenericStatus r{};
  fill_status(r, *this, lobby ? player_count() : alive_count(Clients) + alive_count(Computers),
              lobby ? MaxPlayers : player_count(), server_name(),
              foundation::utf8_to_cp1252(GetFinalMultiName()));
  r.rPort = foundation::GlobalMyPort;
  TPacket p;
  PutBody(p, ReplyGenericStatus, r);
  send_to(FromAddr, p);
}

void TServer::reply_generic_status_ms() {
  const bool lobby = GameState == TGameState::ChatRoom;
  TReplyGenericStatusMS r{};
  fill_status(r, *this, lobby ? player_count() : alive_count(Clients) + alive_count(Computers),
              lobby ? MaxPlayers : player_count(),
              foundation::ServerName.empty() ? foundation::utf8_to_cp1252(server_name()) : server_name(),
              foundation::utf8_to_cp1252(GetFinalMultiName()));
  // 12 is the 8-byte header plus the 4 bytes of SendTime. The value is echoed unchanged; a shorter
  // packet gets 0.
  if (FromP.wire_size() >= 12) r.rSendTime = FromP.get<TAskGenericStatusMS>().SendTime;
  TPacket p;
  PutBody(p, ReplyGenericStatusMS, r);
  send_to(FromAddr, p);
}

void TServer::reply_server_info() {
  std::string details;
  // Computers are not listed. Twelve names of 20 characters, each with its '\r', take 252 bytes
  // and fit in rDetails; set cuts anything beyond 255.
  for (const auto& c : Clients) details += c->Name + '\r';
  TReplyServerInfo r{};
  r.rDetails.set(details);
  TPacket p;
  PutBody(p, ReplyServerInfo, r);
  send_to(FromAddr, p);
}

// ---- Joining ----------------------------------------------------------------------------

bool TServer::host_join_ok(const TAskJoin& ask) const {
  // All three must hold: the host flag, a sender on this machine, and this server object's own
  // token.
  return ask.myIAMServer && loopback(FromAddr) && GetHostToken(ask.myYourAddr) == host_token_;
}

// The order decides which single reason a joiner sees: a wrong version in a full lobby gives
// JoinDiffVersion, not JoinFull. server_mod is filled only for JoinDiffMod.
TMultiJoinRes TServer::join_checks(const TAskJoin& ask, std::string& server_mod) const {
  const std::string active_mod = foundation::UseMod ? foundation::ModDir : std::string();
  if (ask.myVersion != ProtocolVersion || ask.myIsDEV) return JoinDiffVersion;
  if (ask.myPCRC != foundation::PCRC) return JoinDiffPCRC;
  if (foundation::lower(ask.myCurrentMod.str()) != foundation::lower(active_mod)) {
    server_mod = active_mod;
    return JoinDiffMod;
  }
  if (ask.myModVersion != foundation::ModVersion) return JoinDiffModVersion;
  if (ask.myModCRC != foundation::ModCRC) return JoinDiffModCRC;
  if (GameState != TGameState::ChatRoom) return JoinGameRunning;
  if (player_count() >= MaxPlayers) return JoinFull;
  if (ServerLocked) return JoinLocked;
  if (ask.myPassword.str() != foundation::MyPassword) return JoinDiffPassword;
  return JoinOk;
}

void TServer::ask_join() {
  const TAskJoin ask = FromP.get<TAskJoin>();
  // The first client is the host's own: from this process only.
  if (Clients.empty() && !host_join_ok(ask)) return;
  TReplyJoin r{};
  r.rResult = JoinOk;
  // A client whose reply was lost asks again. In the lobby it gets JoinOk without a second entry;
  // in any other state the checks refuse it.
  const bool known = std::any_of(Clients.begin(), Clients.end(),
                                 [&](const auto& c) { return CompareWSA(c->Addr, FromAddr); });
  if (!(known && GameState == TGameState::ChatRoom)) {
    std::string server_mod;
    r.rResult = join_checks(ask, server_mod);
    r.ServerMod.set(server_mod);
    if (r.rResult == JoinOk) add_client(ask);
  }
  TPacket p;
  PutBody(p, ReplyJoin, r);
  send_to(FromAddr, p);
}

void TServer::add_client(const TAskJoin& ask) {
  auto c = std::make_unique<TClientInfo>();
  c->PLID = std::uint16_t(++LastPLID);
  c->TxtAddr = NetAddrToString(FromAddr, false);
  c->Addr = c->AddrNew = FromAddr;
  c->LastTime = Now();
  c->Name = ask.myName.str();
  c->TeamPos = std::int8_t(first_free_pos(0));
  c->Alive = true;
  const bool first = Clients.empty();
  // The first client joined over loopback, an address other machines cannot use. Its AddrNew takes
  // the IP from the joiner's myYourAddr and keeps its port. Lists publish AddrNew, while the
  // server goes on sending to Addr.
  if (!first && JeToUDP(Clients[0]->AddrNew)) {
    Clients[0]->AddrNew.ip_addr = AddrFromWire(ask.myYourAddr).ip_addr;
  }
  // Copied because c is empty after the move into Clients.
  const std::string name = c->Name;
  const std::uint16_t plid = c->PLID;
  Clients.push_back(std::move(c));
  NewMsg(-1, MMT_PlayerJoined, 0, 0, name);
  // A new number makes every client's reported list outdated, which holds back ask_start_game
  // until all have caught up.
  ++NMVersion;
  if (first) ServerOwner = FromAddr;
  if (Dedicated && options_.dedi_clear_login) options_.dedi_clear_login(plid);
}

// ---- Connection status and lists ---------------------------------------------------------

void TServer::ask_conn_status() {
  const TAskConnStatus a = FromP.get<TAskConnStatus>();
  PCI->LastNM = a.myNM;
  PCI->LastMap = a.myMap;
  PCI->LastOkTeam = a.myLastOkTeam;
  PCI->Loaded = a.myLoaded;
  PCI->TeamReady = a.myTeamReady;
  PCI->QLen = a.myQLen;
  if (a.myOkToServQuit) {
    // The consent is only ever set here, never withdrawn by a later status without the flag.
    PCI->OkToServerQuit = true;
    AllPlayersReadyToServerQuit = std::all_of(Clients.begin(), Clients.end(),
                                              [](const auto& c) { return c->OkToServerQuit; });
  }
  TReplyConnStatus r{};
  r.rJoined = 1;
  r.rGameState = std::uint8_t(GameState);
  r.rNMVersion = NMVersion;
  r.rMapVersion = MapVersion;
  r.rTickLength = std::int32_t(period_ / PackageSize);
  // Bit i stands for list position i: with players 0 and 2 alive and 1 dead the mask is 5. Twelve
  // positions fit in the 16 bits.
  std::uint16_t mask = 0;
  each_entry(Clients, Computers, [&](int i, const TClientInfo& c, bool) {
    if (c.Alive) mask = std::uint16_t(mask | (1u << i));
  });
  r.rAliveMask = mask;
  r.rKQSMatchID = world::MultiDef.KQSGameID;
  r.rKQNMatchID = world::MultiDef.KQNGameID;
  r.rMsgsOnServer = PCI->MsgCount();
  r.rMsgsFromClientCount = PCI->MsgsFromClientCount;
  r.rPaused = ServPaused;
  r.rLastParamID = PCI->LastParamID;
  TPacket p;
  PutBody(p, ReplyConnStatus, r);
  send_to(FromAddr, p);
}

// pos must be a valid index into Clients, since it also selects the address. Row i means the same
// player in all three lists.
void TServer::send_player_lists(int pos) {
  send_player_list(pos);
  send_player_list_uid(pos);
  send_player_list_avatar(pos);
}

void TServer::send_player_list(int pos) {
  TReplyPlayerList r{};
  r.rVersion = NMVersion;
  r.rCount = std::int8_t(std::min(player_count(), MaxPlayers));
  r.rYourPos = std::int8_t(pos);
  each_entry(Clients, Computers, [&](int i, const TClientInfo& c, bool comp) {
    TPlayerEntry& e = r.rTab[i];
    // Computers have no address, so theirs stays zero.
    if (!comp) e.Addr = AddrToWire(c.AddrNew);
    e.Name.set(c.Name);
    e.PLID = c.PLID;
    e.Nation = c.Nation;
    e.Team = c.Team;
    e.TeamPos = c.TeamPos;
    e.Side = c.Side;
    e.Color = c.Color;
    e.Handicap = c.Handicap;
    e.Locked = c.Locked;
    e.Ready = comp || c.Ready;
    e.IsComp = comp;
    std::memcpy(e.Settings, c.Settings.data(), 4);
    e.IsDediHost = !comp && Dedicated && DediServerHostID >= 0 && i == DediServerHostID;
  });
  TPacket p;
  PutBody(p, ReplyPlayerList, r);
  send_to(Clients[std::size_t(pos)]->Addr, p);
}

void TServer::send_player_list_uid(int pos) {
  TReplyPlayerListUID r{};
  r.rVersion = NMVersion;
  r.rCount = std::int8_t(std::min(player_count(), MaxPlayers));
  each_entry(Clients, Computers, [&](int i, const TClientInfo& c, bool) {
    r.rTab[i].SID.set(c.SID);
    r.rTab[i].UID = c.UID;
  });
  TPacket p;
  PutBody(p, ReplyPlayerListUID, r);
  send_to(Clients[std::size_t(pos)]->Addr, p);
}

void TServer::send_player_list_avatar(int pos) {
  TReplyPlayerListAvatar r{};
  r.rVersion = NMVersion;
  r.rCount = std::int8_t(std::min(player_count(), MaxPlayers));
  each_entry(Clients, Computers, [&](int i, const TClientInfo& c, bool) {
    TAvatarEntry& e = r.rTab[i];
    std::memcpy(e.Avatar, c.Avatar.data(), 14);
    e.AvatarSex = c.AvatarSex;
    e.IsSpec = c.IsSpec;
    e.IsDedi = c.IsDedi;
  });
  TPacket p;
  PutBody(p, ReplyPlayerListAvatar, r);
  send_to(Clients[std::size_t(pos)]->Addr, p);
}

void TServer::send_map_params(int pos) {
  TReplyMapParams r{};
  r.rMapVersion = MapVersion;
  r.rMapName.set(MapName);
  r.rRndSeed = MapRandSeed;
  r.rGameType = MapGameType;
  r.rPeopleNum = MapPeopleNum;
  r.rServerLocked = ServerLocked;
  r.rClanbaseUsed = ClanbaseUsed;
  r.rBudRestrictions.set(BudRestrictions);
  r.rTechRestrictions.set(TechRestrictions);
  for (int i = 0; i < MaxMapParams; ++i) r.rMapParams[i] = std::int8_t(MapParams[std::size_t(i)]);
  // Teams count from 1 to 8; element 0 goes out as 0.
  for (int t = 1; t <= maxsides; ++t) r.rTeamPositions[t] = TeamPositions[std::size_t(t)];
  TPacket p;
  PutBody(p, ReplyMapParams, r);
  send_to(Clients[std::size_t(pos)]->Addr, p);
}

// ---- Leaving, starting, loading ---------------------------------------------------------------

void TServer::ask_leave() {
  const TWinsockAddr leaver = FromAddr;
  if (GameState == TGameState::ChatRoom) {
    // The message comes first because PCI must not be used once remove_client has run.
    NewMsg(-1, MMT_PlayerLeft, PCI->PLID, 0, PCI->Name);
    remove_client(PCIIndex);
    ++NMVersion;
  } else if (GameState == TGameState::Game) {
    PlayerQuit(PCIIndex, MMT_PlayerLeft);
  }
  // Confirms the departure. If it is lost after leaving a lobby, the leaver's next packet gets the
  // same answer from dispatch as an unknown sender.
  send_not_joined(leaver);
}

void TServer::ask_start_game() {
  if (!host_rights(PCIIndex)) return;
  for (const auto& c : Clients) {
    c->Loaded = false;
    // One client behind is enough to refuse: with NMVersion 7, a client that last reported 6
    // blocks the start. No answer is sent, so the host has to ask again.
    if (c->LastNM != NMVersion || c->LastOkTeam != NMVersion || c->LastMap != MapVersion) return;
  }
  GameState = FromP.get<TAskStartGame>().myPseudo ? TGameState::Game : TGameState::Load;
  GameSpeed = 35;
}

void TServer::loading_check() {
  TReplyWaitingFor r{};
  r.rState = std::uint8_t(TGameState::Load);
  bool all = true;
  for (std::size_t i = 0; i < Clients.size(); ++i) {
    // A dead client will not report again, so it counts as loaded and does not hold up the rest.
    const bool ok = Clients[i]->Loaded || Clients[i]->Dead;
    if (i < std::size_t(MaxPlayers)) r.rTab[i] = ok;
    all = all && ok;
  }
  TPacket p;
  PutBody(p, ReplyWaitingFor, r);
  for (const auto& c : Clients) send_to(c->Addr, p);
  // The table is sent before the switch, so clients also get the final one with all entries set.
  if (all) GameState = TGameState::Game;
}

// ---- The process's server ------------------------------------------------------------------

bool ServerStart(const TServerOptions& options) {
  // A running server counts as success, and the new options are ignored.
  if (ServerThread) return true;
  TServerOptions o = options;
  o.fixed_port = true;
  o.port = foundation::GlobalMyPort == -1 ? SocketNumber : std::uint16_t(foundation::GlobalMyPort);
  auto s = std::make_unique<TServer>();
  if (!s->Start(o)) {
    s->ShutDown();
    return false;
  }
  // The address is published only after Start succeeded, with the port actually obtained.
  SrvP1 = s->FinalPortUDP;
  _ServerAddr = MakeAddr(127, 0, 0, 1, SrvP1);
  ServerThread = std::move(s);
  return true;
}

void ServerStop() {
  if (!ServerThread) return;
  ServerThread->Stop();
  ServerThread.reset();
}

// Uses the same ServerThread as ServerStart, so the process has one or the other. It starts
// disabled and on no fixed port, which is why callers need SrvP1 and _ServerAddr to find it.
bool BackupServerStart() {
  if (ServerThread) return true;
  TServerOptions o;
  o.fixed_port = false;
  o.port = 0;
  o.start_disabled = true;
  auto s = std::make_unique<TServer>();
  if (!s->Start(o)) {
    s->ShutDown();
    return false;
  }
  SrvP1 = s->FinalPortUDP;
  _ServerAddr = MakeAddr(127, 0, 0, 1, SrvP1);
  ServerThread = std::move(s);
  return true;
}

}  // namespace net
