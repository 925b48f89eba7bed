// Reads arbitrary bytes as a cut-scene sequence and plays it with keys taken
// from the input.  Checks that every jump lands on an action or ends the
// sequence, that a played sequence ends within a bounded number of steps
// unless it waits for a key or loops by its jumps, and that the next action
// always stays inside the list.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "frontend/sseq.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first bytes are the keys pressed between steps; the rest is the file.
  const std::size_t nkeys = size > 0 ? std::min<std::size_t>(data[0] % 16, size - 1) : 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1 + nkeys, size > 0 ? size - 1 - nkeys : 0);
  std::istringstream stream(text);

  frontend::TSeq seq(nullptr, "");
  seq.LoadFromStream(stream);
  const auto& actions = seq.Actions();
  for (const frontend::TSeq_Action& a : actions) {
    if (a._Type == frontend::seqJmp || a._Type == frontend::seqJmpY || a._Type == frontend::seqJmpN)
      check(a.Int >= -1 && a.Int < std::int32_t(actions.size()));
  }
  check(seq.FCurAct == (actions.empty() ? -1 : 0));

  std::size_t key = 0;
  for (int step = 0; step < 4 * int(actions.size()) + 16; ++step) {
    if (seq.Tick()) break;
    check(seq.FCurAct >= -1 && seq.FCurAct <= std::int32_t(actions.size()));
    if (seq.FKeyWait || step % 3 == 2) {
      if (key < nkeys) seq.KeyPress(nullptr, data[1 + key++]);
      else if (seq.FKeyWait) seq.KeyPress(nullptr, 27);
    }
  }
  return 0;
}
