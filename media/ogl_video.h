// Video players of the cut scenes and the interface (module OGL_Video).
//
// The manager creates a player per file, chosen by type number and file
// extension (".avi" 2, ".ogv" 1, ".rlx" 3, ".frm" 4), keeps it in a slot
// (the lowest free one is reused), advances every player once per frame
// (Idle, from the front-end's frame routine) and frees players on request.
// A player decodes its format and uploads each changed picture into its own
// texture (when a renderer exists), which the caller binds to a GUI element;
// the last uploaded picture is also kept in Picture().
//
// Players: 0 intro movies (their movie library does not exist on this
// system: such a player reports itself not ready and stops at once),
// 1 Ogg Theora with its Vorbis sound (media/theora_video.h), 2 AVI
// (media/avi_reader.h), 3 Rilx and 4 text-art frame videos.  The frame-video
// players come from the module that decodes them: it registers a factory
// for its type (RegisterVideoPlayer); a type without one gets a player that
// is not ready.
//
// When a video stops, its player hands its callback text to VideoToLua.
#pragma once

#include <cstdint>
#include <functional>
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
  virtual ~TOGL_Video();
  TOGL_Video(const TOGL_Video&) = delete;
  TOGL_Video& operator=(const TOGL_Video&) = delete;

  // Starts from the beginning and uploads the first picture; the callback
  // text runs when the video stops.
  void Play(const std::string& callback = {});
  // Stops a playing video and hands its callback to the Lua host.
  void Stop();
  // A paused video holds its picture; UnPause goes on from there.
  void Pause();
  void UnPause();
  void Resume() { UnPause(); }
  // Advances a ready, playing video by the frame time (seconds); errors of
  // the decoder are dropped.
  void Idle(double frame_time);
  bool Playing() const { return FPlaying; }
  bool Paused() const { return FPaused; }

  // Frame and Rilx videos: reads the subtitle file (its text lines); false
  // when it cannot be opened.
  virtual bool LoadSubtitles(const std::string& file_name);

  std::int32_t Type() const { return FType; }
  // Whether a decoder opened the file.
  bool Ready() const { return FReady; }
  const std::string& Filename() const { return FFilename; }
  const std::vector<std::string>& Subtitles() const { return FSubtitles; }
  bool DoubleSize() const { return FDouble; }
  // Whether the video starts again at its end.
  bool Loop() const { return FLoop; }
  // Seconds played since the start.
  double Time() const { return FTime; }
  // The last uploaded picture: FVidWidthA x FVidHeightA pixels of blue,
  // green, red, bottom row first; and how many uploads there were.
  const std::vector<std::uint8_t>& Picture() const { return FPicture; }
  std::int64_t Uploads() const { return FUploads; }

  std::int32_t ID = -1;                // manager slot
  std::uint32_t FTextureID = 0;        // 0 without a renderer
  std::int32_t FVidWidth = 0, FVidHeight = 0;    // allocated texture size
  std::int32_t FVidWidthA = 0, FVidHeightA = 0;  // picture inside it
  std::string FCallback;

 protected:
  virtual void DoPlay() {}
  virtual void DoStop() {}
  virtual void DoPause() {}
  virtual void DoUnPause() {}
  virtual void DoIdle(double) {}
  virtual bool WantLinearTexture() const { return true; }
  // Re-specifies the texture as width x height, internal format and
  // format GL_RGB, optionally zero-filled.
  void SizeTexture(std::int32_t width, std::int32_t height, bool zeroed);
  // Uploads width x height pixels (blue, green, red, bottom row first) at
  // the texture's corner.
  void Upload(const std::uint8_t* bgr, std::int32_t width, std::int32_t height);
  // Makes the texture; the subclass constructors call it first.
  void CreateTexture();

  bool FReady = false;
  bool FLoop;
  std::vector<std::string> FSubtitles;

 private:
  std::int32_t FType;
  std::string FFilename;
  bool FPlaying = false;
  bool FPaused = false;
  bool FDouble = false;
  double FTime = 0;
  std::vector<std::uint8_t> FPicture;
  std::int64_t FUploads = 0;
};

// A relative file name in the active mod's folder when the file is there,
// else beside the program (game paths).
std::string GetPathWithModDir(const std::string& file_name);

// Makes the player of a frame-video type (vtRilx, vtASCII).
using TVideoPlayerFactory = std::function<std::unique_ptr<TOGL_Video>(const std::string& file_name, bool loop)>;
void RegisterVideoPlayer(std::int32_t type, TVideoPlayerFactory factory);

class TOGL_Video_Manager {
 public:
  ~TOGL_Video_Manager();
  // The player for the file, in a slot; nullptr for an unknown type.  Not started.
  TOGL_Video* AddVideo(std::int32_t type, const std::string& file_name, bool loop);
  // UnPause / Pause of the slot's player; nothing for an empty slot.
  void PlayVideo(std::int32_t id);
  void PauseVideo(std::int32_t id);
  // Stops the slot's player; with `free` the slot is emptied and the player freed.
  void StopVideo(std::int32_t id, bool free);
  // Advances every player by the frame time (seconds).
  void Idle(double frame_time);
  TOGL_Video* Video(std::int32_t id) const;
  // Frees every player.
  void Clear();
  // Slots in use.
  std::size_t Count() const;

 private:
  std::vector<std::unique_ptr<TOGL_Video>> FList;
  std::vector<std::unique_ptr<TOGL_Video>> FFreed;
  std::int32_t FIdling = 0;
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
