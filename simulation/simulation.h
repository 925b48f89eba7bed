// Game simulation: one deterministic step of the game at a time.
//
// The simulation turns the world model (world/udatstr.h) from one game tick
// to the next.  Everything a player, a peer or a replay wants done reaches
// it as an order message with the tick it is due at (u_msg.h); the tick
// interprets the due messages into tasks on the units' task lists, then
// runs the activity cycle, in which every unit carries out its first task
// one step: it prepares a plan with the path search (ai/umikrosearch.h),
// steps and turns, acts on arrival, works, fights.  Combat, dying, sight and
// fog memory, battle contact and the removal of the dead follow in a fixed
// order (ugame.h lists the steps).  Each tick ends with the synchronisation
// checksum that peers compare.
//
// Determinism: the simulation draws only from the seeded random streams of
// foundation/urandom.h, walks units by number and hexes by row, and never
// reads the clock; all it tells the presentation goes through the game view
// (world/uview.h), whose answers change no game state.  Main thread only.
//
// The order-message queue (U_msg), placement (UMikroActions' placing part),
// sight and fog (USight, U_fogobj), the technology upgrades, the debriefing
// and dialogue log (UDebrief) and the task records are the world model's
// (world/world.h lists them).
//
// Modules (a module split into parts has files `<module>_<part>`):
//
//   ugame.h                 UGame: the game tick and the life of a mission;
//                           ugame_view.h view centring and gameplay options,
//                           ugame_removal.h removal of the dead,
//                           ugame_result.h the mission result
//   gameengine.h            the engine: set-up once per game-rules mode;
//                           registers the world model's calls
//   game_state.h            reset_game_state: every core module back at start
//   usaves_calls.h          what the simulation and the scripts ask of the
//                           saves, registered by them
//   ucommander_calls.h      what the scripts ask of the AI commanders,
//                           registered by them
//   uscript_calls.h         what the simulation asks of the script machine,
//                           registered by it
//   uai_calls.h             what the simulation asks of the AI (commanders,
//                           path search), registered by it
//   umikrotasks.h           UMikroTasks: task lists (the records are
//                           world/utasks.h); umikrotasks_orders.h the
//                           order interpreter, umikrotasks_global.h orders
//                           that name no units, umikrotasks_edit.h
//   umikro_activity.h       UMikro: the activity cycle; umikro_activity_steps,
//                           umikro_taskexec (task executor), umikro_going,
//                           umikro_steps, umikro_arrival, umikro_inside,
//                           umikro_production, umikro_work
//   umikroai_idle.h         UMikroAI: idle units; umikroai_makeway,
//                           umikroai_taming, umikroai_reactions (animals)
//   umikroactions_charges.h explosive charges
//   umikrofire_reach.h      UMikroFire: fire reach; umikrofire_targets
//   uwounds.h               UWounds: damage; uwounds_attacks, uwounds_shots,
//                           uwounds_shots_cycles, uwounds_special,
//                           uwounds_dying
//   uboarding.h             boarding, leaving and capturing vehicles
//   uupkeep.h               vehicle upkeep and unit remarks
//   ucontact.h              battle contact between the sides
//   ucrc.h                  UCRC: synchronisation checksum and state log
//   ureplay.h               SReplaySystem: replay recording and playback
#pragma once
