// The room's player lists and map settings, chat and parameter changes.
#include "net/multi.h"

#include "foundation/pmod.h"
#include "foundation/text.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

#include <algorithm>

namespace net {

namespace {

constexpr std::size_t kChatField = 127;  // characters of MyNewChatMsg's text
constexpr std::size_t kSplitChars = 90;

// Counts arrive in packets and then bound array loops, so they are held to the table size.
int clamp_count(int n) { return std::clamp(n, 0, MaxPlayers); }

// The code points of a UTF-8 text; a malformed byte counts as U+FFFD.
std::u32string decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    if (auto c = foundation::next_utf8_strict(s, i)) {
      out.push_back(*c);
    } else {
      out.push_back(U'\uFFFD');
      // The strict reader gives nothing for a malformed byte; stepping over it keeps the loop from
      // standing still.
      ++i;
    }
  }
  return out;
}

std::string encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) foundation::append_utf8(out, c);
  return out;
}

std::u32string_view trim(std::u32string_view s) {
  while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// ---- Player lists and map settings ---------------------------------------------------

void TMulti::on_player_list(const TPacket& p) {
  const auto r = p.get<TReplyPlayerList>();
  std::lock_guard<TMutex> g(PlayersMutex);
  auto& d = world::MultiDef;
  // Takes a newer list, or any list while none is held. A repeated reply would otherwise reset the
  // loaded, ready and alive marks below.
  if (!(NMVersion < r.rVersion || d.PlayerCount <= 0)) return;
  const int n = clamp_count(r.rCount);
  d.PlayerCount = n;
  d.PlayersMyPos = r.rYourPos;
  // The position is stored plus one, so that prefix 0 never means a player: position 2 gives
  // 0x30000000. on_ticks subtracts the one again.
  ClPrefix = std::uint32_t(r.rYourPos + 1) << 28;
  for (int i = 0; i < n; ++i) {
    const TPlayerEntry& e = r.rTab[i];
    auto& pl = d.Players[i];
    pl.IsComp = e.IsComp != 0;
    pl.Name = e.Name.str();
    pl.PLID = e.PLID;
    pl.Nation = e.Nation;
    pl.Team = e.Team;
    pl.TeamPos = e.TeamPos;
    pl.Side = e.Side;
    pl.Color = e.Color;
    pl.Handicap = e.Handicap;
    pl.Ready = e.Ready != 0;
    pl.Addr = AddrFromWire(e.Addr);
    pl.Locked = e.Locked != 0;
    for (int k = 0; k < 4; ++k) pl.Settings[k] = e.Settings[k];
    pl.IsDediHost = e.IsDediHost != 0;
    pl.Loaded = pl.TeamReady = pl.NoResponse = false;
    pl.Alive = true;
    pl.Ping = -1;
  }
  WaitNoResponse = false;
  // An empty list leaves version -1, so that the next one counts as newer.
  NMVersion = n > 0 ? r.rVersion : -1;
}

void TMulti::on_player_list_uid(const TPacket& p) {
  const auto r = p.get<TReplyPlayerListUID>();
  std::lock_guard<TMutex> g(PlayersMutex);
  // An equal version must pass here: the player list has usually set NMVersion to it already, and
  // this reply adds to the same entries.
  if (r.rVersion < NMVersion) return;
  for (int i = 0; i < clamp_count(r.rCount); ++i) {
    world::MultiDef.Players[i].SID = r.rTab[i].SID.str();
    world::MultiDef.Players[i].UID = r.rTab[i].UID;
  }
  NMVersion = r.rVersion;
  WaitNoResponse = false;
}

void TMulti::on_player_list_avatar(const TPacket& p) {
  const auto r = p.get<TReplyPlayerListAvatar>();
  std::lock_guard<TMutex> g(PlayersMutex);
  if (r.rVersion < NMVersion) return;
  for (int i = 0; i < clamp_count(r.rCount); ++i) {
    auto& pl = world::MultiDef.Players[i];
    // The packet counts from 0 and the player record from 1, so its bytes 0 to 13 land in 1 to 14.
    for (int k = 0; k < 14; ++k) pl.Avatar[k + 1] = r.rTab[i].Avatar[k];
    pl.AvatarSex = r.rTab[i].AvatarSex;
    pl.IsSpec = r.rTab[i].IsSpec != 0;
    pl.IsDedi = r.rTab[i].IsDedi != 0;
  }
  NMVersion = r.rVersion;
  WaitNoResponse = false;
}

void TMulti::on_map_params(const TPacket& p) {
  const auto r = p.get<TReplyMapParams>();
  std::lock_guard<TMutex> g(PlayersMutex);
  if (!(MapVersion < r.rMapVersion)) return;
  auto& d = world::MultiDef;
  MapVersion = r.rMapVersion;
  d.RndSeed = std::int64_t(r.rRndSeed);
  world::multigametype = r.rGameType;
  d.MapName = r.rMapName.str();
  d.PeopleNum = r.rPeopleNum;
  d.BudRestrictions = r.rBudRestrictions.str();
  d.TechRestrictions = r.rTechRestrictions.str();
  for (int i = 0; i < MaxMapParams; ++i) d.MapParams[i] = r.rMapParams[i];
  for (int t = 1; t <= maxsides; ++t) d.TeamPositions[t] = r.rTeamPositions[t];
  ServerLocked = r.rServerLocked != 0;
  // Ladder play is switched off under a mod, whatever the server says.
  d.ClanbaseUsed = r.rClanbaseUsed != 0 && !foundation::UseMod;
}

// ---- Chat ----------------------------------------------------------------------------------

void TMulti::on_chat(const TPacket& p) {
  const auto r = p.get<TReplyChatMsg>();
  std::lock_guard<TMutex> m(MsgsMutex);
  // Only the next message in order is taken: with five stored, ID 5 is appended, while a repeat or
  // a later one is dropped. The status poll asks again for what is missing.
  if (r.rID != std::int32_t(MsgsFromServer.size())) return;
  MsgsFromServer.push_back({TMultiMsgType(r.rMsg.cType), r.rMsg.cParam1, r.rMsg.cParam2, r.rMsg.cMsg.str()});
}

void TMulti::SendChatMsgID(int n) {
  TMyNewChatMsg c{};
  {
    std::lock_guard<TMutex> m(MsgsMutex);
    if (n < 0 || n >= int(MsgsToServer.size())) return;
    // A message's ID is its index in MsgsToServer, so entries must never be removed or reordered
    // during a session.
    c.myID = n;
    c.myMsg.set(MsgsToServer[std::size_t(n)]);
  }
  TPacket p;
  PutBody(p, MyNewChatMsg, c);
  send_server(p);
}

void TMulti::resend_chat() {
  int from, to;
  {
    std::lock_guard<TMutex> m(MsgsMutex);
    // With five messages queued and three confirmed, 3 and 4 are sent again. The bounds are copied
    // because SendChatMsgID locks MsgsMutex itself.
    from = std::max(0, LastMsgsFromClientCount);
    to = int(MsgsToServer.size());
  }
  for (int i = from; i < to; ++i) SendChatMsgID(i);
}

// Builds the address part of a chat line, one character per player position: a side made up of
// players 0 and 2 plus a spectator at 3 gives "023". Without spectator_rule the spectators are
// left out.
std::string TMulti::recipients(bool spectator_rule) {
  std::lock_guard<TMutex> g(PlayersMutex);
  const auto& d = world::MultiDef;
  const int n = clamp_count(d.PlayerCount);
  const int me = d.PlayersMyPos;
  const bool i_spec = me >= 0 && me < n && d.Players[me].IsSpec;
  std::string out;
  // A spectator's line goes to everyone in the room.
  if (spectator_rule && i_spec) {
    for (int i = 0; i < n; ++i) out += char('0' + i);
    return out;
  }
  // Sides count from 1, so 0 matches none when our own position is not valid.
  const int own_side = me >= 0 && me < n ? d.Players[me].Color : 0;
  for (int s = 1; s <= maxsides; ++s) {
    const auto& c = d.Colors[s];
    if (c.PlayerCount <= 0 || !(c.IsRecipient || s == own_side)) continue;
    for (int j = 0; j < std::min(c.PlayerCount, MaxPlayers); ++j) {
      const int pos = c.Players[j];
      if (pos >= 0 && pos < n && !d.Players[pos].IsSpec) out += char('0' + pos);
    }
  }
  if (spectator_rule)
    for (int i = 0; i < n; ++i)
      if (d.Players[i].IsSpec) out += char('0' + i);
  return out;
}

std::string TMulti::TeamChatPrefix() {
  std::string name;
  {
    std::lock_guard<TMutex> g(PlayersMutex);
    const auto& d = world::MultiDef;
    const int me = d.PlayersMyPos;
    if (me < 0 || me >= MaxPlayers) return {};
    // A dead player who is not a spectator gets no prefix, and SendChatMsg drops a line without
    // one.
    if (!d.Players[me].Alive && !d.Players[me].IsSpec) return {};
    // Copied so that the lock ends here; recipients takes PlayersMutex itself.
    name = d.Players[me].Name.str();
  }
  std::erase(name, '\r');
  // The byte 1 separates the recipients from the visible text, as in "023", byte 1, "[Name#0]  ".
  return recipients(true) + '\x01' + "[" + name + "#0]  ";
}

void TMulti::SendChatMsg(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  if (t.empty()) return;
  const std::string prefix = TeamChatPrefix();
  if (prefix.empty()) return;
  int n;
  {
    std::lock_guard<TMutex> m(MsgsMutex);
    MsgsToServer.push_back(prefix + text);
    n = int(MsgsToServer.size()) - 1;
  }
  SendChatMsgID(n);
}

void TMulti::SendChatMsg2(const std::string& text) {
  int n;
  {
    // Done before MsgsMutex is taken, so that it is never held while waiting for PlayersMutex.
    std::string to = recipients(false);
    std::lock_guard<TMutex> m(MsgsMutex);
    MsgsToServer.push_back(to + '\x01' + text);
    n = int(MsgsToServer.size()) - 1;
  }
  SendChatMsgID(n);
}

void TMulti::SendAllChatMsg(const std::string& text) {
  std::string to;
  // Names every possible position, whether or not a player sits there.
  for (int i = 0; i < MaxPlayers; ++i) to += char('0' + i);
  int n;
  {
    std::lock_guard<TMutex> m(MsgsMutex);
    MsgsToServer.push_back(to + '\x01' + text);
    n = int(MsgsToServer.size()) - 1;
  }
  SendChatMsgID(n);
}

void TMulti::SendChatMsgSplit(const std::string& utf8_text) {
  // Each line with its prefix must fit the 127-character field: the line
  // length is held to what the room's real prefix leaves.
  const std::size_t prefix = TeamChatPrefix().size();
  // A prefix of 30 bytes leaves 97. The floor of 4 keeps at least one byte for the first line
  // after its three dots are set aside.
  const std::size_t budget = prefix + 4 < kChatField ? kChatField - prefix : 4;
  if (utf8_text.size() <= std::min(kSplitChars, budget)) {
    SendChatMsg(utf8_text);
    return;
  }
  // Cutting works on code points, so that no line ends inside a UTF-8 sequence.
  const std::u32string s = decode(utf8_text);
  std::size_t pos = 0;
  bool first = true;
  while (pos < s.size()) {
    if (!first) {
      while (pos < s.size() && s[pos] == U' ') ++pos;
      if (pos == s.size()) break;
    }
    const std::size_t bytes = first ? budget - 3 : budget;
    std::size_t take = std::min(kSplitChars, s.size() - pos);
    while (take > 1 && encode(std::u32string_view(s).substr(pos, take)).size() > bytes) --take;
    if (pos + take < s.size()) {
      // When text remains, the line ends after its last space rather than inside a word; one long
      // word without a space is cut where the limit falls.
      const auto cut = std::u32string_view(s).substr(pos, take).rfind(U' ');
      if (cut != std::u32string_view::npos && cut > 0) take = cut + 1;
    }
    std::string line = encode(trim(std::u32string_view(s).substr(pos, take)));
    if (first) line += "...";
    SendChatMsg(line);
    // Moves on by what was cut, not by the trimmed line, so no character is sent twice.
    pos += take;
    first = false;
  }
}

// ---- Parameters ----------------------------------------------------------------------------

void TMulti::ChangeParam(TCPParam kind, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                         const std::string& s) {
  if (!Client) return;
  {
    std::lock_guard<TMutex> q(ParamsMutex);
    // The ID is drawn and the packet queued under one lock, which keeps ParamsQ in rising order;
    // on_conn_status relies on that when it drops confirmed changes.
    ++LastParamID;
    TPacket p;
    PutMyNewParam(p, kind, LastParamID, p1, p2, p3, s);
    ParamsQ.push_back(p);
  }
  Client->ForceTimeout();
}

void TMulti::SendSteamID() { ChangeParam(CPSTEAMID, 0, 0, 0, std::string()); }

void TMulti::resend_params() {
  std::vector<TPacket> q;
  {
    std::lock_guard<TMutex> g(ParamsMutex);
    // Sends from a copy, so the mutex is not held during network calls. Entries stay queued until
    // a status reply confirms them.
    q = ParamsQ;
  }
  for (TPacket& p : q) send_server(p);
}

}  // namespace net
