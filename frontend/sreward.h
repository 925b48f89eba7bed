// The skill reward screen (module SReward): after a campaign mission the
// script rewards people with experience; the player picks, for each, the
// skill that gets the full amount, the other three get a quarter of it.
//
// The screen's script shows the people's faces in a PANX unit list and,
// for the selected person, a preview of what the reward does:
//
//   FROMKQ_REWARDSKILLS_UPDATESELECTION({ID=,TEXTURE=,NAME=,CLASSLVL=,
//       EXPSTR={[k]="+<gain>",..},EXPNXTSTR={[k]="<exp>/<next limit>",..},
//       EXPPROG={[k]=<percent>,..},PIPS={[k]={[1]=<code>,..,[100]=<code>,},..},
//       SELSKILL=<skill>,});
//
// Pip codes per level position: 0 empty, 1 the chosen skill's current
// level, 2 a level the chosen skill gains, 3 another skill's current level,
// 4 a level the quarter share gains, 5 the level a skill would reach if it
// were chosen instead.  Experience is shown divided by 30.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/scharsel.h"

namespace frontend {

struct TRewardItem {
  std::int32_t ID = 0;
  std::int32_t Exp = 0;     // raw experience to hand out
  std::uint8_t Skill = 0;   // 1..4: the skill that gets it all
  std::u16string Name;
};

extern std::vector<TRewardItem> PANX_RewardList;
extern std::int32_t RLIndex;

// The preview of the selected person, skills 1..4 at index 1..4.
struct TRewardPreview {
  std::array<std::string, 5> ExpStr, ExpNxtStr;
  std::array<std::uint8_t, 5> ExpProg{};
  std::array<std::array<std::uint8_t, 101>, 5> Pips{};  // positions 1..100
};
extern TRewardPreview RewardPreview;

// The humans of the list (other units skipped), each with `exp` and his
// class type's main skill; the number of items.
std::int32_t MakeRewardList(const std::vector<std::int32_t>& humans, std::int32_t exp);
// Selects the row (out-of-range rows, -1 and an empty list ignored) and
// sends his data.
void RewardUnitListClick(std::int32_t list, std::int32_t row, std::int32_t button);
// The selected person's full skill becomes ((id - 1) mod 4) + 1; ids below 1
// are refused.
void RewardSkills_SkillSelect(std::int32_t id);
// Every reward handed out once, the list emptied and the form closed with 1.
void RewardSkills(std::int32_t form);

// The preview of the item computed into RewardPreview (kept as it was for a
// negative reward), and the UPDATESELECTION table of the item.
void RewardPreviewOf(const TRewardItem& item);
std::string RewardPersonData(const TRewardItem& item);

void RewardUnitListUpdate(std::int32_t list, render::TPANX_UL_UpdateData& data);
void RewardUnitListUpdateUnit(std::int32_t list, std::int32_t row, render::TPANX_UL_UpdateUnitData& data);
std::vector<TPip> RewardPips(std::int32_t row, std::int32_t face_w, std::int32_t x, std::int32_t y);
std::string RewardUnitListSortPairInfo(std::int32_t list);
void RewardUnitListSortPair(std::int32_t list);
// The reward screen's unit list (an id of the registry) with its procedures.
void RewardUnitList_Setup(std::int32_t id);

// Registers KQ_REWARDUNITLIST_SETUP, KQ_REWARDSKILL_SELECT and KQ_REWARDSKILLS.
void SRewardRegister();
// Module end: the list and the preview emptied.
void SRewardDone();

}  // namespace frontend
