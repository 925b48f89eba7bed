#include "net/masterserver.h"

namespace net {

std::unique_ptr<TMasterServerThread> MSThread;

std::string TMasterServerThread::GetIPFromMS(std::uint32_t) { return {}; }

}  // namespace net
