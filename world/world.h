// The world model: what a game is made of, read and written by every other
// part of the core.
//
// The units (people, vehicles, buildings, crates) live in one table by
// number (udatstr_units.h); the hex map holds the ground, the heights and
// what stands on each hex (u_map.h); the rules set read from the game's text
// files gives every class, chassis, weapon and building its values
// (ugameinit*.h); bases pool the sides' material (ubases.h).  Creation,
// destruction and the small queries of the units live here too, so that the
// simulation, the commanders, the scripts and the saves share one model.
// The presentation hears of changes only through the game view (uview.h);
// the simulation and the script machine above it register what the world
// model calls and raises (usimulation_calls.h, uscript_events.h).
// docs/glossary.md explains the short names of the fields.
//
// Headers:
//
//   bldanim.h               Building animations
//   destroy_seam.h          The probe that watches a unit's destruction
//   detmath.h               Deterministic arithmetic for game logic
//   fog_display.h           The displayed fog of war
//   hexgeom.h               Hex geometry helpers
//   hexgeom_costs.h         Movement-cost services of the map, geometry and placement
//   hexpick.h               The hex under a map pixel
//   namelists.h             The names the player sees
//   pgameuidef.h            Interface definitions
//   u_fogobj.h              Fog memory: the objects a side remembers
//   u_map.h                 The hex map and the map globals
//   u_mapgrid.h             The compact price grid of the hex map
//   u_msg.h                 The order-message queue
//   u_unitgrid.h            Buckets of the unit table by hex
//   uareasel.h              Script areas
//   ubases.h                Bases and resource pools
//   ubflags.h               Battle flags
//   ucaptions.h             Speech captions and side colour codes
//   ucargo.h                Cargo bays, and stored material turned back into crates
//   uchecks.h               Unit creation checks
//   ucommands.h             Command acceptance and the default command of a click
//   ucorpses.h              Corpses
//   ucreate.h               Unit creation
//   ucreate_internal.h      Steps shared by the unit creation files
//   udatstr.h               Game world model
//   udatstr_activities.h    Activity codes
//   udatstr_globals.h       The world-state globals
//   udatstr_pictures.h      What the unit records hold for the presentation
//   udatstr_types.h         Small value types of the world model
//   udatstr_units.h         The unit classes and the unit table
//   udebrief.h              Debriefing and the dialogue log
//   udesclines.h            Unit description lines
//   udestroy.h              Unit destruction
//   ueffectrecords.h        The effect records the map stream saves and loads
//   uenv.h                  Environment objects
//   uexp.h                  Experience
//   ugameinit.h             Game rules
//   ugameinit_behaviour.h   Rules of the units' own small decisions
//   ugameinit_buildings.h   Rules sections of buildings
//   ugameinit_env.h         Rules of environment objects and standard shapes
//   ugameinit_game.h        Tuning values of the game
//   ugameinit_names.h       People's names
//   ugameinit_objects.h     Rules sections of the fixed furniture of a game
//   ugameinit_people.h      Rules sections of nations and people
//   ugameinit_sounds.h      Explosions, spoken exclamations, voices and music
//   ugameinit_tech.h        Research rules
//   ugameinit_vehicles.h    Rules of vehicles
//   ugameinit_weapons.h     Rules of vehicle engines, controls and weapons
//   uinfo.h                 Unit information helpers
//   uinfotexts.h            Unit information texts and status icons
//   ulasers.h               Double lasers and time lapsers
//   ulookups.h              Unit lookups, side limits and running away
//   umikroactions_place.h   Placing units and environment on the map
//   umikrodata.h            Movement costs of the hex map
//   umikrodata_grass.h      Grass on the node lattice
//   unitlinks.h             The index of the references between units
//   uparams.h               Unit parameters
//   upemikrosearch.h        Work arrays of the hex path search
//   upower.h                Power network and status markers
//   upredicates.h           Unit predicates
//   urandom_hexes.h         Random hexes of the map, a circle or an area
//   urefresh.h              Refresh of the parameters stored in unit records
//   uscript_events.h        The script events the core raises
//   ushapes.h               Hex shapes
//   usight.h                Sight and the fog of war
//   usight_rings.h          The rings round a hex for sight and fire
//   usimulation_calls.h     What the world model asks of the simulation
//   utasks.h                Task records, task lists and requests to step aside
//   utick.h                 The game tick counter and whether a game runs
//   utxtmap.h               Terrain heights, slopes and light
//   uupgrades.h             Technology upgrades and sight queries
//   uview.h                 The core's one boundary toward the presentation
//   uwind.h                 The wind
//   velmresults.h           The script's mission result, medals and screen texts
//   velmvalue.h             Script values, strings and lists
#pragma once
