#include "render/panx.h"

#include "foundation/pdebug.h"

#include <atomic>
#include <string>

namespace render {

TPANX_Element* PANX_GameWindow = nullptr;

namespace {
std::atomic<bool> g_restart{false};
}

void PANXStart(std::int32_t width, std::int32_t height, bool japanese) {
  g_restart = false;
  foundation::DebugLog(foundation::LOG_DX, "PANXStart " + std::to_string(width) + "x" +
                                               std::to_string(height) + (japanese ? " (Japanese)" : "") +
                                               ": no renderer, no Lua state");
}

void PANXClose() {
  g_restart = false;
  PANX_GameWindow = nullptr;
  foundation::DebugLog(foundation::LOG_DX, "PANXClose");
}

void PANX_Restart() { g_restart = true; }

bool PANX_RestartRequested() { return g_restart; }

}  // namespace render
