// The per-frame work of the map view and the game's input hooks (module
// UGame, its view half).
//
// The game screen calls, once per drawn frame, DoDrawTick: the animation
// clock `time_tick` (30 ms units), the cursor refresh (at most every 50 ms
// of wall-clock time, shared with the game tick's own refresh), the order
// step while the game is paused (so that orders given during a pause reach
// the units at once), the spoken-line captions, the frame's drawing and one
// step of a pending centring.  DoScrollTick moves the view by the frame
// time: 500 pixels per second in the directions of the keyboard and of the
// mouse at the screen's edges, and twice that for pending wheel units.
//
//   wheel            w units of the wheel message add -round(w * 6 / 120)
//                    to LastWheelDif, kept within -24..24; each scroll step
//                    spends 2 of them
//   edges            x <= 3 left, ScrWidth - 4 < x < ScrWidth + 2 right,
//                    y < 4 up, ScrHeight - 4 < y < ScrHeight + 2 down; an
//                    axis keeps its direction until the pointer leaves every
//                    edge
//   centring         each step moves at the game speed's rate towards the
//                    target in the middle of the view; after 200 pixels a
//                    target more than 400 pixels away is jumped to, 40
//                    pixels short
//
// Keys and mouse events go on to the selection (frontend/selection_seam.h);
// a key it handled is cleared so that no other handler sees it.  In single
// player Enter stops the spoken line and Backspace skips it (script event
// DialogueSkipped).  Nothing here changes game state: orders leave only as
// order messages.  Main thread only.
#pragma once

#include <cstdint>

#include "frontend/selection_seam.h"

namespace frontend {

inline constexpr std::int32_t kScrollPixelsPerSecond = 500;
inline constexpr std::int32_t kWheelUnitsPerNotch = 6;   // per 120 of the wheel message
inline constexpr std::int32_t kWheelLimit = 24;
inline constexpr std::uint64_t kCursorRefreshMs = 50;
inline constexpr std::int32_t kCentreJumpAfter = 200;    // pixels moved before a jump
inline constexpr std::int32_t kCentreJumpDistance = 400;
inline constexpr std::int32_t kCentreJumpShort = 40;
inline constexpr std::uint32_t kKeyBackspace = 8;
inline constexpr std::uint32_t kKeyEnter = 13;

// The front-end's pause and the pause of a match.
extern bool GamePaused;
extern bool MultiPaused;

// Pending wheel scroll in units, -24..24.
extern std::int32_t LastWheelDif;
// Wall-clock milliseconds of the last cursor refresh.
extern std::uint64_t LastCursorTick;
// Pixels the centring moved since its last jump.
extern std::int32_t center_counter;

// The cursor refreshed when 50 ms have passed since the last refresh; true
// when it was.
bool RefreshCursorIfDue(std::uint64_t now_ms);

// One frame of the view, at the wall-clock time given (the other form reads
// the clock).
void DoDrawTick(std::uint64_t now_ms);
void DoDrawTick();
// Scrolls the view by a frame time in milliseconds.
void DoScrollTick(double frame_ms);
// Does nothing; false.
bool DoScrollTick2();
// One centring step towards map pixel (x, y) in the middle of the view;
// true when the view did not move.
bool CenterViewScrolling(std::int32_t x, std::int32_t y);
// The edge-scroll directions from the pointer (only with a map).
void CheckForMouseScroll();

// Key and mouse hooks of the game screen; a handled key becomes 0.
void GameKeyDown(std::uint32_t& key, TShiftState shift);
void GameKeyUp(std::uint32_t& key, TShiftState shift);
void GameMouse(TShiftState shift, std::int32_t x, std::int32_t y, std::int32_t wheel);

// The view state of this module back to its start values.
void reset_game_scroll();

}  // namespace frontend
