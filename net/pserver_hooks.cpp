// The process's match server as the session's server hooks.
#include "net/pclient.h"
#include "net/pserver.h"

namespace net {

namespace {

// Copies the migrating client's state into the server in one go under its lock, and switches the
// handlers on only after that, so no packet or timer pass meets a half-filled list.
void fill_backup(const TBackupFill& f) {
  if (!ServerThread) return;
  TServer& s = *ServerThread;
  {
    std::lock_guard<std::mutex> g(s.Lock);
    s.GameSpeed = 35;
    s.Ticks.Clear();
    s.FirstTick = f.FirstTick;
    s.LastTick = f.LastTick;
    s.ServerLostBecauseServerQuit = f.ServerLostBecauseServerQuit;
    for (const TTickListItem& t : f.Ticks) {
      // Add returns true when the history moved on by an entry. FirstTick must follow it, because
      // the hand-out finds a tick at index tick - FirstTick.
      if (s.Ticks.Add(t.Tick, t.ID, t.Msg.str(), t.Time)) ++s.FirstTick;
      // The players hold these ticks: no command joins them.
      s.Ticks.GetItems(s.Ticks.Count() - 1).Sent = true;
    }
    s.Clients.clear();
    for (const TBackupClient& b : f.Clients) {
      auto c = std::make_unique<TClientInfo>();
      c->Alive = b.Alive;
      c->Dead = b.Dead;
      c->Addr = c->AddrNew = b.Addr;
      c->TxtAddr = NetAddrToString(b.Addr, false);
      c->LastCmdID = std::int32_t(b.LastCmdID);
      c->Name = b.Name;
      // Starts the silence count now; left at 0, the client would look silent as soon as the game
      // check runs.
      c->LastTime = s.Now();
      s.Clients.push_back(std::move(c));
    }
    s.MigrMyPos = f.MigrMyPos;
    s.MigrOldServer = f.MigrOldServer;
    s.GameState = TGameState::FindServer;
  }
  s.EnableHandlers();
}

// Runs f under the lock, or does nothing without a server. f must not take the lock itself, as
// std::mutex is not recursive.
template <class F>
void with_server(F f) {
  if (!ServerThread) return;
  std::lock_guard<std::mutex> g(ServerThread->Lock);
  f(*ServerThread);
}

}  // namespace

TServerHooks ProcessServerHooks(const TServerOptions& options) {
  TServerHooks h;
  h.Start = [options](TWinsockAddr& loopback) {
    if (!ServerStart(options)) return false;
    loopback = _ServerAddr;
    return true;
  };
  h.SignHostJoin = [](TWireAddr& your_addr) {
    if (ServerThread) SetHostToken(your_addr, ServerThread->HostToken());
  };
  h.Stop = [] { ServerStop(); };
  h.Running = [](TWinsockAddr& addr) {
    if (!ServerThread) return false;
    addr = _ServerAddr;
    return true;
  };
  h.BackupStart = [](TWinsockAddr& addr) {
    // An existing server is refused here, although BackupServerStart would report true for it, so
    // a live match is never refilled as a backup.
    if (ServerThread || !BackupServerStart()) return false;
    addr = _ServerAddr;
    return true;
  };
  h.BackupFill = fill_backup;
  h.SetFindServer = [] { with_server([](TServer& s) { s.GameState = TGameState::FindServer; }); };
  h.ReadyToMigrate = [] { with_server([](TServer& s) { s.ReadyToMigrate = true; }); };
  // Leaving the Game state first makes Stop skip its hand-off loop. The lock is free again before
  // ServerStop, which needs it.
  h.Abandon = [] {
    with_server([](TServer& s) { s.GameState = TGameState::Undef; });
    ServerStop();
  };
  return h;
}

}  // namespace net
