// The world drawing: the map, its units and its effects composed into the
// picture engine's layers.
//
// Each drawing tick (DoDrawTick, after game ticks or scrolling) draws the
// changed parts of the map view: the ground, the people, vehicles,
// buildings, weapons and crates composed from their sprite sets and
// palettes, projectiles, overlays, ground patches, particle and laser
// effects, and the minimap.  An object of the map keeps its place in the
// drawing layers through its drawing registrations (pictures/regpic.h),
// which the drawing moves while the object lives and retires when it
// leaves the map.
//
// Data.  What the unit records hold of the drawing (a vehicle's exhaust
// smoke, the face textures of a unit number) is declared here and owned by
// the drawing; the time-demo sums of the TIMEDEMO switch are module state.
//
// Threads.  The drawing runs on the main thread, between game ticks; it
// reads the game state and changes none of it, and what it draws by chance
// comes from its own random streams.
//
// Modules:
//
//   drawing/units_drawing.h  what the unit records hold of the drawing: smoke, face lists
//   drawing/unit_faces.h     portraits from face components, the smoke of vehicles
//   drawing/objdraw_seam.h   retiring the registrations of objects that leave the map,
//                            face lists and laser beams
//   drawing/u_objdraw2.h     object picture preparation: the two registrations of an
//                            object, crates, battle flags, corpses, positions, muzzle points
//   drawing/u_objdraw_prek.h environment objects (trees, boulders)
//   drawing/u_objdraw_clovek.h, u_objdraw_auto.h, u_objdraw_budova.h
//                            the pictures of people, vehicles and buildings
//   drawing/u_objlayer.h     the object layer: registration in depth order, repaint of
//                            the dirty rectangles
//   drawing/timedemo.h       the time-demo measurements of drawing and game ticks
//   drawing/u_draw.h         the draw driver: each frame whole, scrolled or patched; engine options
//   drawing/u_sectors.h      screen sectors: the fog each shows, the redraw queue of fog changes
//   drawing/u_minimap.h      the minimap: terrain, units, pacing, conversions and clicks
//   drawing/u_minimap_overlays.h  remembered objects, deposits, detections and circles on it
//   drawing/u_grwater.h      flowing-water waves along the stream lines, blended on water
//   drawing/u_fleky.h        ground patches (craters, scorch marks) with their fog and saved form
#pragma once
