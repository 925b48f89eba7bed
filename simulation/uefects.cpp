#include "simulation/uefects.h"

#include "world/uview.h"

namespace simulation {

void do_wind() { world::view().do_wind(); }

void vyrvi_travu_kolem_nodu(std::int32_t nx, std::int32_t ny) { world::view().vyrvi_travu_kolem_nodu(nx, ny); }

}  // namespace simulation
