// Window input to the PANX desktop.
//
// The main loop reads window records (platform/window.h) and hands each to
// PANX_WindowEvent, which calls the desktop as the window procedure would:
// key downs (auto-repeats included) and ups with their virtual-key codes,
// typed text one UTF-16 code unit at a time, pointer moves, presses (a
// double click is a press too; the element tells double clicks by time and
// place), releases and wheel steps of 120 a notch.  Positions are window
// client pixels.
#pragma once

#include "platform/window.h"

namespace render {

// Hands one record to the desktop; false when PANX is closed or the record
// means nothing to it (close, quit, resize).
bool PANX_WindowEvent(const platform::WindowEvent& event);

}  // namespace render
