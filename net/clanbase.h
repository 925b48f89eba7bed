// The ladder service client.
//
// Ranked games (MultiDef.ClanbaseUsed) are reported to the ladder service at
// foundation::ClanbaseURL: each player logs in from the lobby, the host
// reports the game's composition before it starts and each player reports
// the result when it ends.  Every request is a blocking form post
// (net/shttp.h) on the calling thread and answers a result text, never an
// exception: "OK", the message of the service's error code, "Incorrect
// Username" / "Incorrect Password", `Error "<reply without markup>"` for any
// other reply, or an exception's message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {
struct TWinsockAddr;
}

namespace net {

// A ladder game has started; every result report clears it.
extern bool ClanbaseStarted;
// The ladder's map list has been fetched; clearing it fetches it again.
extern bool GotCBList;
// The fields of the last valid reply.
extern std::vector<std::string> CBResults;

// The fields of the last successful login's second reply.
struct TPlayerStats {
  std::vector<std::string> Text;
};
extern TPlayerStats PlayerStats;

// ---- Texts of the forms ------------------------------------------------------------

enum class TConvertDir { Scramble, Unscramble };
// Shifts byte i by digit i of a key made from `number` (the digits repeat):
// up to scramble, down to unscramble, modulo 256.  The key is the decimal
// digits of (|number| mod 1000000) * 37 + 11.
std::string ConvertText(std::string_view text, std::int64_t number, TConvertDir dir);
// "(" + the UTF-16 code units of the UTF-8 text in decimal, joined by "," + ")".
std::string StringToCharList(std::string_view utf8);
// Up to four numbers of the lower-cased version text; a letter a..z ends a
// number and is the next one (a = 1); missing ones are 0: "1.2.3a" gives
// "1.2.3.1".
std::string StringToVer(std::string_view version);
// The IPv4 address as four decimal numbers.
std::string SClanbase_GetIP(const foundation::TWinsockAddr& a);
// An IPv4 address (family 2).
bool SClanbase_JeToUDP(const foundation::TWinsockAddr& a);
// The colour 1..8 whose player list holds the player, 0 when none.
std::int32_t SClanbase_FindPlayerColour(std::int32_t player);

// ---- Requests ------------------------------------------------------------------------

// Two posts: the user name, then the password scrambled with the challenge
// of the first reply.  On "OK" the login identifier and the user number are
// set and PlayerStats holds the second reply's fields.
std::string ClanbaseLogin(std::string_view user_utf8, std::string_view password_utf8, std::string& sid,
                          std::uint32_t& uid);
// The lobby's login: ClanbaseLogin's result text; on "OK" `tell_server` gets
// the user number and the login identifier as the player's ladder identity,
// otherwise 0 and "NOID".
using TLadderIdentitySink = std::function<void(std::uint32_t uid, const std::string& sid)>;
std::string ClanbaseRoomLogin(std::string_view user_utf8, std::string_view password_utf8,
                              const TLadderIdentitySink& tell_server);
// The host's report of MultiDef's game before it starts; "OK" lets it start.
std::string ClanbaseSendGameInfo();
// The own player's result: `victory` 1 win, 2 loss; MESSAGE is -2 with the
// trainer flag, else -1 with a synchronisation loss.  Clears ClanbaseStarted.
void ClanbaseSendWinLoose(std::int32_t victory, bool trainer, bool sync_lost, std::string& result,
                          const std::string& error_text = {});

// The clock of the repeated result report: the time in ms and a wait.
struct TLadderClock {
  std::function<std::uint64_t()> now;
  std::function<void(std::uint32_t ms)> sleep;
};
// The platform's clock unless a test sets another; {} restores it.
void SetLadderClock(TLadderClock clock);

// ClanbaseSendWinLoose up to three times until a reply is "OK"; the next try
// starts at least 500 ms after the previous one began.
void ClanbaseSendWinLoose_KeepTrying(std::int32_t victory, bool trainer, bool sync_lost,
                                     std::string& result, const std::string& error_text);

// Once per run: the ladder's allowed map folders into AllowList_CB.
void GetClanbaseList();

}  // namespace net
