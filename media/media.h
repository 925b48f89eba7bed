// Sound and video.
//
// The sound system (`Sound`, made by PSndSysInit) plays unit, environment
// and interface sounds, speech and the voice exclamations of units, and the
// music the game selects, through OpenAL: one source per channel, sound
// entries streamed from the sound layers (foundation/pak_sndstream.h),
// music as Ogg Vorbis streams.  The video players show the cut scenes with their
// subtitles.  `nosound` (the options tree's "DisableSounds" and the NOSOUND
// word of the command line) switches all of it off.
//
// Threads.  The sound-effect thread owns the channels and mixes; the main
// thread hands it requests through a queue guarded by a mutex and a wake-up
// event.  Everything else here belongs to the main thread.  Sounds never
// change the game: what they choose by chance comes from the sound's own
// random streams.
//
// Modules:
//
//   media/psndsys.h           the sound system object, its start and end, nosound
//   media/music.h             music selection
//   media/unitsounds_seam.h   the sounds of units that leave the game
//   media/exclamation_seam.h  the voice exclamations of units
//   media/volumes.h           the volumes of the sound kinds and the sliders' samples
#pragma once
