/*
 * Builds form posts for the ladder service and turns each reply into a result text. A request
 * collects its parameters in a string, sends it through one helper and checks the reply; a valid
 * one is split into CBResults, while the others become an error text or, for the map list, end the
 * call quietly. The reports read the game from world::MultiDef at the time of the call, so it must
 * be filled in before them. CBResults holds one reply at a time, so a value needed later is copied
 * out before the next post.
 */
#include "net/clanbase.h"

#include "foundation/cmdline.h"
#include "foundation/globaldec.h"
#include "foundation/text.h"
#include "foundation/winsockaddr.h"
#include "net/ppacket.h"
#include "net/shttp.h"
#include "platform/time.h"
#include "world/udatstr.h"

#include <charconv>
#include <exception>
#include <mutex>
#include <random>

namespace net {

bool ClanbaseStarted = false;
bool GotCBList = false;
std::vector<std::string> CBResults;
TPlayerStats PlayerStats;

namespace {

// Measured from the start of one try to the start of the next, so a slow post uses up part or all
// of the gap.
constexpr std::uint32_t kRetryGapMs = 500;
constexpr int kResultTries = 3;

std::mutex g_clock_lock;
TLadderClock g_clock;

// Copies the clock under the lock and fills in whichever half is unset, so either function can be
// replaced alone. The caller then waits on its own copy with the lock released, and SetLadderClock
// is not held up by a sleep.
TLadderClock ladder_clock() {
  std::lock_guard<std::mutex> g(g_clock_lock);
  TLadderClock c = g_clock;
  if (!c.now) c.now = [] { return platform::tick_count_ms(); };
  if (!c.sleep) c.sleep = [](std::uint32_t ms) { platform::sleep_ms(ms); };
  return c;
}

// The forms carry true as -1, not 1.
std::string bool_text(bool b) { return b ? "-1" : "0"; }

// The result text of a reply that is not "OK:" (an ERR401 reply gives
// `message401` when one is given).
std::string failed_result(const std::string& reply, std::string_view message401 = {}) {
  // Goes from the most specific text to the least: the caller's wording for a 401, then the text
  // TestError finds, then the bare reply in quotes.
  std::string result;
  if (!message401.empty() && TestError401(reply, message401, result)) return result;
  if (TestError(reply, result)) return result;
  return "Error \"" + RemoveHTML(reply) + "\"";
}

std::string post(const std::string& form) { return POSTData_Reply(foundation::ClanbaseURL, form); }

std::string decimal(float v) {
  char buf[32];
  // Writes the shortest digits that read back as the same float, with a point in every locale:
  // 1.25f gives "1.25". No terminating zero is written, so r.ptr marks the end.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A reference into MultiDef, not a copy; PlayersMyPos must be the index of a player there.
world::TMultiPlayer& own_player() { return world::MultiDef.Players[world::MultiDef.PlayersMyPos]; }

// SGI's per-player lists, each entry followed by ";".
void add_player_lists(std::string& form) {
  const auto& def = world::MultiDef;
  // The lists run in parallel: entry k of each one describes player k, so every player must add
  // exactly one entry to every list, with a filler where a value is missing.
  std::string names, sids, uids, nations, positions, colours, specs, comps, ips;
  for (int i = 0; i < def.PlayerCount; ++i) {
    const world::TMultiPlayer& p = def.Players[i];
    const std::int32_t colour = SClanbase_FindPlayerColour(i);
    // The character list consists of digits, commas and brackets only, so a ";" inside a player's
    // name cannot split the entry.
    names += StringToCharList(foundation::cp1252_to_utf8(p.Name.view())) + ";";
    sids += std::string(p.SID.view()) + ";";
    uids += std::to_string(p.UID) + ";";
    nations += std::to_string(p.Nation) + ";";
    // Colour 0 means the player is in no colour's list; position -1 is sent then, and Colors[0] is
    // not read.
    positions += (colour ? std::to_string(def.Colors[colour].Position) : "-1") + ";";
    colours += std::to_string(colour) + ";";
    specs += bool_text(p.IsSpec) + ";";
    comps += bool_text(p.IsComp) + ";";
    ips += (SClanbase_JeToUDP(p.Addr) ? SClanbase_GetIP(p.Addr) : "127.0.0.1") + ";";
  }
  POSTData_AddParam(form, "NAMES", names);
  POSTData_AddParam(form, "SID", sids);
  POSTData_AddParam(form, "UID", uids);
  POSTData_AddParam(form, "NATIONS", nations);
  POSTData_AddParam(form, "POSITIONS", positions);
  POSTData_AddParam(form, "COLOURS", colours);
  POSTData_AddParam(form, "ISSPEC", specs);
  POSTData_AddParam(form, "ISCOMP", comps);
  POSTData_AddParam(form, "IPS", ips);
}

// TEAMCOUNT and one TEAMSn per team 1..8 that has players, in team order.
void add_teams(std::string& form) {
  const auto& def = world::MultiDef;
  // Teams without players are left out and the rest are numbered from 1 without gaps: with players
  // in teams 2 and 5 only, TEAMCOUNT is 2, TEAMS1 lists team 2 and TEAMS2 lists team 5.
  std::vector<std::string> teams;
  for (int t = 1; t <= 8; ++t) {
    std::string uids;
    for (int i = 0; i < def.PlayerCount; ++i)
      if (def.Players[i].Team == t) uids += std::to_string(def.Players[i].UID) + ";";
    if (!uids.empty()) teams.push_back(uids);
  }
  POSTData_AddParam(form, "TEAMCOUNT", std::to_string(teams.size()));
  for (std::size_t k = 0; k < teams.size(); ++k) POSTData_AddParam(form, "TEAMS" + std::to_string(k + 1), teams[k]);
}

}  // namespace

// ---- Texts of the forms ------------------------------------------------------------

std::string ConvertText(std::string_view text, std::int64_t number, TConvertDir dir) {
  // The magnitude is taken in two steps because the smallest int64 has no positive counterpart;
  // for -5 this gives 4 + 1 = 5.
  const std::uint64_t n = number < 0 ? std::uint64_t(-(number + 1)) + 1 : std::uint64_t(number);
  // At least "11", for the number 0, so the key is never empty and the modulo below never divides
  // by zero.
  const std::string key = std::to_string((n % 1000000) * 37 + 11);
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // For number 1 the key is "48", so "(65)" is shifted by 4, 8, 4, 8 and becomes ",>91".
    // Unscrambling with the same number takes the same digits off again.
    const int d = key[i % key.size()] - '0';
    const int c = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>((dir == TConvertDir::Scramble ? c + d : c - d) & 0xFF);
  }
  return out;
}

std::string StringToCharList(std::string_view utf8) {
  std::string out = "(";
  bool first = true;
  // A character outside the basic plane gives two numbers, its surrogate pair: U+1F600 adds
  // 55357,56832. An empty text gives "()".
  for (char16_t u : foundation::utf8_to_utf16(utf8)) {
    if (!first) out += ',';
    out += std::to_string(unsigned(u));
    first = false;
  }
  return out + ")";
}

std::string StringToVer(std::string_view version) {
  std::array<std::uint32_t, 4> parts{};
  std::size_t k = 0;
  for (char ch : foundation::lower(version)) {
    // Whatever follows the fourth number is ignored.
    if (k >= parts.size()) break;
    if (ch >= '0' && ch <= '9') {
      parts[k] = parts[k] * 10 + std::uint32_t(ch - '0');
    } else if (ch == '.') {
      ++k;
    } else if (ch >= 'a' && ch <= 'z') {
      // A letter moves on by itself, without a dot, so the index is tested before the write: a
      // letter after the fourth number would otherwise land past the array.
      if (++k < parts.size()) parts[k] = std::uint32_t(ch - 'a' + 1);
    }
  }
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
         std::to_string(parts[3]);
}

std::string SClanbase_GetIP(const foundation::TWinsockAddr& a) {
  return std::to_string(a.ip_addr[0]) + "." + std::to_string(a.ip_addr[1]) + "." + std::to_string(a.ip_addr[2]) +
         "." + std::to_string(a.ip_addr[3]);
}

bool SClanbase_JeToUDP(const foundation::TWinsockAddr& a) { return a.ip_family == 2; }

std::int32_t SClanbase_FindPlayerColour(std::int32_t player) {
  const auto& def = world::MultiDef;
  // Takes the player's index in MultiDef.Players, not the UID. If several colours list the player,
  // the lowest one wins.
  for (int c = 1; c <= 8; ++c) {
    const world::TMultiColor& colour = def.Colors[c];
    // The stored count is forced into 0..12, which bounds the scan whatever the game data holds.
    const int n = colour.PlayerCount < 0 ? 0 : colour.PlayerCount > 12 ? 12 : colour.PlayerCount;
    for (int k = 0; k < n; ++k)
      if (colour.Players[k] == player) return c;
  }
  return 0;
}

// ---- Requests ------------------------------------------------------------------------

std::string ClanbaseLogin(std::string_view user_utf8, std::string_view password_utf8, std::string& sid,
                          std::uint32_t& uid) {
  std::string result = "Unknown Error";
  try {
    std::string form;
    POSTData_AddParam(form, "ACTION", "LINUN");
    POSTData_AddParam(form, "UN", StringToCharList(user_utf8));
    POSTData_AddParam(form, "KQVER", StringToVer(foundation::KQ_VER));
    POSTData_AddParam(form, "PVER", std::to_string(ProtocolVersion));
    const std::string first = post(form);
    if (!ValidResult(first)) return failed_result(first, "Incorrect Username");
    CBResults = ReplyFields(first);
    // A reply can be valid and still too short; the three fields read below must exist.
    if (CBResults.size() < 3) return failed_result(first);
    // Copied out now because the second reply overwrites CBResults.
    const std::string login_id = CBResults[0];
    // A challenge that is not a number counts as 0, which makes the key "11" and shifts each byte
    // by 1.
    const std::int64_t challenge = foundation::StrToIntDef(CBResults[1], 0);
    const std::uint32_t user_number = std::uint32_t(foundation::StrToIntDef(CBResults[2], 0));

    form.clear();
    POSTData_AddParam(form, "ACTION", "LINPW");
    POSTData_AddParam(form, "SID", login_id);
    POSTData_AddParam(form, "PWD", ConvertText(StringToCharList(password_utf8), challenge, TConvertDir::Scramble));
    POSTData_AddParam(form, "PVER", std::to_string(ProtocolVersion));
    const std::string second = post(form);
    if (!ValidResult(second)) return failed_result(second, "Incorrect Password");
    CBResults = ReplyFields(second);
    PlayerStats.Text = CBResults;
    // The caller's variables are written only once both replies are valid, so a failed login
    // leaves them as they were.
    sid = login_id;
    uid = user_number;
    result = "OK";
  } catch (const std::exception& e) {
    result = ParseHTMLErrorMessages(e.what());
  }
  return result;
}

std::string ClanbaseRoomLogin(std::string_view user_utf8, std::string_view password_utf8,
                              const TLadderIdentitySink& tell_server) {
  std::string sid;
  std::uint32_t uid = 0;
  const std::string result = ClanbaseLogin(user_utf8, password_utf8, sid, uid);
  // The sink is told of a failure as well, so it gets exactly one call per login; an empty sink is
  // allowed.
  if (tell_server) {
    if (result == "OK") tell_server(uid, sid);
    else tell_server(0, "NOID");
  }
  return result;
}

std::string ClanbaseSendGameInfo() {
  std::string result = "Unknown Error";
  try {
    const auto& def = world::MultiDef;
    std::string form;
    POSTData_AddParam(form, "ACTION", "SGI");
    POSTData_AddParam(form, "COUNT", std::to_string(def.PlayerCount));
    POSTData_AddParam(form, "HOST", std::to_string(own_player().UID));
    // The mod is named only when it is both in use and official; otherwise the form has no MOD
    // fields at all.
    if (foundation::UseMod && foundation::OfficialMod) {
      POSTData_AddParam(form, "MODDIR", foundation::ModDir);
      POSTData_AddParam(form, "MODNAME", foundation::ModName);
      POSTData_AddParam(form, "MODVER", decimal(foundation::ModVersion));
    }
    add_player_lists(form);
    if (foundation::CBTESTMODE) POSTData_AddParam(form, "CBTESTMODE", "1");
    add_teams(form);
    POSTData_AddParam(form, "MAPNAME", def.MapName);
    const std::string reply = post(form);
    if (!ValidResult(reply)) return failed_result(reply);
    CBResults = ReplyFields(reply);
    result = "OK";
  } catch (const std::exception& e) {
    result = ParseHTMLErrorMessages(e.what());
  }
  return result;
}

void ClanbaseSendWinLoose(std::int32_t victory, bool trainer, bool sync_lost, std::string& result,
                          const std::string& error_text) {
  // Cleared before anything can fail, so the game no longer counts as started even if the report
  // never arrives.
  ClanbaseStarted = false;
  result = "Unknown Error";
  try {
    std::string form;
    POSTData_AddParam(form, "ACTION", "EGWL");
    POSTData_AddParam(form, "SID", own_player().SID.view());
    POSTData_AddParam(form, "UID", std::to_string(own_player().UID));
    // The flags outrank the result: with victory 1 and both flags set, "-2" is sent.
    POSTData_AddParam(form, "MESSAGE", trainer ? "-2" : sync_lost ? "-1" : std::to_string(victory));
    if (!error_text.empty()) POSTData_AddParam(form, "ERROR", error_text);
    const std::string reply = post(form);
    if (!ValidResult(reply)) {
      result = failed_result(reply);
      return;
    }
    CBResults = ReplyFields(reply);
    result = "OK";
  } catch (const std::exception& e) {
    result = ParseHTMLErrorMessages(e.what());
  }
}

void SetLadderClock(TLadderClock clock) {
  std::lock_guard<std::mutex> g(g_clock_lock);
  g_clock = std::move(clock);
}

void ClanbaseSendWinLoose_KeepTrying(std::int32_t victory, bool trainer, bool sync_lost,
                                     std::string& result, const std::string& error_text) {
  // Fetched once, so all tries and waits of this call use the same clock even if another is set
  // meanwhile.
  const TLadderClock clock = ladder_clock();
  for (int attempt = 1; attempt <= kResultTries; ++attempt) {
    const std::uint64_t began = clock.now();
    ClanbaseSendWinLoose(victory, trainer, sync_lost, result, error_text);
    // The last try returns without waiting, and `result` keeps that try's text.
    if (result == "OK" || attempt == kResultTries) return;
    // A try that took 120 ms is followed by a sleep of 380 ms, one that took 500 ms or more by
    // none. The time is read again after each sleep, so waking early only leads to another,
    // shorter sleep.
    for (std::uint64_t t = clock.now(); t - began < kRetryGapMs; t = clock.now())
      clock.sleep(std::uint32_t(kRetryGapMs - (t - began)));
  }
}

void GetClanbaseList() {
  if (GotCBList) return;
  thread_local std::mt19937 rng{std::random_device{}()};
  try {
    std::string form;
    POSTData_AddParam(form, "ACTION", "MAPS");
    POSTData_AddParam(form, "PVER", std::to_string(ProtocolVersion));
    POSTData_AddParam(form, "VER", foundation::KQ_VER_SHORT);
    POSTData_AddParam(form, "MOD", foundation::ModDir);
    POSTData_AddParam(form, "KEEPALIVE", std::to_string(rng() % 100000));
    const std::string reply = post(form);
    // GotCBList stays false here, so the next call asks again.
    if (!ValidResult(reply)) return;
    CBResults = ReplyFields(reply);
    foundation::AllowList_CB = std::make_unique<foundation::TStringList>(CBResults);
    // Set last, so the flag is true only once the new list is in place.
    GotCBList = true;
  } catch (const std::exception&) {
    // The list is asked for again with the next game list.
  }
}

}  // namespace net
