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
//   media/aldevice.h          the one OpenAL device and context, volumes as gains, pans
//   media/psndsys.h           the sound system object and its effect thread, nosound
//   media/soundpaks.h         the sound archive set, its start and end, mounts
//   media/oalsound.h          the interface's OpenAL player, WAV and Ogg Vorbis loading
//   media/music.h             the music: the menu track and the game's classes
//   media/envsounds.h         environment sounds over the visible land (data\env_sounds.txt)
//   media/ugamesound.h        units' engines, work, shots and special sounds, effects, the map's sound areas
//   media/speechnames.h       the recordings of spoken lines, speech and radio clicks
//   media/exclamation_seam.h  the voice exclamations of units
//   media/volumes.h           the volumes of the sound kinds and the sliders' samples
#pragma once
