// Game statistics upload.
#pragma once

#include <cstdint>
#include <string>

namespace net {

// When a statistics match is open, posts the game's result (code, -1 with a
// synchronisation loss) and the text to the statistics service of the master
// servers and closes the match; otherwise nothing.  No failure is reported.
// Start-up's normal exit passes code 4, the crash report code 3.
void SendWinLose(std::int32_t code, bool sync_lost, const std::string& text);

// Appends the launched game's composition to a withdrawal form of the host
// (the statistics fields); nothing yet.
void AddGameData(std::string& form);

// Whether a statistics match is open.
bool StatisticsMatchOpen();

}  // namespace net
