// The socket thread of a game-protocol endpoint.
//
// Each endpoint (the match server, a client) owns one UDP socket served by
// its own thread.  The thread waits on the socket and its events: shutdown,
// forced timeout and "sends queued".  A datagram that arrives goes to
// `OnPacket`; every `NextTimeout` ms `OnTimeout` runs, counted from the last
// run so that arriving packets do not hold it back.  Subclasses override the
// two handlers and guard what they share with other threads by their own
// mutexes.
//
// Sending: on the socket thread a datagram goes out at once; from any other
// thread it is queued and the thread is woken to send it, so only the
// socket thread touches the socket.  `TPacketInbox` carries received
// packets the other way, to a thread that waits for them.
#pragma once

#include "foundation/winsockaddr.h"
#include "net/ppacket.h"
#include "platform/udp.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace net {

using foundation::TWinsockAddr;

class TSockThread {
 public:
  TSockThread() = default;
  // A subclass calls ShutDown in its own destructor: the handlers must not
  // run while it is being taken apart.
  virtual ~TSockThread();
  TSockThread(const TSockThread&) = delete;
  TSockThread& operator=(const TSockThread&) = delete;

  // Clears the counters, binds `port` when a fixed port is asked for (any
  // free port otherwise), sets the period and both handler gates (off when
  // `start_disabled`), starts the thread and returns once the socket is
  // bound or has failed; the caller checks ErrNoProto.
  void Create(bool fixed_port, std::uint32_t timeout_ms, bool start_disabled, std::uint16_t port);

  // Sends to an IPv4 address (family 2); anything else is passed over.
  // Counts the bytes; send errors are ignored.
  void SendData(const TWinsockAddr& to, int size, const std::uint8_t* data);
  // To UDPBroadcast (255.255.255.255, port 27963).
  void BroadcastData(int size, const std::uint8_t* data);
  // SetPacketSize, then the packet's wire bytes.
  void SendPacket(const TWinsockAddr& to, TPacket& p);
  void BroadcastPacket(TPacket& p);

  // OnTimeout runs at once on the thread; the next run a full period later.
  void ForceTimeout();
  // Stops the thread and waits for it (CustomDone has run).
  void ShutDown();

  std::uint16_t NetPort = 0;
  std::uint16_t FinalPortUDP = 0;  // the port actually bound
  TWinsockAddr RecvAddrUDP;        // IPv4, NetPort, any interface
  TWinsockAddr UDPBroadcast;       // IPv4, 27963, 255.255.255.255
  TWinsockAddr LoopbackAddr;       // IPv4, NetPort, 127.0.0.1

  std::atomic<bool> InitComplete{false};
  std::atomic<bool> ErrNoProto{false};
  std::atomic<bool> EnabledOnPacket{false};
  std::atomic<bool> EnabledOnTimeout{false};
  std::atomic<std::uint32_t> NextTimeout{0};  // ms between OnTimeout runs

  std::atomic<std::int64_t> StatBytesSend{0}, StatBytesRecv{0};
  std::atomic<std::int64_t> StatPacketsSend{0}, StatPacketsRecv{0};

 protected:
  // A datagram from `from` (family not 0), on the socket thread.
  virtual void OnPacket(const TWinsockAddr& from, int size, const std::uint8_t* data);
  // The periodic run, on the socket thread.
  virtual void OnTimeout();
  // After the socket is bound, before Create returns.
  virtual void CustomInit();
  // After the loop, before the socket closes.
  virtual void CustomDone();

 private:
  struct Pending {
    TWinsockAddr to;
    std::vector<std::uint8_t> bytes;
  };

  void Execute();
  void run_loop();
  void receive_one();
  void flush_sends();

  std::thread thread_;
  std::atomic<std::thread::id> thread_id_{};
  platform::UdpSocket socket_;
  platform::WakeEvent shutdown_, force_timeout_, sends_queued_;
  std::mutex send_lock_;
  std::vector<Pending> send_queue_;
};

// One received packet and its sender.
struct TReceivedPacket {
  TWinsockAddr from;
  TPacket packet;
};

// Received packets handed from a socket thread to another thread.
class TPacketInbox {
 public:
  void push(TReceivedPacket p);
  // The oldest packet, waiting at most `timeout_ms` for one.
  std::optional<TReceivedPacket> pop(int timeout_ms);

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<TReceivedPacket> queue_;
};

// ---- Addresses -------------------------------------------------------------

// An IPv4 address (family 2).
bool JeToUDP(const TWinsockAddr& a);
// All 16 bytes equal.
bool CompareWSA(const TWinsockAddr& a, const TWinsockAddr& b);
// In 10.0.0.0/8, 172.16.0.0/12 or 192.168.0.0/16.
bool IsLocal(const TWinsockAddr& a);
// "a.b.c.d", with ":port" when asked; "" for family 0.
std::string NetAddrToString(const TWinsockAddr& a, bool with_port);
// IPv4 address of `host` with `port`; true when the address is not zero.
bool ResolveIP(const std::string& host, TWinsockAddr& out, std::uint16_t port);
// An IPv4 address from its four bytes and a port in host order.
TWinsockAddr MakeAddr(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                      std::uint16_t port);

}  // namespace net
