// The line socket of the IRC component (module SlyIrc's socket).
//
// A TCP client in line mode whose outcomes arrive as events, each delivered
// from `Poll` on the owner's thread (the main loop polls once a frame):
//
//   DnsLookup (host)  -> OnDnsLookupDone (error)   the name is looked up on
//                                                  a helper thread
//   Connect ()        -> OnSessionConnected (error)
//   a line arrived    -> OnDataAvailable (error)   once for each whole line;
//                                                  the handler takes it with
//                                                  ReceiveLine
//   closed by the peer or broken -> OnSessionClosed (error)
//
// `Abort` and `Close` drop the connection at once without an event; a
// lookup still running is abandoned (its thread ends on its own and its
// result is dropped).  Handlers may call any operation, the destructor
// excepted.
#pragma once

#include "platform/tcp_stream.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {

enum class TIrcSocketState : std::uint8_t { Closed, Resolving, Resolved, Connecting, Connected };

class TIrcSocket {
 public:
  using TEvent = std::function<void(int error)>;

  TIrcSocket() = default;
  ~TIrcSocket();
  TIrcSocket(const TIrcSocket&) = delete;
  TIrcSocket& operator=(const TIrcSocket&) = delete;

  void DnsLookup(const std::string& host);
  // The address of the last lookup; port as text (0 when not a number).
  void SetAddr(const std::array<std::uint8_t, 4>& a) { FAddr = a; }
  std::array<std::uint8_t, 4> DnsResult() const { return FAddr; }
  void SetPort(const std::string& port);
  void Connect();
  // One whole line with its line end, or false when none is waiting.
  bool ReceiveLine(std::string& line);
  // Writes the text; a write error closes the connection with its event.
  void SendStr(const std::string& text);
  void Abort();
  void Close();
  // Delivers what happened since the last call.
  void Poll();

  TIrcSocketState State() const { return FState; }
  TEvent OnDnsLookupDone, OnSessionConnected, OnDataAvailable, OnSessionClosed;

 private:
  struct TLookup;
  void Closed(int error);
  bool HasLine() const;

  TIrcSocketState FState = TIrcSocketState::Closed;
  std::shared_ptr<TLookup> FLookup;
  std::array<std::uint8_t, 4> FAddr{};
  std::uint16_t FPort = 0;
  platform::TcpStream FStream;
  std::string FIn;
  bool FPeerClosed = false;
  int FPendingError = 0;
  bool FClosedEvent = false;  // Abort or Close of an open socket: OnSessionClosed (0) next
};

}  // namespace net
