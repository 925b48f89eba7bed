// The command preview and icon availability (module UUIData).
//
// Once per idle pass of the game screen, before the info panel and the
// command panel are refreshed, zjisti_tlacitka prepares what the command
// interface reasons about:
//
//   - a private copy of the commanded unit (the preview unit) in the scratch
//     units world::fictive_human, fictive_vehicle and fictive_building, which
//     the rules may change freely; world::fictive_unit names the one in use;
//   - with Shift held, the state that unit will have once its queued tasks
//     are done (orders given with Shift are appended to the queue), and the
//     side's technologies (world::fictive_techs) after queued research;
//   - the task markers (world::vlajecky) the map overlay draws for the
//     queued targets of the preview unit and of every other unit the player
//     commands;
//   - the technology type of the commanded unit, which picks the command
//     panel's page, and the availability State of every IconNames record;
//   - fictive2_ukol, the first task of the unit considered.
//
// The marker list: entry 0 is the preview unit (-1, its number) and entries
// 1..nvlajecek follow, at most 100; entries 1..mvlajecek belong to the
// preview unit.  A marker (-1, n) names unit n; (-2, n) or (-3, n) opens
// the markers of unit n (-2 when it is selected); any other is a hex.
//
// The technology-state helpers below turn a technology's state into a
// button state (world::TIconState); the command panel and its button rules
// use them.  Main thread only.
#pragma once

#include <cstdint>

#include "world/pgameuidef.h"

namespace simulation {
struct tukol;
}
namespace world {
class TKQUnit;
class TKQBuilding;
}  // namespace world

namespace frontend {

// ---- State of the last pass -------------------------------------------------------

// The first task of the unit considered; nullptr without one.
extern simulation::tukol* fictive2_ukol;
// The commanded unit's technology type, for the old and the PANX panel.
extern world::TechType cpTechType;
extern std::int32_t cpTechTypePANX;
// The unit the icon rules considered (the building of a person inside one)
// and whether it was ready after the queued tasks; nullptr without one.
extern world::TKQUnit* fictive_considered;
extern bool fictive_ready;

// Copies a person, vehicle or building into its scratch unit and returns
// that; nullptr for no unit or another kind.
world::TKQUnit* CopyToFictive(const world::TKQUnit* unit);

// The whole pass.
void zjisti_tlacitka();
// The Shift preview of the preview unit and the markers of every unit.
void zjisti_tlacitka_SeShiftem();

// ---- Markers ----------------------------------------------------------------------

// Empties the list; with a preview unit entry 0 names it.
void zjisti_tlacitka_reset_vlajecek();
// (-1, number) for a unit that is still the table's unit of its number.
void zjisti_tlacitka_vlajecka(const world::TKQUnit* unit);
// A hex marker for a hex of the map other than (0, 0).
void zjisti_tlacitka_vlajeckaxy(std::int32_t x, std::int32_t y);
void zjisti_tlacitka_vlajeckaspec(std::int32_t a, std::int32_t number);
// Drops a group opener that nothing followed.
void zjisti_tlacitka_vlajeckaendtest();

// ---- Group and base queries -----------------------------------------------------

// Some icon (2..242) of the group that group icon `icon` opens is shown
// (Normal, Disabled or Invented) / usable or greyed (Normal or Disabled).
bool zjisti_tlacitka_IsSomeTechVisible(int icon);
bool IsSomeTechEnabled(int icon);
// A placed workshop or factory of the side and nation exists.
bool zjisti_tlacitka_FactoryExists(std::int32_t side, std::int32_t nation);
// The bases of the side.
std::int32_t zjisti_tlacitka_BasesCount(std::int32_t side);
// The construction permission of building kind `kind` for the side; true
// for a negative kind, false beyond the table.
bool UUIData_GetRestricts(std::int32_t kind, std::int32_t side);

// ---- Technology states -------------------------------------------------------------
// techs[A][B] is technology A of side B; the reason of technology t is the
// missing-requirement text of its research icon.

// Without Plus Hidden; else Normal when researched, Disabled with the
// reason of A when enabled, else Hidden.
void Tech2ISH(world::TIconState& r, std::int32_t a, std::int32_t b, bool plus);
// Tech2ISH, then Hidden when Plus holds and R does not.
void Tech2ISHR(world::TIconState& r, std::int32_t a, std::int32_t b, bool plus, bool req);
// Tech2ISH; then with Plus: Hidden unless R, else unless D Disabled with
// language text `reason`.
void Tech2ISHRD(world::TIconState& r, std::int32_t a, std::int32_t b, bool plus, bool req, bool d,
                std::int32_t reason);
// Tech2ISH; a Normal result becomes Disabled with text `reason` when
// `disable` holds.
void Tech2ISHD(world::TIconState& r, std::int32_t a, std::int32_t b, bool plus, bool disable, std::int32_t reason);
// Either of two technologies (A of side B, C of side D), each with its own
// condition and permission.
void Tech2ISHR2(world::TIconState& r, std::int32_t a, std::int32_t b, bool plus1, bool r1, std::int32_t c,
                std::int32_t d, bool plus2, bool r2);
// Both technologies needed; the reason names the first one missing.
void TechTech2ISH(world::TIconState& r, std::int32_t tech1, std::int32_t tech2, std::int32_t side, bool plus);
// Not B Hidden; Plus Normal; else Disabled: every technology is invented.
void TechResearch2HD(world::TIconState& r, bool b, bool plus);
// Not B Hidden; D Normal; else Disabled with language text `reason` (none
// below 1).
void Bool2HD(world::TIconState& r, bool b, bool d, std::int32_t reason);
// The missing-requirement text of an icon.
std::u16string IT2DisReason(int icon);
// The vehicle-construction button of a factory: Hidden without Enab;
// Normal when the construction lists hold a buildable choice; else Disabled
// with the reason the buildability check gave.
void CS2IS(const world::TKQBuilding* budova, bool enab, world::TIconState& r);
// Research button of technology t in a laboratory of side s and nation n,
// from the preview side's technologies (world::fictive_techs).
void valid_tech(std::int32_t t, std::int32_t s, std::int32_t n, world::TIconState& r,
                const world::TKQBuilding* budova);

// Language texts of the reasons.
inline constexpr std::int32_t TID_msg_all_technologies_invented = 441;
inline constexpr std::int32_t TID_msg_Artefact_tech_disabled = 464;

}  // namespace frontend
