// Host migration: the server is lost, every player offers a backup server,
// the players agree on the one with the most ticks and reach and follow it.
#include "net/multi.h"

#include "foundation/exception.h"
#include "world/udatstr.h"

#include <algorithm>

namespace net {

namespace {

constexpr std::uint32_t kBestSettleMs = 2000;

// The port is left out because a backup server answers from its own port, not from the one in the
// player's entry.
bool same_host(const TWinsockAddr& a, const TWinsockAddr& b) {
  return a.ip_family == b.ip_family && a.ip_addr == b.ip_addr;
}

}  // namespace

// Starts the migration once. Further calls while ServerLost is set only repeat the status request,
// so the collected offers and the timers survive. With quit false the old server's player entry
// stays as it is.
void TMulti::ReplyServerQuitProc(bool quit) {
  if (ServerLost) {
    SendAskConnStatus();
    return;
  }
  int me;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    me = world::MultiDef.PlayersMyPos;
  }
  // This process was itself the server and has quit, so there is nobody to follow and the session
  // ends here.
  if (me == ServerPlayer && quit) {
    SetJoined(false);
    return;
  }
  // Offers of an earlier migration must go first: ServerMigrateParamProc binds each position to
  // the first address it hears.
  MigrData = {};
  // ServerPlayer is used as an index and may be out of range. The emptied address makes
  // ServerMigrateParamProc refuse offers for the position that quit.
  if (quit && ServerPlayer >= 0 && ServerPlayer < MaxPlayers) {
    std::lock_guard<TMutex> g(PlayersMutex);
    world::MultiDef.Players[ServerPlayer].Alive = false;
    world::MultiDef.Players[ServerPlayer].Addr = {};
  }
  LastBestServerChange = ServerLostTime = Now();
  BestServer = -1;
  MigrState = TMigrState::PingPong;
  ServerLost = true;
  SendAskConnStatus();
  // A server already running here is reused with its own ticks and clients. It only changes state
  // and is not filled again by InitBackupServer.
  if (Server.Running && Server.Running(BackupAddr)) {
    if (Server.SetFindServer) Server.SetFindServer();
    BackupRunning = true;
    return;
  }
  // Such a player still judges and follows the others' offers but makes none.
  if (NeverRunServer) return;
  ReadyToRunServer = Server.BackupStart && Server.BackupStart(BackupAddr);
  BackupRunning = ReadyToRunServer;
  if (ReadyToRunServer) InitBackupServer(quit);
}

// Copies the command history and the player table, each under its own mutex, and calls the hook
// with neither held.
void TMulti::InitBackupServer(bool quit) {
  TBackupFill f;
  {
    std::lock_guard<TMutex> c(CommandsMutex);
    // The history ends at LastAddedTick: with 500 there and 100 entries the first tick is 401. An
    // empty history gives a first tick one past the last.
    f.FirstTick = LastAddedTick - CommandsHist.Count() + 1;
    f.LastTick = LastAddedTick;
    f.ServerLostBecauseServerQuit = quit;
    for (int i = 0; i < CommandsHist.Count(); ++i) f.Ticks.push_back(CommandsHist.GetItems(i));
    ZARN_ASSERT(f.Ticks.empty() || f.Ticks.front().Tick == f.FirstTick, "TMulti.InitBackupServer");
  }
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    const auto& d = world::MultiDef;
    for (int i = 0; i < std::clamp(d.PlayerCount, 0, MaxPlayers); ++i) {
      TBackupClient c;
      c.Alive = d.Players[i].Alive;
      c.Dead = !d.Players[i].Alive;
      c.Addr = d.Players[i].Addr;
      c.LastCmdID = std::uint32_t(d.Players[i].LastCmd);
      c.Name = d.Players[i].Name.str();
      f.Clients.push_back(std::move(c));
    }
    f.MigrMyPos = d.PlayersMyPos;
  }
  f.MigrOldServer = ServerPlayer;
  if (Server.BackupFill) Server.BackupFill(f);
}

void TMulti::ServerMigrateParamProc(const TWinsockAddr& from, const TPacket& p) {
  const auto r = p.get<TServerMigrateParam>();
  if (r.rPos < 0 || r.rPos >= MaxPlayers) return;
  {
    // A candidate speaks for its own position only: its host is that
    // player's, the own position needs the own backup, and the first
    // address heard for a position stays its address.
    std::lock_guard<TMutex> g(PlayersMutex);
    const auto& d = world::MultiDef;
    if (r.rPos >= d.PlayerCount) return;
    const TWinsockAddr& player = d.Players[r.rPos].Addr;
    if (r.rPos == d.PlayersMyPos) {
      const bool loopback = from.ip_addr == std::array<std::uint8_t, 4>{127, 0, 0, 1};
      // The own backup may be heard through loopback or through this player's address, but its
      // port must be the one the start hook returned.
      if (!BackupRunning || from.ip_port != BackupAddr.ip_port || !(loopback || same_host(from, player)))
        return;
    } else if (player.ip_family == 0 || !same_host(from, player)) {
      return;
    }
    const TWinsockAddr& known = MigrData[std::size_t(r.rPos)].ServAddr;
    if (known.ip_family != 0 && !CompareWSA(known, from)) return;
  }
  // Later offers from the same address overwrite the counts, so the choice follows the newest
  // values.
  MigrData[std::size_t(r.rPos)] = {r.rSeeCount, r.rTickCount, from};
  TMyMigrateStatus s{};
  {
    // Both mutexes are held together so that the three numbers match. Code that needs both must
    // take them in this order or risk a deadlock.
    std::lock_guard<TMutex> m(MsgsMutex);
    std::lock_guard<TMutex> c(CommandsMutex);
    s.myLastAddedTick = LastAddedTick;
    s.myLastMsgsFromClientCount = LastMsgsFromClientCount;
    s.myMsgsToClientCount = std::int32_t(MsgsFromServer.size());
  }
  TPacket q;
  PutBody(q, MyMigrateStatus, s);
  send(from, q);
}

void TMulti::MigrateChooseServer() {
  int count, me;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    count = std::clamp(world::MultiDef.PlayerCount, 0, MaxPlayers);
    me = world::MultiDef.PlayersMyPos;
  }
  int best = -1;
  std::int32_t ticks = 0, reach = 0;
  for (int i = 0; i < count; ++i) {
    const TMigrItem& m = MigrData[std::size_t(i)];
    // An offer takes the lead only if it is higher in both numbers, so ties keep the lower
    // position and an offer with zero ticks or zero reach is not chosen. After 100 ticks and reach
    // 3, an offer of 120 and 3 changes nothing.
    if (m.TickCount > ticks && m.SeeCount > reach) {
      best = i;
      ticks = m.TickCount;
      reach = m.SeeCount;
    }
  }
  const std::uint32_t now = Now();
  // Each change of leader restarts the wait: one chosen at 10000 ms can take over from 12001 ms
  // on.
  if (best != BestServer) {
    BestServer = best;
    LastBestServerChange = now;
    return;
  }
  // Only the winner acts here. The other players switch in dispatch_lost when the winner starts to
  // send ticks.
  if (best < 0 || best != me || now - LastBestServerChange <= kBestSettleMs) return;
  if (Server.ReadyToMigrate) Server.ReadyToMigrate();
  SetServerAddress(MigrData[std::size_t(best)].ServAddr);
  ServerPlayer = best;
  _IAMServer = true;
  LastServerResponse = now;
  ServerLost = false;
}

void TMulti::dispatch_lost(const TWinsockAddr& from, const TPacket& p) {
  switch (p.mode()) {
    case ReplyServerQuit:
      // Only the current server can announce its own end.
      if (CompareWSA(from, ServerAddress())) ReplyServerQuitProc(true);
      return;
    case ServerMigrateParam: ServerMigrateParamProc(from, p); return;
    case ReplyTicks:
    case ReplyWaitingFor: break;
    default: return;
  }
  // Ticks or a waiting message from the chosen candidate show that it now serves, so the client
  // follows at once, without the settling time.
  if (BestServer < 0 || !CompareWSA(from, MigrData[std::size_t(BestServer)].ServAddr)) return;
  int me;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    me = world::MultiDef.PlayersMyPos;
  }
  SetServerAddress(from);
  ServerPlayer = BestServer;
  _IAMServer = BestServer == me;
  // The own backup lost the choice and is stopped. If it won, it is the server and must go on.
  if (BackupRunning && BestServer != me) {
    if (Server.Abandon) Server.Abandon();
    BackupRunning = false;
  }
  LastServerResponse = Now();
  ServerLost = false;
}

}  // namespace net
