#include "media/oalsound.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>

namespace media {

TOALSoundSystem OALSoundSystem;

namespace {

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
  return v;
}

std::uint64_t le64(const std::string& b, std::size_t at) {
  return std::uint64_t(le(b, at, 4)) | (std::uint64_t(le(b, at + 4, 4)) << 32);
}

std::string read_all(std::istream& s) { return std::string(std::istreambuf_iterator<char>(s), {}); }

}  // namespace

double WavLength(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
  std::uint32_t byte_rate = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return -1;
      byte_rate = le(b, body + 8, 4);
    } else if (id == "data") {
      if (byte_rate == 0) return -1;
      // A data chunk cut short plays the bytes that are there.
      const std::size_t have = std::min<std::size_t>(size, b.size() - body);
      return double(have) / byte_rate;
    }
    if (size > b.size() - body) return -1;
    at = body + size + (size & 1);
  }
  return -1;
}

// An Ogg page: "OggS", version 0, flags, granule (8), serial, sequence, CRC,
// segment count n, n segment sizes, then the segments.
double OggVorbisLength(const std::string& b) {
  std::size_t at = 0;
  std::uint32_t rate = 0;
  std::uint64_t granule = 0;
  bool first = true;
  while (at < b.size()) {
    if (at + 27 > b.size() || b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0) return -1;
    const std::size_t nseg = std::uint8_t(b[at + 26]);
    if (at + 27 + nseg > b.size()) return -1;
    std::size_t body = 0;
    for (std::size_t i = 0; i < nseg; ++i) body += std::uint8_t(b[at + 27 + i]);
    const std::size_t data = at + 27 + nseg;
    if (data + body > b.size()) return -1;
    if (first) {
      // The identification header: 1 "vorbis", version, channels, rate.
      if (body < 16 || b[data] != 1 || b.compare(data + 1, 6, "vorbis") != 0) return -1;
      rate = le(b, data + 12, 4);
      if (rate == 0 || b[data + 11] == 0) return -1;
      first = false;
    }
    const std::uint64_t g = le64(b, at + 6);
    if (g != ~std::uint64_t(0)) granule = g;
    at = data + body;
  }
  if (first) return -1;
  return double(granule) / rate;
}

TOALSoundSystem::TOALSoundSystem() {
  Clock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
}

std::int32_t TOALSoundSystem::Add(double length, bool loop, std::int32_t volume_class) {
  if (length < 0) return -1;
  const std::int32_t id = FNext++;
  FSounds[id] = Sound{length, loop, volume_class, false, 0};
  return id;
}

std::int32_t TOALSoundSystem::LoadWavStream(std::istream& stream, bool loop, std::int32_t volume_class) {
  return Add(WavLength(read_all(stream)), loop, volume_class);
}

std::int32_t TOALSoundSystem::LoadOGGStream(std::istream& stream, bool loop, bool, std::int32_t volume_class) {
  return Add(OggVorbisLength(read_all(stream)), loop, volume_class);
}

void TOALSoundSystem::PlaySound(std::int32_t id) {
  auto it = FSounds.find(id);
  if (it == FSounds.end()) return;
  Sound& s = it->second;
  s.start = Clock() - (s.paused_at >= 0 ? s.paused_at : 0);
  s.started = true;
  s.paused_at = -1;
}

void TOALSoundSystem::PauseSound(std::int32_t id) {
  auto it = FSounds.find(id);
  if (it == FSounds.end() || !SoundPlaying(id)) return;
  it->second.paused_at = Clock() - it->second.start;
  it->second.started = false;
}

void TOALSoundSystem::StopSound(std::int32_t id) {
  auto it = FSounds.find(id);
  if (it == FSounds.end()) return;
  it->second.started = false;
  it->second.paused_at = -1;
}

bool TOALSoundSystem::SoundPlaying(std::int32_t id) const {
  auto it = FSounds.find(id);
  if (it == FSounds.end() || !it->second.started) return false;
  return it->second.loop || Clock() - it->second.start < it->second.length;
}

void TOALSoundSystem::FreeSound(std::int32_t id) { FSounds.erase(id); }

double TOALSoundSystem::Length(std::int32_t id) const {
  auto it = FSounds.find(id);
  return it == FSounds.end() ? -1 : it->second.length;
}

}  // namespace media
