#include "net/statistics.h"

namespace net {

// No match is ever opened without the multiplayer subsystem.
bool StatisticsMatchOpen() { return false; }

void AddGameData(std::string&) {}

void SendWinLose(std::int32_t, bool, const std::string&) {
  if (!StatisticsMatchOpen()) return;
}

}  // namespace net
