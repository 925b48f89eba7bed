// The multiplayer session.
//
// `Multi` is the one session object: its state (chat room, players' room,
// loading, game, ...), whether this machine serves the match, and the
// network client.  The session never goes on-line: it stays in its first
// state, and leaving it only clears its lists and flags.
#pragma once

#include "net/pmultidatstr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace net {

// States of the session, as the crash report names them.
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

class TMulti {
 public:
  virtual ~TMulti() = default;

  // Leaves the server, clears the lists, goes off-line, shuts down and frees
  // the network client when there is one, clears the server list and the
  // joined state.
  virtual void DoneMulti();

  TGameState GameState = TGameState::Undef;
  bool ChatConnLost = false;
  bool IAMServer = false;
  bool FJoined = false;
  bool Loaded = false;
  bool OffLine = true;
  bool OnLine = false;
  bool ServerLost = false;
  std::int32_t MapVersion = 0;
  std::string StatusText;
};

// The session, made at module start.
extern std::unique_ptr<TMulti> Multi;

// The server to join, copied from the parsed address by the master-server
// join of the start-up.
extern TWinsockAddr Multi_ServerToJoin;

// Module start (the session, and what the crash report reads of it and of
// the online services) and end.  The socket threads' error cell is
// foundation::PSockException (foundation/serrorlog.h).
void MultiInit();
void MultiDone();

}  // namespace net
