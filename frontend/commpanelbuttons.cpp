#include "frontend/commpanelbuttons.h"

namespace frontend {

bool CommPanelForceShortcuts = false;
std::string CommPanelButton_CommandStr;

namespace {
bool g_loaded = false;
}

// Loads no button menu: the panel stays unloaded.
void CommPanelInit() { g_loaded = false; }

void CommPanelFree() { g_loaded = false; }

bool CommPanelLoaded() { return g_loaded; }

}  // namespace frontend
