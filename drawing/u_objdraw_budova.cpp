#include "drawing/u_objdraw_budova.h"

namespace drawing {

void predraw_budova_(world::TKQBuilding& /*building*/) {}

}  // namespace drawing
