#include "net/clanbase.h"

namespace net {

bool ClanbaseStarted = false;
bool GotCBList = false;

// Without a network service no attempt reaches the ladder: no reply.
void ClanbaseSendWinLoose_KeepTrying(std::int32_t, bool, bool, std::string& reply, const std::string&) {
  reply.clear();
}

}  // namespace net
