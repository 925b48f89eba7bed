/*
 * Formats and parses the number fields of order messages and keeps the local queue as a singly
 * linked list. queue_b owns the whole chain while queue_e merely points at its last node, so
 * adding, taking and clearing must keep the two in step.
 */
#include "world/u_msg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "world/utick.h"

namespace simulation {

std::unique_ptr<tmsg> queue_b;
tmsg* queue_e = nullptr;
TMultiMsgAddProc MultiMsgAdd = nullptr;
TMultiGetMsgProc MultiGetMsg = nullptr;
bool ReplayPlaying = false;

std::string w2s(std::int32_t n) {
  const std::uint32_t v = std::uint32_t(n) & 0xFFFFu;
  char buf[16];
  // 12345 gives character 60 and then 345, "<345"; -1 is masked to 65535 and gives "q535".
  if (v < 10000)
    std::snprintf(buf, sizeof buf, "%04u", v);
  else
    std::snprintf(buf, sizeof buf, "%c%03u", char(48 + v / 1000), v % 1000);
  return buf;
}

std::string t2s(std::int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", static_cast<int>(n));
  return buf;
}

std::string i2s(std::int32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010u", static_cast<unsigned>(std::uint32_t(n)));
  return buf;
}

std::int32_t msg_tick(std::string_view message) {
  std::size_t i = 0;
  while (i < message.size() && message[i] >= '0' && message[i] <= '9') ++i;
  if (i == 0 || i == message.size()) return 0;
  std::int64_t value = 0;
  for (std::size_t k = 0; k < i; ++k) {
    value = value * 10 + (message[k] - '0');
    // Tested after each digit, so value cannot overflow however long the digit run is.
    if (value > INT32_MAX) return 0;  // not a valid number
  }
  return static_cast<std::int32_t>(value);
}

void msg_init() {
  queue_b.reset();
  queue_e = nullptr;
}

void msg_add(std::string_view message, bool UseMsgTick) {
  message = message.substr(0, std::min(message.size(), kMaxOrderMessage));
  // Comes before the hook, so a replay keeps messages from MultiMsgAdd too.
  if (ReplayPlaying) return;
  if (MultiMsgAdd) {
    MultiMsgAdd(message);
    return;
  }
  auto node = std::make_unique<tmsg>();
  node->body = std::string(message);
  node->ontick = UseMsgTick ? msg_tick(message) : world::tick;
  // Taken before the move below empties node.
  tmsg* tail = node.get();
  if (queue_e)
    queue_e->next = std::move(node);
  else
    queue_b = std::move(node);
  queue_e = tail;
}

bool msg_get(std::string& destination, std::size_t max_length) {
  if (!queue_b || queue_b->ontick > world::tick) return false;
  destination = queue_b->body.substr(0, std::min(queue_b->body.size(), max_length));
  queue_b = std::move(queue_b->next);
  // Otherwise queue_e would dangle and the next msg_add would write through it.
  if (!queue_b) queue_e = nullptr;
  return true;
}

}  // namespace simulation
