/*
 * Turns the outcome of a finished mission into Lua table text and shows it in two script windows.
 * ShowMissionResult and ShowMissionDebriefing both follow one path: create a placeholder form,
 * send the script a call carrying the form's id and the data, then run the form modally. The data
 * comes from the mission result argument, the campaign state and the per-side samples in
 * simulation::Debriefing, which are only read here. The debriefing also hides the game screen
 * first and passes back the result that the modal run leaves in FakeFormRes.
 */
#include "frontend/sresults.h"

#include "foundation/plang.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "frontend/fakeforms.h"
#include "frontend/gamescreen.h"
#include "frontend/slua.h"
#include "saves/ucampaignsave.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/ugameinit.h"
#include "world/uview.h"

#include <algorithm>

namespace frontend {

std::u16string SingleDebriefCampCaption;

namespace {

constexpr std::int32_t kTextGoOn = 701, kTextCampaignEnd = 702, kTextPlayTime = 703, kTextSubCamp = 760;

void to_lua(const std::string& text) {
  if (LUAScript) LUAScript->ToLua(text, "mission result");
}

// The mission the running campaign game plays, none outside a campaign.
// The campaign table's entry of the mission being played; none outside a
// campaign.  (The campaign save may already name the mission after it when
// the result shows.)
const saves::tcampmission* current_mission() {
  // A save must be loaded and the number must lie in 1..max_camp_missions before it may index the
  // table; callers have to handle the null.
  if (saves::current_camp_save == nullptr) return nullptr;
  const std::int32_t m = world::mission_number;
  if (m < 1 || m > saves::max_camp_missions) return nullptr;
  return &saves::campaign.missions[std::size_t(m)];
}

std::string sample_lua(const simulation::TDebriefingItem& d) {
  std::string events;
  for (std::size_t j = 0; j < d.Events.size(); ++j) {
    std::string e;
    // Both enums count from 0 in the engine and from 1 in the scripts, hence the + 1 here and for
    // the side.
    foundation::LUASTR_Add(e, "TYPE", std::int32_t(d.Events[j].EventType) + 1);
    foundation::LUASTR_Add(e, "SIDE", std::int32_t(d.Events[j].Side) + 1);
    events += "[" + std::to_string(j + 1) + "]={" + e + "},";
  }
  std::string s;
  const std::pair<const char*, std::uint16_t> counts[] = {
      {"HUMANS", d.Humans},   {"VEHICLES", d.Vehicles},
      {"BUILDINGS", d.Buildings}, {"HUMANSSTRENGTH", d.HumansStrength},
      {"VEHICLESSTRENGTH", d.VehiclesStrength}, {"BUILDINGSSTRENGTH", d.BuildingsStrength},
      {"CRATES", d.Crates},   {"OIL", d.Oil},
      {"VEVEROVO", d.Veverovo},
  };
  for (const auto& [key, value] : counts) foundation::LUASTR_Add(s, key, std::int32_t(value));
  // COUNT is the number of events in this sample, so the script knows how far to walk ITEMS.
  foundation::LUASTR_Add(s, "COUNT", std::int32_t(d.Events.size()));
  foundation::LUASTR_TABLE_ADD(s, "ITEMS", events);
  return s;
}

}  // namespace

// Only the sign-free range makes sense here: Cas passes minutes, 0 to 59.
std::string Cas_Nuly(std::int32_t n) { return (n <= 9 ? "0" : "") + std::to_string(n); }

std::string Cas(std::int32_t time) {
  // Six samples make a minute and 360 an hour. A time of 400 gives 400 / 360 = 1 hour and 40 / 6 =
  // 6 minutes, so "1:06"; the seconds left over are dropped. Negative times read as zero.
  if (time < 0) return "0:00";
  if (time < 360) return "0:" + Cas_Nuly(time / 6);
  return std::to_string(time / 360) + ":" + Cas_Nuly(time % 360 / 6);
}

std::string BoolToStrL(bool b) { return b ? "true" : "false"; }

std::int32_t SubCampLang(std::int32_t campaign, std::int32_t subcamp) {
  // Campaign 1 has no text of its own for sub-campaign 1, which falls through to the default;
  // sub-campaign 2 gives 760 + 2 - 1 = 761.
  if (campaign == 1 && subcamp >= 2 && subcamp <= 5) return kTextSubCamp + subcamp - 1;
  if (campaign == 3 && subcamp >= 1 && subcamp <= 5) return kTextSubCamp + 4 + subcamp;
  return kTextSubCamp;
}

std::int32_t GetSubCampLang() { return SubCampLang(world::mission_campaign, saves::mission_subcampaign); }

std::string GetMissionResultLUA(const world::TMissionResult& MR) {
  std::string text, earned;
  for (std::int32_t x = 1; x <= 4; ++x) {
    text += "[" + std::to_string(x) + "]=" + TLUA::SafeString_UTF8(MR.Txt[x]) + ",";
    // The Count test comes first, so a flag left set in a slot beyond Count is sent as false.
    earned += "[" + std::to_string(x) + "]=" + BoolToStrL(x <= MR.Count && MR.Ok[x]) + ",";
  }
  return "{text={" + text + "},earned={" + earned + "}}";
}

std::string BuildMissionDebriefData() {
  const saves::tcampmission* m = current_mission();
  // A campaign mission without a successor ends the campaign, and a skirmish counts as an end too.
  // With no current mission and no skirmish the go-on text is chosen.
  const bool at_end = (m != nullptr && m->nnext == 0) || world::skirmish;
  // A player number past the last side is held to the last list instead of reading outside the
  // array.
  const std::vector<simulation::TDebriefingItem>& own =
      simulation::Debriefing[std::min<std::size_t>(world::ktery_hrac, simulation::Debriefing.size() - 1)];
  const std::u16string label = foundation::LangGetString(kTextPlayTime);
  // The first sample stands for time zero, so 67 samples give Cas(66), which is "0:11". Without
  // samples there is no time to show.
  const std::u16string time =
      own.empty() ? label + u" ??:??" : label + u" " + foundation::cp1252_to_utf16(Cas(std::int32_t(own.size()) - 1));
  std::string s;
  foundation::LUASTR_Add(s, "subcamp", saves::mission_subcampaign);
  foundation::LUASTR_Add(s, "subcamplang", GetSubCampLang());
  foundation::LUASTR_Add(s, "coe", at_end ? kTextCampaignEnd : kTextGoOn);
  // SafeString_UTF8 already yields a complete Lua value, so these two fields are joined by hand.
  s += "campaign=" + TLUA::SafeString_UTF8(SingleDebriefCampCaption) + ",";
  s += "time=" + TLUA::SafeString_UTF8(time) + ",";
  return "{" + s + "}";
}

std::string MakeLuaDebrief() {
  std::string sides;
  for (std::size_t side = 0; side < simulation::Debriefing.size(); ++side) {
    const std::vector<simulation::TDebriefingItem>& list = simulation::Debriefing[side];
    // The size is made signed before the subtraction; an empty list gives -2 and then 0, where an
    // unsigned size would wrap to a huge count. Twenty samples give k = 18 and TIME = 3.
    const std::int32_t k = std::max<std::int32_t>(0, std::int32_t(list.size()) - 2);
    std::string items;
    for (std::int32_t i = 0; i < k; ++i)
      items += "[" + std::to_string(i + 1) + "]={" + sample_lua(list[std::size_t(i)]) + "},";
    std::string s;
    foundation::LUASTR_Add(s, "COUNT", k);
    foundation::LUASTR_Add(s, "TIME", k / 6);
    foundation::LUASTR_TABLE_ADD(s, "ITEMS", items);
    sides += "[" + std::to_string(side + 1) + "]={" + s + "},";
  }
  return sides;
}

void ShowMissionResult(const world::TMissionResult& MR) {
  // The form must exist before the script is called, because the script gets its id, and the
  // script must have its data before the modal run starts.
  const std::int32_t id = FakeForm_Create();
  to_lua("FROMKQ_MEDALS_SHOW({FORMID=" + std::to_string(id) + ",MR=" + GetMissionResultLUA(MR) + "});");
  FakeFormGD_ShowModal();
}

std::int32_t ShowMissionDebriefing() {
  if (GameScreen) GameScreen->Hide();
  const std::int32_t id = FakeForm_Create();
  to_lua("FROMKQ_SINGLEPLAYER_DEBRIEF({FORMID=" + std::to_string(id) + ",SINGLEDATA=" + BuildMissionDebriefData() +
         ",DEBRIEF={" + MakeLuaDebrief() + "}});");
  FakeFormGD_ShowModal();
  // Valid only after the modal run has returned; the next form may overwrite it.
  return FakeFormRes;
}

void SResultsDone() { SingleDebriefCampCaption.clear(); }

}  // namespace frontend
