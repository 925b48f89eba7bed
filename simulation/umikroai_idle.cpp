#include "simulation/umikroai_idle.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQUnit;
using world::TKQVehicle;

void jestli_nemas_zadny_ukol_tak_si_neco_vymysli(TKQUnit&) {}
void udelej_to_co_sis_nasla_jednotko(TKQUnit&) {}

void zacni_lecit(TKQUnit&, TKQUnit&) {}
void zacni_tlacit(TKQUnit&, TKQUnit&) {}
void zacni_opravovat(TKQUnit&, TKQUnit&) {}
void zacni_opravovat_stavbu(TKQUnit&, TKQUnit&) {}
void zacni_pomahat_stavet(TKQUnit&, TKQUnit&) {}
void zacni_obsazovat(TKQUnit&, TKQUnit&) {}
void zacni_utocit(TKQUnit&, TKQUnit&) {}
bool zacni_utocit_na_misto(TKQUnit&, std::int32_t, std::int32_t) { return false; }

void odevzdej_bednicku(TKQUnit&, TKQBuilding&) {}
void Vyloz_nakladak(TKQVehicle&, TKQBuilding&) {}

}  // namespace simulation
