#include "frontend/commpanelbuttons.h"

namespace frontend {

bool CommPanelForceShortcuts = false;

namespace {
bool g_loaded = false;
}

// The button menu is not built yet: nothing is loaded.
void CommPanelInit() { g_loaded = false; }

void CommPanelFree() { g_loaded = false; }

bool CommPanelLoaded() { return g_loaded; }

}  // namespace frontend
