// The ladder service client.
#pragma once

#include <cstdint>
#include <string>

namespace net {

// The ladder service was used since start.
extern bool ClanbaseStarted;

// The ladder's map list has been fetched; clearing it fetches it again.
extern bool GotCBList;

// Sends a result to the ladder service up to three times, each attempt at
// least 500 ms after the previous one began, until the reply is "OK".  The
// last reply goes to `reply`.  Start-up's normal exit passes code 4 with both
// flags false, the crash report code 3.
void ClanbaseSendWinLoose_KeepTrying(std::int32_t code, bool flag1, bool flag2, std::string& reply,
                                     const std::string& error_text);

}  // namespace net
