// The match server.
//
// `TServer` is a socket thread that referees one match of up to twelve
// players.  It runs inside the hosting player's process (or the dedicated
// server), whose own client joins it over the loopback address like any
// other.  In the lobby it answers discovery and status queries, admits
// players, keeps the player list, the map settings and the chat; once the
// match runs it files every client's commands under the newest tick not yet
// sent, hands out five ticks per timer run, resends what is missing,
// pauses when a client falls behind, and hands the host role on when the
// hosting player leaves.
//
//   pserver.cpp        start and stop, dispatch, status, join, player lists
//   pserver_lobby.cpp  parameter changes, computer players, kicks, chat, lobby time-outs
//   pserver_ticks.cpp  command intake, tick hand-out, pause, drops, hand-off, migration
//
// Trust: the first client becomes the host only when it joins from the
// loopback and carries the server's host token in the spare bytes of
// `myYourAddr` (only this process knows the token); only the host changes
// match-wide settings; a command's identifier must carry its sender's
// prefix, and the sender's position travels with the command in the tick.
//
// Threads: the handlers run on the server thread under `Lock`; the main
// thread (start, stop and the hand-off, display) and a client filling a
// backup server take the same lock.  The clock is injectable, and
// `TimerStep` runs one timer pass from any thread, so that the time-outs
// can be driven without waiting.
#pragma once

#include "net/multi.h"
#include "net/ppacket.h"
#include "net/psockthread.h"
#include "net/pticklist.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace net {

constexpr int MaxClients = 12;
constexpr int PackageSize = 5;
constexpr std::uint32_t InitialServerDelay = 150;  // ms
constexpr std::uint32_t kLobbyTimeout = 5000;       // ms of silence before a lobby drop
constexpr std::uint32_t kSilentAfter = 3000;        // ms: a silent player stops the ticks
constexpr std::uint32_t kDropAfter = 10000;         // ms: a silent player may be dropped
constexpr std::int32_t kSyncPauseLength = 3000;     // ms
constexpr int kTickHistoryLimit = 2000;
// Placeholders a migration status may ask for (chat lines the client holds).
constexpr std::int32_t kMaxMigrateMsgs = 65535;

// One player as the server sees it.
struct TClientInfo {
  bool Alive = false;
  bool Dead = false;
  std::string TxtAddr;
  TWinsockAddr Addr;     // where the server sends to this player
  TWinsockAddr AddrNew;  // where the other players reach it
  std::uint32_t LastTime = 0;
  std::string Name;
  std::uint16_t PLID = 0;
  std::int8_t Nation = 0, Team = 0, TeamPos = 0, Side = 0, Color = 0, Handicap = 0;
  std::int32_t LastNM = 0, LastMap = 0, LastOkTeam = 0;
  bool Ready = false, Locked = false, Loaded = false, TeamReady = false;
  std::int32_t LastCmdID = 0;
  std::int32_t LastParamID = 0;
  // Chat lines addressed to this player: numbers MsgsBase .. MsgsBase +
  // size - 1.  The numbers below MsgsBase are placeholders of a migration
  // (the client holds those lines already); they are never sent.
  std::int32_t MsgsBase = 0;
  std::vector<TChatMsg> MsgsToClient;
  std::int32_t MsgsFromClientCount = 0;
  bool OkToServerQuit = false, PlayerSeeMe = false, PlayerWantMe = false;
  std::int32_t QLen = 0;
  std::string SID;
  std::uint32_t UID = 0;
  std::array<std::uint8_t, 14> Avatar{};
  std::uint8_t AvatarSex = 0;
  bool IsSpec = false, IsDedi = false;
  std::int64_t SteamID = 0;
  std::array<std::uint8_t, 4> Settings{};
  std::int32_t Ping = -1;

  std::int32_t MsgCount() const { return MsgsBase + std::int32_t(MsgsToClient.size()); }
};

// How a server is started.  The defaults are the hosting player's server.
struct TServerOptions {
  bool fixed_port = true;
  std::uint16_t port = SocketNumber;
  bool start_disabled = false;
  // The periodic timer stays off; only TimerStep runs the timer (tests).
  bool manual_timer = false;
  // Millisecond clock; the platform's when empty.
  std::function<std::uint64_t()> clock;
  // Dedicated-server build: its status flag, its configured name and the
  // remote-administration login cleared after a join.
  bool dedicated = false;
  std::function<std::string()> dedi_server_name;
  std::function<void(std::uint16_t)> dedi_clear_login;
};

class TServer : public TSockThread {
 public:
  TServer();
  ~TServer() override;

  // Binds the socket and starts the thread; false when the socket failed.
  bool Start(const TServerOptions& options);
  // The host hand-off of a running game (when more than one client is
  // alive), then ShutDown.  Call from a thread other than the server's.
  void Stop();
  // One timer pass, on the calling thread, under the lock.
  void TimerStep();
  // Switches both handlers on (a backup server, once filled).
  void EnableHandlers() { EnabledOnPacket = EnabledOnTimeout = true; }

  // The token the in-process host client puts in myYourAddr's spare bytes.
  std::uint64_t HostToken() const { return host_token_; }
  // The millisecond clock the server uses.
  std::uint32_t Now() const;

  // The client or computer with that id, or none (under Lock).
  TClientInfo* FindPlayer(std::uint16_t plid);
  // Sends ReplyServerQuit to every client that has not confirmed it.
  void SignalServerQuit();
  // The timer period in ms (5 x GameSpeed after the first speed change).
  std::uint32_t TimerPeriod() const { return period_; }

  // Everything below is guarded by Lock.
  mutable std::mutex Lock;

  std::vector<std::unique_ptr<TClientInfo>> Clients;    // position = index
  std::vector<std::unique_ptr<TClientInfo>> Computers;
  std::int32_t LastPLID = 0;
  TWinsockAddr ServerOwner;
  std::int32_t NMVersion = 0;
  std::int32_t MapVersion = 0;
  std::string MapName;
  std::int32_t MapRandSeed = 0;
  std::int32_t MapGameType = 1;
  std::int32_t MapPeopleNum = 0;
  bool ServerLocked = false;
  std::array<std::int32_t, MaxMapParams> MapParams{};
  std::array<std::uint8_t, maxsides + 1> TeamPositions{};
  bool ClanbaseUsed = false;
  std::string BudRestrictions, TechRestrictions;
  std::int32_t DediServerHostID = -1;

  TTickHist Ticks{kTickHistoryLimit, "ServerTickHistory"};
  std::int32_t FirstTick = 0;
  std::int32_t LastTick = 0;
  std::int32_t GameSpeed = 35;
  bool ServPaused = false;
  std::int32_t SyncPauseTime = 0;
  std::uint32_t LastSyncPauseTicks = 0;
  bool LastNoResponse = false;
  // Set by the last game check: a client's queue was too long.
  bool QueueWarning = false;

  std::int32_t MigrMyPos = 0;
  std::int32_t MigrOldServer = 0;
  bool ServerLostBecauseServerQuit = false;
  bool ReadyToMigrate = false;
  bool AllPlayersReadyToServerQuit = false;

  TGameState GameState = TGameState::ChatRoom;

  // Dedicated-server build.
  bool Dedicated = false;

 protected:
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) override;
  void OnTimeout() override;
  void CustomInit() override;
  void CustomDone() override;

 private:
  // pserver.cpp
  void dispatch(const TPacket& p);
  void timer_locked();
  void send_not_joined(const TWinsockAddr& to);
  void reply_generic_status();
  void reply_generic_status_ms();
  void reply_server_info();
  void ask_join();
  bool host_join_ok(const TAskJoin& ask) const;
  TMultiJoinRes join_checks(const TAskJoin& ask, std::string& server_mod) const;
  void add_client(const TAskJoin& ask);
  void ask_conn_status();
  void send_player_lists(int pos);
  void send_player_list(int pos);
  void send_player_list_uid(int pos);
  void send_player_list_avatar(int pos);
  void send_map_params(int pos);
  void ask_leave();
  void ask_start_game();
  void loading_check();
  std::string server_name() const;
  int alive_count(const std::vector<std::unique_ptr<TClientInfo>>& list) const;
  std::int32_t player_count() const;

  // pserver_lobby.cpp
  void my_new_param();
  bool host_rights(int pos) const;
  bool apply_param(const TMyNewParam& m, const std::string& text, bool& list, bool& map);
  void team_and_pos(const TMyNewParam& m, bool& list);
  void make_team_consistent(bool took_other);
  int first_free_pos(int team) const;
  void add_computer(int team);
  void kick_player(std::uint16_t plid);
  void remove_client(int pos);
  void my_new_chat_msg();
  void ask_chat_msg();
  void lobby_timeouts();

 public:
  // Relays a chat line (text cut to 127; a user message's recipient list
  // before the first byte 1).
  void NewMsg(int sender, TMultiMsgType type, std::int32_t p1, std::int32_t p2,
              std::string_view text);
  void ChatMsgAll(std::string_view text);
  // Pauses or resumes; false when the state did not change.
  bool PauseServer(bool state);
  void SyncPause(std::int32_t ticks, const std::string& name);
  // The player leaves a running game: it stays in the list, dead.
  void PlayerQuit(int pos, TMultiMsgType reason);

 private:
  // pserver_ticks.cpp
  void my_new_cmd();
  void ask_ticks();
  void my_speed_change();
  void ask_drop_req();
  void game_check();
  void send_ticks();
  void send_package(int pos, std::int32_t first, std::int32_t last);
  void migration_step();
  void my_migrate_status();
  void my_migrate_vote();
  void set_period(std::uint32_t ms);
  std::string player_name_of(int pos) const;

  void send_to(const TWinsockAddr& to, TPacket& p) { SendPacket(to, p); }

  TServerOptions options_;
  std::uint64_t host_token_ = 0;
  std::uint32_t period_ = InitialServerDelay;
  // The packet being handled.
  TWinsockAddr FromAddr;
  TPacket FromP;
  TClientInfo* PCI = nullptr;
  int PCIIndex = -1;
};

// ---- The process's server ----------------------------------------------------------

extern std::unique_ptr<TServer> ServerThread;
extern TWinsockAddr _ServerAddr;  // the server's loopback address after a start
extern std::uint16_t SrvP1;       // the port bound

// Starts the process's server on the configured port (zarn.ini
// "ServerPort", 27963 when not set); true at once when one exists.  The
// hosting client then joins _ServerAddr with myIAMServer set and
// SetHostToken(myYourAddr, ServerThread->HostToken()).
bool ServerStart(const TServerOptions& options = {});
// Hands off a running game, stops and frees the server.
void ServerStop();
// A backup server for a host migration: any free port, 150 ms timer,
// handlers off until the caller has filled it (under Lock: tick history,
// clients, MigrMyPos, MigrOldServer, ServerLostBecauseServerQuit, GameState
// FindServer) and called EnableHandlers.  True when a server exists.
bool BackupServerStart();
// The player's display name: the "MultiPlayerName" option, else the
// profile name.
std::string GetFinalMultiName();

// The player position a command identifier names (its prefix - 1).  The
// server files a command only when the prefix is its sender's, so the
// game can trust it when it checks whose units an order moves.
std::int32_t CommandSender(std::uint32_t id);

// The host token goes in the spare bytes of the join target address.
void SetHostToken(TWireAddr& your_addr, std::uint64_t token);
std::uint64_t GetHostToken(const TWireAddr& your_addr);

}  // namespace net
