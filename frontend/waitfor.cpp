/*
 * Rebuilds, at most every 100 ms or at once after a state change, the list of players the current
 * state still waits for, and passes it to the interface scripts as a Lua call.
 */
#include "frontend/waitfor.h"

#include <algorithm>

#include "foundation/timesource.h"
#include "foundation/text.h"
#include "frontend/slua.h"
#include "world/udatstr.h"

namespace frontend {

std::unique_ptr<TWaitFor> ConnLostForm;

namespace {

constexpr std::uint32_t kWaitForListMs = 100;

// Whether state `state` waits for the player.
bool awaited(std::uint8_t state, const world::TMultiPlayer& p) {
  switch (state) {
    case 2: return !p.TeamReady;
    case 3: return !p.Loaded;
    // The flag here has the opposite sense: set means the player is awaited.
    case 4: return p.NoResponse;
    default: return false;
  }
}

}  // namespace

void TWaitFor::Idle() {
  const auto now = std::uint32_t(foundation::GameTimeSource().NowMs());
  if (State != PrevState) LastUpdate = 0;
  PrevState = State;
  // LastUpdate 0 forces a rebuild. The unsigned difference survives the clock's wrap: from
  // 4294967290 to 50 is 56 ms.
  if (LastUpdate != 0 && now - LastUpdate < kWaitForListMs) return;
  LastUpdate = now;
  Lst.clear();
  const std::int32_t count = std::min<std::int32_t>(world::MultiDef.PlayerCount, std::int32_t(world::MultiDef.Players.size()));
  for (std::int32_t i = 0; i < count; ++i) {
    const world::TMultiPlayer& p = world::MultiDef.Players[i];
    if (!awaited(State, p)) continue;
    std::string name(p.Name.view());
    if (i == ServerPlayer) name += " (server)";
    Lst.push_back(std::move(name));
  }
  // An empty list is sent too, as PLAYERS={} with COUNT=0.
  if (LUAScript) LUAScript->ToLua(ListCall());
}

std::string TWaitFor::ListCall() const {
  std::string s = "FROMKQ_MULTIPLAYER_WAITFOR_LIST({PLAYERS={";
  for (std::size_t i = 0; i < Lst.size(); ++i)
    s += "[" + std::to_string(i + 1) + "]=" + TLUA::SafeString_UTF8(foundation::cp1252_to_utf16(Lst[i])) + ",";
  s += "},COUNT=" + std::to_string(Lst.size()) + ",});";
  return s;
}

}  // namespace frontend
