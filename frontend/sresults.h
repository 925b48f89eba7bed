// The mission result screens of single-player games (module SResults).
//
// At a mission's end the medal window and the debriefing are Lua windows
// on placeholder forms, run modally; the engine hands them Lua tables:
//
//   medals      {text={[1]=..,[2]=..,[3]=..,[4]=..,},earned={[1]=..,..,[4]=..,}}
//               (a slot beyond Count is never earned)
//   single data {subcamp=..,subcamplang=..,coe=..,campaign=..,time=..,}
//   sides       [S+1]={COUNT=k,TIME=m,ITEMS={[i]={HUMANS=..,..,VEVEROVO=..,
//               COUNT=e,ITEMS={[j]={TYPE=..,SIDE=..,},..},},..},}  for S = 0..8
//
// A side's statistics are samples taken every 350 ticks (10 seconds); the
// last two samples of a side are never sent (k = samples - 2, at least 0)
// and m is k in minutes.  Event types and sides are sent counted from 1.
#pragma once

#include <cstdint>
#include <string>

namespace world {
struct TMissionResult;
}

namespace frontend {

// The current campaign's caption for the debriefing and the status window.
extern std::u16string SingleDebriefCampCaption;

// n with a leading "0" when it is at most 9.
std::string Cas_Nuly(std::int32_t n);
// Play time of `time` samples as hours and minutes ("1:06").
std::string Cas(std::int32_t time);
std::string BoolToStrL(bool b);

// The language text of a sub-campaign's title: 760 by default; campaign 1
// sub-campaigns 2..5 give 761..764, campaign 3 sub-campaigns 1..5 765..769.
std::int32_t SubCampLang(std::int32_t campaign, std::int32_t subcamp);
std::int32_t GetSubCampLang();

std::string GetMissionResultLUA(const world::TMissionResult& MR);
std::string BuildMissionDebriefData();
// The per-side statistics table body (also for the multiplayer debriefing).
std::string MakeLuaDebrief();

// The medal window (FROMKQ_MEDALS_SHOW), modal.
void ShowMissionResult(const world::TMissionResult& MR);
// The game screen hidden, the debriefing (FROMKQ_SINGLEPLAYER_DEBRIEF) run
// modally; the form's result.
std::int32_t ShowMissionDebriefing();

// Module end.
void SResultsDone();

}  // namespace frontend
