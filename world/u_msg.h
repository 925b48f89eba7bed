// The order-message queue of the game tick (module U_msg).
//
// Order messages are 8-bit texts of at most 255 characters that begin with
// their tick in decimal digits ("000123>+0001 0002 0000 ").  Every producer
// (interface, diplomacy, scripts, the checksum, the replay loader) queues
// them with msg_add; the order step of the tick takes them with msg_get,
// strictly in queue order: a head that is not yet due holds back every
// later message.  In a multiplayer match the hooks `MultiMsgAdd` and
// `MultiGetMsg` take the place of the local queue.  Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace simulation {

inline constexpr std::size_t kMaxOrderMessage = 255;

// Number fields of order messages.  w2s: the four characters of the low 16
// bits, below 10000 four decimal digits, from 10000 the character
// 48 + n div 1000 and the last three digits (the interpreter reads every
// field as four characters, each its code minus 48).  t2s: the tick, at
// least six digits.  i2s: the low 32 bits unsigned, at least ten digits.
std::string w2s(std::int32_t n);
std::string t2s(std::int32_t n);
std::string i2s(std::int32_t n);

// One queued message, due from tick `ontick`.
struct tmsg {
  std::string body;
  std::int32_t ontick = 0;
  std::unique_ptr<tmsg> next;

  tmsg() = default;
  tmsg(const tmsg&) = delete;
  tmsg& operator=(const tmsg&) = delete;
  // Frees the rest of the chain node by node, never recursively.
  ~tmsg() {
    while (next) next = std::move(next->next);
  }
};

// Head (oldest) and tail of the queue; both nullptr when it is empty.
extern std::unique_ptr<tmsg> queue_b;
extern tmsg* queue_e;

// Multiplayer hooks: while set, every message given to msg_add goes to
// MultiMsgAdd, and the order step takes messages from MultiGetMsg.
using TMultiMsgAddProc = void (*)(std::string_view message);
using TMultiGetMsgProc = bool (*)(std::string& destination, std::size_t max_length);
extern TMultiMsgAddProc MultiMsgAdd;
extern TMultiGetMsgProc MultiGetMsg;

// A replay is playing: new messages are dropped.
extern bool ReplayPlaying;

// The tick written at the start of the message: the leading digits, 0 when
// there are none, nothing follows them or they are no valid number.
std::int32_t msg_tick(std::string_view message);

// Frees every queued message.
void msg_init();

// Queues the message (cut to 255 characters) at its own leading tick when
// UseMsgTick (the replay loader), else at the current game tick.
void msg_add(std::string_view message, bool UseMsgTick);

// Takes the head message when it is due (its tick at most the current
// one): at most max_length characters of it go to destination.  False, and
// destination untouched, when the queue is empty or the head is not due.
bool msg_get(std::string& destination, std::size_t max_length);

}  // namespace simulation
