// Reads arbitrary bytes as a received datagram.  Checks that a datagram that
// passes the framing reads back the same after it is signed again, that tick
// records never claim more bytes than the datagram carries and that every
// string read stays inside its field.
#include <cstddef>
#include <cstdint>

#include "net/ppacket.h"

using namespace net;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TPacket p;
  if (!ReadDatagram(data, size, p)) return 0;
  check(p.wire_size() == int(size) && p.mode() == data[7]);
  TPacket again = p;
  SetPacketSize(again);
  check(again.buf == p.buf);

  LobbyValuesValid(p);
  check(ReceivedCmdText(p).size() <= 255 && ReceivedParamText(p).size() <= 255);
  std::size_t bytes = 0;
  for (const TTickRecord& t : ReadReplyTicks(p)) {
    bytes += t.Msg.empty() ? 1 : 9 + t.Msg.size();
    for (const TTickCmd& c : SplitTickCommands(t)) check(c.Msg.size() <= t.Msg.size());
  }
  check(bytes + 22 <= size || bytes == 0);
  check(p.get<TReplyJoin>().ServerMod.str().size() <= 20);
  check(p.get<TReplyChatMsg>().rMsg.cMsg.str().size() <= 127);
  return 0;
}
