#include "frontend/msgloop.h"

#include "foundation/pdebug.h"
#include "foundation/pglobal.h"

namespace frontend {

void MsgLoop(TDXForm*) {
  if (foundation::HlavniOknoHW == 0) {
    foundation::DebugLog(foundation::LOG_DX, "MsgLoop: no window");
    return;
  }
}

}  // namespace frontend
