// Diplomacy between the sides of a multiplayer game, the player's status for
// the platform overlay, and their Lua names.
//
// TSDiplomacy keeps the attitude of every side to every other and the
// requests for a friendlier attitude, which the other side must accept
// within 30 seconds.  Attitudes travel as order messages so that every peer
// applies them at the same tick; this module only decides which messages to
// send.  Sides are 0..8, attitudes 0 neutral, 1 friend, 2 enemy; anything
// else is ignored.  Request times are read from foundation::GameTimeSource.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/hirestimer.h"

namespace frontend {

struct TDiplomacy_Info {
  std::uint8_t CurState = 0;        // attitude of the from-side to the to-side
  std::uint8_t RequestState = 255;  // attitude asked of the to-side; 255 none
  std::int64_t Timeout = 0;         // millisecond tick the request lapses at; 0 none
};

constexpr std::int64_t kDiplomacyRequestMs = 30000;
constexpr std::uint8_t kNoRequest = 255;

class TSDiplomacy {
 public:
  TSDiplomacy() { Clear(); }

  void Clear();
  void SetState(std::int32_t from, std::int32_t to, std::int32_t state);
  // The less friendly of the two directed attitudes (0 for a bad side).
  std::int32_t GetDiplomacyState(std::int32_t a, std::int32_t b) const;

  void RequestState(std::int32_t side, std::int32_t state);
  void DiplomacyRequestState(std::int32_t from, std::int32_t to, std::int32_t state);
  void AcceptState(std::int32_t side, std::int32_t state);
  void AlliedVictoryState(std::int32_t state);

  const TDiplomacy_Info& Info(std::int32_t from, std::int32_t to) const { return FTable[idx(from)][idx(to)]; }

  static bool ValidSide(std::int32_t side) { return side >= 0 && side <= 8; }
  static bool ValidState(std::int32_t state) { return state >= 0 && state <= 2; }

 private:
  static std::size_t idx(std::int32_t side) { return std::size_t(ValidSide(side) ? side : 0); }
  TDiplomacy_Info& at(std::int32_t from, std::int32_t to) { return FTable[idx(from)][idx(to)]; }

  std::array<std::array<TDiplomacy_Info, 9>, 9> FTable{};
};

extern std::unique_ptr<TSDiplomacy> Diplomacy;

// The diplomacy table takes the world's attitudes (after an attitude
// message executed).
void DiplomacyFromWorld();

// The platform overlay's rich presence.  Every call goes through the
// optional bridge; without one installed (Initialized unset or false)
// CheckStatus does nothing.
struct TStatusBridge {
  bool (*Initialized)() = nullptr;
  bool (*SetRichStatus)(const std::u16string& text) = nullptr;
  bool (*SetRichPresence)(const std::string& key, const std::u16string& value) = nullptr;
  bool (*SetRichConnect)(const std::u16string& text) = nullptr;
  // The multiplayer session: joined, its game state (1 chat room, 3 loading,
  // 4 game).
  bool (*MultiJoined)() = nullptr;
  std::int32_t (*MultiGameState)() = nullptr;
};
extern TStatusBridge StatusBridge;

// What the status reports, read by CheckStatus.
struct TStatusFacts {
  bool multiplayer = false;  // joined, in the chat room, loading or in game
  bool in_room = false;      // joined and in the chat room
  bool in_game = false;      // the game screen exists and shows
  bool skirmish = false;
  std::u16string mod;        // the active mod's name; empty without one
  std::u16string caption;    // the campaign caption
  std::uint32_t kqn_game = 0, kqs_game = 0;  // game numbers + 1; 0 none
};
std::u16string StatusText(const TStatusFacts& f);
std::u16string ConnectText(const TStatusFacts& f);

class TSStatus {
 public:
  // Once a frame: at most one report a second while the bridge is up.
  void CheckStatus();
  // The same with the frame's elapsed seconds and the facts given.
  void CheckStatus(long double elapsed, const TStatusFacts& facts);

  std::u16string FLastStatus;
  std::u16string FLastMultiStatus;
  foundation::THiRes_SimpleTimer FTimer;
  long double FTime = 0;  // seconds since the last report
};

extern std::unique_ptr<TSStatus> SteamStatus;

// Lua: KQ_MULTI_DIPLOMACY_REQUEST_STATE, KQ_MULTI_DIPLOMACY_ACCEPT_STATE,
// KQ_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE.
void DiplomacyRegister();

}  // namespace frontend
