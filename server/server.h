// The dedicated server: the windowless and the console server shell.
//
// A dedicated server runs the game core without a window, pictures, sound,
// video, Steam or IRC (the core's null view) and hosts matches for the
// players who join it.  It keeps its settings and game lists, defines at
// least one game, hosts matches from the lists one after the other, and
// takes remote administration by chat.  The windowless build is started and
// watched by the server manager and answers it through a message socket;
// the console build draws its screen and log on the terminal.
//
// Threads.  The server core runs on the main thread like the client's game;
// the console thread reads the keys and draws the console screen, and ends
// when its stop request is set at shutdown.
//
// Modules:
//
//   server/sdedicated.h  the server core's start and the console thread
#pragma once
