/*
 * Runs one non-blocking TCP connection, whose state is a descriptor and a string of unsent bytes.
 * After connect, poll_connected is asked until it gives an outcome; then send and flush move
 * queued bytes out and receive drains what came in. A failed connect closes the socket itself,
 * while the other calls leave it open for the owner to close.
 */
#include "platform/tcp_stream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

bool TcpStream::connect(const std::array<std::uint8_t, 4>& address, std::uint16_t port, int& error) {
  close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    error = errno;
    return false;
  }
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  std::memcpy(&sa.sin_addr, address.data(), 4);
  // EINPROGRESS is the normal answer of a non-blocking socket.
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 || errno == EINPROGRESS) return true;
  error = errno;
  close();
  return false;
}

int TcpStream::poll_connected(int& error) {
  if (fd_ < 0) {
    error = EBADF;
    return -1;
  }
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) return 0;
  // A failed attempt makes the socket writable too; only SO_ERROR tells the two apart.
  int so_error = 0;
  socklen_t len = sizeof so_error;
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0) so_error = errno;
  if (so_error != 0) {
    error = so_error;
    return -1;
  }
  return 1;
}

bool TcpStream::send(std::string_view bytes, int& error) {
  pending_.append(bytes);
  return flush(error);
}

bool TcpStream::flush(int& error) {
  while (fd_ >= 0 && !pending_.empty()) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and by default end
    // the process.
    const ssize_t n = ::send(fd_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      // A write may be partial: of 10 bytes with 4 taken, 6 stay queued.
      pending_.erase(0, std::size_t(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    error = n < 0 ? errno : EPIPE;
    return false;
  }
  return true;
}

int TcpStream::receive(std::string& out, int& error) {
  char buf[4096];
  for (;;) {
    if (fd_ < 0) {
      error = EBADF;
      return -1;
    }
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      out.append(buf, std::size_t(n));
      continue;
    }
    // out may already hold bytes from earlier rounds, also when the result is 0 or -1.
    if (n == 0) return 0;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 1;
    if (errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

void TcpStream::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

}  // namespace platform
