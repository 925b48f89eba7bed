// AVI videos (module SAVIUnit2): the system's own RIFF/AVI reader.
//
// ParseAVI reads the file's first video stream of uncompressed frames
// (24 or 32 bits a pixel, either row order) and its first audio stream of
// PCM samples (8 or 16 bits); every chunk size is checked against the
// bytes present.  TAVI plays what it parsed: its own clock picks the frame
// due, its audio is one sound of OALSoundSystem, and at the end it stops
// (calling the end notification) or, looping, starts again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace media {

struct TAVIFile {
  std::int32_t width = 0, height = 0;  // height > 0
  std::int32_t bits = 0;               // 24 or 32
  bool top_down = false;
  std::uint32_t rate = 0, scale = 0, length = 0;
  // The frames' pixel bytes in the file: offset and size.
  std::vector<std::pair<std::size_t, std::size_t>> frames;
  std::int32_t channels = 0, sample_bits = 0, sample_rate = 0;  // channels 0: no audio
  std::string audio;
};

// False with the fault when the bytes hold no playable AVI video.
bool ParseAVI(const std::string& bytes, TAVIFile& out, std::string& fault);

// Seconds of the clocks of the AVI readers; steady time unless a test sets it.
extern std::function<double()> AVIClock;

class TSimpleTimer {
 public:
  TSimpleTimer() { Refresh(); }
  void Refresh();
  double FFrameTime = 0;

 private:
  double FLastTime = 0;
};

enum TAVI_State : std::uint8_t { aviStopped = 0, aviPlaying = 1, aviPaused = 2, aviNoFile = 3 };

class TAVI {
 public:
  using TOnFinish = std::function<void(void* tag)>;
  explicit TAVI(void* tag) : FTag(tag) {}
  ~TAVI();
  TAVI(const TAVI&) = delete;
  TAVI& operator=(const TAVI&) = delete;

  // Opens a file on disk (a game path; its extension becomes ".avi").
  void VidInit(const std::string& file_name, bool loop, TOnFinish on_finish, bool double_height);
  void VidFree();
  void Play();
  void Pause();
  void Stop();
  void Restart();
  // True when a new picture is in the bitmap.
  bool Idle(bool force);
  bool GetFrame(bool force);
  // The picture, bottom row first, blue, green, red.
  std::vector<std::uint8_t> GetFrameRGB() const;

  TAVI_State AVIState() const { return FAVIState; }
  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  std::int32_t FrameCount() const { return FFrameCount; }
  std::int32_t CurrentFrame() const { return FCurrFrame; }
  const std::string& Filename() const { return FFilename; }
  std::int32_t Sound() const { return FSound; }

  bool FDoubleHeight = false;
  bool FBlackLines = false;
  std::int8_t FBrightness = 0;

 private:
  void Notify();

  void* FTag;
  TOnFinish FOnFinish;
  std::string FFilename;
  std::string FBytes;
  TAVIFile FFile;
  std::vector<std::uint8_t> FBMP;  // top row first, 3 bytes a pixel
  TAVI_State FAVIState = aviNoFile;
  double FFPS = 0;
  std::int32_t FCurrFrame = 0, FLastFrame = -1, FFrameCount = 0;
  double FCurrentTime = 0;
  bool FLoop = false;
  TSimpleTimer FTimer;
  std::int32_t FWidth = 0, FHeight = 0;
  std::int32_t FSound = -1;
};

}  // namespace media
