// A non-blocking IPv4 TCP stream for line protocols (the IRC lobby).
//
// Nothing here waits: `connect` starts the connection and `poll_connected`
// reports its outcome later; `send` writes what the socket takes and keeps
// the rest for the next `flush`; `receive` takes what has arrived.  The
// owner calls these once a frame from its own thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TcpStream {
 public:
  TcpStream() = default;
  ~TcpStream() { close(); }
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  // Starts a connection to the IPv4 address and port; false (with errno's
  // value in error) when the socket cannot be made or refuses at once.
  bool connect(const std::array<std::uint8_t, 4>& address, std::uint16_t port, int& error);
  // While connecting: 0 still connecting, 1 connected, -1 failed (error set).
  int poll_connected(int& error);
  // Queues the bytes and writes what the socket takes now.  False on a
  // write error (error set).
  bool send(std::string_view bytes, int& error);
  // Writes queued bytes; false on a write error.
  bool flush(int& error);
  // Appends what has arrived to `out`.  1 data or nothing yet, 0 the peer
  // closed the stream, -1 a read error (error set).
  int receive(std::string& out, int& error);
  // Closes the socket and drops queued bytes.
  void close();
  bool is_open() const { return fd_ >= 0; }
  std::size_t queued() const { return pending_.size(); }

 private:
  int fd_ = -1;
  std::string pending_;
};

}  // namespace platform
