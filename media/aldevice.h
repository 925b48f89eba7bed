// The one OpenAL device and context of the program.
//
// The effect thread's sound system (media/psndsys.h) and the interface's
// player (media/oalsound.h) share them: the device is opened by whichever
// asks first and stays open until ALDeviceClose.  The context is current
// for the whole process, so either thread may call OpenAL.
//
// A device has a fixed number of sources.  The interface's player keeps
// kInterfaceSources of them; the effect thread may hold at most
// EffectChannelLimit() channels at once and ranks them when it is full.
#pragma once

#include <cstdint>

namespace media {

inline constexpr std::int32_t kInterfaceSources = 31;
// The most effect channels, whatever the device offers.
inline constexpr std::int32_t kMaxEffectChannels = 64;

// Opens the default device and a context on it (at `frequency` Hz, 0 for
// the device's own rate) once; true while they exist.  A failure is logged
// once and every later call answers false until ALDeviceClose.
bool ALDeviceOpen(std::int32_t frequency = 0);
bool ALDeviceIsOpen();
// Destroys the context and closes the device; every source and buffer must
// be deleted first.  The next ALDeviceOpen opens the device anew.
void ALDeviceClose();

// The sources the device offers in all (mono and stereo), 0 when closed.
std::int32_t ALDeviceSources();
// The channels the effect thread may hold: what the device leaves beside
// the interface's sources, at most kMaxEffectChannels.
std::int32_t EffectChannelLimit();

// Gain of a volume in hundredths of a decibel: 10^(v/2000), and silence
// from -5000 down.
float VolumeToGain(std::int32_t volume);

// Places a mono source so that it sounds with the level difference of the
// pan (hundredths of a decibel, positive to the right, as a pan control
// that lowers the far side); 0 is straight ahead.
void ALSetPan(std::uint32_t source, std::int32_t pan);

}  // namespace media
