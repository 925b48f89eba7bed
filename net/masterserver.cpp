/*
 * Finds game servers through the master servers and announces this player's own game to them.
 * GetListMode wakes a worker thread that posts for the list, merges in the servers already known
 * and then queries one address per pass; the answers come in through MSStatusReply and are matched
 * against Results before they enter the Servers table. ResultsLock guards the list and its
 * progress, and where both are held it is taken before the Servers lock. Announcements do not use
 * that thread: SendGameToMaster2 posts to both master servers and SGTMCallback stores the match id
 * from the reply.
 */
#include "net/masterserver.h"

#include "foundation/cmdline.h"
#include "foundation/globaldec.h"
#include "foundation/global.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/stringstuff.h"
#include "foundation/text.h"
#include "net/clanbase.h"
#include "net/multi.h"
#include "net/psockthread.h"
#include "net/shttp.h"
#include "net/statistics.h"
#include "platform/time.h"
#include "world/udatstr.h"

#include <exception>
#include <random>

namespace net {

std::unique_ptr<TMasterServerThread> MSThread;
bool hamachi_running = false, gsa_running = false;
std::atomic<std::uint32_t> AnnounceServerWaitMs{5000};

namespace {

constexpr std::uint32_t kExpireMs = 4000;
constexpr std::uint32_t kServerPollMs = 100;

// Held through a whole send, so SetStatusQuerySocket returns only when no query is still using the
// old socket.
std::mutex g_socket_lock;
TSockThread* g_status_socket = nullptr;

std::mutex g_target_lock;  // guards g_reply_target
TMasterServerThread* g_reply_target = nullptr;

std::mutex g_hooks_lock;
TAnnounceServerHooks g_hooks;

std::uint32_t random_below(std::uint32_t n) {
  thread_local std::mt19937 rng{std::random_device{}()};
  return rng() % n;
}

// The request seed 4..13 that the list reply is scrambled with.
std::uint32_t request_seed() { return 4 + random_below(10); }

std::string CVTEC(const std::string& text) { return text; }

// The text after "OK:" unscrambled with the request's seed.
std::string unscrambled(const std::string& reply, std::uint32_t seed) {
  return ConvertText(CVTEC(reply.substr(3)), seed, TConvertDir::Unscramble);
}

// The longest start of a UTF-8 text of at most n bytes that ends between
// two characters.
std::string cut_utf8(const std::string& s, std::size_t n) {
  if (s.size() <= n) return s;
  // s[end] is the first byte left out; while it is a continuation byte the cut would split a
  // character, so it moves back. "abcé" is five bytes: with n = 4 the cut steps from the last byte
  // to the lead byte at 3 and gives "abc".
  std::size_t end = n;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

std::string announced_name() {
  const std::u16string profile = world::RealProfile;
  const std::u16string name =
      foundation::GameOpt ? foundation::GameOpt->ReadWideString("MultiPlayerName", profile) : profile;
  return cut_utf8(foundation::utf16_to_utf8(name), foundation::kShortStringLength);
}

std::string game_port() {
  return std::to_string(foundation::GlobalMyPort == -1 ? foundation::kStandardPort : foundation::GlobalMyPort);
}

}  // namespace

// ---- The server table ----------------------------------------------------------

int TMSServers::Find(const foundation::TWinsockAddr& a) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Addr.ip_addr == a.ip_addr && items_[i].Addr.ip_port == a.ip_port) return int(i);
  return -1;
}

// The index is not range-checked, so it must be a current one. With now = 10000 and SentTime =
// 9940 the entry expires at 14000 and ReplyTime becomes 60; SentTime then goes to 0, so a further
// update does not change the time.
void TMSServers::UpdateServer(int index, std::int32_t max_players, std::int32_t players, std::uint32_t now) {
  TServerItem& s = items_[std::size_t(index)];
  s.MaxPl = max_players;
  s.NumPl = players;
  s.ExpireTime = now + kExpireMs;
  if (s.SentTime != 0) s.ReplyTime = now - s.SentTime;
  s.SentTime = 0;
}

foundation::TWinsockAddr ParseIP(const std::string& text) {
  foundation::TWinsockAddr a;
  if (foundation::ReadZoneIP(text, a) != foundation::TZoneIP::Valid) return {};
  return a;
}

void SetStatusQuerySocket(TSockThread* socket) {
  std::lock_guard<std::mutex> g(g_socket_lock);
  g_status_socket = socket;
}

// ---- The list thread -------------------------------------------------------------

void MSStatusReply(const foundation::TWinsockAddr& from, const TPacket& p) {
  // The lock is held through the call, so the destructor, which takes it to clear g_reply_target,
  // waits until a running reply is finished with the object.
  std::lock_guard<std::mutex> g(g_target_lock);
  if (g_reply_target) g_reply_target->ReplyGenericStatusMS(from, p);
}

TMasterServerThread::TMasterServerThread(TClock clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::uint32_t(platform::tick_count_ms()); };
  thread_ = std::thread([this] { Execute(); });
  std::lock_guard<std::mutex> g(g_target_lock);
  g_reply_target = this;
}

// Replies are cut off first, then the thread is told to end and joined. The resume is needed
// because an idle thread sleeps on wake_ and would not see MSClose. The join waits for a post in
// progress.
TMasterServerThread::~TMasterServerThread() {
  {
    std::lock_guard<std::mutex> g(g_target_lock);
    if (g_reply_target == this) g_reply_target = nullptr;
  }
  MSClose = true;
  resume();
  if (thread_.joinable()) thread_.join();
}

void TMasterServerThread::resume() {
  std::lock_guard<std::mutex> g(suspend_lock_);
  // The flag stays set until the thread consumes it, so a wake-up given before the thread begins
  // to wait is not lost.
  resumed_ = true;
  wake_.notify_all();
}

void TMasterServerThread::Execute() {
  if (foundation::DisableMaster) return;
  try {
    while (!MSClose) {
      switch (FMode.load()) {
        case TMSMode::msNone: {
          std::unique_lock<std::mutex> l(suspend_lock_);
          wake_.wait(l, [&] { return resumed_ || MSClose; });
          resumed_ = false;
          break;
        }
        case TMSMode::msStop: {
          TMSMode stop = TMSMode::msStop;
          // Goes to idle only if the mode is still msStop, so a GetListMode call made in between
          // is not overwritten.
          FMode.compare_exchange_strong(stop, TMSMode::msNone);
          break;
        }
        case TMSMode::msGetList:
          if (FStage == TMSStage::msProcess) ProcessListFromMS();
          else GetListFromMS();
          break;
      }
      platform::sleep_ms(1);
    }
  } catch (const std::exception& e) {
    foundation::ExtrnExceptionMasterServer.set(e.what());
  }
}

void TMasterServerThread::GetListMode() {
  if (foundation::DisableMaster) return;
  // The stage is set before the mode, because the thread may act on msGetList at once and must
  // then begin with a fetch.
  FStage = TMSStage::msGet;
  FMode = TMSMode::msGetList;
  resume();
}

void TMasterServerThread::StopMode() {
  if (foundation::DisableMaster) return;
  TMSMode running = TMSMode::msGetList;
  FMode.compare_exchange_strong(running, TMSMode::msStop);
}

std::string TMasterServerThread::GetMyIP() {
  if (foundation::DisableMaster) return "ERROR";
  try {
    std::string form;
    POSTData_AddParam(form, "ACTION", "GETMYIP");
    POSTData_AddParam(form, "VER", foundation::KQ_VER_SHORT);
    const std::string reply = POSTData_Reply(foundation::MasterServer[1], form);
    if (ValidResult(reply)) return reply.substr(3);
  } catch (const std::exception&) {
  }
  return "ERROR";
}

std::string TMasterServerThread::GetIPFromMS(std::uint32_t game_number) {
  if (foundation::DisableMaster) return "ERROR";
  try {
    const std::uint32_t seed = request_seed();
    std::string form;
    POSTData_AddParam(form, "ACTION", "GETLIST");
    POSTData_AddParam(form, "GETTYPE", "IP");
    POSTData_AddParam(form, "SEED", std::to_string(seed));
    POSTData_AddParam(form, "GID", std::to_string(game_number));
    POSTData_AddParam(form, "VER", foundation::KQ_VER_SHORT);
    const std::string reply = POSTData_Reply(foundation::MasterServer[foundation::CurrMasterServer & 1], form);
    if (ValidResult(reply)) return unscrambled(reply, seed);
  } catch (const std::exception&) {
  }
  return "ERROR";
}

// The caller holds ResultsLock. Results is a flat list of pairs, address then name, so an odd
// count means a malformed list and gives false. Known servers that the reply left out are added so
// that they are queried again and their answers still match: three listed and one known besides
// make eight strings and a ProcessCount of 4.
bool TMasterServerThread::add_known_and_start(std::uint32_t now) {
  {
    auto servers = Servers.Lock();
    for (int i = 0; i < Servers.ReadCount(); ++i) {
      const TServerItem& s = Servers.ReadServers(i);
      const std::string plain = NetAddrToString(s.Addr, false), with_port = NetAddrToString(s.Addr, true);
      bool listed = false;
      for (std::size_t k = 0; k < Results.size(); k += 2)
        listed = listed || Results[k] == plain || Results[k] == with_port;
      if (!listed) {
        Results.push_back(with_port);
        Results.push_back(s.ServerName);
      }
    }
  }
  if (Results.empty() || Results.size() % 2 != 0) return false;
  FStage = TMSStage::msProcess;
  ProcessID = 0;
  ProcessCount = std::uint16_t(Results.size() / 2);
  SentTime = now;
  return true;
}

void TMasterServerThread::GetListFromMS() {
  GetClanbaseList();
  const std::uint32_t seed = request_seed();
  std::string form;
  POSTData_AddParam(form, "ACTION", "GETLIST");
  POSTData_AddParam(form, "PVER", std::to_string(ProtocolVersion));
  POSTData_AddParam(form, "VER", foundation::KQ_VER_SHORT);
  POSTData_AddParam(form, "GETTYPE", "LIST");
  POSTData_AddParam(form, "SEED", std::to_string(seed));
  POSTData_AddParam(form, "KEEPALIVE", std::to_string(random_below(100000)));
  if (foundation::GlobalMyPort != -1) POSTData_AddParam(form, "PORT", std::to_string(foundation::GlobalMyPort));
  const std::uint8_t which = foundation::CurrMasterServer & 1;
  const std::string reply = POSTData_Reply(foundation::MasterServer[which], form);
  // The turn passes to the other master server whatever the reply was, so after a failure the next
  // request tries the other one.
  foundation::CurrMasterServer = which == 0 ? 1 : 0;

  std::lock_guard<std::mutex> g(ResultsLock);
  if (ValidResult(reply)) {
    try {
      foundation::SplitStringIntoStringList(unscrambled(reply, seed), Results);
      if (!add_known_and_start(clock_())) FMode = TMSMode::msStop;
    } catch (const std::exception&) {
      FMode = TMSMode::msStop;
    }
    return;
  }
  // The known servers stay matchable for the client's own queries.
  FMode = TMSMode::msStop;
  Results.clear();
  add_known_and_start(clock_());
}

void TMasterServerThread::ProcessListFromMS() {
  foundation::TWinsockAddr target;
  {
    std::lock_guard<std::mutex> g(ResultsLock);
    if (ProcessID < ProcessCount) target = ParseIP(Results[std::size_t(ProcessID) * 2]);
    // With ProcessCount 3 the third pass raises ProcessID to 3 and asks for the stop, yet that
    // third address is still queried below. Results stays in place for the answers to come.
    if (++ProcessID >= ProcessCount) {
      TMSMode running = TMSMode::msGetList;
      FMode.compare_exchange_strong(running, TMSMode::msStop);
    }
  }
  // The query is sent after ResultsLock is released; text that ParseIP rejects uses up its turn
  // without a query.
  if (target.ip_family != 0) QueryServerInfo(target);
}

void TMasterServerThread::QueryServerInfo(const foundation::TWinsockAddr& a) {
  std::lock_guard<std::mutex> g(g_socket_lock);
  if (!g_status_socket || !foundation::multi_running) return;
  TAskGenericStatusMS ask{};
  ask.SendTime = clock_();
  TPacket p;
  PutBody(p, AskGenericStatusMS, ask);
  g_status_socket->SendPacket(a, p);
}

void TMasterServerThread::ReplyGenericStatusMS(const foundation::TWinsockAddr& from, const TPacket& p) {
  if (!foundation::multi_running || p.mode() != net::ReplyGenericStatusMS) return;
  const TReplyGenericStatusMS r = p.get<TReplyGenericStatusMS>();
  if (r.rMaxPl < r.rNumPl || r.rMaxPl > MaxPlayers) return;
  const std::uint32_t now = clock_();
  TServerItem item;
  {
    std::lock_guard<std::mutex> g(ResultsLock);
    const std::string plain = NetAddrToString(from, false), with_port = NetAddrToString(from, true);
    int pair = -1;
    // An answer from an address that is not in the list is ignored. An entry without a port
    // matches that address on any port, and the first match gives the name.
    for (int i = 0; i < ProcessCount && std::size_t(i) * 2 + 1 < Results.size() && pair < 0; ++i)
      if (Results[std::size_t(i) * 2] == plain || Results[std::size_t(i) * 2] == with_port) pair = i;
    if (pair < 0) return;
    item.ServerName = Results[std::size_t(pair) * 2 + 1].substr(0, foundation::kShortStringLength);
    item.ReplyTime = now - SentTime;
  }
  item.Addr = from;
  item.NumPl = r.rNumPl;
  item.MaxPl = r.rMaxPl;
  item.UniqueID = r.rUniqueID;
  item.HasPassword = r.rHasPassword != 0;
  item.IsDedi = r.rIsDedi != 0;
  item.ModDir = r.rModDir.str();
  item.ModVer = r.rModVer.str();
  item.SentTime = 0;
  item.ExpireTime = now + kExpireMs;
  item.ProtocolVersion = r.rGameVer;
  if (item.ProtocolVersion >= 104) {
    item.MapName = r.rMapName.str();
    item.Host = r.rUsername.str();
    // The time set above counts from the start of the whole run and so includes the wait for
    // earlier queries; the query's own send time is closer. With a run started at 1000, a query at
    // 1200 and an answer at 1250, the time falls from 250 to 50 ms.
    if (r.rSendTime != 0) item.ReplyTime = now - r.rSendTime;
  }
  if (item.ProtocolVersion >= 118) item.Ver = r.rVer.str();

  auto servers = Servers.Lock();
  const int known = Servers.Find(from);
  if (known < 0) {
    Servers.AddServer(std::move(item));
    return;
  }
  item.ExpireTime = Servers.ReadServers(known).ExpireTime;
  Servers.ReadServers(known) = std::move(item);
  // item.SentTime is 0, so this renews the expiry and keeps the reply time worked out above.
  Servers.UpdateServer(known, r.rMaxPl, r.rNumPl, now);
}

// ---- Announcements -------------------------------------------------------------

void SetAnnounceServerHooks(TAnnounceServerHooks hooks) {
  std::lock_guard<std::mutex> g(g_hooks_lock);
  g_hooks = std::move(hooks);
}

void SGTMCallback(const std::string& reply) {
  if (!ValidResult(reply)) return;
  const std::vector<std::string> fields = ReplyFields(reply);
  if (fields.size() < 2) return;
  TAnnounceServerHooks hooks;
  {
    std::lock_guard<std::mutex> g(g_hooks_lock);
    hooks = g_hooks;
  }
  // A room that closed before the reply came leaves no server: drop the
  // reply after a while rather than hold up every later post.
  for (std::uint32_t waited = 0; !(hooks.exists && hooks.exists()); waited += kServerPollMs) {
    // The default 5000 ms gives 50 sleeps of 100 ms before the reply is dropped; an empty exists
    // hook counts as no server and waits them out as well.
    if (waited >= AnnounceServerWaitMs) return;
    platform::sleep_ms(kServerPollMs);
  }
  // Ids are kept one higher so that 0 means none: "41" is stored as 42 and SendGameToMaster2 sends
  // 41 again, while text that is no number gives -1 and is stored as 0.
  const std::uint32_t stored = std::uint32_t(foundation::TryStrToInt(fields[1]).value_or(-1) + 1);
  if (fields[0] == "KQS") {
    world::MultiDef.KQSGameID = stored;
  } else if (fields[0] == "KQN") {
    world::MultiDef.KQNGameID = stored;
  } else {
    return;
  }
  if (hooks.send_match_id) hooks.send_match_id();
}

void SendGameToMaster2(bool delete_game, char launched) {
  using namespace foundation;
  // MSNoListing holds back an announcement but not a withdrawal, which carries the flag in its
  // form instead.
  if (!delete_game && MSNoListing) return;
  std::string form;
  if (!delete_game) {
    if (ServerName.empty()) ServerName = announced_name();
    POSTData_AddParam(form, "ACTION", "ADDGAME");
    POSTData_AddParam(form, "USER", ServerName);
    POSTData_AddParam(form, "USER2", CVTEC(ServerName));
    POSTData_AddParam(form, "PVER", std::to_string(ProtocolVersion));
    POSTData_AddParam(form, "PW", MyPassword.empty() ? "0" : "1");
    POSTData_AddParam(form, "DEDI", "0");
    POSTData_AddParam(form, "LANG", lower(LangCode()));
    POSTData_AddParam(form, "MATCHID", "1");
  } else {
    POSTData_AddParam(form, "ACTION", "DELETEGAME");
    POSTData_AddParam(form, "LAUNCH", std::string(1, launched));
    POSTData_AddParam(form, "MSNOLISTING", MSNoListing ? "-1" : "0");
  }
  const auto& def = world::MultiDef;
  if (def.KQSGameID != 0) POSTData_AddParam(form, "KQSMATCHID", std::to_string(def.KQSGameID - 1));
  if (def.KQNGameID != 0) POSTData_AddParam(form, "KQNMATCHID", std::to_string(def.KQNGameID - 1));
  // Game data goes with a withdrawal only, when launched is not '0' and this side is the server;
  // Multi is tested first because it can be null.
  if (delete_game && launched != '0' && Multi && Multi->IAMServer()) AddGameData(form);
  POSTData_AddParam(form, "VER", KQ_VER_SHORT);
  if (UseMod) {
    POSTData_AddParam(form, "MODDIR", ModDir);
    POSTData_AddParam(form, "MODNAME", ModName);
    POSTData_AddParam(form, "MODVER", ModVerS);
  } else {
    POSTData_AddParam(form, "MODDIR", "<NONE>");
    POSTData_AddParam(form, "MODNAME", "<NONE>");
  }
  POSTData_AddParam(form, "PORT", game_port());
  POSTData_AddParam(form, "3PS", hamachi_running && ExternalHost ? "1" : gsa_running && ExternalHost ? "2" : "0");
  // A withdrawal's reply needs nothing done.
  const TReplyCallback callback =
      delete_game ? TReplyCallback([](const std::string&) {}) : TReplyCallback(&SGTMCallback);
  // Both posts carry the same callback, so SGTMCallback may run twice for one announcement, and a
  // later match id replaces an earlier one of the same kind.
  POSTData(MasterServer[0], form, callback);
  POSTData(MasterServer[1], form, callback);
}

}  // namespace net
