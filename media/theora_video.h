// Ogg Theora videos (module KTE_TheoraVideo).
//
// TKTE_TheoraVideo reads the whole file into memory and decodes it with
// libogg and libtheora.  Its player advances the clock with Update; the
// decoder then decodes the packets that are due, skipping late frames, and
// counts them in FFrameNum (the frame count comes from the packets, not
// from granule positions).  DecodeFrame converts the last decoded frame into
// FFrameBuffer: blue, green, red bytes, bottom row first, through the
// colour tables of YRGBDecode.  The file's Vorbis track, when it has one,
// is loaded whole into OALSoundSystem as FSound.
//
// Decoders count references; VideoManager registers every loaded one and
// hands out a registered decoder again by its name.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace media {

// Y'CbCr to 8-bit channels: R[Y][Cr], G[Y][Cr][Cb], B[Y][Cb].
struct TYRGBDecode {
  std::vector<std::uint8_t> R, G, B;
  std::uint8_t r(int y, int cr) const { return R[std::size_t(y << 8 | cr)]; }
  std::uint8_t g(int y, int cr, int cb) const { return G[std::size_t(y << 16 | cr << 8 | cb)]; }
  std::uint8_t b(int y, int cb) const { return B[std::size_t(y << 8 | cb)]; }
};
// The tables, built on first use.
const TYRGBDecode& YRGBDecode();

class TKTE_TheoraVideo {
 public:
  // Opens a decoder on the stream's bytes; without a stream it stays not loaded.
  TKTE_TheoraVideo(const std::string& name, std::istream* stream);
  // Reads the file through the data-file loader (archives, then disk).
  explicit TKTE_TheoraVideo(const std::string& file_name);
  ~TKTE_TheoraVideo();
  TKTE_TheoraVideo(const TKTE_TheoraVideo&) = delete;
  TKTE_TheoraVideo& operator=(const TKTE_TheoraVideo&) = delete;

  // Advances the clock and decodes what is due; true when the end was
  // reached (the decoder has then rewound and decoded its first frame).
  bool Update(double frame_time);
  // Converts the last decoded frame into FFrameBuffer (not a duplicate).
  void DecodeFrame();
  void Restart();

  std::int32_t GetWidth() const;
  std::int32_t GetHeight() const;
  std::int32_t GetWidthA() const;
  std::int32_t GetHeightA() const;
  double FPS() const { return FVideoFPS; }

  // One reference more.
  void AddRef() { ++FRefCount; }
  // One reference less; the decoder is destroyed at none left or forced.
  void Free(bool force = false);

  std::string FName;
  bool FLoaded = false;
  std::int64_t FFrameNum = -1;
  bool FDupFrame = false;
  std::vector<std::uint8_t> FFrameBuffer;
  std::int32_t FSound = -1;
  // Frames decoded, late ones counted too (tests).
  std::int64_t FDecoded = 0;

 private:
  struct State;
  bool Open();
  bool DecodingStep();
  // Feeds the next 4096 bytes to the sync state; false at the end.
  bool ReadBlock();
  void Convert420();
  void Convert444();

  std::unique_ptr<State> FState;
  std::string FBytes;
  std::size_t FPos = 0;
  double FVideoTime = 0, FVideoFPS = 0, FVideoFrameTime = 0, FVideoNextFrameTime = 0;
  bool FInitialFrame = true;
  std::int32_t FRefCount = 1;
  bool FRegistered = false;
};

class TKTE_TheoraVideoManager {
 public:
  ~TKTE_TheoraVideoManager();
  // A registered decoder of that name with one more reference, or a new one
  // from the name with its extension changed to ".ogv".
  TKTE_TheoraVideo* Load(const std::string& name);
  TKTE_TheoraVideo* GetVideo(const std::string& name, bool add_ref);
  void RegisterVideo(TKTE_TheoraVideo* video);
  void UnRegisterVideo(TKTE_TheoraVideo* video);
  std::size_t Count() const { return FVideos.size(); }
  // The key a name is registered under.
  static std::string KeyOf(const std::string& name);

 private:
  std::vector<TKTE_TheoraVideo*> FVideos;
};

extern TKTE_TheoraVideoManager VideoManager;

}  // namespace media
