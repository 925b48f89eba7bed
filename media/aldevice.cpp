/*
 * Opens and closes the OpenAL device and its context under one lock, and turns volumes and pans in
 * hundredths of a decibel into OpenAL values. Opening also counts the sources, from which the
 * effect channel limit is worked out, and sets up the listener. Closing puts the shared state back
 * to its starting values, so a later open begins afresh.
 */
#include "media/aldevice.h"

#include "foundation/pdebug.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <mutex>

namespace media {

namespace {

std::mutex g_lock;
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
bool g_failed = false;
std::int32_t g_sources = 0;

}  // namespace

bool ALDeviceOpen(std::int32_t frequency) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_context) return true;
  if (g_failed) return false;
  // A static is initialised once, so opening again after a close adds no second exit handler.
  static const bool closes_at_exit = std::atexit([] { ALDeviceClose(); }) == 0;
  (void)closes_at_exit;
  g_device = alcOpenDevice(nullptr);
  if (!g_device) {
    g_failed = true;
    foundation::DebugLog(foundation::LOG_DX, "OpenAL: no sound device could be opened");
    return false;
  }
  const ALCint attrs[] = {ALC_FREQUENCY, frequency, 0};
  g_context = alcCreateContext(g_device, frequency > 0 ? attrs : nullptr);
  if (!g_context || !alcMakeContextCurrent(g_context)) {
    if (g_context) alcDestroyContext(g_context);
    alcCloseDevice(g_device);
    g_context = nullptr;
    g_device = nullptr;
    g_failed = true;
    foundation::DebugLog(foundation::LOG_DX, "OpenAL: no context could be made on the sound device");
    return false;
  }
  ALCint mono = 0, stereo = 0;
  alcGetIntegerv(g_device, ALC_MONO_SOURCES, 1, &mono);
  alcGetIntegerv(g_device, ALC_STEREO_SOURCES, 1, &stereo);
  g_sources = mono + stereo;
  const ALfloat zero[3] = {0, 0, 0};
  const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
  alListenerfv(AL_POSITION, zero);
  alListenerfv(AL_VELOCITY, zero);
  alListenerfv(AL_ORIENTATION, orientation);
  // No distance attenuation: where a source stands steers its pan and does not make it fainter.
  alDistanceModel(AL_NONE);
  return true;
}

bool ALDeviceIsOpen() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_context != nullptr;
}

void ALDeviceClose() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g_context);
  }
  if (g_device) alcCloseDevice(g_device);
  g_context = nullptr;
  g_device = nullptr;
  g_failed = false;
  g_sources = 0;
}

std::int32_t ALDeviceSources() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_sources;
}

std::int32_t EffectChannelLimit() {
  // 40 sources give 9 channels and 256 give 64; with the device closed, 0 - 31 is raised to 0.
  return std::clamp(ALDeviceSources() - kInterfaceSources, 0, kMaxEffectChannels);
}

float VolumeToGain(std::int32_t volume) {
  if (volume <= -5000) return 0;
  // -2000 gives 10^-1 = 0.1; a volume above 0 counts as 0, so the gain never passes 1.
  return float(std::pow(10.0, std::min(volume, 0) / 2000.0));
}

void ALSetPan(std::uint32_t source, std::int32_t pan) {
  // The far side is lowered by |pan| hundredths of a decibel: the angle of a
  // sine-cosine pan law with that ratio, over the stereo speakers' +-30
  // degrees of the mixer's pan law.
  const double far = std::pow(10.0, -std::abs(pan) / 2000.0);
  const double theta = std::atan2(1.0, far);  // pi/4 straight ahead, pi/2 hard to one side
  // Pan 0 gives far = 1 and azimuth 0; at -10000 theta is almost pi/2 and the azimuth nears -pi/6,
  // 30 degrees to the left.
  const double azimuth = (theta - M_PI / 4) * 2 / 3 * (pan < 0 ? -1 : 1);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  alSource3f(source, AL_POSITION, float(std::sin(azimuth)), 0, float(-std::cos(azimuth)));
}

}  // namespace media
