/*
 * Keeps a table of directed records between sides, each with the current attitude and an open
 * request with its deadline, and below it publishes a status text about once a second through the
 * StatusBridge hooks. A player's wish enters at RequestState, which either sends attitude orders
 * at once or sends a request message; DiplomacyRequestState records another side's request and
 * tells the script, and AcceptState answers it. None of these writes the current attitude: that
 * comes in through SetState, which DiplomacyFromWorld feeds from the world.
 */
#include "frontend/sdiplomacy.h"

#include "foundation/globaldec.h"
#include "foundation/timesource.h"
#include "foundation/text.h"
#include "frontend/gamescreen.h"
#include "frontend/slua.h"
#include "frontend/sresults.h"
#include "frontend/u_sel_orders.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/uinfo.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

std::unique_ptr<TSDiplomacy> Diplomacy = std::make_unique<TSDiplomacy>();
std::unique_ptr<TSStatus> SteamStatus = std::make_unique<TSStatus>();
// Every hook is optional. Until Initialized is set and returns true, no status is published.
TStatusBridge StatusBridge;

namespace {

// Friendliness, least friendly first: enemy, neutral, friend.
constexpr std::array<std::int32_t, 3> kRank = {1, 2, 0};
// The inverse of kRank: rank 0 is state 2, rank 1 is state 0 and rank 2 is state 1. The two tables
// must be changed together.
constexpr std::array<std::int32_t, 3> kFromRank = {2, 0, 1};

std::int64_t now_ms() { return std::int64_t(foundation::GameTimeSource().NowMs()); }

std::int32_t local_side() { return world::ktery_hrac; }

// Both directed attitudes between the local side and `side`.
void send_attitudes(std::int32_t me, std::int32_t side, std::int32_t state) {
  world::msg_attitude(me, side, state);
  world::msg_attitude(side, me, state);
}

}  // namespace

void TSDiplomacy::Clear() {
  for (auto& row : FTable) row.fill(TDiplomacy_Info{});
}

// Invalid values leave the old attitude standing. The request and its deadline are not touched, so
// refreshing from the world does not cancel an open request.
void TSDiplomacy::SetState(std::int32_t from, std::int32_t to, std::int32_t state) {
  if (ValidSide(from) && ValidSide(to) && ValidState(state)) at(from, to).CurState = std::uint8_t(state);
}

// The less friendly of the two directions counts. If a holds 1 (rank 2) towards b and b holds 0
// (rank 1) towards a, the smaller rank 1 gives state 0.
std::int32_t TSDiplomacy::GetDiplomacyState(std::int32_t a, std::int32_t b) const {
  if (!ValidSide(a) || !ValidSide(b)) return 0;
  const std::uint8_t ab = Info(a, b).CurState, ba = Info(b, a).CurState;
  if (!ValidState(ab) || !ValidState(ba)) return 0;
  return kFromRank[std::size_t(std::min(kRank[ab], kRank[ba]))];
}

void TSDiplomacy::RequestState(std::int32_t side, std::int32_t state) {
  const std::int64_t now = now_ms();
  const std::int32_t me = local_side();
  if (!ValidSide(side) || !ValidSide(me) || side == me) return;
  TDiplomacy_Info& mine = at(me, side);
  // A running deadline blocks any further request to that side. An expired one is cleared here,
  // even if the new request is then dropped below.
  if (mine.Timeout != 0) {
    if (now < mine.Timeout) return;
    mine.Timeout = 0;
    mine.RequestState = kNoRequest;
  }
  const std::int32_t current = GetDiplomacyState(me, side);
  if (!ValidState(state) || state == current) return;
  // A less friendly state needs no consent and is ordered in both directions at once: going from 1
  // to 2 compares rank 0 with 2. Going from 0 to 1 compares rank 2 with 1 and only asks. Equal
  // ranks cannot occur, as the states differ.
  if (kRank[std::size_t(state)] < kRank[std::size_t(current)])
    send_attitudes(me, side, state);
  else
    gen_msg_Diplomacy(me, side, state);
  // Recorded for both branches, so an immediate change also starts the waiting time.
  mine.RequestState = std::uint8_t(state);
  mine.Timeout = now + kDiplomacyRequestMs;
}

void TSDiplomacy::DiplomacyRequestState(std::int32_t from, std::int32_t to, std::int32_t state) {
  // Requests by the local side are refused because RequestState already keeps that record; taking
  // one in here would restart its deadline.
  if (!ValidState(state) || !ValidSide(from) || !ValidSide(to) || from == local_side()) return;
  TDiplomacy_Info& r = at(from, to);
  r.RequestState = std::uint8_t(state);
  r.Timeout = now_ms() + kDiplomacyRequestMs;
  // Requests between two other sides are recorded but not shown to the player.
  if (to == local_side() && LUAScript)
    LUAScript->ToLua("FROMKQ_MULTI_DIPLOMACY_REQUEST({SIDE=" + std::to_string(from) +
                     ",STATE=" + std::to_string(state) + "})");
}

void TSDiplomacy::AcceptState(std::int32_t side, std::int32_t state) {
  const std::int32_t me = local_side();
  if (!ValidState(state) || !ValidSide(side) || !ValidSide(me) || side == me) return;
  // The record runs from the asking side to the local one, the reverse of the one RequestState
  // writes. The accepted state must be exactly the one asked for, and in time.
  TDiplomacy_Info& r = at(side, me);
  if (r.RequestState != state || now_ms() >= r.Timeout) return;
  r.RequestState = kNoRequest;
  // Cleared before the orders go out; with a deadline of 0 a second accept is refused.
  r.Timeout = 0;
  send_attitudes(me, side, state);
}

// The side's attitude towards itself carries this switch. An order is sent only when the world's
// value differs, so repeating the same choice sends nothing.
void TSDiplomacy::AlliedVictoryState(std::int32_t state) {
  const std::int32_t me = local_side();
  if (!ValidSide(me)) return;
  // Sent as 0 or 1: the order interpreter takes attitudes 0..3 only.
  if (world::allied_victory[me] != (state != 0)) world::msg_attitude(me, me, state != 0 ? 1 : 0);
}

void DiplomacyFromWorld() {
  if (!Diplomacy) return;
  for (std::int32_t a = 0; a <= 8; ++a)
    for (std::int32_t b = 0; b <= 8; ++b) Diplomacy->SetState(a, b, world::attitudes[a][b]);
}

// ---- Status ------------------------------------------------------------------------------------

std::u16string StatusText(const TStatusFacts& f) {
  // Being in the game wins over being in the room, and multiplayer wins over skirmish. A mod "M"
  // and caption "C" in a skirmish give "In Game: M - C (Skirmish)".
  if (!f.in_game) return f.in_room ? u"In Multiplayer Room" : u"In Menu";
  std::u16string s = u"In Game: ";
  if (!f.mod.empty()) s += f.mod + u" - ";
  s += f.caption + u" ";
  s += f.multiplayer ? u"(Multiplayer)" : f.skirmish ? u"(Skirmish)" : u"(Single Player)";
  return s;
}

// One non-zero id is enough: 12 and 0 give "MPJOIN 12-0". Otherwise the text is empty.
std::u16string ConnectText(const TStatusFacts& f) {
  if (!f.in_room || (f.kqn_game == 0 && f.kqs_game == 0)) return {};
  const std::string s = "MPJOIN " + std::to_string(f.kqn_game) + "-" + std::to_string(f.kqs_game);
  return foundation::cp1252_to_utf16(s);
}

void TSStatus::CheckStatus() {
  if (!StatusBridge.Initialized || !StatusBridge.Initialized()) return;
  FTimer.Refresh();
  TStatusFacts f;
  // A hook that is not set counts as state 0 and not joined, which leaves the multiplayer facts
  // false.
  const std::int32_t state = StatusBridge.MultiGameState ? StatusBridge.MultiGameState() : 0;
  const bool joined = StatusBridge.MultiJoined && StatusBridge.MultiJoined();
  f.multiplayer = joined && (state == 1 || state == 3 || state == 4);
  f.in_room = f.multiplayer && state == 1;
  f.in_game = GameScreen != nullptr && GameScreen->Visible();
  f.skirmish = world::skirmish;
  if (foundation::UseMod) f.mod = foundation::cp1252_to_utf16(foundation::ModName);
  f.caption = SingleDebriefCampCaption;
  f.kqn_game = world::MultiDef.KQNGameID;
  f.kqs_game = world::MultiDef.KQSGameID;
  CheckStatus(FTimer.FrameTime(), f);
}

void TSStatus::CheckStatus(long double elapsed, const TStatusFacts& facts) {
  if (!StatusBridge.Initialized || !StatusBridge.Initialized()) return;
  FTime += elapsed;
  if (FTime < 1) return;
  // The remainder carries over, so 1.2 leaves 0.2 for the next round. After a long pause, 3.4
  // would leave 2.4 and is reset to 0, giving one update instead of several in a row.
  FTime -= 1;
  if (FTime >= 1) FTime = 0;
  const auto call = [](auto fn, const auto&... args) { return fn != nullptr && fn(args...); };
  call(StatusBridge.SetRichPresence, std::string("steam_display"), std::u16string(u"#StatusKQ"));
  const std::u16string status = StatusText(facts);
  if (status != FLastStatus) {
    const bool a = call(StatusBridge.SetRichStatus, status);
    const bool b = call(StatusBridge.SetRichPresence, std::string("gamestatus"), status);
    // Both calls are made even if the first fails. On a failure the stored text is emptied, and
    // since a status is never empty, the next round tries again.
    FLastStatus = a && b ? status : std::u16string();
  }
  const std::u16string connect = ConnectText(facts);
  // Leaving the room changes the text to empty, which is sent as well. A failed call keeps the old
  // value and so is repeated.
  if (connect != FLastMultiStatus && call(StatusBridge.SetRichConnect, connect)) FLastMultiStatus = connect;
}

// ---- Lua ---------------------------------------------------------------------------------------

namespace {

// A side and a state within 0..255 (the scripts' range); sides past 8 are
// refused by the diplomacy table itself.
bool byte_arg(lua_State* L, int index, std::int32_t& v) {
  if (!lua_isnumber(L, index)) return false;
  v = LUA_ToInt(L, index);
  return v >= 0 && v <= 255;
}

int kq_request_state(lua_State* L) {
  std::int32_t side = 0, state = 0;
  // A missing or unfit argument makes the handler do nothing, and the script gets no result either
  // way.
  if (Diplomacy && byte_arg(L, 1, side) && byte_arg(L, 2, state)) Diplomacy->RequestState(side, state);
  return 0;
}

int kq_accept_state(lua_State* L) {
  std::int32_t side = 0, state = 0;
  if (Diplomacy && byte_arg(L, 1, side) && byte_arg(L, 2, state)) Diplomacy->AcceptState(side, state);
  return 0;
}

int kq_allied_victory(lua_State* L) {
  std::int32_t state = 0;
  if (Diplomacy && byte_arg(L, 1, state)) Diplomacy->AlliedVictoryState(state);
  return 0;
}

}  // namespace

void DiplomacyRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_MULTI_DIPLOMACY_REQUEST_STATE", kq_request_state);
  LUAScript->RegFunc("KQ_MULTI_DIPLOMACY_ACCEPT_STATE", kq_accept_state);
  LUAScript->RegFunc("KQ_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE", kq_allied_victory);
}

}  // namespace frontend
