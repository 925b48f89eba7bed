/*
 * Runs a UDP socket on its own thread and passes datagrams and periodic runs to virtual handlers.
 * Create starts Execute, which binds the socket, reports through InitComplete or ErrNoProto, and
 * stays in run_loop until ShutDown signals. Sends from other threads wait in send_queue_ under
 * send_lock_ until the loop flushes them. The inbox and the address helpers stand apart from the
 * thread.
 */
#include "net/psockthread.h"

#include "foundation/exception.h"
#include "foundation/serrorlog.h"
#include "platform/time.h"

#include <cstdio>

namespace net {

namespace {

constexpr int kRecvBuffer = 2000;

std::uint32_t now_ms() { return std::uint32_t(platform::tick_count_ms()); }

}  // namespace

TSockThread::~TSockThread() { ShutDown(); }

void TSockThread::Create(bool fixed_port, std::uint32_t timeout_ms, bool start_disabled,
                         std::uint16_t port) {
  StatBytesSend = StatBytesRecv = StatPacketsSend = StatPacketsRecv = 0;
  NetPort = fixed_port ? port : 0;
  NextTimeout = timeout_ms;
  EnabledOnPacket = EnabledOnTimeout = !start_disabled;
  // Cleared before the thread starts, because Create polls both flags below and a value left from
  // an earlier run would end that wait too early.
  InitComplete = ErrNoProto = false;
  thread_ = std::thread([this] { Execute(); });
  while (!InitComplete && !ErrNoProto) platform::sleep_ms(1);
}

void TSockThread::Execute() {
  // Stored first, so that a SendData made inside CustomInit already counts as coming from this
  // thread.
  thread_id_ = std::this_thread::get_id();
  try {
    if (!shutdown_.valid() || !force_timeout_.valid() || !sends_queued_.valid() ||
        !socket_.open(NetPort)) {
      // Releases Create with the failure; the thread then idles until shutdown_ is signalled, so
      // ShutDown works as it does after a good start.
      ErrNoProto = true;
      platform::WakeEvent* events[] = {&shutdown_};
      platform::UdpSocket none;
      while (!(platform::wait(none, events, 1, -1).events & 1)) {}
      return;
    }
    RecvAddrUDP = MakeAddr(0, 0, 0, 0, NetPort);
    FinalPortUDP = socket_.bound_port();
    LoopbackAddr = MakeAddr(127, 0, 0, 1, NetPort);
    UDPBroadcast = MakeAddr(255, 255, 255, 255, SocketNumber);
    CustomInit();
    // Set only now, since Create returns on it: the address fields are filled and CustomInit has
    // run.
    InitComplete = true;
    run_loop();
    CustomDone();
  } catch (const std::exception& e) {
    foundation::PSockException.set(e.what());
    ErrNoProto = !InitComplete;
  }
  socket_.close();
}

void TSockThread::run_loop() {
  platform::WakeEvent* events[] = {&shutdown_, &force_timeout_, &sends_queued_};
  std::uint32_t t2 = now_ms();
  for (;;) {
    const std::uint32_t period = NextTimeout;
    // An overdue run wraps to a huge unsigned number. With a period of 100, 30 ms elapsed leaves
    // 70 to wait, while 130 ms gives 4294967266, which exceeds the period and counts as timed out
    // without a wait.
    const std::uint32_t remaining = period - (now_ms() - t2);
    platform::WaitResult r;
    bool timed_out = remaining > period;
    if (!timed_out) {
      r = platform::wait(socket_, events, 3, int(remaining));
      timed_out = !r.readable && r.events == 0;
    }
    // The bits follow the order of the events array: 1 shutdown, 2 forced timeout, 4 queued sends.
    if (r.events & 1) break;
    if (r.events & 4) flush_sends();
    if (timed_out || (r.events & 2)) {
      // Restarted even when the gate is off; otherwise the run would stay overdue and the loop
      // would spin.
      t2 = now_ms();
      if (EnabledOnTimeout) OnTimeout();
    }
    if (r.readable) receive_one();
  }
}

void TSockThread::receive_one() {
  std::uint8_t buf[kRecvBuffer];
  platform::SockAddrBytes from;
  const long n = socket_.receive(buf, sizeof buf, from);
  StatBytesRecv += n;
  ++StatPacketsRecv;
  const TWinsockAddr sender = AddrFromWire(from);
  if (n >= 0 && EnabledOnPacket && sender.ip_family != 0) OnPacket(sender, int(n), buf);
}

void TSockThread::flush_sends() {
  std::vector<Pending> queue;
  {
    std::lock_guard<std::mutex> g(send_lock_);
    // Taking the whole queue keeps the lock short: other threads can queue more while these
    // datagrams go out.
    queue.swap(send_queue_);
  }
  for (const Pending& p : queue) socket_.send_to(p.to.bytes(), p.bytes.data(), p.bytes.size());
}

void TSockThread::SendData(const TWinsockAddr& to, int size, const std::uint8_t* data) {
  StatBytesSend += size;
  ++StatPacketsSend;
  if (!JeToUDP(to) || size < 0) return;
  if (std::this_thread::get_id() == thread_id_.load()) {
    socket_.send_to(to.bytes(), data, std::size_t(size));
    return;
  }
  if (!InitComplete || ErrNoProto) return;
  {
    std::lock_guard<std::mutex> g(send_lock_);
    // The bytes are copied because the caller's buffer may be gone before the socket thread sends
    // them.
    send_queue_.push_back({to, std::vector<std::uint8_t>(data, data + size)});
  }
  sends_queued_.signal();
}

void TSockThread::BroadcastData(int size, const std::uint8_t* data) {
  SendData(MakeAddr(255, 255, 255, 255, SocketNumber), size, data);
}

void TSockThread::SendPacket(const TWinsockAddr& to, TPacket& p) {
  SetPacketSize(p);
  SendData(to, p.wire_size(), p.buf.data());
}

void TSockThread::BroadcastPacket(TPacket& p) {
  SetPacketSize(p);
  BroadcastData(p.wire_size(), p.buf.data());
}

void TSockThread::ForceTimeout() { force_timeout_.signal(); }

void TSockThread::ShutDown() {
  // Makes a second call harmless, such as the base destructor's after a subclass has already
  // stopped the thread.
  if (!thread_.joinable()) return;
  shutdown_.signal();
  thread_.join();
}

void TSockThread::OnPacket(const TWinsockAddr&, int, const std::uint8_t*) {}
void TSockThread::OnTimeout() {}
void TSockThread::CustomInit() {}
void TSockThread::CustomDone() {}

// ---- Inbox --------------------------------------------------------------------

void TPacketInbox::push(TReceivedPacket p) {
  {
    std::lock_guard<std::mutex> g(lock_);
    queue_.push_back(std::move(p));
  }
  ready_.notify_one();
}

std::optional<TReceivedPacket> TPacketInbox::pop(int timeout_ms) {
  std::unique_lock<std::mutex> g(lock_);
  // The predicate covers spurious wake-ups, and a packet pushed before the wait began is returned
  // at once.
  if (!ready_.wait_for(g, std::chrono::milliseconds(timeout_ms), [&] { return !queue_.empty(); }))
    return std::nullopt;
  TReceivedPacket p = std::move(queue_.front());
  queue_.pop_front();
  return p;
}

// ---- Addresses ------------------------------------------------------------------

bool JeToUDP(const TWinsockAddr& a) { return a.ip_family == 2; }

bool CompareWSA(const TWinsockAddr& a, const TWinsockAddr& b) { return a.bytes() == b.bytes(); }

bool IsLocal(const TWinsockAddr& a) {
  const auto& ip = a.ip_addr;
  // The mask accepts second bytes 16 to 31: 172.20.x.x gives 16 and matches, 172.32.x.x gives 32
  // and does not.
  return ip[0] == 10 || (ip[0] == 172 && (ip[1] & 0xF0) == 16) || (ip[0] == 192 && ip[1] == 168);
}

std::string NetAddrToString(const TWinsockAddr& a, bool with_port) {
  if (a.ip_family == 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", a.ip_addr[0], a.ip_addr[1], a.ip_addr[2],
                a.ip_addr[3]);
  std::string s = text;
  if (with_port) s += ":" + std::to_string(foundation::from_network_port(a.ip_port));
  return s;
}

bool ResolveIP(const std::string& host, TWinsockAddr& out, std::uint16_t port) {
  out = MakeAddr(0, 0, 0, 0, port);
  std::array<std::uint8_t, 4> ip{};
  if (!platform::resolve_ipv4(host, ip)) return false;
  out.ip_addr = ip;
  return true;
}

TWinsockAddr MakeAddr(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                      std::uint16_t port) {
  TWinsockAddr w;
  w.ip_family = 2;
  w.ip_port = foundation::to_network_port(port);
  w.ip_addr = {a, b, c, d};
  return w;
}

}  // namespace net
