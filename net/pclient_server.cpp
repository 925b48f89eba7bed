// The session's hooks bound to this process's match server (net/pserver.h).
#include "net/multi.h"
#include "net/pserver.h"

#include <memory>
#include <mutex>

namespace net {

namespace {

// Without a server thread the caller's address stays untouched.
bool server_address(TWinsockAddr& a) {
  if (!ServerThread) return false;
  a = _ServerAddr;
  return true;
}

// Replaces the server's ticks and clients under its lock, so its thread cannot see a half-filled
// state through that lock.
void fill_backup(const TBackupFill& f) {
  if (!ServerThread) return;
  TServer& s = *ServerThread;
  {
    std::lock_guard<std::mutex> g(s.Lock);
    s.GameSpeed = 35;
    s.FirstTick = f.FirstTick;
    s.LastTick = f.LastTick;
    s.ServerLostBecauseServerQuit = f.ServerLostBecauseServerQuit;
    s.Ticks.Clear();
    for (const TTickListItem& t : f.Ticks) s.Ticks.Add(t.Tick, t.ID, t.Msg.str(), t.Time);
    s.Clients.clear();
    for (const TBackupClient& c : f.Clients) {
      auto ci = std::make_unique<TClientInfo>();
      ci->Alive = c.Alive;
      ci->Dead = c.Dead;
      ci->Addr = c.Addr;
      ci->LastCmdID = std::int32_t(c.LastCmdID);
      ci->Name = c.Name;
      ci->LastTime = s.Now();  // every player starts with the full grace time
      s.Clients.push_back(std::move(ci));
    }
    s.MigrMyPos = f.MigrMyPos;
    s.MigrOldServer = f.MigrOldServer;
    s.GameState = TGameState::FindServer;
  }
  // The handlers start last, after the lock is released, when ticks, clients and state are
  // complete.
  s.EnableHandlers();
}

// Runs f with the server's lock held, or not at all without a server. The mutex is not recursive,
// so f must not lock it again.
template <class F>
void with_server(F f) {
  if (!ServerThread) return;
  std::lock_guard<std::mutex> g(ServerThread->Lock);
  f(*ServerThread);
}

}  // namespace

// The hooks capture nothing and look up ServerThread at each call, so they can be bound before a
// server exists.
void UseProcessServer(TMulti& m) {
  // The address is read only after a successful start, and failure of either step reports false.
  m.Server.Start = [](TWinsockAddr& a) { return ServerStart() && server_address(a); };
  m.Server.SignHostJoin = [](TWireAddr& a) {
    if (ServerThread) SetHostToken(a, ServerThread->HostToken());
  };
  m.Server.Stop = [] { ServerStop(); };
  m.Server.Running = [](TWinsockAddr& a) { return server_address(a); };
  m.Server.BackupStart = [](TWinsockAddr& a) { return BackupServerStart() && server_address(a); };
  m.Server.BackupFill = &fill_backup;
  m.Server.SetFindServer = [] { with_server([](TServer& s) { s.GameState = TGameState::FindServer; }); };
  m.Server.ReadyToMigrate = [] { with_server([](TServer& s) { s.ReadyToMigrate = true; }); };
  m.Server.Abandon = [] {
    // The state changes first, and the lock is free again before ServerStop runs.
    with_server([](TServer& s) { s.GameState = TGameState::Undef; });
    ServerStop();
  };
}

}  // namespace net
