/*
 * Sends and receives IPv4 datagrams and lets a thread wait for the socket and for wake events in
 * one poll. A call to signal on another thread ends the wait, which clears that event and reports
 * it as a bit. Socket addresses pass in and out as raw bytes in the system's own layout.
 */
#include "platform/udp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

static_assert(sizeof(sockaddr_in) == 16, "socket address layout");

// Non-blocking, so that clear returns at once when nothing was signalled.
WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent() {
  if (fd_ >= 0) ::close(fd_);
}

void WakeEvent::signal() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t r = ::write(fd_, &one, sizeof one);
}

// One read takes the whole count and sets it to 0, so three signals before it make a single
// wake-up.
void WakeEvent::clear() {
  std::uint64_t value = 0;
  [[maybe_unused]] const ssize_t r = ::read(fd_, &value, sizeof value);
}

bool UdpSocket::open(std::uint16_t port) {
  close();
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd_ < 0) return false;
  const int on = 1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  // Without SO_BROADCAST the system refuses to send to a broadcast address.
  if (setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    close();
    return false;
  }
  return true;
}

void UdpSocket::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Tells which port the system picked when open was given port 0; 0 means failure.
std::uint16_t UdpSocket::bound_port() const {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

long UdpSocket::send_to(const SockAddrBytes& to, const void* data, std::size_t size) {
  sockaddr_in a;
  std::memcpy(&a, to.data(), sizeof a);
  // The family is forced to IPv4, whatever the caller's bytes hold.
  a.sin_family = AF_INET;
  return long(::sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a),
                       sizeof a));
}

long UdpSocket::receive(void* buf, std::size_t capacity, SockAddrBytes& from) {
  sockaddr_storage s{};
  socklen_t len = sizeof s;
  // Cleared first, so the caller never sees an earlier sender when nothing arrives. The result is
  // -1 when no datagram waits, while 0 is a valid empty one.
  from.fill(0);
  const ssize_t n = ::recvfrom(fd_, buf, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&s), &len);
  if (n >= 0 && s.ss_family == AF_INET && len >= socklen_t(sizeof(sockaddr_in)))
    std::memcpy(from.data(), &s, from.size());
  return long(n);
}

WaitResult wait(const UdpSocket& socket, WakeEvent* const* events, int count, int timeout_ms) {
  // Slot 0 is the socket, which leaves room for seven events.
  pollfd fds[8];
  int n = 0;
  fds[n++] = {socket.fd(), POLLIN, 0};
  for (int i = 0; i < count && n < 8; ++i) fds[n++] = {events[i]->fd(), POLLIN, 0};
  WaitResult r;
  int got;
  do {
    got = ::poll(fds, nfds_t(n), timeout_ms);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return r;
  // A pending socket error counts as readable, so that the next receive collects it.
  r.readable = (fds[0].revents & (POLLIN | POLLERR)) != 0;
  for (int i = 0; i < count && i + 1 < n; ++i)
    if (fds[i + 1].revents & POLLIN) {
      events[i]->clear();
      // Bit i stands for events[i]: events 0 and 2 together give 1 | 4 = 5.
      r.events |= 1u << i;
    }
  return r;
}

bool resolve_ipv4(const std::string& host, std::array<std::uint8_t, 4>& out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
  const auto* a = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
  std::memcpy(out.data(), &a->sin_addr, 4);
  freeaddrinfo(res);
  return out != std::array<std::uint8_t, 4>{};
}

}  // namespace platform
