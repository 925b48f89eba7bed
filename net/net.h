// Multiplayer and online services.
//
// A match runs in lockstep over UDP between the players and one match
// server (a player who hosts, or a dedicated server): each client sends its
// players' order messages to the server, which files them under the newest
// tick not yet sent and hands out every tick with its commands; each
// client's game tick waits until it holds its tick's commands, so every
// peer runs the same orders at the same ticks and compares state checksums.
// The session object `Multi` (net/multi.h) holds the state of the session
// (chat room, players' room, loading, game), the players and the command
// queues.  Around the match: the master servers list the open games and
// hand out their addresses, the ladder and statistics services take the
// results over HTTPS, the IRC lobby carries the chat, and the Steam bridge
// is bound at run time when its library is present.  The command line asks
// to host (/H), to join a server by address (/J) or to join a game that the
// master servers know (MPJOIN); the lobby reads these requests.
//
// Threads.  The client and server socket threads share `Multi` with the
// main thread under its mutexes; the master-server thread and the HTTPS
// post thread work through queues and lists guarded by locks and report
// each reply through a callback.  A worker thread never raises into the
// main thread: it stores the error text for the main loop.  The crash
// report reads the session's state through its state source.
//
// Modules:
//
//   net/pmultidatstr.h  the host and join requests, the server to join, server identifiers
//   net/multi.h         the session object Multi and its states
//   net/shttp.h         HTTPS form posts to the online services, their replies
//   net/masterserver.h  the master-server thread, its server table and the announcements
//   net/clanbase.h      the ladder service client
//   net/statistics.h    the game statistics upload
//   net/steam.h         the Steam bridge binding
#pragma once
