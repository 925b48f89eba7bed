// Steps shared by the unit creation files (not for other modules).
#pragma once

#include <cstdint>

#include "world/ucreate.h"
#include "world/udatstr_globals.h"

namespace world::ucreate_detail {

// Identity, position and start values of a new unit (number and side as
// given).
void set_common_fields(TKQUnit& u, const tunitcreate& cr, std::int16_t number, std::uint8_t side);
// Off the map and back with sight, for a placed unit only.
void take_off_map(TKQUnit* u);
void put_on_map(TKQUnit* u);
// The game tick `ticks` from now, wrapping as unsigned.
std::int32_t after_ticks(std::int32_t ticks);

// Sets DisableExclamations for the lifetime of a creation and clears it on
// every way out.
struct ExclamationsOff {
  ExclamationsOff() { DisableExclamations = true; }
  ~ExclamationsOff() { DisableExclamations = false; }
  ExclamationsOff(const ExclamationsOff&) = delete;
  ExclamationsOff& operator=(const ExclamationsOff&) = delete;
};

}  // namespace world::ucreate_detail
