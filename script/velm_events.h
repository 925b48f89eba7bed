// Script events raised by the world model.
//
// A script event (1 to 69) runs the enabled trigger of its handler at once,
// with one, two or five integer parameters.  Until the scripting language
// runs missions no handler is armed, so raising an event does nothing.
#pragma once

#include <cstdint>

namespace script {

// Event numbers raised by the world model.
inline constexpr std::int32_t SE_ArtifactUnloaded = 43;  // unit, amount in crate units
inline constexpr std::int32_t SE_UnitBury = 63;          // dead-person record's number
inline constexpr std::int32_t SE_CrateSpawn = 68;        // crate, x, y, amount, 1 material crate

void VELM_event1(std::int32_t event, std::int32_t p1);
void VELM_event2(std::int32_t event, std::int32_t p1, std::int32_t p2);
void VELM_event5(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                 std::int32_t p4, std::int32_t p5);

}  // namespace script
