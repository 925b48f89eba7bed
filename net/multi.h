// The multiplayer session and the match client.
//
// `Multi` is the one session object of the program.  On line it owns the
// client socket thread `TClient` (net/pclient.h), which finds servers on the
// LAN, joins one (its own when it hosts), keeps the lobby data of the room
// in step with the server (the player table and map settings live in
// world::MultiDef), and during a game sends the player's commands and takes
// the server's ticks.  Packets and the 100 ms timer run on the client
// thread; the lobby glue, the Lua interface and the game call from the main
// thread.
//
// Locks, taken in this order when several are held: the handler lock (one
// packet or timer run at a time), MsgsMutex, CommandsMutex, ParamsMutex,
// then PlayersMutex, ServersMutex or JoinMutex.  Flags read across threads
// are atomics.
//
// Modules:
//   net/multi.cpp          state, joined/un-joined, packet and timer dispatch
//   net/pclient.h          the socket thread, clock and server hooks
//   net/pclient_join.cpp   joining, status polling, server list
//   net/pclient_lobby.cpp  player lists, map settings, chat, parameters
//   net/pclient_game.cpp   commands and ticks
//   net/pclient_migr.cpp   host migration
//   net/pclient_server.cpp the hooks bound to this process's server
#pragma once

#include "net/pclient.h"
#include "net/pmultidatstr.h"
#include "net/ppacket.h"
#include "net/pticklist.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// States of the session, as the server reports them.
enum class TGameState : std::int32_t {
  Undef = 0,
  ChatRoom = 1,
  PeopleRoom = 2,
  Load = 3,
  Game = 4,
  NotConnected = 5,
  FindServer = 6,
  MasterWait = 7,
};
const char* GameStateName(TGameState state);

// A server found on the LAN or listed by the master server.
struct TServerItem {
  TWinsockAddr Addr;
  std::uint32_t ExpireTime = 0;
  std::int32_t NumPl = 0, MaxPl = 0;
  std::string ServerName;  // string[20]
  std::int32_t UniqueID = 0;
  bool HasPassword = false, IsDedi = false;
  std::string ModDir;      // string[20]
  std::string ModVer;      // string[10]
  std::uint32_t ReplyTime = 0, SentTime = 0;
  std::int32_t ProtocolVersion = 0;
  std::string MapName;     // string[40]
  std::string Host;        // string[20]
  std::string Ver;         // string[20]
};

// One received chat line.
struct TChatLine {
  TMultiMsgType Type = MMT_UserMsg;
  std::int32_t Param1 = 0, Param2 = 0;
  std::string Msg;
};

// A backup candidate as announced during host migration.
struct TMigrItem {
  std::int32_t SeeCount = 0;
  std::int32_t TickCount = 0;
  TWinsockAddr ServAddr;
};
enum class TMigrState : std::int32_t { PingPong = 0, Migrate = 1 };

// The longest folder name a server may ask this client to switch to.
constexpr std::size_t kMaxJoinModDir = 20;
// Whether `dir` names a plain mod folder: not empty, at most 20 bytes, no
// separators, drive or "..", no control characters.
bool AcceptableServerMod(std::string_view dir);

class TMulti {
 public:
  TMulti();
  ~TMulti();
  TMulti(const TMulti&) = delete;
  TMulti& operator=(const TMulti&) = delete;

  // ---- Life cycle (main thread) ----
  // Clears ForceDisJoin and the lists; unless on line, creates the client
  // socket and goes on line.
  void InitMulti();
  // Leaves the server, clears the lists, shuts the client down, goes off
  // line and clears multi_running.
  void DoneMulti();
  // Starts this process's server and joins it as host.
  bool CreateServer();
  // Sends AskJoin until the server answers (the join dialog); true when
  // joined or when the program switches into the server's mod to join.
  bool JoinServer(const TWinsockAddr& addr, bool as_host);
  // Stops an own server and sends AskLeave until un-joined.
  void LeaveServer();

  bool Joined() const { return FJoined; }
  bool IAMServer() const { return FJoined && _IAMServer; }
  bool IAMHost();
  void SetStatus(std::u16string text);
  std::u16string Status();

  // ---- Lobby (main thread) ----
  void StartGame(bool pseudo);
  void ChangeParam(TCPParam kind, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                   const std::string& s);
  void SendSteamID();
  void RefreshServerList();
  void QueryServerInfo(const TWinsockAddr& addr);
  void SendChatMsg(const std::string& text);
  void SendChatMsgSplit(const std::string& utf8_text);
  void SendChatMsg2(const std::string& text);
  void SendAllChatMsg(const std::string& text);
  void SendPause() { SendAllChatMsg("#PAUSE#"); }
  void SendUnPause() { SendAllChatMsg("#UNPAUSE#"); }
  void SendChatMsgID(int n);
  // The team message text: recipients, byte 1, "[name#0]  ", text.  Empty
  // when this player may not chat.
  std::string TeamChatPrefix();

  // ---- Game (main thread) ----
  void SendGameString(const std::string& cmd);
  void ReqTickResend(std::int32_t last_tick);
  void ChangeGameSpeed(std::int32_t difference);
  void SendDropReq(TGameState state);
  void UserRequestDropServer();

  // ---- Client thread (and tests) ----
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data);
  // The timer step: every 100 ms on the client thread, and when forced.
  void OnTimeout();

  // ---- Hooks ----
  TClientHooks Hooks;
  TServerHooks Server;

  // ---- State ----
  std::atomic<bool> _IAMServer{false};
  std::atomic<bool> FJoined{false};
  std::atomic<bool> OnLine{false};
  std::atomic<bool> OffLine{true};
  std::atomic<TGameState> GameState{TGameState::Undef};
  std::atomic<bool> ServerLocked{false};
  std::string MyName = "asdf";
  std::string JoinPassword;  // sent with AskJoin
  // Where RefreshServerList sends its query (the broadcast address).
  TWinsockAddr LanQueryAddr = MakeAddr(255, 255, 255, 255, SocketNumber);

  TWinsockAddr ServerAddress();
  void SetServerAddress(const TWinsockAddr& a);

  // Join
  TMutex JoinMutex;
  bool JoinEnabled = false;
  TMultiJoinRes JoinRes = JoinNoResponse;
  std::string JoinServerMod;
  TWinsockAddr JoinThisServer;
  TPacket JoinPacket;
  std::uint32_t LastJoinReqTime = 0;
  std::int32_t JoinRetriesLeft = 0;

  // Status polling
  std::atomic<std::uint32_t> NextAskConnStatus{0}, LastReplyConnStatus{0}, LastServerResponse{0};

  // Versions
  std::atomic<std::int32_t> NMVersion{0}, MapVersion{0}, LastOkTeam{0};
  std::atomic<bool> Loaded{false}, TeamReady{false};
  std::atomic<bool> RequestedGameStart{false}, RequestedGameStartPS{false};

  // Parameter changes
  TMutex ParamsMutex;
  std::vector<TPacket> ParamsQ;
  std::int32_t LastParamID = 0;

  // Chat
  TMutex MsgsMutex;
  std::vector<TChatLine> MsgsFromServer;
  std::vector<std::string> MsgsToServer;
  std::int32_t LastMsgsFromClientCount = 0;
  std::atomic<bool> ChatWaitForServer{false}, ChatConnLost{false};

  // Commands
  TMutex CommandsMutex;
  TTickList Commands{"Commands", 200};
  TTickList MyCommands{"MyCommands", 200};
  TTickHist CommandsHist{2000, "CommandsHist"};
  std::int32_t LastAddedTick = -1;
  std::uint32_t LastAddedCmd = 0;
  std::atomic<std::uint32_t> ClPrefix{0};
  std::atomic<bool> WaitNoResponse{false};

  // Server list
  TMutex ServersMutex;
  std::vector<TServerItem> Servers;
  std::string LastServerInfo;
  TWinsockAddr LastServerInfoAddr;
  bool LastServerInfoFresh = false;

  // Host migration
  std::atomic<bool> ServerLost{false};
  std::uint32_t ServerLostTime = 0;
  TMigrState MigrState = TMigrState::PingPong;
  std::array<TMigrItem, MaxPlayers> MigrData{};
  std::atomic<std::int32_t> BestServer{-1};
  std::uint32_t LastBestServerChange = 0;
  std::int32_t ServerPlayer = 0;
  bool ReadyToRunServer = false;
  bool NeverRunServer = false;
  bool BackupRunning = false;  // this process runs a backup server
  TWinsockAddr BackupAddr;     // its address

  std::atomic<bool> ForceDisJoin{false};

  TMutex PlayersMutex;

  // The client socket (on line).
  std::unique_ptr<TClient> Client;

  // Tests: the millisecond clock.
  std::uint32_t Now() const { return Hooks.Now ? Hooks.Now() : default_now(); }

 private:
  friend class TClient;
  static std::uint32_t default_now();

  // multi.cpp
  void SetJoined(bool joined);
  void send(const TWinsockAddr& to, TPacket& p);
  void send_server(TPacket& p);
  void send_empty_to_server(TPacketMode mode);
  void lua(const std::string& text);
  void dispatch_joined(const TWinsockAddr& from, const TPacket& p);
  bool is_player_addr(const TWinsockAddr& a);

  // pclient_join.cpp
  void join_idle(bool& gave_up);
  void join_failed_status(TMultiJoinRes res, const std::string& mod);
  void on_reply_join(const TWinsockAddr& from, const TPacket& p);
  void SendAskConnStatus();
  void on_conn_status(const TPacket& p);
  void on_generic_status(const TWinsockAddr& from, const TPacket& p);
  void on_server_info(const TWinsockAddr& from, const TPacket& p);
  void server_list_upkeep();
  void lobby_timer();

  // pclient_lobby.cpp
  void on_player_list(const TPacket& p);
  void on_player_list_uid(const TPacket& p);
  void on_player_list_avatar(const TPacket& p);
  void on_map_params(const TPacket& p);
  void on_chat(const TPacket& p);
  void resend_chat();
  void resend_params();
  std::string recipients(bool spectator_rule);

  // pclient_game.cpp
  void on_ticks(const TPacket& p);
  void on_waiting_for(const TPacket& p);
  void game_timer();

  // pclient_migr.cpp
  void ReplyServerQuitProc(bool quit);
  void InitBackupServer(bool quit);
  void MigrateChooseServer();
  void ServerMigrateParamProc(const TWinsockAddr& from, const TPacket& p);
  void dispatch_lost(const TWinsockAddr& from, const TPacket& p);

  std::mutex handler_lock_;
  std::mutex addr_lock_;
  TWinsockAddr ServerAddr_;
  std::mutex status_lock_;
  std::u16string StatusText_;
};

// The session, made at module start.
extern std::unique_ptr<TMulti> Multi;

// The server to join after a mod switch.
extern TWinsockAddr Multi_ServerToJoin;

// The statistics flag of the match: 0 none, 1 match ids known, 2 the match
// with ids has started.
extern std::atomic<std::int32_t> StatsGameLaunched;

// Module start (the session with MyName "asdf", the crash report's state
// source) and end.
void MultiInit();
void MultiDone();

}  // namespace net
