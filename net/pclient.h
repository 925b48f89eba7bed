// The match client's socket thread and what the client asks of the rest of
// the program.
//
// `TClient` is the socket thread of the session `TMulti` (net/multi.h): any
// free port, a 100 ms timer, both handlers on.  Everything the client does
// outside the network goes through hooks, so that tests run a real client
// against a scripted server with their own clock:
//
//   TClientHooks  the clock, the Lua queue, the join dialog, the mod switch,
//                 the tick log and the ladder's loss report
//   TServerHooks  the match server of this process (hosting, and the backup
//                 server of a host migration); unset members mean "no
//                 server here"
#pragma once

#include "net/psockthread.h"
#include "net/pticklist.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace net {

class TMulti;

class TClient : public TSockThread {
 public:
  explicit TClient(TMulti& multi);
  ~TClient() override;
  // Binds a free port with the 100 ms timer; false when no socket.
  bool Start();

 protected:
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) override;
  void OnTimeout() override;

 private:
  TMulti& multi_;
};

struct TClientHooks {
  // Millisecond clock (a steady clock when unset).
  std::function<std::uint32_t()> Now;
  // Lua source for the next Lua tick (the Lua host's queue when unset).
  std::function<void(const std::string&)> LuaQueue;
  // The modal join dialog: shows `text` and calls `idle` on every idle pass
  // until it returns true.  Unset: `idle` every 10 ms.
  std::function<void(const std::u16string& text, const std::function<bool()>& idle)> JoinDialog;
  // Whether mods\<dir>.ini exists beside the program.
  std::function<bool(const std::string& dir)> ModInstalled;
  // Restarts into mod `dir` and joins Multi_ServerToJoin; unset: the switch
  // is not offered.
  std::function<void(const std::string& dir)> ModChangeJoin;
  // A line of the tick log (written only with the tick log on).
  std::function<void(const std::string&)> TickLog;
  // Reports a lost ladder match before a drop request.
  std::function<void()> LadderLoss;
};

// One player record handed to a backup server.
struct TBackupClient {
  bool Alive = false;
  bool Dead = false;
  TWinsockAddr Addr;
  std::uint32_t LastCmdID = 0;
  std::string Name;
};

// What a backup server starts from.
struct TBackupFill {
  std::int32_t FirstTick = 0;
  std::int32_t LastTick = 0;
  bool ServerLostBecauseServerQuit = false;
  std::vector<TTickListItem> Ticks;  // from FirstTick on
  std::vector<TBackupClient> Clients;
  std::int32_t MigrMyPos = 0;
  std::int32_t MigrOldServer = 0;
};

struct TServerHooks {
  // Starts the server for hosting; its loopback address.
  std::function<bool(TWinsockAddr& loopback)> Start;
  // Marks the host's AskJoin as coming from this process (the server's
  // host token in the target address's spare bytes).
  std::function<void(TWireAddr& your_addr)> SignHostJoin;
  // Stops this process's server (handing the match off in a game).
  std::function<void()> Stop;
  // Whether this process runs a server; its address.
  std::function<bool(TWinsockAddr& addr)> Running;
  // Starts a disabled backup server on a free port; its address.
  std::function<bool(TWinsockAddr& addr)> BackupStart;
  // Fills the backup (game speed 35), sets FindServer and enables it.
  std::function<void(const TBackupFill&)> BackupFill;
  // A running server of this process enters FindServer.
  std::function<void()> SetFindServer;
  // The backup was chosen: it takes over the match.
  std::function<void()> ReadyToMigrate;
  // Another player's backup was chosen: state Undef, stopped.
  std::function<void()> Abandon;
};

// Binds the session's server hooks to this process's match server
// (net/pserver.h); MultiInit does it for `Multi`.
void UseProcessServer(TMulti& multi);

}  // namespace net
