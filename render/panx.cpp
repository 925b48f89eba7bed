#include "render/panx.h"

namespace render {

TPANX_Element* PANX_GameWindow = nullptr;

}  // namespace render
