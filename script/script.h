// Mission scripting.
//
// A mission's script is compiled to code for the VELM virtual machine and
// runs as script threads and triggers inside the game tick: the tick's
// script step starts the threads of the triggers due and runs every
// runnable thread until it waits or ends.  The game talks to the script in
// two directions: it raises events (velm_events.h) when something happens
// in the world, and the script reads and writes built-in variables and
// calls built-ins that change the game.  The script runs at fixed points of
// the tick, so it does the same on every peer and in every replay.
//
// Modules:
//
//   velmvm.h                the virtual machine's counter the crash report reads
//   velmcompile.h           VELMCompile: the script program's life
//   velmthreads.h           VELMThreads: the script tick
//   velm_events.h           the script events and their numbers
//   velmvariables.h         VELMVariables: the built-in variables
//   velmobjectives.h        mission objectives, hints and map change
//   velmglobaldata.h        VELMGlobalData: the campaign store of the scripts
#pragma once
