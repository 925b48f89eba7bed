// The foundation: settings, archives, texts, logs and errors of every
// program, below the game (it includes only platform/ and knows no game).
//
// Data.  All game data is read through archive layers (TPak): GamePak (the
// main archive with its linked data and patch archives), FacePak (the face
// portraits), CommunityMapPak, the mod's layer GamePak_Dir and the sound
// layers; the lookup helpers ask them in a fixed order of precedence, and
// the first layer that holds a name serves it.  Settings come from the two
// settings files beside the program (zarn.ini, eset.ini) and the command
// line into one global per setting; user options that survive a restart
// live in the options trees (CommonOpt, GameOpt, EditorOpt), one text file
// per key tree under the user's configuration folder.  Every text the game
// shows is a numbered language text.  8-bit texts are Windows-1252 inside
// the programs, UTF-8 only at the edges; wide texts are UTF-16.
//
// Threads.  The foundation is used from the main thread, except where a
// module says otherwise: the debug log channels (one mutex over all of
// them), the registry of live archive layers, the shared text cells and
// the hook lists may be used from any thread; an archive layer belongs to
// its owner thread.  The shutdown watchdog runs a thread of its own.
// Worker threads never raise into the main thread: they store the error
// text, and the main loop raises it again.  Every error is a
// foundation::Exception carrying the text the user sees.
//
// The layers above reach down by calls; the foundation reaches up only
// through hooks that the program registers (hooklist.h): the error log's
// state sources, the language change, the watchdog's display restore, the
// exit request and the mod switch.
//
// Modules, by theme:
//
//   errors and logs
//   foundation/exception.h       the one exception class, ZARN_ASSERT, the raise hook
//   foundation/u_exceptions.h    the game core's exception classes
//   foundation/serrorhelper.h    the raise hook, loaded modules, stack traces, fault signals
//   foundation/serrorlog.h       crash reports and the state sources that fill them
//   foundation/sexemap.h         the unit map: source unit and line of a code address
//   foundation/pdebug.h          debug log channels, warnings, the fatal error
//   foundation/u_prmem.h         registries of live objects, dumped at module end
//   foundation/s_autoshutdowntimer.h  the shutdown watchdog thread
//   foundation/hooklist.h        registered hooks of the layers above
//
//   archives and files
//   foundation/kqp.h             the KQP archive layout, its records and directory readers
//   foundation/kqp_writer.h      the archive writer
//   foundation/pak.h             archive and folder layers (TPak) and their handles
//   foundation/pakhelpers.h      the layer lookups (GamePak..., SoundPak..., FacePak...),
//                                wide path and string helpers
//   foundation/sfilehandler.h    the file loader of the interface scripts and path macros
//   foundation/dirlist.h         directory listings and name masks
//   foundation/kte_utils.h       game-folder path helpers
//   foundation/pak_sndstream.h   streaming sound entries of the layers (TWavFile)
//   foundation/crc.h             CRC-32
//
//   texts and text files
//   foundation/text.h            Windows-1252, UTF-8 and UTF-16 conversions, the
//                                case fold, the UTF-8 line reader
//   foundation/stringstuff.h     splitting at separators, zero-terminated buffers
//   foundation/unicodestringlist.h  wide line lists of UTF-16 text files
//   foundation/ufiles.h          the word tokenizer and writer of text data files
//   foundation/ubinfiles.h       binary primitives of the keyword stream
//   foundation/usaveloadutils.h  keyword streams, text and binary
//   foundation/sluastrhelper.h   builders of Lua table-constructor text
//   foundation/decimalpoint.h    locale-independent real conversions
//
//   settings, options, language and mods
//   foundation/global.h          the archive layers, the settings files, global initialisation
//   foundation/globaldec.h       the program-wide settings
//   foundation/pglobal.h         window and process globals, the current profile's options
//   foundation/cmdline.h         the client's command line and its record TCommandLine
//   foundation/pgameopt.h        the options trees (TRegTree) and their files
//   foundation/plang.h           language texts, texts.bin, language selection
//   foundation/slocallang.h      a mission's override texts
//   foundation/pmod.h            mods and content lists, the archive half of a mod switch
//   foundation/smodkqpmanager.h  a mod's extra archives
//   foundation/ident.h           the program's ident-list stamp
//
//   machine, time and randomness
//   foundation/urandom.h         the 22 seeded random streams
//   foundation/hirestimer.h      frame and interval timers
//   foundation/sgettickcount64.h the 64-bit millisecond tick count
//   foundation/ssleep.h          the polling sleep of worker threads
//   foundation/ssinglecore.h     single-processor affinity
//   foundation/ucpuusage.h       processor usage of a process
//   foundation/uosinfo.h         the operating system's version
//   foundation/winsockaddr.h     the IPv4 socket address record
//
//   colours and pictures
//   foundation/ucolutils.h       16-bit colours (565 and 555), HSV, the software gamma
//   foundation/pe_general.h      fixed-layout colour helpers
//   foundation/pglobal_pixels.h  runs of pixels between depths
//   foundation/psurfaces.h       uncompressed TGA images into 16-bit lines
//
//   scramblers and bases
//   foundation/dcpt2.h           the digit-shift scrambler TENDE
//   foundation/vorn_encryption.h the two-key byte scrambler of the archive trailer
//   foundation/referenceclass.h  reference-counted bases
#pragma once
