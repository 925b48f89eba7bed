/*
 * Queues order texts with their due tick, hands them to the multiplayer hook instead when one is
 * set, or drops them during a replay.
 */
#include "simulation/msgqueue.h"

#include <algorithm>
#include <cstdint>

#include "simulation/gameengine.h"

namespace simulation {

std::vector<TOrderMessage> order_queue;
TMultiMsgAddProc MultiMsgAdd = nullptr;
bool ReplayPlaying = false;

std::int32_t msg_tick(std::string_view message) {
  std::size_t i = 0;
  while (i < message.size() && message[i] >= '0' && message[i] <= '9') ++i;
  // Digits need something after them: "123" gives 0, "000123>" gives 123.
  if (i == 0 || i == message.size()) return 0;
  std::int64_t value = 0;
  for (std::size_t k = 0; k < i; ++k) {
    value = value * 10 + (message[k] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the number is.
    if (value > INT32_MAX) return 0;  // not a valid number
  }
  return static_cast<std::int32_t>(value);
}

void msg_add(std::string_view message, bool UseMsgTick) {
  if (ReplayPlaying) return;
  message = message.substr(0, std::min(message.size(), kMaxOrderMessage));
  if (MultiMsgAdd) {
    MultiMsgAdd(message);
    return;
  }
  order_queue.push_back({UseMsgTick ? msg_tick(message) : tick, std::string(message)});
}

void msg_clear() { order_queue.clear(); }

}  // namespace simulation
