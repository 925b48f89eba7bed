#include "world/urefresh.h"

#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace world {

void update_jeuvnitrvidet() {
  if (loading) return;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* unit = jednotky[n];
    if (unit == nullptr || unit->FTyp != typ_human || !unit->placed) continue;
    auto* human = static_cast<TKQHuman*>(unit);
    human->jeuvnitrvidet = 0;
    TKQUnit* host = human->jeuvnitr;
    if (host == nullptr || host->FTyp != typ_building) continue;
    const std::int32_t kind = static_cast<TKQBuilding*>(host)->druh;
    if (kind == b_breastwork)
      human->jeuvnitrvidet = 1;
    else if (kind == b_armoury || kind == b_barracks || kind == b_fort)
      human->jeuvnitrvidet = 2;
  }
}

}  // namespace world
