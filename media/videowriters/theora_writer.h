// Writes Ogg Theora videos with an optional Vorbis track (libtheora's
// encoder, libvorbisenc), for the tests and the content generators.
//
// Frames come as red, green, blue bytes, top row first, and are coded 4:2:0
// with the studio-range colours the player's tables decode.  The pages of
// both streams are interleaved by time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace media::videowriters {

struct TTheoraFormat {
  std::int32_t width = 0, height = 0;  // multiples of 16
  std::int32_t fps_numerator = 16, fps_denominator = 1;
  std::int32_t quality = 48;           // 0..63
  std::int32_t audio_rate = 0;         // 0: no sound track
  std::int32_t audio_channels = 1;
};

class TTheoraWriter {
 public:
  explicit TTheoraWriter(const TTheoraFormat& format);
  ~TTheoraWriter();
  TTheoraWriter(const TTheoraWriter&) = delete;
  TTheoraWriter& operator=(const TTheoraWriter&) = delete;

  // One frame, followed by `duplicates` packets that repeat it.
  void AddFrame(const std::uint8_t* rgb, std::int32_t duplicates = 0);
  // Interleaved signed 16-bit samples (frames x channels).
  void AddAudio(const std::int16_t* samples, std::size_t frames);
  // The whole file.
  std::string Finish();

 private:
  struct State;
  std::unique_ptr<State> FState;
};

// Y'CbCr (studio range) of a colour.
void RGBToYCbCr(int r, int g, int b, int& y, int& cb, int& cr);

}  // namespace media::videowriters
