// Video players of the cut scenes and the interface (module OGL_Video).
//
// The manager creates a player per file, chosen by type number and file
// extension (".avi" 2, ".ogv" 1, ".rlx" 3, ".frm" 4), keeps it in a slot
// (the lowest free one is reused) and frees it on request.  A player shows
// its pictures in a texture that the caller binds to a GUI element.
//
// No picture decoder is built in this program yet: every player opens as
// not ready, and starting it stops it again at once, so a caller that waits
// for the video to end goes on in the next frame.  Subtitles of frame and
// Rilx videos are read as their text lines all the same.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace media {

// When set, the next frame video is drawn at double size.
extern bool ASCII_DOUBLE;

enum TOGL_VideoType : std::int32_t {
  vtIntro = 0,
  vtTheora = 1,
  vtAVI = 2,
  vtRilx = 3,
  vtASCII = 4,
};

class TOGL_Video {
 public:
  TOGL_Video(std::int32_t type, std::string file_name, bool loop);

  // Starts from the beginning; the callback text runs when the video stops.
  void Play(const std::string& callback = {});
  // Stops a playing video and hands its callback to the Lua host.
  void Stop();
  // A playing video holds its picture; Resume goes on from there.
  void Pause();
  void Resume();
  bool Playing() const { return FPlaying; }
  bool Paused() const { return FPaused; }

  // Frame and Rilx videos: reads the subtitle file (its text lines); false
  // when it cannot be opened.
  bool LoadSubtitles(const std::string& file_name);

  std::int32_t Type() const { return FType; }
  // Whether a decoder opened the file.
  bool Ready() const { return FReady; }
  const std::string& Filename() const { return FFilename; }
  const std::vector<std::string>& Subtitles() const { return FSubtitles; }
  bool DoubleSize() const { return FDouble; }
  // Whether the video starts again at its end.
  bool Loop() const { return FLoop; }

  std::int32_t ID = -1;                // manager slot
  std::uint32_t FTextureID = 0;        // none while no picture was made
  std::int32_t FVidWidth = 0, FVidHeight = 0;    // allocated texture size
  std::int32_t FVidWidthA = 0, FVidHeightA = 0;  // picture inside it
  std::string FCallback;

 private:
  std::int32_t FType;
  std::string FFilename;
  bool FLoop;
  bool FReady = false;
  bool FPlaying = false;
  bool FPaused = false;
  bool FDouble = false;
  std::vector<std::string> FSubtitles;
};

class TOGL_Video_Manager {
 public:
  // The player for the file, in a slot; nullptr for an unknown type.
  TOGL_Video* AddVideo(std::int32_t type, const std::string& file_name, bool loop);
  // Stops the slot's player; with `free` the slot is emptied and the player freed.
  void StopVideo(std::int32_t id, bool free);
  TOGL_Video* Video(std::int32_t id) const;
  // Frees every player.
  void Clear();
  // Slots in use.
  std::size_t Count() const;

 private:
  std::vector<std::unique_ptr<TOGL_Video>> FList;
};

extern TOGL_Video_Manager OGL_Video_Manager;

// Writes the frames of a text-picture video into the folder (with
// `numbered`, one file per frame numbered from 0); the number written.
// Without a decoder nothing is written.
std::int32_t ExportASCIIFrames(const TOGL_Video& video, const std::string& folder, bool numbered);

// Where a stopped video's callback text goes (the front-end's Lua host);
// none drops it.
extern void (*VideoToLua)(const std::string& text);

}  // namespace media
