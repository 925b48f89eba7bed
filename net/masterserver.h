// The master-server client.
//
// Games on the internet are found through the two master servers
// (foundation::MasterServer[0..1]), reached by HTTPS form posts
// (net/shttp.h).  A hosting client announces its room to both and withdraws
// it (SendGameToMaster2); a browsing client's list thread asks one of them
// for the announced games (alternating between the two) and then queries
// every listed game server over UDP (AskGenericStatusMS through the client
// socket); the client hands each ReplyGenericStatusMS back, and the answers
// fill the server table that the lobby shows.  DisableMaster switches the
// list and the address requests off; announcements still go out.
//
// Threads: the list thread posts and queries, the client socket thread
// delivers status replies, the main thread reads `Servers` under its lock;
// the poster thread runs the announcement's reply handler.
#pragma once

#include "foundation/winsockaddr.h"
#include "net/multi.h"  // TServerItem
#include "net/ppacket.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net {

class TSockThread;

// Third-party tunnels that announce a game under another address.
extern bool hamachi_running, gsa_running;

// The table of servers; one lock serialises readers and writers.  The
// operations below expect the caller to hold Lock().
class TMSServers {
 public:
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(lock_); }
  int ReadCount() const { return int(items_.size()); }
  TServerItem& ReadServers(int index) { return items_[std::size_t(index)]; }
  // The entry with this address and port, -1 when none.
  int Find(const foundation::TWinsockAddr& a) const;
  void AddServer(TServerItem item) { items_.push_back(std::move(item)); }
  // Stores the counts, expires the entry 4000 ms from now, takes the reply
  // time of an outstanding query and clears it.
  void UpdateServer(int index, std::int32_t max_players, std::int32_t players, std::uint32_t now);
  void Delete(int index) { items_.erase(items_.begin() + index); }
  void Clear() { items_.clear(); }

 private:
  std::mutex lock_;
  std::vector<TServerItem> items_;
};

enum class TMSMode : std::uint8_t { msNone, msGetList, msStop };
enum class TMSStage : std::uint8_t { msGet, msProcess };

// "a.b.c.d" or "a.b.c.d:port" (27963 without one); an empty address when the
// text is not exactly that.
foundation::TWinsockAddr ParseIP(const std::string& text);

class TMasterServerThread {
 public:
  using TClock = std::function<std::uint32_t()>;
  // Starts the list thread (idle until GetListMode); `clock` gives the tick
  // count in ms (the platform's when empty).
  explicit TMasterServerThread(TClock clock = {});
  // Ends the thread and waits for it.
  virtual ~TMasterServerThread();
  TMasterServerThread(const TMasterServerThread&) = delete;
  TMasterServerThread& operator=(const TMasterServerThread&) = delete;

  // The own public address as MasterServer[1] sees it; "ERROR" on failure.
  std::string GetMyIP();
  // The address of the game with this match identifier from
  // MasterServer[CurrMasterServer]; "ERROR" on failure.
  virtual std::string GetIPFromMS(std::uint32_t game_number);

  // Starts a list request (and the queries of its servers) unless
  // DisableMaster; the lobby calls it every 3000 ms.
  void GetListMode();
  // Ends a running list request; joining a game calls it.
  void StopMode();
  TMSMode Mode() const { return FMode; }

  // A status reply the client socket received from `from`.
  void ReplyGenericStatusMS(const foundation::TWinsockAddr& from, const TPacket& p);

  TMSServers Servers;

 private:
  void Execute();
  void GetListFromMS();
  void ProcessListFromMS();
  void QueryServerInfo(const foundation::TWinsockAddr& a);
  // Under ResultsLock: the known servers not yet in Results, then the
  // processing of the pairs; false when Results holds no whole pair list.
  bool add_known_and_start(std::uint32_t now);
  void resume();

  TClock clock_;
  std::atomic<TMSMode> FMode{TMSMode::msNone};
  std::atomic<TMSStage> FStage{TMSStage::msGet};
  std::uint16_t ProcessID = 0, ProcessCount = 0;
  std::mutex ResultsLock;
  std::vector<std::string> Results;  // address, name, address, name ...
  std::uint32_t SentTime = 0;
  std::atomic<bool> MSClose{false};

  std::mutex suspend_lock_;
  std::condition_variable wake_;
  bool resumed_ = false;
  std::thread thread_;
};

// The master-server thread; none until the window start-up creates it.
extern std::unique_ptr<TMasterServerThread> MSThread;

// A status reply the client socket received: to the newest list thread,
// while one exists.
void MSStatusReply(const foundation::TWinsockAddr& from, const TPacket& p);

// The socket the status queries go out through: the multiplayer client's,
// set while it runs (nullptr: no queries).
void SetStatusQuerySocket(TSockThread* socket);

// ---- Announcements -------------------------------------------------------------

// What the announcement's reply handler needs of the match server: whether
// it exists, and the call that has it pass the match identifier on to its
// players.  Set by the match server's owner.
struct TAnnounceServerHooks {
  std::function<bool()> exists;
  std::function<void()> send_match_id;
};
void SetAnnounceServerHooks(TAnnounceServerHooks hooks);
// How long the reply handler waits for the match server before it drops the
// reply (ms).
extern std::atomic<std::uint32_t> AnnounceServerWaitMs;  // read by the poster thread

// Posts ADDGAME (delete false; nothing with MSNoListing) or DELETEGAME with
// `launched` ('1' the game starts, '0' the room closes) to both master
// servers on the poster thread.
void SendGameToMaster2(bool delete_game, char launched);
// ADDGAME's reply: stores the match identifier the master server gave.
void SGTMCallback(const std::string& reply);

}  // namespace net
