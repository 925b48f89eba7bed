// Commands and ticks of a running match.
#include "net/multi.h"

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "world/udatstr.h"

#include <algorithm>

namespace net {

namespace {

// Strictly more than this must pass: a silence of exactly 3000 ms is still accepted.
constexpr std::uint32_t kServerSilentMs = 3000;

}  // namespace

// Queues a command rather than sending it. It stays in MyCommands, and game_timer repeats it,
// until on_ticks sees its ID come back in a tick.
void TMulti::SendGameString(const std::string& cmd) {
  if (cmd.empty()) return;
  {
    std::lock_guard<TMutex> c(CommandsMutex);
    ++LastAddedCmd;
    TTickListItem item;
    item.Tick = 0;
    // The top four bits name the player, the rest count the commands: the fifth command of the
    // player at position 2 gets 0x30000005.
    item.ID = LastAddedCmd | ClPrefix;
    item.Time = Now();
    item.Msg.set(cmd);
    MyCommands.Add(item);
    const TTickListItem* stored = MyCommands.GetItem(MyCommands.Count() - 1);
    ZARN_ASSERT(stored->ID == item.ID && stored->Msg.str() == item.Msg.str(),
                "procedure TMulti.SendGameString;");
  }
  // Called with CommandsMutex released, since game_timer takes the same mutex to read the queue.
  if (Client) Client->ForceTimeout();
}

void TMulti::ReqTickResend(std::int32_t last_tick) {
  TAskTicks a{};
  a.myLastTick = last_tick;
  TPacket p;
  PutBody(p, AskTicks, a);
  send_server(p);
}

void TMulti::ChangeGameSpeed(std::int32_t difference) {
  TMySpeedChange m{};
  // The field is one signed byte, so a difference of 300 goes out as 127 instead of wrapping
  // round.
  m.myReqSpeed = std::int8_t(std::clamp(difference, -128, 127));
  TPacket p;
  PutBody(p, MySpeedChange, m);
  send_server(p);
}

void TMulti::SendDropReq(TGameState state) {
  bool ladder;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    // The flag is copied so that the ladder hook and the send run without PlayersMutex.
    ladder = world::MultiDef.ClanbaseUsed;
  }
  if (ladder && Hooks.LadderLoss) Hooks.LadderLoss();
  TAskDropReq d{};
  d.myGameState = std::uint8_t(state);
  TPacket p;
  PutBody(p, AskDropReq, d);
  send_server(p);
}

void TMulti::UserRequestDropServer() {
  std::vector<TWinsockAddr> to;
  bool ladder;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    ladder = world::MultiDef.ClanbaseUsed;
    // Addresses are collected under the lock and used after it. An entry with family 0 has no
    // address and is passed over.
    for (int i = 0; i < std::clamp(world::MultiDef.PlayerCount, 0, MaxPlayers); ++i)
      if (world::MultiDef.Players[i].Addr.ip_family != 0) to.push_back(world::MultiDef.Players[i].Addr);
  }
  if (ladder && Hooks.LadderLoss) Hooks.LadderLoss();
  for (const TWinsockAddr& a : to) {
    TPacket p;
    PutEmpty(p, ReplyServerLost);
    send(a, p);
  }
}

void TMulti::game_timer() {
  // The unsigned difference stays right when the millisecond clock wraps.
  if (Now() - LastServerResponse > kServerSilentMs) {
    std::lock_guard<TMutex> g(PlayersMutex);
    if (ServerPlayer >= 0 && ServerPlayer < MaxPlayers) world::MultiDef.Players[ServerPlayer].NoResponse = true;
    WaitNoResponse = true;
  }
  std::vector<TPacket> out;
  {
    std::lock_guard<TMutex> c(CommandsMutex);
    // The whole queue goes out on each pass, with unchanged IDs and times, because a datagram may
    // be lost. Packets are built under the lock and sent after it.
    for (int i = 0; i < MyCommands.Count(); ++i) {
      const TTickListItem* it = MyCommands.GetItem(i);
      const std::string text = it->Msg.str();
      ZARN_ASSERT(text.size() <= 255, "Game message longer than 255 chars");
      out.emplace_back();
      PutMyNewCmd(out.back(), it->ID, it->Time, text);
    }
  }
  for (TPacket& p : out) send_server(p);
}

void TMulti::on_ticks(const TPacket& p) {
  const auto head = p.get<TReplyTicks>();
  const std::vector<TTickRecord> ticks = ReadReplyTicks(p);
  const bool log = foundation::UseTickLog;
  auto tick_log = [&](const std::string& line) {
    if (!log) return;
    if (Hooks.TickLog) Hooks.TickLog(line);
    else foundation::TickLog.push_back(line);
  };
  std::lock_guard<TMutex> c(CommandsMutex);
  // Ticks must be added without a gap. With LastAddedTick 10, a reply that starts at 12 is dropped
  // whole and the ticks after 10 are asked for again; one that starts at 11 or earlier is used.
  if (LastAddedTick + 1 < head.rFirstTick) {
    tick_log("FAIL - Expected: " + std::to_string(LastAddedTick + 1) +
             " Recieved: " + std::to_string(head.rFirstTick));
    ReqTickResend(LastAddedTick);
    return;
  }
  tick_log("Tick: " + std::to_string(head.rFirstTick) + " to " +
           std::to_string(head.rFirstTick + head.rNumCmd - 1) + " Last:" + std::to_string(LastAddedTick));
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const std::int32_t t = head.rFirstTick + std::int32_t(k);
    const TTickRecord& rec = ticks[k];
    // A tick without commands still yields one entry, so that the queue holds something for every
    // tick number.
    const std::vector<TTickCmd> cmds =
        rec.Msg.empty() ? std::vector<TTickCmd>{TTickCmd{}} : SplitTickCommands(rec);
    // LastAddedTick becomes t with the tick's first command. Without this flag the second command
    // of the same tick would look like a repeat and be skipped.
    bool adding = false;  // this tick is being added now
    for (std::size_t j = 0; j < cmds.size(); ++j) {
      const TTickCmd& cmd = cmds[j];
      // Replies may overlap: with LastAddedTick 10, a packet of ticks 9 to 12 adds only 11 and 12.
      if (t <= LastAddedTick && !adding) continue;
      adding = true;
      const std::uint32_t prefix = cmd.ID >> 28;
      // Undoes the ID built by SendGameString: 0x30000005 has prefix 3, so Players[2] gets LastCmd
      // 5. An ID of 0 or a prefix outside the player range touches no player.
      if (cmd.ID != 0 && prefix >= 1 && prefix <= std::uint32_t(MaxPlayers)) {
        std::lock_guard<TMutex> g(PlayersMutex);
        world::MultiDef.Players[int(prefix) - 1].LastCmd = std::int32_t(cmd.ID & ~CLPrefixMask);
      }
      LastAddedTick = t;
      TTickListItem item;
      item.Tick = t;
      item.ID = cmd.ID;
      item.Time = cmd.Time;
      item.Msg.set(cmd.Msg);
      Commands.Add(item);
      if (j == 0) CommandsHist.Add(t, cmd.ID, cmd.Msg, cmd.Time);
      if (!rec.Msg.empty()) {
        // One of our own commands has come back in a tick, so it leaves the resend queue.
        for (int i = 0; i < MyCommands.Count(); ++i)
          if (MyCommands.GetItem(i)->ID == cmd.ID) {
            MyCommands.Delete(i);
            break;
          }
      }
    }
  }
  // PlayersMutex is taken while CommandsMutex is held. Code that needs both must keep this order,
  // or two threads can block each other.
  std::lock_guard<TMutex> g(PlayersMutex);
  for (int i = 0; i < MaxPlayers; ++i) world::MultiDef.Players[i].NoResponse = false;
  WaitNoResponse = false;
}

// The same table means something else in each state: loaded in Load, team ready in PeopleRoom, not
// responding in Game. Other states change nothing.
void TMulti::on_waiting_for(const TPacket& p) {
  const auto r = p.get<TReplyWaitingFor>();
  const auto state = TGameState(r.rState);
  std::lock_guard<TMutex> g(PlayersMutex);
  bool any = false;
  for (int i = 0; i < MaxPlayers; ++i) {
    auto& pl = world::MultiDef.Players[i];
    const bool on = r.rTab[i] != 0;
    if (state == TGameState::Load) pl.Loaded = on;
    if (state == TGameState::PeopleRoom) pl.TeamReady = on;
    if (state == TGameState::Game) pl.NoResponse = on;
    any = any || on;
  }
  if (state == TGameState::Game) WaitNoResponse = any;
}

}  // namespace net
