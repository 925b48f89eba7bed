// Frame videos with subtitles (module SBrennVideo).
//
// The game's own video formats, Rilx (.rlx, media/srilx.h) and text art
// (.frm, media/sascii.h), are decoded by subclasses of TBrennVideo.  The
// base holds the frame clock and the timed subtitles:
//
//   Idle(T)   FTime += T; every 0.04 s of it is one frame (25 a second).
//             Past the last frame the video stays on it and is finished.
//             When the clock's frame differs from the drawn one the frame
//             is drawn and the subtitle of that frame is sent.
//
// Subtitles come from a UTF-16 ".wri" file of the archive layers, one entry
// a line, "start,end:text" in frames; other lines are skipped.  An entry
// shows while start <= frame < end; of overlapping entries the first in the
// file wins.  The interface hears of them as Lua text:
//
//   FROMKQ_VIDEO_SUBTITLE([[text]]);   every new frame an entry covers
//   FROMKQ_VIDEO_SUBTITLE();           when the entry ends, and on loading
//
// What a player needs of a decoder (the player wires the rest):
//   open      OpenFrameVideo(file) (or TRilx / TASCII over the bytes) -> Ready()
//   advance   Idle(seconds) -> true when a new picture was drawn
//   picture   GetRGB(): Width() x Height() pixels of blue, green, red,
//             bottom row first; FrameRGBA() the same as RGBA, top row first
//   subtitles OnLua receives each FROMKQ_VIDEO_SUBTITLE text
//
// Videos also come from mods, so every reader checks what a file claims
// against its size and the picture: a damaged file is "not ready", a bad
// entry of a frame is skipped and a frame larger than the picture clipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace media {

struct TSubtitleItem {
  std::int32_t FrameStart = 0;
  std::int32_t FrameEnd = 0;
  std::u16string SubTitle;
};

// The entries of a subtitle file's lines (see above), in file order.
std::vector<TSubtitleItem> ParseSubtitles(const std::vector<std::u16string>& lines);

// Largest picture side a frame video may have, in pixels; a file that
// claims more is not ready.
inline constexpr std::int32_t kMaxFrameVideoSide = 4096;

class TBrennVideo {
 public:
  virtual ~TBrennVideo() = default;

  // Applies the frames up to `frame` (from the last drawn one on) and makes
  // the 24-bit picture.
  virtual void DrawFrame(std::int32_t frame) = 0;
  // The 24-bit picture (see above); nullptr while not ready.
  virtual const std::uint8_t* GetRGB() const = 0;
  // Advances the clock by `frame_time` seconds; true when a new picture was drawn.
  virtual bool Idle(double frame_time);
  // Rewinds and plays again.
  virtual void Restart();
  // Rewinds; the picture stays until the next frame is drawn.
  virtual void Stop();

  // Reads the subtitle file once (a later call with entries loaded does
  // nothing) and clears the interface's subtitle.  A missing or unreadable
  // file gives no entries.
  void LoadSubtitles(const std::string& file_name);
  // The entries from lines already read (as LoadSubtitles does after reading).
  void SetSubtitles(std::vector<TSubtitleItem> items);
  // Sends the subtitle of the clock's frame (see above).
  void SetSubtitle();

  bool Ready() const { return FReady; }
  bool Finished() const { return FFinished; }
  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  std::int32_t Frame() const { return FFrame; }
  std::int32_t LastFrame() const { return FLastFrame; }
  virtual std::int32_t FrameCount() const = 0;
  const std::vector<TSubtitleItem>& Subtitles() const { return FSubtitles; }
  const std::u16string& SubtitleText() const { return FLastSubtitleText; }
  // Why the file is not ready ("<file>: <fault>"), empty when it is.
  const std::string& Error() const { return FError; }
  // The picture as RGBA, top row first (empty while not ready).
  std::vector<std::uint8_t> FrameRGBA() const;

  // Receives the FROMKQ_VIDEO_SUBTITLE texts; none drops them.
  std::function<void(const std::string&)> OnLua;

 protected:
  void ToLua(const std::string& text) const {
    if (OnLua) OnLua(text);
  }
  // Steps the clock; true when the clock's frame is not the drawn one (a
  // video that is not ready never advances).
  bool Tick(double frame_time);
  // Records the fault (and logs it); the video stays not ready.
  void Fail(const std::string& file_name, const std::string& fault);

  std::vector<TSubtitleItem> FSubtitles;
  std::int32_t FWidth = 0, FHeight = 0;
  bool FReady = false;
  std::int32_t FFrame = 0;
  std::int32_t FLastFrame = -1;
  std::int32_t FLastSubtitle = -1;
  std::u16string FLastSubtitleText;
  double FTime = 0;
  bool FFinished = false;
  std::string FError;
};

// The decoder for a ".rlx" or ".frm" file of the archive layers (by its
// extension, case ignored); nullptr for another extension or a file that
// cannot be opened.  The decoder may be not ready.  A text-art video is
// drawn at double resolution with `ascii_double`.
std::unique_ptr<TBrennVideo> OpenFrameVideo(const std::string& file_name, bool ascii_double = false);

// The whole stream's bytes (for the readers, which work on memory).
std::vector<std::uint8_t> ReadAllBytes(std::istream& stream);

}  // namespace media
