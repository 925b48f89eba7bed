// Keys of the game view and command icons (modules UKeys, URecord and the
// key routines of U_Sel).
//
// Every key pressed over the game view and every command button pressed
// reaches game_key_down.  A button arrives as an icon action: a key code in
// 0xBB00..0xBBFF that carries the icon type in its low byte.  The key is
// turned into a game key code (prevod_znaku), then either the icon action
// runs (an order message or a targeting command) or a hot key does
// (groups, selection history, scrolling, the next idle unit).  Keys that
// are not handled go on to the interface scripts.  Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/selection_seam.h"

namespace frontend {

// ---- Game key codes --------------------------------------------------------------------
// The virtual key plus 1024 with Shift, 512 with Ctrl and 256 with Alt;
// with Caps Lock on a plain letter gains the Shift bit and a Shift letter
// loses it.  `character` is the key's character, 0 for none.
void prevod_znaku(std::uint32_t key, TShiftState shift, std::int32_t& code, char& character);
// The Caps Lock state prevod_znaku reads: the keyboard's unless set.
void set_caps_lock_source(bool (*source)());

// ---- Icon actions ----------------------------------------------------------------------
inline constexpr std::uint32_t kIconActionFirst = 0xBB00, kIconActionLast = 0xBBFF;
std::uint32_t EncodeIconAction(std::uint8_t icon);
// The icon of an action key; 243 (no icon) when the high byte shares no
// bit with 0xBB.
std::uint8_t DecodeIconAction(std::uint32_t key);
// Carries out icon `icon` with the modifier state (frontend/u_keys_icons.cpp).
void do_icon_action(std::uint8_t icon, std::uint32_t key, TShiftState shift);

// ---- Key record ------------------------------------------------------------------------
// While record_mode is on, every key press and release is written to the
// record: tick (6 digits), "D" or "U", key, modifier state.  Nothing
// switches it on by default.
extern bool record_mode;
void record_open(const std::string& file);
void record_close();
void rec_s(const std::string& word);
void rec_i(std::int32_t value);
void rec_tick();
void rec_shift(TShiftState shift);
void rec_ln();

}  // namespace frontend
