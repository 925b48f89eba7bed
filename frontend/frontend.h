// The game front-end: the window, the main loop, the Lua bridge, the game
// screen and the in-game interface.
//
// The client has one window (frontend/mainwnd.h) and one main loop: each
// pass of MsgLoop first raises on the main thread the error text that the
// window procedure or a worker thread left behind, then dispatches a
// waiting window message or, when none waits, runs one frame (UIDrawTick:
// PANX drawing, the Lua tick, the lobby, sound and video upkeep, the
// buffer swap) and the idle work of the visible forms.  The game screen's
// idle work is the game clock: it runs DoGameTick whenever the next tick is
// due (at most 16 in one frame) and then the drawing tick.  Modal forms run
// a nested MsgLoop.
//
// The interface itself is Lua: the menus and the in-game panels are PANX
// elements that the scripts make.  The game talks to them by building the
// text of a FROMKQ_ call and running it in the one Lua state
// (frontend/slua.h); the scripts call the game's registered Lua API.  The
// older form framework (TDXControl, TDXForm, the desktop) hosts the game
// screen and the modal in-game forms.  The core tells the interface what
// happened through the client's view (frontend/client_view.h), which the
// client installs as the core's view at start-up.
//
// Threads.  All of this belongs to the main thread.  Code on worker threads
// never calls Lua directly: it queues its text under a mutex for the next
// Lua tick.
//
// Modules:
//
//   frontend/mainwnd.h           the main window, its start-up and the frame routine
//   frontend/msgloop.h           the main message loop
//   frontend/wndmsg.h            the window messages made of the platform's window records
//   frontend/dxcontrols.h        the in-game form framework (controls, forms, desktop)
//   frontend/gamescreen.h        the game screen and its map view
//   frontend/client_view.h       the client's view of the game core
//   frontend/slua.h              the Lua host: the one Lua state and ToLua
//   frontend/kqlua_hooks.h       the game's loading hooks of the toolkit (the texture loader)
//   frontend/ingame_calls.h      calls of the game into the interface: spoken captions, hints
//   frontend/selection_seam.h    the selection and the pointer state
//   frontend/commpanelbuttons.h  the command panel's cells, pages and clicks
//   frontend/commbuttonsfile.h   the command panel's file interface\CommButtons.dat
//   frontend/artefacticon.h      the artefact use picked in the interface
//   frontend/pdialogui.h         the answer lists of the in-game dialogs
//   frontend/waitfor.h           the players a multiplayer game waits for
//   frontend/sdiplomacy.h        diplomacy between the sides and the status for the platform overlay
//   frontend/customsettings.h    the interface scripts' per-profile settings file
//   frontend/sprofiles.h         the profiles and mods of the menus
//   frontend/sprogvalues.h       the settings, volume and program value handlers
//   frontend/customtextures.h    the textures the interface scripts create
//   frontend/smenuhandlers.h     the menus' credits, map lists, map start, music, videos and sounds
//   frontend/sresults.h          the medal window and the debriefing of a mission's end
#pragma once
