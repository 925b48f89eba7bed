#include "net/masterserver.h"

#include "foundation/global.h"
#include "foundation/pglobal.h"
#include "foundation/globaldec.h"
#include "net/clanbase.h"
#include "net/multi.h"
#include "net/pserver.h"
#include "net/psockthread.h"
#include "net/tests/standin.h"
#include "world/udatstr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace net {
namespace {

using ::testing::ElementsAre;
using testing::field;
using testing::names_of;
using testing::ServiceStandIn;
using testing::TrustStandIn;

// Polls until `done` or 20 s have passed.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    platform::sleep_ms(10);
  }
  return done();
}

TReplyGenericStatusMS status_reply(std::int32_t protocol, std::uint8_t players, std::uint8_t max_players);

// A game server that answers every status query with `reply` (its SendTime
// echoed) and counts the queries.
class GameServer : public TSockThread {
 public:
  GameServer() : reply(status_reply(124, 2, 4)) { Create(false, 1000, false, 0); }
  ~GameServer() override { ShutDown(); }
  TWinsockAddr here() const { return MakeAddr(127, 0, 0, 1, FinalPortUDP); }

  std::atomic<int> queries{0};
  const TReplyGenericStatusMS reply;

 protected:
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) override {
    TPacket p;
    if (!ReadDatagram(data, std::size_t(size), p) || p.mode() != AskGenericStatusMS) return;
    ++queries;
    TReplyGenericStatusMS r = reply;
    r.rSendTime = p.get<TAskGenericStatusMS>().SendTime;
    TPacket out;
    PutBody(out, ReplyGenericStatusMS, r);
    SendPacket(from, out);
  }
};

// The browsing client's socket: hands status replies to the list thread.
class ClientSocket : public TSockThread {
 public:
  ClientSocket() { Create(false, 1000, false, 0); }
  ~ClientSocket() override { ShutDown(); }

 protected:
  void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data) override {
    TPacket p;
    if (ReadDatagram(data, std::size_t(size), p) && p.mode() == ReplyGenericStatusMS) MSStatusReply(from, p);
  }
};

TReplyGenericStatusMS status_reply(std::int32_t protocol, std::uint8_t players, std::uint8_t max_players) {
  TReplyGenericStatusMS r{};
  r.rGameVer = protocol;
  r.rNumPl = players;
  r.rMaxPl = max_players;
  r.rServerName.set("ignored");
  r.rUniqueID = 4242;
  r.rHasPassword = 1;
  r.rModDir.set("grey");
  r.rModVer.set("2.1");
  r.rMapName.set("Twin Rivers\\Duel");
  r.rUsername.set("Hostess");
  r.rVer.set("1.12.8");
  return r;
}

class MasterServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standin_.ok()) << "the services stand-in did not start";
    foundation::MasterServer = {standin_.url("ms1"), standin_.url("ms2", "http")};
    foundation::ClanbaseURL = standin_.url("ladder");
    foundation::CurrMasterServer = 0;
    foundation::KQ_VER_SHORT = "1.12";
    foundation::GlobalMyPort = game_.FinalPortUDP;
    foundation::multi_running = true;
    world::RealProfile = u"Hostess\u00e9";
    world::MultiDef = {};
    GotCBList = false;
    SetStatusQuerySocket(&client_);
    AnnounceServerWaitMs = 300;  // replies still pending at the end do not hold up the test
  }
  void TearDown() override {
    SHTTPDone();  // replies still pending run with this test's hooks
    MSThread.reset();
    SetStatusQuerySocket(nullptr);
    SetAnnounceServerHooks({});
    AnnounceServerWaitMs = 5000;
    foundation::GlobalDecReset();
    foundation::GlobalMyPort = -1;
    world::MultiDef = {};
    world::RealProfile.clear();
    foundation::AllowList_CB.reset();
    GotCBList = false;
  }

  // Starts the list thread and runs one list request to its end.
  void list_once() {
    if (!MSThread) MSThread = std::make_unique<TMasterServerThread>([this] { return now_.load(); });
    const std::size_t before = standin_.forms().size();
    MSThread->GetListMode();
    ASSERT_TRUE(eventually([&] { return standin_.forms().size() > before && MSThread->Mode() == TMSMode::msNone; }));
  }
  std::vector<TServerItem> servers() {
    auto lock = MSThread->Servers.Lock();
    std::vector<TServerItem> out;
    for (int i = 0; i < MSThread->Servers.ReadCount(); ++i) out.push_back(MSThread->Servers.ReadServers(i));
    return out;
  }
  // A status reply from the game server's address straight to the thread.
  void deliver(const TReplyGenericStatusMS& r, const TWinsockAddr& from) {
    TPacket p;
    PutBody(p, ReplyGenericStatusMS, r);
    MSThread->ReplyGenericStatusMS(from, p);
  }

  ServiceStandIn standin_;
  TrustStandIn trust_{standin_};
  GameServer game_;
  ClientSocket client_;
  std::atomic<std::uint32_t> now_{50000};
};

TEST_F(MasterServer, AGameIsAnnouncedListedQueriedAndWithdrawn) {
  std::atomic<int> match_ids_sent{0};
  SetAnnounceServerHooks({[] { return true; }, [&] { ++match_ids_sent; }});
  SendGameToMaster2(false, '0');
  ASSERT_TRUE(eventually([&] { return match_ids_sent == 2; }));
  EXPECT_EQ(world::MultiDef.KQNGameID, 1002u);  // the first master server's id 1001, stored + 1
  EXPECT_EQ(world::MultiDef.KQSGameID, 5002u);
  EXPECT_EQ(foundation::ServerName, "Hostess\xC3\xA9");
  for (const auto& f : {standin_.forms_of("ms1").at(0), standin_.forms_of("ms2").at(0)}) {
    EXPECT_THAT(names_of(f), ElementsAre("ACTION", "USER", "USER2", "PVER", "PW", "DEDI", "LANG", "MATCHID", "VER",
                                         "MODDIR", "MODNAME", "PORT", "3PS"));
    EXPECT_EQ(field(f, "USER2"), field(f, "USER"));
    EXPECT_EQ(field(f, "PW"), "0");
    EXPECT_EQ(field(f, "LANG"), "eng");
    EXPECT_EQ(field(f, "MODDIR"), "<NONE>");
    EXPECT_EQ(field(f, "PORT"), std::to_string(game_.FinalPortUDP));
    EXPECT_EQ(field(f, "3PS"), "0");
  }

  // The list comes from the first master server, then the game answers its
  // status query through the client socket.
  list_once();
  ASSERT_TRUE(eventually([&] { return servers().size() == 1; }));
  const TServerItem s = servers()[0];
  EXPECT_EQ(s.Addr, game_.here());
  EXPECT_EQ(s.ServerName, "Hostess\xC3\xA9");  // the listed name, not the server's own
  EXPECT_EQ(s.NumPl, 2);
  EXPECT_EQ(s.MaxPl, 4);
  EXPECT_EQ(s.UniqueID, 4242);
  EXPECT_TRUE(s.HasPassword);
  EXPECT_EQ(s.ModDir, "grey");
  EXPECT_EQ(s.MapName, "Twin Rivers\\Duel");
  EXPECT_EQ(s.Host, "Hostess");
  EXPECT_EQ(s.Ver, "1.12.8");
  EXPECT_EQ(s.ReplyTime, 0u);  // the clock stood still
  EXPECT_EQ(s.ExpireTime, 54000u);
  EXPECT_EQ(game_.queries, 1);
  auto lists = standin_.forms_of("ms1");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_THAT(names_of(lists[1]), ElementsAre("ACTION", "PVER", "VER", "GETTYPE", "SEED", "KEEPALIVE", "PORT"));
  EXPECT_EQ(field(lists[1], "GETTYPE"), "LIST");
  EXPECT_EQ(foundation::CurrMasterServer, 1);
  EXPECT_EQ(standin_.forms_of("ladder").size(), 1u);  // the ladder's maps, once per run

  // The next list goes to the second master server, which lists it too.
  now_ = 51000;
  list_once();
  EXPECT_EQ(standin_.forms_of("ms2").size(), 2u);
  EXPECT_EQ(foundation::CurrMasterServer, 0);
  ASSERT_TRUE(eventually([&] { return game_.queries == 2; }));
  EXPECT_EQ(standin_.forms_of("ladder").size(), 1u);

  // Finding the game by its id, and the own address.
  EXPECT_EQ(MSThread->GetIPFromMS(1001), "127.0.0.1:" + std::to_string(game_.FinalPortUDP));
  EXPECT_EQ(MSThread->GetIPFromMS(77), "ERROR");
  EXPECT_EQ(MSThread->GetMyIP(), "127.0.0.1");

  // Withdrawn from both.
  SendGameToMaster2(true, '0');
  ASSERT_TRUE(eventually([&] { return standin_.forms_of("ms2").size() == 4 && standin_.forms_of("ms1").size() == 5; }));
  const auto withdrawal = standin_.forms_of("ms1").back();
  EXPECT_THAT(names_of(withdrawal), ElementsAre("ACTION", "LAUNCH", "MSNOLISTING", "KQSMATCHID", "KQNMATCHID",
                                                "VER", "MODDIR", "MODNAME", "PORT", "3PS"));
  EXPECT_EQ(field(withdrawal, "LAUNCH"), "0");
  EXPECT_EQ(field(withdrawal, "KQSMATCHID"), "5001");
  EXPECT_EQ(field(withdrawal, "KQNMATCHID"), "1001");
  EXPECT_TRUE(eventually([&] { return MSThread->GetIPFromMS(1001) == "ERROR"; }));
}

TEST_F(MasterServer, StatusRepliesAreMatchedCheckedAndRefreshed) {
  const std::string listed = "127.0.0.1:" + std::to_string(game_.FinalPortUDP);
  SetStatusQuerySocket(nullptr);  // replies are handed in by the test
  standin_.queue_list("ms1", listed + ";Listed;127.0.0.2;NoPort");
  list_once();
  EXPECT_TRUE(servers().empty());
  const TWinsockAddr other_port = MakeAddr(127, 0, 0, 1, std::uint16_t(game_.FinalPortUDP + 1));

  deliver(status_reply(124, 5, 4), game_.here());   // more players than room
  deliver(status_reply(124, 1, 13), game_.here());  // above twelve
  deliver(status_reply(124, 1, 4), other_port);     // listed with another port
  deliver(status_reply(124, 1, 4), MakeAddr(127, 0, 0, 3, 27963));  // not listed
  EXPECT_TRUE(servers().empty());

  deliver(status_reply(103, 1, 4), game_.here());
  deliver(status_reply(117, 1, 4), MakeAddr(127, 0, 0, 2, 28001));  // listed without a port
  auto s = servers();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].ServerName, "Listed");
  EXPECT_EQ(s[0].MapName, "");
  EXPECT_EQ(s[0].Host, "");
  EXPECT_EQ(s[0].Ver, "");
  EXPECT_EQ(s[1].ServerName, "NoPort");
  EXPECT_EQ(s[1].MapName, "Twin Rivers\\Duel");
  EXPECT_EQ(s[1].Ver, "");

  // A second reply 1500 ms later updates the counts and the expiry.
  now_ += 1500;
  TReplyGenericStatusMS again = status_reply(124, 3, 6);
  again.rSendTime = now_ - 40;
  deliver(again, game_.here());
  s = servers();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].NumPl, 3);
  EXPECT_EQ(s[0].MaxPl, 6);
  EXPECT_EQ(s[0].ExpireTime, now_ + 4000);
  EXPECT_EQ(s[0].ReplyTime, 40u);
  EXPECT_EQ(s[0].Ver, "1.12.8");

  foundation::multi_running = false;  // a client that stopped takes no replies
  deliver(status_reply(124, 4, 6), game_.here());
  EXPECT_EQ(servers()[0].NumPl, 3);
}

TEST_F(MasterServer, BadListRepliesQueryNothingNewAndNeverRaise) {
  const std::string listed = "127.0.0.1:" + std::to_string(game_.FinalPortUDP);
  for (const char* reply : {"", "<html><body>502</body></html>", "ERR503+2"}) {
    standin_.queue_reply("ms1", reply, reply[0] == '<' ? 502 : 200);
    foundation::CurrMasterServer = 0;
    list_once();
  }
  standin_.queue_list("ms1", listed + ";Listed;extra");  // an odd number of fields
  foundation::CurrMasterServer = 0;
  list_once();
  EXPECT_EQ(game_.queries, 0);
  EXPECT_TRUE(servers().empty());
  EXPECT_TRUE(foundation::ExtrnExceptionMasterServer.empty());

  // A known server stays known when a later list fails, and still matches.
  standin_.queue_list("ms1", listed + ";Listed");
  foundation::CurrMasterServer = 0;
  list_once();
  ASSERT_TRUE(eventually([&] { return servers().size() == 1; }));
  standin_.queue_reply("ms1", "ERR500");
  foundation::CurrMasterServer = 0;
  list_once();
  now_ += 100;
  deliver(status_reply(124, 4, 4), game_.here());
  EXPECT_EQ(servers().at(0).NumPl, 4);
}

TEST_F(MasterServer, TheAnnouncementReplyWaitsOnlyAWhileForTheMatchServer) {
  // No match server: the reply is dropped and the next post still goes out.
  AnnounceServerWaitMs = 300;
  std::atomic<bool> server_up{false};
  std::atomic<int> sent{0};
  SetAnnounceServerHooks({[&] { return server_up.load(); }, [&] { ++sent; }});
  SendGameToMaster2(false, '0');
  SendGameToMaster2(true, '0');
  ASSERT_TRUE(eventually([&] { return standin_.forms_of("ms2").size() == 2; }));
  EXPECT_EQ(world::MultiDef.KQNGameID, 0u);
  EXPECT_EQ(world::MultiDef.KQSGameID, 0u);
  EXPECT_EQ(sent, 0);

  // Direct replies: the server shows up while the handler waits.
  AnnounceServerWaitMs = 5000;
  std::thread later([&] {
    platform::sleep_ms(150);
    server_up = true;
  });
  SGTMCallback("OK:KQS;41");
  later.join();
  EXPECT_EQ(world::MultiDef.KQSGameID, 42u);
  EXPECT_EQ(sent, 1);
  SGTMCallback("OK:KQN;abc");  // not a number: -1, stored as 0
  EXPECT_EQ(world::MultiDef.KQNGameID, 0u);
  for (const char* ignored : {"OK:KQN", "ERR500", "", "OK:XYZ;7"}) SGTMCallback(ignored);
  EXPECT_EQ(world::MultiDef.KQSGameID, 42u);
  EXPECT_EQ(sent, 2);
}

TEST_F(MasterServer, SwitchesChangeWhatIsSent) {
  SetAnnounceServerHooks({[] { return true; }, [] {}});
  foundation::MSNoListing = true;
  foundation::MyPassword = "pw";
  foundation::ServerName = "Named Room";
  SendGameToMaster2(false, '0');  // not listed: nothing
  SendGameToMaster2(true, '1');
  ASSERT_TRUE(eventually([&] { return standin_.forms_of("ms1").size() == 1 && standin_.forms_of("ms2").size() == 1; }));
  EXPECT_EQ(field(standin_.forms_of("ms1")[0], "ACTION"), "DELETEGAME");
  EXPECT_EQ(field(standin_.forms_of("ms1")[0], "LAUNCH"), "1");
  EXPECT_EQ(field(standin_.forms_of("ms1")[0], "MSNOLISTING"), "-1");

  foundation::MSNoListing = false;
  foundation::UseMod = true;
  foundation::ModDir = "grey";
  foundation::ModName = "Grey Front";
  foundation::ModVerS = "2.1";
  foundation::ExternalHost = true;
  gsa_running = true;
  SendGameToMaster2(false, '0');
  ASSERT_TRUE(eventually([&] { return standin_.forms_of("ms1").size() == 2; }));
  const auto f = standin_.forms_of("ms1")[1];
  gsa_running = false;
  EXPECT_EQ(field(f, "USER"), "Named Room");
  EXPECT_EQ(field(f, "PW"), "1");
  EXPECT_EQ(field(f, "MODDIR"), "grey");
  EXPECT_EQ(field(f, "MODNAME"), "Grey Front");
  EXPECT_EQ(field(f, "MODVER"), "2.1");
  EXPECT_EQ(field(f, "3PS"), "2");

  foundation::DisableMaster = true;
  MSThread = std::make_unique<TMasterServerThread>();
  MSThread->GetListMode();
  EXPECT_EQ(MSThread->Mode(), TMSMode::msNone);
  EXPECT_EQ(MSThread->GetMyIP(), "ERROR");
  EXPECT_EQ(MSThread->GetIPFromMS(1001), "ERROR");
  EXPECT_EQ(standin_.forms_of("ms1").size(), 2u);
}

// The real parts end to end: a match server listed by the stand-in answers
// the list thread's query, which goes out through the multiplayer client's
// socket and comes back through its packet handler.
TEST_F(MasterServer, AMatchServerAnswersThroughTheMultiplayerClient) {
  TServer server;
  TServerOptions o;
  o.fixed_port = false;
  o.port = 0;
  o.manual_timer = true;
  o.clock = [this] { return now_.load(); };
  foundation::ServerName = "Real Room";
  ASSERT_TRUE(server.Start(o));
  TMulti multi;
  multi.Hooks.Now = [this] { return now_.load(); };
  multi.Hooks.LuaQueue = [](const std::string&) {};
  multi.InitMulti();
  ASSERT_TRUE(multi.Client);
  foundation::multi_running = true;

  standin_.queue_list("ms1", "127.0.0.1:" + std::to_string(server.FinalPortUDP) + ";Listed Room");
  list_once();
  ASSERT_TRUE(eventually([&] { return servers().size() == 1; }));
  const TServerItem s = servers()[0];
  EXPECT_EQ(s.Addr, MakeAddr(127, 0, 0, 1, server.FinalPortUDP));
  EXPECT_EQ(s.ServerName, "Listed Room");
  EXPECT_EQ(s.ProtocolVersion, ProtocolVersion);
  EXPECT_EQ(s.MaxPl, MaxPlayers);
  multi.DoneMulti();
  server.ShutDown();
}

TEST(MasterServerAddresses, ParseIPTakesExactAddressesOnly) {
  EXPECT_EQ(ParseIP("10.0.0.5"), MakeAddr(10, 0, 0, 5, 27963));
  EXPECT_EQ(ParseIP("10.0.0.5:28000"), MakeAddr(10, 0, 0, 5, 28000));
  for (const char* bad : {"", "10.0.0", "10.0.0.5:", "10.0.0.256", "host:1", "10.0.0.5:x", " 10.0.0.5"})
    EXPECT_EQ(ParseIP(bad).ip_family, 0) << bad;
}

}  // namespace
}  // namespace net
