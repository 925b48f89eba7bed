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

// The same per kind, for a window procedure that holds the parts; each does
// nothing while PANX is closed.  Buttons: 0 left, 1 right, 2 middle.
void PANX_KeyDown(std::uint32_t key);
void PANX_KeyUp(std::uint32_t key);
void PANX_Char(std::uint16_t code);
void PANX_MouseMove(std::int32_t x, std::int32_t y);
void PANX_MouseDown(std::uint8_t button, std::int32_t x, std::int32_t y);
void PANX_MouseUp(std::uint8_t button, std::int32_t x, std::int32_t y);
void PANX_MouseWheel(std::int32_t x, std::int32_t y, std::int32_t delta);

}  // namespace render
