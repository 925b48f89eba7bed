// The picture and sprite engine: the pictures the world drawing and the
// interface are made of.
//
// Data.  A picture (TPic) is a 16-bit image; a picture group keeps the
// encoding letter that picks its blitter, and a sprite set (TPicSet) holds
// the pictures of one file of the GM family.  Pictures are drawn into
// drawing layers: 16-bit memory surfaces with a line table and a pitch,
// the target of all software drawing, which the renderer shows.  Units are
// drawn through 512-colour palettes (tpal) built in the side colour of
// their owner; the unit record holds its palette references, the portrait
// of a person (TXichtPortret, composed from face components) and the
// drawing registrations (TRegPic) by which the world drawing keeps an
// object of the map in its layers.  The engine owns all of these: it builds
// them when a unit is prepared and frees them when it leaves.
//
// Threads.  Everything here belongs to the main thread.  The game core asks
// for pictures through its view interface (world/uview.h), which the
// client's view (frontend/client_view.h) hands on to the engine; what the
// engine draws by chance comes from the drawing's own random streams, so
// drawing never changes the game.
//
// Modules:
//
//   pictures/palettes_units.h  what the unit records hold of the engine: palettes,
//                              portraits, registrations
//   pictures/ugr.h             the game's sprite sets: fixed sets at engine start,
//                              per-kind sets on first use (ugr_names.h: their files)
//   pictures/ucolors.h         side palettes and recolouring of units, cursors, grass
//   pictures/unit_pictures.h, objpics_seam.h, recolour_seam.h
//                              the calls of the game's view, on ugr.h and ucolors.h
//   pictures/regpic.h          drawing registrations (TRegPic), as the world model names them
//   pictures/u_rp.h            registered pictures and layer backups (TRegPic, TRegBack)
//   pictures/u_animlist.h      the animation list: changed view rectangles for the change list
//   pictures/xichtportret.h    a person's portrait (TXichtPortret)
//   pictures/textout.h         text drawn into the layers and its font
//   pictures/upalreg.h         the palette register and the colour profiles (colors.txt)
#pragma once
