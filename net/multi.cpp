/*
 * Runs the session's life cycle and routes what the client socket delivers. InitMulti creates the
 * client, whose callbacks feed OnPacket and OnTimeout; both take handler_lock_, so one packet or
 * timer step runs at a time. FJoined then splits the work: un-joined, the timer keeps the server
 * list and a few reply kinds are handled, while joined, packets go on to the lobby, game or
 * migration handlers. Leaving is cooperative: LeaveServer asks and waits, and ForceDisJoin makes
 * the next timer step finish what the server did not answer.
 */
#include "net/multi.h"

#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/serrorlog.h"
#include "frontend/game_scroll.h"
#include "frontend/slua.h"
#include "net/clanbase.h"
#include "net/masterserver.h"
#include "net/statistics.h"
#include "platform/time.h"
#include "world/udatstr.h"

#include <algorithm>
#include <thread>

namespace net {

std::unique_ptr<TMulti> Multi;
TWinsockAddr Multi_ServerToJoin;
std::atomic<std::int32_t> StatsGameLaunched{0};

namespace {

void report_state(foundation::ErrorLogState& st) {
  if (!Multi) return;
  st.GameState = static_cast<int>(Multi->GameState.load());
  st.ChatConnLost = Multi->ChatConnLost;
  st.IAMServer = Multi->IAMServer();
  st.Joined = Multi->FJoined;
  st.Loaded = Multi->Loaded;
  st.MapVersion = Multi->MapVersion;
  st.OffLine = Multi->OffLine;
  st.OnLine = Multi->OnLine;
  st.ServerLost = Multi->ServerLost;
  st.StatusText = Multi->Status();
}

// The ladder's reply is dropped here, so the caller learns nothing of the outcome.
void report_to_ladder(int kind, const std::string& message) {
  std::string reply;
  ClanbaseSendWinLoose_KeepTrying(kind, false, false, reply, message);
}

void report_to_statistics(int kind, const std::string& message) { SendWinLose(kind, false, message); }

}  // namespace

const char* GameStateName(TGameState state) {
  switch (state) {
    case TGameState::Undef: return "Undef";
    case TGameState::ChatRoom: return "ChatRoom";
    case TGameState::PeopleRoom: return "PeopleRoom";
    case TGameState::Load: return "Load";
    case TGameState::Game: return "Game";
    case TGameState::NotConnected: return "NotConnected";
    case TGameState::FindServer: return "FindServer";
    case TGameState::MasterWait: return "MasterWait";
  }
  // Reached for a number outside the enum, such as 8, which a cast can produce.
  return "Undef";
}

// Decides on a folder name that comes from a server. "mod.1" and a name of exactly 20 bytes pass;
// "", 21 bytes, "a..b", "c:mod" and "x/y" are refused.
bool AcceptableServerMod(std::string_view dir) {
  if (dir.empty() || dir.size() > kMaxJoinModDir || dir == "." || dir == "..") return false;
  if (dir.find("..") != std::string_view::npos) return false;
  for (char c : dir) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would fall under 0x20; the
    // cast keeps such names acceptable.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

// ---- The socket thread ---------------------------------------------------------------

TClient::TClient(TMulti& multi) : multi_(multi) {}
// After DoneMulti or the session's destructor this is a second ShutDown on the same client, so
// ShutDown has to bear repeated calls.
TClient::~TClient() { ShutDown(); }

bool TClient::Start() {
  Create(false, 100, false, 0);
  return !ErrNoProto;
}

void TClient::OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) {
  multi_.OnPacket(from, size, data);
}

void TClient::OnTimeout() { multi_.OnTimeout(); }

// ---- State ------------------------------------------------------------------------------

TMulti::TMulti() {
  Servers.reserve(64);
  ZeroPacket(JoinPacket);
}

TMulti::~TMulti() {
  // Members die in reverse order of declaration, so handler_lock_ and the other private members
  // would go before Client. The client has to be shut down here, while what its callbacks use
  // still exists.
  if (Client) Client->ShutDown();
}

std::uint32_t TMulti::default_now() { return static_cast<std::uint32_t>(platform::tick_count_ms()); }

// Returns a copy made under the lock, so a caller on another thread can't see a half-written
// address.
TWinsockAddr TMulti::ServerAddress() {
  std::lock_guard<std::mutex> g(addr_lock_);
  return ServerAddr_;
}

void TMulti::SetServerAddress(const TWinsockAddr& a) {
  std::lock_guard<std::mutex> g(addr_lock_);
  ServerAddr_ = a;
}

void TMulti::SetStatus(std::u16string text) {
  std::lock_guard<std::mutex> g(status_lock_);
  StatusText_ = std::move(text);
}

std::u16string TMulti::Status() {
  std::lock_guard<std::mutex> g(status_lock_);
  return StatusText_;
}

// True for the player whose own process runs the server, and also for one whom the player table
// marks as host of a dedicated server. An own position outside 0..MaxPlayers-1 counts as not host.
bool TMulti::IAMHost() {
  if (IAMServer()) return true;
  if (!FJoined) return false;
  std::lock_guard<TMutex> g(PlayersMutex);
  const int me = world::MultiDef.PlayersMyPos;
  return me >= 0 && me < MaxPlayers && world::MultiDef.Players[me].IsDediHost;
}

// A LuaQueue hook replaces the program's Lua queue; with neither present the text is dropped.
void TMulti::lua(const std::string& text) {
  if (Hooks.LuaQueue) {
    Hooks.LuaQueue(text);
  } else if (frontend::LUAScript) {
    frontend::LUAScript->ToLuaQueue(text);
  }
}

// Without a client the packet is silently dropped, so callers needn't check for being on line.
void TMulti::send(const TWinsockAddr& to, TPacket& p) {
  if (Client) Client->SendPacket(to, p);
}

void TMulti::send_server(TPacket& p) { send(ServerAddress(), p); }

void TMulti::send_empty_to_server(TPacketMode mode) {
  TPacket p;
  PutEmpty(p, mode);
  send_server(p);
}

bool TMulti::is_player_addr(const TWinsockAddr& a) {
  std::lock_guard<TMutex> g(PlayersMutex);
  // The count is clamped because it bounds an array index: -1 gives no passes, and a value above
  // MaxPlayers stops at the table's end. Entries with ip_family 0 hold no address and are skipped.
  const int n = std::clamp(world::MultiDef.PlayerCount, 0, MaxPlayers);
  for (int i = 0; i < n; ++i)
    if (world::MultiDef.Players[i].Addr.ip_family != 0 && CompareWSA(world::MultiDef.Players[i].Addr, a))
      return true;
  return false;
}

void TMulti::InitMulti() {
  ForceDisJoin = false;
  {
    std::lock_guard<TMutex> m(MsgsMutex);
    MsgsFromServer.clear();
    MsgsToServer.clear();
  }
  {
    std::lock_guard<TMutex> s(ServersMutex);
    Servers.clear();
  }
  // A repeated call while on line ends here: the lists are emptied, but the running client and the
  // game state stay.
  if (OnLine) return;
  // Client is set before Start, since the callbacks of the started thread send through this
  // pointer.
  Client = std::make_unique<TClient>(*this);
  Client->Start();
  SetStatusQuerySocket(Client.get());  // the master-server list's status queries
  OnLine = true;
  OffLine = false;
  GameState = TGameState::NotConnected;
}

void TMulti::DoneMulti() {
  TWinsockAddr own;
  // A server still running in this process is also stopped when the session never joined it.
  if (FJoined || (Server.Running && Server.Running(own))) LeaveServer();
  {
    std::lock_guard<TMutex> m(MsgsMutex);
    MsgsFromServer.clear();
    MsgsToServer.clear();
  }
  OnLine = false;
  OffLine = true;
  if (Client) {
    // The list thread holds a raw pointer to this client, so it is withdrawn before the object is
    // destroyed.
    SetStatusQuerySocket(nullptr);
    Client->ShutDown();
    Client.reset();
    {
      std::lock_guard<TMutex> s(ServersMutex);
      Servers.clear();
    }
    // LeaveServer may have left just the ForceDisJoin request behind; with the client gone no
    // timer step will carry it out, so the un-join is done here.
    if (FJoined) SetJoined(false);
    foundation::multi_running = false;
  }
  Loaded = false;
  _IAMServer = false;
}

void TMulti::SetJoined(bool joined) {
  // Repeating the current state does nothing, so a second join notice can't wipe the queues of a
  // running session.
  if (FJoined == joined) return;
  if (joined) {
    {
      // Held together, in the header's lock order, so that another thread can't find new commands
      // beside old messages or parameters.
      std::lock_guard<TMutex> m(MsgsMutex);
      std::lock_guard<TMutex> c(CommandsMutex);
      std::lock_guard<TMutex> pq(ParamsMutex);
      NMVersion = 0;
      MapVersion = 0;
      LastAddedTick = -1;
      LastAddedCmd = 0;
      LastParamID = 0;
      Commands.Clear();
      MyCommands.Clear();
      CommandsHist.Clear();
      ServerLocked = false;
      GameState = TGameState::ChatRoom;
      Loaded = TeamReady = RequestedGameStart = false;
      LastMsgsFromClientCount = 0;
      MsgsFromServer.clear();
      MsgsToServer.clear();
      ParamsQ.clear();
    }
    ChatWaitForServer = ChatConnLost = ForceDisJoin = ServerLost = WaitNoResponse = false;
    ServerPlayer = 0;
    // Set last: a thread that sees FJoined true then also finds the state above already reset.
    FJoined = true;
    return;
  }
  // Cleared before the rest, so that packets arriving from now on are no longer dispatched as
  // those of a joined session.
  FJoined = false;
  GameState = TGameState::NotConnected;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    world::MultiDef.RndSeed = static_cast<std::int64_t>(0x8000000000000000ull);
  }
  SetServerAddress({});
}

bool TMulti::CreateServer() {
  if (OffLine) return false;
  TWinsockAddr addr;
  if (!Server.Start || !Server.Start(addr)) {
    SetStatus(u"Unable to create server");
    return false;
  }
  // IAMServer() also needs FJoined, so it stays false until the join below succeeds; a failed join
  // goes through LeaveServer, which clears the flag and stops the server.
  _IAMServer = true;
  SetServerAddress(addr);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (JoinServer(addr, true)) return true;
  LeaveServer();
  return false;
}

void TMulti::LeaveServer() {
  _IAMServer = false;
  TWinsockAddr own;
  if (Server.Running && Server.Running(own) && Server.Stop) Server.Stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Asks up to 10 times, 100 ms apart, while the client thread may clear FJoined. With the wait
  // above, an unanswered leave takes about 1.1 s; an un-joined caller waits just the first 100 ms.
  for (int i = 0; i < 10 && FJoined; ++i) {
    send_empty_to_server(AskLeave);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // No un-join arrived in time, so the next timer step does it without the server.
  if (FJoined) ForceDisJoin = true;
}

// ---- Dispatch ----------------------------------------------------------------------------

void TMulti::OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) {
  TPacket p;
  if (size <= 0 || !ReadDatagram(data, std::size_t(size), p) || !LobbyValuesValid(p)) return;
  // This mutex is not recursive: nothing called from here on may enter OnPacket or OnTimeout
  // again.
  std::lock_guard<std::mutex> h(handler_lock_);
  switch (p.mode()) {
    // These four are handled before the FJoined test because they also matter un-joined;
    // ReplyJoin, for one, answers a join still under way.
    case ReplyGenericStatus: on_generic_status(from, p); return;
    case ReplyJoin: on_reply_join(from, p); return;
    case ReplyServerInfo: on_server_info(from, p); return;
    case ReplyGenericStatusMS: MSStatusReply(from, p); return;  // the master-server list thread's
    default: break;
  }
  if (!FJoined) return;
  // Once the server is lost its address no longer identifies the sender to trust, so migration
  // gets the packets before the address check below.
  if (ServerLost) {
    dispatch_lost(from, p);
    return;
  }
  // Must precede the server address check, because this notice may come from another player's
  // address.
  if (p.mode() == ReplyServerLost) {
    // Only a player of the room may call the server lost.
    if (!is_player_addr(from)) return;
    ReplyServerQuitProc(false);
    UserRequestDropServer();
    return;
  }
  if (!CompareWSA(from, ServerAddress())) return;
  // Any valid packet from the server that gets this far counts as a sign of life, whatever its
  // mode.
  LastServerResponse = Now();
  dispatch_joined(from, p);
}

// Expects handler_lock_ held and the sender already matched with the server address; modes not
// listed are ignored.
void TMulti::dispatch_joined(const TWinsockAddr& from, const TPacket& p) {
  (void)from;
  switch (p.mode()) {
    case ReplyConnStatus: on_conn_status(p); break;
    case ReplyPlayerList: on_player_list(p); break;
    case ReplyPlayerListUID: on_player_list_uid(p); break;
    case ReplyPlayerListAvatar: on_player_list_avatar(p); break;
    case ReplyMapParams: on_map_params(p); break;
    case ReplyTicks: on_ticks(p); break;
    case ReplyWaitingFor: on_waiting_for(p); break;
    case ReplyChatMsg: on_chat(p); break;
    case ReplyServerQuit: ReplyServerQuitProc(true); break;
    case ReplyPaused: frontend::MultiPaused = p.get<TReplyPaused>().rPaused != 0; break;
    default: break;
  }
}

void TMulti::OnTimeout() {
  std::lock_guard<std::mutex> h(handler_lock_);
  if (!FJoined) {
    server_list_upkeep();
    // With nothing left to un-join, a leftover request is dropped; otherwise it would end the next
    // session at its first timer step.
    ForceDisJoin = false;
    return;
  }
  // Tested before ServerLost, so a forced leave wins over a host migration in progress.
  if (ForceDisJoin) {
    ForceDisJoin = false;
    SetJoined(false);
    return;
  }
  if (ServerLost) {
    MigrateChooseServer();
    return;
  }
  if (Now() >= NextAskConnStatus) SendAskConnStatus();
  resend_chat();
  // NotConnected while joined cannot last: the un-join clears FJoined first.
  if (GameState == TGameState::ChatRoom) lobby_timer();
  else if (GameState == TGameState::Game) game_timer();
}

// ---- Module --------------------------------------------------------------------------

void MultiInit() {
  Multi = std::make_unique<TMulti>();
  Multi->MyName = "asdf";
  UseProcessServer(*Multi);
  foundation::AddErrorLogStateSource(&report_state);
  foundation::SetErrorLogReportHooks({&report_to_ladder, &report_to_statistics});
}

void MultiDone() {
  // Both report paths are unhooked before the session is destroyed, so an error report during its
  // teardown doesn't read it.
  foundation::SetErrorLogReportHooks({});
  foundation::RemoveErrorLogStateSource(&report_state);
  Multi.reset();
}

}  // namespace net
