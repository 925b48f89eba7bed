// The lobby of the match server: parameter changes, computer players,
// kicks, chat and the lobby time-outs.
#include "net/pserver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace net {

namespace {

// Kinds a player other than the host may send: its own settings.
bool own_kind(std::uint8_t kind) {
  // These are numeric ranges, so they depend on the order of the kinds in the enum. They also
  // cover CpTeams and CpTechRestrictions, which match_wide_kind excludes again: a guest's
  // parameter must pass both tests.
  return kind <= CpMyTeamAndPos || (kind >= CpMyColor && kind <= CpTeams) || kind == CPSID ||
         (kind >= CPAVATAR && kind <= CpTechRestrictions);
}

// Kinds that change the whole match: the host's alone, whatever the
// sender's position says.
bool match_wide_kind(std::uint8_t kind) {
  return kind == CpTeams || kind == CpMap || kind == CpMapParam || kind == CpServerLocked ||
         kind == CpKickPlayer || kind == CpAddComputer || kind == CpClanbaseUsed ||
         kind == CpBuildingRestrictions || kind == CpTechRestrictions || kind == CpDediHostID;
}

// The 14 avatar numbers of "n;n;...": a missing one is 255, an unreadable one 0.
std::array<std::uint8_t, 14> parse_avatar(const std::string& s) {
  std::vector<std::string> parts;
  // "7;;x" yields the parts "7", "" and "x", hence 7, 0, 0 and then eleven times 255. An empty
  // string yields no part at all, so all fourteen become 255.
  for (std::size_t at = 0; !s.empty() && at <= s.size();) {
    const std::size_t end = std::min(s.find(';', at), s.size());
    parts.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  std::array<std::uint8_t, 14> out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i >= parts.size()) {
      out[i] = 255;
      continue;
    }
    char* stop = nullptr;
    const long v = std::strtol(parts[i].c_str(), &stop, 10);
    // Text left over after the number makes the part unreadable. A larger number keeps its low
    // eight bits, so 300 becomes 44.
    out[i] = (parts[i].empty() || *stop != '\0') ? 0 : std::uint8_t(v);
  }
  return out;
}

// Appends a chat line to the client's list and sends it.
void deliver(TServer& s, TClientInfo& to, const TChatMsg& m) {
  TReplyChatMsg r{};
  // The number is taken before the line is appended, so it is the line's own: with MsgsBase 5 and
  // two lines stored, the new one is 7, and ask_chat_msg later finds it at index 2.
  r.rID = to.MsgCount();
  r.rMsg = m;
  to.MsgsToClient.push_back(m);
  TPacket p;
  PutBody(p, ReplyChatMsg, r);
  s.SendPacket(to.Addr, p);
}

TChatMsg chat(TMultiMsgType type, std::int32_t p1, std::int32_t p2, std::string_view text) {
  TChatMsg m{};
  m.cType = type;
  m.cParam1 = p1;
  m.cParam2 = p2;
  m.cMsg.set(text.substr(0, 127));
  return m;
}

// Compares after narrowing to the field's type, so 257 sent for an 8-bit field holding 1 is no
// change. The result feeds the list and map flags and so decides whether anything is sent out
// again.
template <class T, class V>
bool set_if(T& field, V value) {
  if (field == T(value)) return false;
  field = T(value);
  return true;
}

}  // namespace

// DediServerHostID is a position in Clients, not a player id; its initial -1 names nobody.
bool TServer::host_rights(int pos) const {
  return pos == 0 || (Dedicated && DediServerHostID > 0 && pos == DediServerHostID);
}

// Returns the lowest place that no client or computer of the team holds: with 0, 1 and 3 taken, it
// is 2. A player already in the lists counts too, so a caller that moves one must clear its place
// first.
int TServer::first_free_pos(int team) const {
  for (int p = 0;; ++p) {
    bool taken = false;
    for (const auto* list : {&Clients, &Computers})
      for (const auto& c : *list) taken = taken || (c->Team == team && c->TeamPos == p);
    if (!taken) return p;
  }
}

void TServer::my_new_param() {
  const TMyNewParam m = FromP.get<TMyNewParam>();
  // Parameters are taken strictly in sequence, so a repeated or early one has no effect.
  if (m.myParamID != PCI->LastParamID + 1) return;
  // The number is used up before the rights are checked, so a refused parameter does not block the
  // sender's next one.
  PCI->LastParamID = m.myParamID;
  const bool host = host_rights(PCIIndex);
  if (!host && (!own_kind(m.myParamType) || match_wide_kind(m.myParamType))) return;
  // Only position 0 of a dedicated server may name the host; the client so named has host rights
  // but cannot pass them on.
  if (m.myParamType == CpDediHostID && !(Dedicated && PCIIndex == 0)) return;
  // kick_player and add_computer raise NMVersion themselves without setting the list flag, so the
  // versions are compared with these copies to catch every change.
  const std::int32_t nm = NMVersion, map = MapVersion;
  bool list = false, mapch = false;
  TClientInfo* sender = PCI;
  const int sender_pos = PCIIndex;
  const bool took_other = apply_param(m, ReceivedParamText(FromP), list, mapch);
  if (list) ++NMVersion;
  if (mapch) ++MapVersion;
  // A kick may have removed the sender.
  if (!PCI || PCI != sender) return;
  if (MapVersion != map) send_map_params(sender_pos);
  if (NMVersion != nm) {
    make_team_consistent(took_other);
    send_player_lists(sender_pos);
  }
}

// Applies one parameter; true after a CpMyTeamAndPos with P3 = -1 (the
// sender then takes the settings of a player at the same place).
bool TServer::apply_param(const TMyNewParam& m, const std::string& s, bool& list, bool& map) {
  TClientInfo& me = *PCI;
  const std::int32_t p1 = m.myParam1, p2 = m.myParam2, p3 = m.myParam3;
  switch (m.myParamType) {
    case CpMyName: list = set_if(me.Name, s.substr(0, 20)); break;
    case CpMyNation: list = set_if(me.Nation, p1); break;
    case CpMySide: list = set_if(me.Side, p1); break;
    case CpMyTeamAndPos: team_and_pos(m, list); return p3 == -1;
    case CpMyColor: list = set_if(me.Color, p1); break;
    case CpMyHandicap: list = set_if(me.Handicap, p1); break;
    case CpMyLocked: list = set_if(me.Locked, p1 != 0); break;
    case CpMyReady: list = set_if(me.Ready, p1 != 0); break;
    case CpTeams:
      // Changing a team's position resets side and nation of the clients in that team, so both the
      // player list and the map settings must go out. Index 0 is never written.
      if (p1 >= 1 && p1 <= maxsides && TeamPositions[std::size_t(p1)] != std::uint8_t(p2)) {
        TeamPositions[std::size_t(p1)] = std::uint8_t(p2);
        for (const auto& c : Clients)
          if (c->Team == p1) c->Side = c->Nation = 0;
        list = map = true;
      }
      break;
    case CpMap:
      // A new map puts all clients in team 0, each at its own index, so no two share a place and
      // make_team_consistent does not merge their settings. Computers stay where they are.
      if (s != MapName) {
        for (std::size_t i = 0; i < Clients.size(); ++i) {
          Clients[i]->Team = 0;
          Clients[i]->TeamPos = std::int8_t(i);
          Clients[i]->Side = 0;
        }
        list = true;
        MapName = s;
        map = true;
      }
      break;
    case CpMapParam:
      if (p1 >= 0 && p1 < MaxMapParams && MapParams[std::size_t(p1)] != p2) {
        MapParams[std::size_t(p1)] = p2;
        map = true;
        // These two parameters make the player list go out along with the map settings.
        list = p1 == 27 || p1 == 28;
      }
      break;
    case CpServerLocked: map = set_if(ServerLocked, p1 != 0); break;
    case CpKickPlayer: kick_player(std::uint16_t(p1)); break;
    case CpAddComputer: add_computer(p1); break;
    case CPSID:
      if (s.substr(0, 32) != me.SID || p1 < 0 || std::uint32_t(p1) != me.UID) {
        me.SID = s.substr(0, 32);
        me.UID = std::uint32_t(p1);
        list = true;
      }
      break;
    case CpClanbaseUsed: map = set_if(ClanbaseUsed, p1 != 0); break;
    case CPAVATAR:
      me.Avatar = parse_avatar(s);
      me.AvatarSex = std::uint8_t(p1);
      list = true;
      break;
    case CpMyIsSpec:
      list = set_if(me.IsSpec, p1 != 0);
      // set_if stands left of the || so that it runs in any case; the other way round, a changed
      // IsSpec would skip storing IsDedi.
      list = set_if(me.IsDedi, p2 != 0) || list;
      break;
    // P1 is the low half and P2 the high half. The step through uint32 stops a negative P1 from
    // filling the upper bits: P1 = -1 with P2 = 1 gives 8589934591. No flag is raised, so no list
    // goes out.
    case CPSTEAMID: me.SteamID = std::int64_t(std::uint64_t(std::uint32_t(p1)) | (std::uint64_t(std::uint32_t(p2)) << 32)); break;
    case CpSettings:
      // The fourth setting travels as text, and atoi turns text without a number into 0.
      me.Settings = {std::uint8_t(p1), std::uint8_t(p2), std::uint8_t(p3), std::uint8_t(std::atoi(s.c_str()))};
      list = true;
      break;
    case CpBuildingRestrictions: BudRestrictions = s.substr(0, 52); map = true; break;
    case CpTechRestrictions: TechRestrictions = s.substr(0, 52); map = true; break;
    case CpDediHostID: DediServerHostID = p1; list = true; break;
    default: break;
  }
  return false;
}

// Moves the sender, or (the host only) the player with id P3.
void TServer::team_and_pos(const TMyNewParam& m, bool& list) {
  TClientInfo* target = PCI;
  if (m.myParam3 != 0 && m.myParam3 != -1) {
    if (!host_rights(PCIIndex)) return;
    target = nullptr;
    // The range test keeps an id such as 65537 from being cut to 16 bits and matching player 1.
    for (const auto* l : {&Clients, &Computers})
      for (const auto& c : *l)
        if (c->PLID == std::uint16_t(m.myParam3) && m.myParam3 > 0 && m.myParam3 <= 0xFFFF) target = c.get();
    if (!target) return;  // unknown player id
  }
  const std::int8_t old_team = target->Team, old_pos = target->TeamPos;
  target->Team = std::int8_t(m.myParam1);
  target->TeamPos = std::int8_t(m.myParam2);
  // A place of 255 asks for any free one. A player who holds place 0 and asks within the same team
  // gets 0 back, and the list then counts as unchanged.
  if (m.myParam2 == 255) {
    target->TeamPos = -1;  // not counted while the free place is looked for
    target->TeamPos = std::int8_t(first_free_pos(m.myParam1));
  }
  list = target->Team != old_team || target->TeamPos != old_pos;
}

// Every other client at the sender's team and place takes the sender's
// settings, or the sender takes its (after a move with P3 = -1).
void TServer::make_team_consistent(bool took_other) {
  for (const auto& c : Clients) {
    if (c.get() == PCI || c->Team != PCI->Team || c->TeamPos != PCI->TeamPos) continue;
    // With took_other the sender is overwritten by each match in turn, so the last one in the list
    // wins; otherwise all matches receive the sender's settings. Computers take no part.
    TClientInfo& from = took_other ? *c : *PCI;
    TClientInfo& to = took_other ? *PCI : *c;
    to.Nation = from.Nation;
    to.Side = from.Side;
    to.Color = from.Color;
    to.Handicap = from.Handicap;
  }
}

void TServer::add_computer(int team) {
  // A full match ignores the request without an answer.
  if (player_count() >= MaxPlayers) return;
  auto c = std::make_unique<TClientInfo>();
  c->PLID = std::uint16_t(++LastPLID);
  c->Alive = true;
  c->Name = "COMP" + std::to_string(Computers.size());
  c->Team = std::int8_t(team);
  // The computer is not in the list yet, so its own default place does not count as taken.
  c->TeamPos = std::int8_t(first_free_pos(team));
  c->Locked = true;
  Computers.push_back(std::move(c));
  ++NMVersion;
}

void TServer::kick_player(std::uint16_t plid) {
  for (std::size_t i = 0; i < Clients.size(); ++i) {
    if (Clients[i]->PLID != plid) continue;
    // Sent before the removal, so the kicked player gets the line too and the name still exists. A
    // computer goes without a message.
    NewMsg(-1, MMT_PlayerKick, 0, 0, Clients[i]->Name);
    remove_client(int(i));
    ++NMVersion;
    return;
  }
  for (std::size_t i = 0; i < Computers.size(); ++i) {
    if (Computers[i]->PLID != plid) continue;
    Computers.erase(Computers.begin() + std::ptrdiff_t(i));
    ++NMVersion;
    return;
  }
}

// Keeps PCI and PCIIndex in step with the list while a packet is being handled: if the sender is
// at 3 and client 1 goes, PCIIndex becomes 2. PCI itself stays valid, since the list holds
// pointers. Once the sender is removed, PCI is null and callers must check it.
void TServer::remove_client(int pos) {
  if (pos < 0 || pos >= int(Clients.size())) return;
  if (Clients[std::size_t(pos)].get() == PCI) {
    PCI = nullptr;
    PCIIndex = -1;
  } else if (PCI && pos < PCIIndex) {
    --PCIIndex;
  }
  Clients.erase(Clients.begin() + pos);
}

// ---- Chat -------------------------------------------------------------------------------

void TServer::my_new_chat_msg() {
  const TMyNewChatMsg m = FromP.get<TMyNewChatMsg>();
  // Only the next expected number is accepted, so a line that arrives twice is relayed once.
  if (m.myID != PCI->MsgsFromClientCount) return;
  ++PCI->MsgsFromClientCount;
  const std::string text = m.myMsg.str();
  // These two texts work for any client, not just the host, and are not shown as chat.
  if (text == "#PAUSE#") {
    PauseServer(true);
  } else if (text == "#UNPAUSE#") {
    PauseServer(false);
  } else {
    NewMsg(PCIIndex, MMT_UserMsg, PCIIndex, 0, text);
  }
}

void TServer::NewMsg(int, TMultiMsgType type, std::int32_t p1, std::int32_t p2,
                     std::string_view text) {
  std::string msg(text.substr(0, 127));
  std::string recipients;
  if (type == MMT_UserMsg) {
    // "02\1hi" sends "hi" to positions 0 and 2; positions 10 and 11 are written ':' and ';', the
    // characters after '9'. A user message without the byte 1 has no recipients and reaches
    // nobody. The recipient list counts towards the 127 characters.
    const std::size_t cut = msg.find('\1');
    if (cut != std::string::npos) {
      recipients = msg.substr(0, cut);
      msg.erase(0, cut + 1);
    }
  }
  const TChatMsg m = chat(type, p1, p2, msg);
  for (std::size_t c = 0; c < Clients.size(); ++c) {
    if (type == MMT_UserMsg && recipients.find(char(48 + c)) == std::string::npos) continue;
    deliver(*this, *Clients[c], m);
  }
}

void TServer::ChatMsgAll(std::string_view text) {
  // Goes out as a user message from position 0, but past the recipient filter of NewMsg.
  const TChatMsg m = chat(MMT_UserMsg, 0, 0, text);
  for (const auto& c : Clients) deliver(*this, *c, m);
}

void TServer::ask_chat_msg() {
  const std::int32_t from = std::max(FromP.get<TAskChatMsg>().MyMsgCount, PCI->MsgsBase);
  for (std::int32_t id = from; id < PCI->MsgCount(); ++id) {
    TReplyChatMsg r{};
    r.rID = id;
    r.rMsg = PCI->MsgsToClient[std::size_t(id - PCI->MsgsBase)];
    TPacket p;
    PutBody(p, ReplyChatMsg, r);
    send_to(PCI->Addr, p);
  }
}

void TServer::lobby_timeouts() {
  const std::uint32_t now = Now();
  for (;;) {
    // The search starts afresh after each removal, because erasing invalidates the iterator. The
    // unsigned difference stays right when the clock wraps.
    auto stale = std::find_if(Clients.begin(), Clients.end(),
                              [&](const auto& c) { return now - c->LastTime > kLobbyTimeout; });
    if (stale == Clients.end()) return;
    // Copied because remove_client destroys the entry; the notice then goes to the remaining
    // players only.
    const std::string name = (*stale)->Name;
    remove_client(int(stale - Clients.begin()));
    NewMsg(-1, MMT_PlayerTimeout, 0, 0, name);
    ++NMVersion;
  }
}

}  // namespace net
