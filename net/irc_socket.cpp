/*
 * Runs one TCP client connection as a state machine that moves on when its owner calls Poll.
 * DnsLookup and Connect only start work or note an error; the outcome reaches the handlers from a
 * later Poll, which sets the new state first so that a handler can start the next step. Received
 * bytes gather in FIn until whole lines can be taken, and an error on a live connection waits in
 * FPendingError until the lines already in are delivered.
 */
#include "net/irc_socket.h"

#include "platform/udp.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace net {

struct TIrcSocket::TLookup {
  std::mutex Lock;
  bool Done = false;
  bool Found = false;
  std::array<std::uint8_t, 4> Addr{};
};

TIrcSocket::~TIrcSocket() {
  FLookup.reset();
  FStream.close();
}

void TIrcSocket::DnsLookup(const std::string& host) {
  Abort();
  FClosedEvent = false;
  FState = TIrcSocketState::Resolving;
  FLookup = std::make_shared<TLookup>();
  // The thread holds its own reference to the lookup record and none to the socket, so Abort or
  // the destructor can drop FLookup while the name is still being resolved.
  std::thread([lookup = FLookup, host] {
    std::array<std::uint8_t, 4> a{};
    const bool found = platform::resolve_ipv4(host, a);
    std::lock_guard<std::mutex> hold(lookup->Lock);
    lookup->Found = found;
    lookup->Addr = a;
    lookup->Done = true;
  }).detach();
}

void TIrcSocket::SetPort(const std::string& port) {
  char* end = nullptr;
  const long v = std::strtol(port.c_str(), &end, 10);
  // "6667" gives 6667; "6667x", "" and "70000" give 0, which Connect turns into EINVAL.
  FPort = end && *end == 0 && v > 0 && v < 65536 ? std::uint16_t(v) : 0;
}

void TIrcSocket::Connect() {
  FStream.close();
  FIn.clear();
  FPeerClosed = false;
  FPendingError = 0;
  FClosedEvent = false;
  FState = TIrcSocketState::Connecting;
  int error = 0;
  if (FPort == 0)
    FPendingError = EINVAL;
  else if (!FStream.connect(FAddr, FPort, error))
    FPendingError = error ? error : ECONNREFUSED;
}

bool TIrcSocket::HasLine() const { return FIn.find('\n') != std::string::npos; }

bool TIrcSocket::ReceiveLine(std::string& line) {
  const std::size_t end = FIn.find('\n');
  if (end == std::string::npos) return false;
  line.assign(FIn, 0, end + 1);
  FIn.erase(0, end + 1);
  return true;
}

void TIrcSocket::SendStr(const std::string& text) {
  if (FState != TIrcSocketState::Connected) return;
  int error = 0;
  if (!FStream.send(text, error) && FPendingError == 0) FPendingError = error;
}

void TIrcSocket::Abort() {
  const bool open = FState != TIrcSocketState::Closed;
  FLookup.reset();
  FStream.close();
  FIn.clear();
  FPeerClosed = false;
  FPendingError = 0;
  FState = TIrcSocketState::Closed;
  // An open socket still owes its owner a close: the next Poll calls OnSessionClosed with 0 and
  // does nothing else, unless DnsLookup or Connect clears the flag first.
  if (open) FClosedEvent = true;
}

void TIrcSocket::Close() { Abort(); }

// The socket counts as open (Resolved) while the handler runs, so that an
// Abort there reports a close of its own.
void TIrcSocket::Closed(int error) {
  FStream.close();
  FIn.clear();
  FState = TIrcSocketState::Resolved;
  if (OnSessionClosed) OnSessionClosed(error);
  if (FState == TIrcSocketState::Resolved) FState = TIrcSocketState::Closed;
}

void TIrcSocket::Poll() {
  if (FClosedEvent) {
    FClosedEvent = false;
    if (OnSessionClosed) OnSessionClosed(0);
    return;
  }
  switch (FState) {
    case TIrcSocketState::Closed:
    case TIrcSocketState::Resolved: return;
    case TIrcSocketState::Resolving: {
      bool done = false, found = false;
      {
        std::lock_guard<std::mutex> hold(FLookup->Lock);
        done = FLookup->Done;
        found = FLookup->Found;
        FAddr = FLookup->Addr;
      }
      if (!done) return;
      // The guard's block has ended, so the mutex is not held when dropping the last reference
      // destroys it.
      FLookup.reset();
      FState = TIrcSocketState::Resolved;
      if (OnDnsLookupDone) OnDnsLookupDone(found ? 0 : EHOSTUNREACH);
      return;
    }
    case TIrcSocketState::Connecting: {
      int error = FPendingError;
      const int r = error ? -1 : FStream.poll_connected(error);
      if (r == 0) return;
      if (r < 0) {
        FStream.close();
        FState = TIrcSocketState::Resolved;
        FPendingError = 0;
        if (OnSessionConnected) OnSessionConnected(error ? error : ECONNREFUSED);
        // A handler that began a new lookup or connection has changed the state, and this test
        // leaves it alone.
        if (FState == TIrcSocketState::Resolved) FState = TIrcSocketState::Closed;
        return;
      }
      FState = TIrcSocketState::Connected;
      if (OnSessionConnected) OnSessionConnected(0);
      return;
    }
    case TIrcSocketState::Connected: break;
  }
  int error = 0;
  if (FPendingError == 0 && !FStream.flush(error)) FPendingError = error;
  if (FPendingError == 0 && !FPeerClosed) {
    const int r = FStream.receive(FIn, error);
    if (r == 0) FPeerClosed = true;
    if (r < 0) FPendingError = error;
  }
  // The state is tested again after each line since the handler may abort; lines that came before
  // the peer's close are delivered ahead of it.
  while (FState == TIrcSocketState::Connected && HasLine()) {
    const std::size_t before = FIn.size();
    if (OnDataAvailable) OnDataAvailable(0);
    if (FIn.size() == before) break;  // the handler took nothing
  }
  if (FState == TIrcSocketState::Connected && (FPeerClosed || FPendingError)) Closed(FPendingError);
}

}  // namespace net
