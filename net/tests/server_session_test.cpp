// The session's client and this process's server together: hosting through
// the server hooks, over real sockets.
#include "net/pclient.h"
#include "net/pserver.h"
#include "net/tests/client_fixture.h"

namespace net::testing_client {
namespace {

TEST_F(ClientTest, TheHostingClientJoinsItsOwnServerSigned) {
  UseProcessServer(multi);
  multi.Server.Start = [](TWinsockAddr& a) {  // any free port
    TServerOptions o;
    o.fixed_port = false;
    o.port = 0;
    if (!ServerStart(o)) return false;
    a = _ServerAddr;
    return true;
  };
  multi.MyName = "Hoster";
  ASSERT_TRUE(multi.CreateServer());
  EXPECT_TRUE(multi.IAMServer());
  ASSERT_TRUE(ServerThread);
  {
    std::lock_guard<std::mutex> g(ServerThread->Lock);
    ASSERT_EQ(ServerThread->Clients.size(), 1u);
    EXPECT_EQ(ServerThread->Clients[0]->Name, "Hoster");
    EXPECT_EQ(ServerThread->Clients[0]->Addr, me());
  }
  multi.LeaveServer();
  EXPECT_FALSE(ServerThread);
}

}  // namespace
}  // namespace net::testing_client
