/*
 * Holds the wind's shared state; a reset leaves the two tuning values alone.
 */
#include "world/uwind.h"

namespace world {

twind wind;
std::int32_t nestalost_vetru = 1;
std::int32_t klidnost_vetru = 4;
std::int32_t sila_vetru = 0;

void wind_reset() {
  wind = twind{};
  sila_vetru = 0;
}

}  // namespace world
