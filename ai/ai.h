// Path search and AI commanders.
//
// Two services for the simulation.  The path search (umikrosearch.h) finds,
// for a unit that has to move, the cheapest way across the hex map to the
// goals its task marks and hands back only the first few moves, the plan;
// every search runs to its end inside the call and pays out of one step
// credit that all units share per tick.  The commanders (umc.h) are the
// computer's players: mission scripts hand them groups of units, and each
// tick they give those units tasks through the same task lists the orders
// of a human player fill.  Both run inside the game tick on the main thread,
// draw only from the seeded random streams and never read the clock (the
// search's timing meter asks the game view).
//
// Modules (a module split into parts has files `<module>_<part>`):
//
//   umikrosearch.h          UMikroSearch: the hex path search;
//                           umikrosearch_internal.h shared internals,
//                           umikrosearch_large (variants 7 and Spec),
//                           umikrosearch_goals1, umikrosearch_goals7,
//                           umikrosearch_crates (goal preparation),
//                           umikrosearch_jobs (job search)
//   umc.h                   UMc: the commander table and its tick; umc_base,
//                           umc_move, umc_registry, umc_defend, umc_attack,
//                           umc_patrol, umc_skirmish, umc_repair,
//                           umc_withdraw (one file per commander kind);
//                           umc_script_calls the script machine's calls
//   uai_calls.h             the simulation's calls into the AI, registered
//   umcdata.h               UMcData: the commanders' toolbox
//   umcskirmish.h           UMcSkirmish: the computer player of a skirmish
#pragma once
