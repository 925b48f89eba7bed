// The master-server client.
//
// The master-server thread posts list requests to the master server that
// CurrMasterServer selects (foundation/globaldec.h) and reads the replies.
// The front-end's window start-up creates it; DisableMaster leaves it idle.
// The client has no network service: a request fails and gives an empty
// text, as a request that cannot be sent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace net {

class TMasterServerThread {
 public:
  virtual ~TMasterServerThread() = default;

  // Asks MasterServer[CurrMasterServer] for the address list of a game
  // number (request type "IP", with a random request seed and KQ_VER_SHORT).
  // The list the reply carries; "ERROR" when the reply is not valid; empty
  // when the request fails.
  virtual std::string GetIPFromMS(std::uint32_t game_number);
};

// The master-server thread; none until the window start-up creates it.
extern std::unique_ptr<TMasterServerThread> MSThread;

}  // namespace net
