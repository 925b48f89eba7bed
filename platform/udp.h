// UDP sockets and wake-up events for the game protocol's socket threads.
//
// An address is the 16 bytes of an IPv4 socket address as the socket layer
// stores it: family (2, host order), port and address in network order, 8
// zero bytes; the network layer's TWinsockAddr has the same layout.  A
// socket thread waits on its socket and its events at once (`wait`); an
// event is an eventfd that another thread signals and the waiter clears.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using SockAddrBytes = std::array<std::uint8_t, 16>;

// A counter event: signal from any thread, cleared when `wait` reports it.
class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  bool valid() const { return fd_ >= 0; }
  void signal();
  void clear();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { close(); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // An IPv4 datagram socket with broadcasts allowed, bound to `port` (0 =
  // a free port chosen by the system) on every interface.  False when the
  // socket cannot be made, set up or bound.
  bool open(std::uint16_t port);
  void close();
  bool is_open() const { return fd_ >= 0; }

  // The bound port, read back from the socket.
  std::uint16_t bound_port() const;

  // One datagram; errors are ignored (the result is what sendto gave).
  long send_to(const SockAddrBytes& to, const void* data, std::size_t size);
  // One datagram into `buf`; `from` is cleared first and keeps family 0
  // when the system names no sender.  Negative on failure.
  long receive(void* buf, std::size_t capacity, SockAddrBytes& from);

  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// What `wait` saw.
struct WaitResult {
  bool readable = false;  // the socket has a datagram (or an error) to read
  unsigned events = 0;    // bit i: events[i] was signalled (and is now cleared)
};

// Waits at most `timeout_ms` for the socket to become readable or one of
// `count` events to be signalled.
WaitResult wait(const UdpSocket& socket, WakeEvent* const* events, int count, int timeout_ms);

// The first IPv4 address `host` resolves to (dotted or a name); false when
// none.
bool resolve_ipv4(const std::string& host, std::array<std::uint8_t, 4>& out);

}  // namespace platform
