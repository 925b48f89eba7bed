// The running match on the server: command intake, tick hand-out, resends,
// speed, pauses, silent players and drops, the host hand-off and the
// server side of a host migration.
#include "net/pserver.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "platform/time.h"
#include "world/udatstr.h"

#include <algorithm>
#include <cstring>

namespace net {

namespace {

// Bounds the hand-off in Stop: with signals a little over 100 ms apart, clients that never confirm
// delay the stop by some two or three seconds.
constexpr int kHandOffSignals = 20;

}  // namespace

// The top four bits hold the position plus one: 0x30000005 comes from position 2. A prefix of 0
// gives -1, which matches no client.
std::int32_t CommandSender(std::uint32_t id) { return std::int32_t(id >> 28) - 1; }

void TServer::set_period(std::uint32_t ms) {
  period_ = ms;
  // With a manual timer only the period is recorded, so a speed change does not switch the
  // periodic timer on.
  if (!options_.manual_timer) NextTimeout = ms;
}

// ---- Command intake ---------------------------------------------------------------------

void TServer::my_new_cmd() {
  const TMyNewCmd c = FromP.get<TMyNewCmd>();
  // The prefix names the sender: nobody files commands under another's.
  if ((c.myID & ~CLPrefixMask) != std::uint32_t(PCI->LastCmdID + 1)) return;
  if (CommandSender(c.myID) != PCIIndex) return;
  // Counted only after both checks, so a refused command leaves the sequence where it was.
  ++PCI->LastCmdID;
  const std::string text = ReceivedCmdText(FromP);
  if (Ticks.Count() > 0) {
    TTickListItem& last = Ticks.GetItems(Ticks.Count() - 1);
    // A sent tick must not change, since clients may already hold it. The 9 allows for what
    // joining adds: a tick with 200 bytes still takes a text of 45 (254 in all), while one of 46
    // opens a new tick.
    if (!last.Sent && int(last.Msg.len) + int(text.size()) + 9 < 255) {
      const std::string joined = JoinTickCommand(last.Msg.str(), {c.myID, c.myTime, text});
      last.Msg.set(joined);
      return;
    }
  }
  // The new tick follows the newest one. When Add reports that the oldest entry fell out,
  // FirstTick moves up with it.
  if (Ticks.Add(FirstTick + Ticks.Count(), c.myID, text, c.myTime)) ++FirstTick;
}

// ---- Tick hand-out ----------------------------------------------------------------------

void TServer::send_ticks() {
  // LastTick is the first tick not yet sent. With FirstTick 0, LastTick 10 and 12 ticks filed, 3
  // empty ones are added, 10 to 14 go out and LastTick becomes 15. If commands already reach
  // further, nothing is added and the surplus waits for later passes.
  const std::int32_t missing = (LastTick - FirstTick) - Ticks.Count() + PackageSize;
  for (std::int32_t i = 0; i < missing; ++i)
    if (Ticks.Add(FirstTick + Ticks.Count(), 0, "", 0)) ++FirstTick;
  for (std::size_t c = 0; c < Clients.size(); ++c)
    send_package(int(c), LastTick, LastTick + PackageSize - 1);
  LastTick += PackageSize;
}

// Sends the ticks first to last in as many packets as kTickDataMax requires, each starting where
// the one before ended.
void TServer::send_package(int pos, std::int32_t first, std::int32_t last) {
  const TWinsockAddr to = Clients[std::size_t(pos)]->Addr;
  while (first <= last) {
    std::vector<TTickRecord> records;
    int bytes = 0;
    for (std::int32_t t = first; t <= last; ++t) {
      const int index = t - FirstTick;
      if (index < 0 || index >= Ticks.Count()) break;
      TTickListItem& item = Ticks.GetItems(index);
      ZARN_ASSERT(item.Tick == t, "PServer");
      // An empty tick takes 1 byte, a tick with a 5-byte text 14.
      const int need = item.Msg.len == 0 ? 1 : 1 + item.Msg.len + 8;
      if (bytes + need > kTickDataMax) break;
      bytes += need;
      // From here on my_new_cmd adds nothing to this tick.
      item.Sent = true;
      records.push_back({item.Msg.str(), item.ID, item.Time});
    }
    if (records.empty()) {
      // An empty batch is allowed only when first lies outside the history; a stored tick too long
      // for a packet of its own would never get through, so it raises the error.
      ZARN_ASSERT(first - FirstTick < 0 || first - FirstTick >= Ticks.Count(),
                  "FATAL: Game message is longer than maximum packet size!");
      return;  // forgotten ticks are not answered
    }
    TPacket p;
    const int n = PutReplyTicks(p, first, std::int64_t(Now()), records);
    send_to(to, p);
    first += n;
  }
}

// ---- Resend and speed ---------------------------------------------------------------------

void TServer::ask_ticks() {
  // With LastTick 50, a client that holds up to 44 gets 45 to 49 again. Nothing is resent if its
  // next tick has already left the history.
  const std::int32_t mine = FromP.get<TAskTicks>().myLastTick;
  if (Ticks.Count() > 0 && mine + 1 >= FirstTick && mine + 1 <= LastTick - 1)
    send_package(PCIIndex, mine + 1, LastTick - 1);
  // A client more than 40 ticks behind, or more than the configured limit if that is higher,
  // pauses the match so that it can catch up.
  if (std::int64_t(LastTick) - mine > std::max(foundation::Server_AskTicksLimit, 40) && !ServPaused)
    SyncPause(LastTick - mine, PCI->Name);
}

void TServer::my_speed_change() {
  if (!host_rights(PCIIndex)) return;
  const int req = FromP.get<TMySpeedChange>().myReqSpeed;
  // GameSpeed is the time per tick in ms. From 35, a request of -2 gives 25 and a period of 125
  // ms, in which one package of five ticks goes out.
  GameSpeed = std::clamp(GameSpeed + 5 * req, 10, 1000);
  set_period(std::uint32_t(5 * GameSpeed));
}

// ---- Pauses -------------------------------------------------------------------------------

bool TServer::PauseServer(bool state) {
  if (ServPaused == state) return false;
  ServPaused = state;
  TReplyPaused r{};
  r.rPaused = state;
  TPacket p;
  PutBody(p, ReplyPaused, r);
  for (const auto& c : Clients) send_to(c->Addr, p);
  return true;
}

void TServer::SyncPause(std::int32_t ticks, const std::string& name) {
  // The countdown starts only with a pause that begins here; a match already paused by hand is not
  // resumed by it. The chat line goes out either way.
  if (PauseServer(true)) {
    SyncPauseTime = kSyncPauseLength;
    LastSyncPauseTicks = Now();
  }
  ChatMsgAll("SYNC PAUSE - " + name + " requested " + std::to_string(ticks) + " Ticks");
}

// ---- The game check ------------------------------------------------------------------------

void TServer::game_check() {
  const std::uint32_t now = Now();
  TReplyWaitingFor r{};
  r.rState = std::uint8_t(TGameState::Game);
  bool silent = false;
  QueueWarning = false;
  for (std::size_t i = 0; i < Clients.size(); ++i) {
    const TClientInfo& c = *Clients[i];
    // A dead player counts as responding, so one who has left does not hold up the match.
    const bool responding = c.Dead || now - c.LastTime < kSilentAfter;
    if (i < std::size_t(MaxPlayers)) r.rTab[i] = !responding;
    silent = silent || !responding;
    // At the default speed of 35 the limit is a queue of 52.
    if (!c.Dead && c.QLen >= GameSpeed * 3 / 2) QueueWarning = true;
  }
  // LastNoResponse causes one more table after the silence ends, with nobody marked, so that
  // clients learn the wait is over.
  if (silent || LastNoResponse) {
    TPacket p;
    PutBody(p, ReplyWaitingFor, r);
    for (const auto& c : Clients) send_to(c->Addr, p);
  }
  LastNoResponse = silent;
  if (silent) return;
  // A long queue or a pause holds back the ticks but does not end the pass, as the countdown below
  // must go on.
  if (!QueueWarning && !ServPaused) send_ticks();
  if (SyncPauseTime > 0) {
    // Takes off the whole time since the last count, including passes that returned early because
    // a player was silent.
    SyncPauseTime -= std::int32_t(now - LastSyncPauseTicks);
    LastSyncPauseTicks = now;
    if (SyncPauseTime <= 0) PauseServer(false);
  }
}

// ---- Drops and quitting ---------------------------------------------------------------------

void TServer::ask_drop_req() {
  // The request names no player: the server picks those to drop itself, and only if the sender is
  // in the same state as the match.
  if (FromP.get<TAskDropReq>().myGameState != std::uint8_t(GameState)) return;
  const std::uint32_t now = Now();
  for (std::size_t i = 0; i < Clients.size(); ++i) {
    const TClientInfo& c = *Clients[i];
    if (c.Dead) continue;
    if ((GameState == TGameState::Load && !c.Loaded) ||
        (GameState == TGameState::Game && now - c.LastTime > kDropAfter))
      PlayerQuit(int(i), MMT_PlayerDrop);
  }
}

void TServer::PlayerQuit(int pos, TMultiMsgType reason) {
  TClientInfo& c = *Clients[std::size_t(pos)];
  // Sent while the address is still set, so the leaving player gets it too. The entry stays in the
  // list because positions identify command senders and must not shift.
  NewMsg(-1, reason, c.PLID, 0, c.Name);
  c.Alive = false;
  c.Dead = true;
  c.Addr = TWinsockAddr{};
}

// ---- Host hand-off ------------------------------------------------------------------------

void TServer::SignalServerQuit() {
  TPacket p;
  PutEmpty(p, ReplyServerQuit);
  for (const auto& c : Clients)
    if (!c->OkToServerQuit) send_to(c->Addr, p);
}

void TServer::Stop() {
  std::unique_lock<std::mutex> g(Lock);
  const bool running = InitComplete && !ErrNoProto;
  if (running && GameState == TGameState::Game && alive_count(Clients) > 1) {
    // The host's own client needs no signal.
    if (MigrMyPos >= 0 && MigrMyPos < int(Clients.size()))
      Clients[std::size_t(MigrMyPos)]->OkToServerQuit = true;
    int signals = 0;
    std::uint64_t last = 0;
    while (!AllPlayersReadyToServerQuit && signals < kHandOffSignals) {
      const std::uint64_t now = platform::tick_count_ms();
      if (signals == 0 || now - last > 100) {
        SignalServerQuit();
        ++signals;
        last = now;
      }
      // The lock is released during the wait so that the server thread can handle the clients'
      // confirmations.
      g.unlock();
      platform::sleep_ms(50);
      g.lock();
    }
  }
  g.unlock();
  ShutDown();
}

// ---- Host migration ------------------------------------------------------------------------

std::string TServer::player_name_of(int pos) const {
  // The running game's player table comes first, then the client list; a position in neither gives
  // an empty name.
  if (pos >= 0 && pos < world::MultiDef.PlayerCount && pos < MaxPlayers)
    return world::MultiDef.Players[pos].Name.str();
  return pos >= 0 && pos < int(Clients.size()) ? Clients[std::size_t(pos)]->Name : std::string();
}

void TServer::migration_step() {
  // Until the flag is set, each pass sends the clients this server's position, its votes and its
  // tick count. Then the move is announced once and the state returns to Game.
  if (ReadyToMigrate) {
    if (ServerLostBecauseServerQuit) NewMsg(-1, MMT_PlayerLeft, 0, 0, player_name_of(MigrOldServer));
    NewMsg(-1, MMT_ServerRelocated, 0, 0, player_name_of(MigrMyPos));
    ReadyToMigrate = false;
    GameState = TGameState::Game;
    return;
  }
  TServerMigrateParam r{};
  r.rPos = MigrMyPos;
  r.rSeeCount = std::int32_t(std::count_if(Clients.begin(), Clients.end(),
                                           [](const auto& c) { return c->PlayerWantMe; }));
  r.rTickCount = LastTick;
  TPacket p;
  PutBody(p, ServerMigrateParam, r);
  for (const auto& c : Clients) send_to(c->Addr, p);
}

void TServer::my_migrate_status() {
  // Only the first status of a client counts, so a repeat cannot reset its vote or chat numbers.
  if (PCI->PlayerSeeMe) return;
  const TMyMigrateStatus m = FromP.get<TMyMigrateStatus>();
  // The count of placeholders comes from the packet: bounded.
  if (m.myMsgsToClientCount < 0 || m.myMsgsToClientCount > kMaxMigrateMsgs) return;
  PCI->PlayerSeeMe = PCI->PlayerWantMe = true;
  PCI->MsgsFromClientCount = std::max(0, m.myLastMsgsFromClientCount);
  // If the client reports 40 lines and none are stored here, MsgsBase becomes 40 and the next line
  // gets number 40, which the client expects.
  if (PCI->MsgCount() < m.myMsgsToClientCount)
    PCI->MsgsBase = m.myMsgsToClientCount - std::int32_t(PCI->MsgsToClient.size());
}

void TServer::my_migrate_vote() {
  // A vote counts only after the status. A vote for another position withdraws the client from
  // rSeeCount.
  if (PCI->PlayerSeeMe) PCI->PlayerWantMe = FromP.get<TMyMigrateVote>().myVote == MigrMyPos;
}

}  // namespace net
