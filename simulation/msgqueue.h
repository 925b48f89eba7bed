// The order-message queue of the game tick (msg_add).
//
// Order messages are 8-bit texts of at most 255 characters that begin with
// their tick in decimal digits ("000123>+0001 0002 0000 ").  Every producer
// (interface, diplomacy, scripts, the checksum) queues them here with the
// tick at which the order step runs them.  In a multiplayer match the hook
// `MultiMsgAdd` takes them instead and sends them to the server.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simulation {

inline constexpr std::size_t kMaxOrderMessage = 255;

struct TOrderMessage {
  std::int32_t due_tick = 0;
  std::string text;
};

// Messages waiting for their tick, in the order they were queued.
extern std::vector<TOrderMessage> order_queue;

// Multiplayer hook: receives every message while a match runs.
using TMultiMsgAddProc = void (*)(std::string_view message);
extern TMultiMsgAddProc MultiMsgAdd;

// A replay is playing: new messages are dropped.
extern bool ReplayPlaying;

// The tick written at the start of the message: the leading digits, 0 when
// there are none or nothing follows them.
std::int32_t msg_tick(std::string_view message);

// Queues the message (cut to 255 characters) at its own leading tick when
// UseMsgTick, else at the current game tick.
void msg_add(std::string_view message, bool UseMsgTick);

// Drops every queued message.
void msg_clear();

}  // namespace simulation
