// Writes uncompressed AVI videos (24 or 32-bit frames, optional PCM sound)
// for the tests and the content generators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media::videowriters {

struct TAVIFormat {
  std::int32_t width = 0, height = 0;
  std::uint32_t rate = 10, scale = 1;  // frames a second = rate / scale
  std::int32_t bits = 24;              // 24 or 32
  bool top_down = false;               // rows stored top row first (negative height)
  std::int32_t audio_channels = 0;     // 0: no sound
  std::int32_t audio_bits = 16, audio_rate = 22050;
  std::uint32_t length = 0;            // frames named in the header; 0: as written
};

class TAVIWriter {
 public:
  explicit TAVIWriter(const TAVIFormat& format) : FFormat(format) {}
  // One frame: blue, green, red bytes, top row first.
  void AddFrame(const std::uint8_t* bgr);
  void AddAudio(const std::string& pcm) { FAudio += pcm; }
  std::string Finish() const;

 private:
  TAVIFormat FFormat;
  std::vector<std::string> FFrames;
  std::string FAudio;
};

}  // namespace media::videowriters
