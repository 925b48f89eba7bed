/*
 * Joins decoder, texture and sound into one player per video and keeps the players in numbered
 * slots. AddVideo picks the player class; Play runs the subclass's DoPlay, then DoIdle for the
 * first picture; from then on the manager's Idle advances the players, whose DoIdle passes changed
 * pictures to Upload. Stop ends playback and hands the callback text to VideoToLua. That text may
 * call back into the manager, so a player freed during a round waits in FFreed until the round
 * ends. Without a renderer the texture work is skipped, while Picture() and the callbacks go on.
 */
#include "media/ogl_video.h"

#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/sfilehandler.h"
#include "media/avi_reader.h"
#include "media/oalsound.h"
#include "media/theora_video.h"
#include "platform/gl.h"
#include "render/ogl.h"

#include <algorithm>
#include <istream>
#include <map>

namespace media {

bool ASCII_DOUBLE = false;
TOGL_Video_Manager OGL_Video_Manager;
void (*VideoToLua)(const std::string& text) = nullptr;

namespace gl = platform::gl;

namespace {

constexpr std::int32_t kInitialTextureSide = 512;

// The map lives inside the function so that it exists on first use: RegisterVideoPlayer may run
// from another module's static initialiser before the globals here are built.
std::map<std::int32_t, TVideoPlayerFactory>& factories() {
  static std::map<std::int32_t, TVideoPlayerFactory> f;
  return f;
}

// Gives the extension with its dot, or nothing. A dot before the last backslash belongs to a
// folder: "mods.v2\clip" has its dot at 4 and its backslash at 7, so the result is empty. Only
// backslashes count, which is why AddVideo converts '/' first.
std::string lower_extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = name.substr(dot);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return e;
}

bool have_gl() { return render::Renderer != nullptr && gl::TexSubImage2D != nullptr; }

// Binds a player's texture for an upload of tightly packed rows; the
// binding and the row alignment that the drawing uses come back after it.
class TextureUpload {
 public:
  // Alignment 1 is needed because a pixel takes three bytes: a row of 5 pixels has 15 bytes, which
  // the GL default of 4 would read as 16, slanting the picture.
  explicit TextureUpload(GLuint texture)
      : bound_(render::glGetInteger(GL_TEXTURE_BINDING_2D)), alignment_(render::glGetInteger(GL_UNPACK_ALIGNMENT)) {
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  ~TextureUpload() {
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, alignment_);
    gl::BindTexture(GL_TEXTURE_2D, GLuint(bound_));
  }
  TextureUpload(const TextureUpload&) = delete;
  TextureUpload& operator=(const TextureUpload&) = delete;

 private:
  GLint bound_, alignment_;
};

// ---- Intro movies -----------------------------------------------------------------------------

// Their movie library does not exist on this system: the player stays not
// ready (without a texture), and playing it stops it at once (its callback
// runs).
class TOGL_Video_Intro final : public TOGL_Video {
 public:
  TOGL_Video_Intro(const std::string& name, bool loop) : TOGL_Video(vtIntro, name, loop) {}

 protected:
  void DoPlay() override {
    static bool told = false;
    if (!told) {
      told = true;
      foundation::DebugLog(foundation::LOG_DX, "Video: intro movies are not available on this system");
    }
    // Play set FPlaying before calling DoPlay, so this Stop gets through and runs the callback;
    // Play then finds FPlaying false and skips its DoIdle.
    Stop();
  }
};

// ---- Theora -----------------------------------------------------------------------------------

class TOGL_Video_Theora final : public TOGL_Video {
 public:
  // Counts as ready before a file is opened: DoPlay loads it and then sets FReady to the real
  // outcome. The sizes stay 0 until then.
  TOGL_Video_Theora(const std::string& name, bool loop) : TOGL_Video(vtTheora, name, loop) {
    CreateTexture();
    FReady = true;
  }
  // The base destructor can no longer reach this class's DoStop, so decoder and sound are let go
  // here, without running the callback.
  ~TOGL_Video_Theora() override { release(); }

 protected:
  void DoPlay() override {
    release();
    FVideo = VideoManager.Load(Filename());
    FReady = FVideo->FLoaded;
    if (!FReady) {
      foundation::DebugLog(foundation::LOG_DX, "Video: cannot play " + Filename());
      Stop();
      return;
    }
    FVideo->Restart();
    FVidWidth = FVideo->GetWidth();
    FVidHeight = FVideo->GetHeight();
    FVidWidthA = FVideo->GetWidthA();
    // Surplus rows are cut off: with GetHeightA 1088 and GetHeight 1080 the texture gets 1080
    // rows, and DoIdle skips the first 8 rows of the frame buffer, the bottom ones.
    FVidHeightA = std::min(FVideo->GetHeightA(), FVidHeight);
    FFrame = -1;  // the first picture is uploaded by the Idle that follows
    SizeTexture(FVidWidthA, FVidHeightA, true);
    if (FVideo->FSound >= 0) OALSoundSystem.PlaySound(FVideo->FSound);
  }

  void DoIdle(double frame_time) override {
    if (!FVideo) return;
    if (FVideo->Update(frame_time)) {
      if (!FLoop) {
        // Stop releases FVideo, so nothing below may run after it.
        Stop();
        return;
      }
      if (FVideo->FSound >= 0) {
        // Stopped first, so that the sound starts again from its beginning together with the
        // picture.
        OALSoundSystem.StopSound(FVideo->FSound);
        OALSoundSystem.PlaySound(FVideo->FSound);
      }
    }
    if (FVideo->FFrameNum == FFrame || FVideo->FDupFrame) return;
    FFrame = FVideo->FFrameNum;
    FVideo->DecodeFrame();
    const std::int32_t skip = FVideo->GetHeightA() - FVidHeightA;
    Upload(FVideo->FFrameBuffer.data() + std::size_t(skip) * std::size_t(FVidWidthA) * 3, FVidWidthA, FVidHeightA);
  }

  void DoStop() override { release(); }

  // The sound pauses with the picture, so that the two stay together.
  void DoPause() override {
    // PauseSound toggles: without the state check, a sound that is already paused would start to
    // play here.
    if (FVideo && FVideo->FSound >= 0 && OALSoundSystem.State(FVideo->FSound) == ssPlay)
      OALSoundSystem.PauseSound(FVideo->FSound);
  }
  void DoUnPause() override {
    if (FVideo && FVideo->FSound >= 0 && OALSoundSystem.State(FVideo->FSound) == ssPause)
      OALSoundSystem.PauseSound(FVideo->FSound);
  }

 private:
  // Setting FVideo to null lets Stop, DoPlay and the destructor call this repeatedly. The sound is
  // stopped first, because its id is read from the object that Free ends.
  void release() {
    if (!FVideo) return;
    if (FVideo->FSound >= 0) OALSoundSystem.StopSound(FVideo->FSound);
    FVideo->Free();
    FVideo = nullptr;
  }

  TKTE_TheoraVideo* FVideo = nullptr;
  std::int64_t FFrame = -1;
};

// ---- AVI --------------------------------------------------------------------------------------

class TOGL_Video_AVI final : public TOGL_Video {
 public:
  // The player hands itself to the reader as the tag, which the end callback casts back to stop
  // it; the object must therefore keep its address while the reader lives.
  TOGL_Video_AVI(const std::string& name, bool loop) : TOGL_Video(vtAVI, name, loop), FVideo(this) {
    CreateTexture();
    const std::string path = foundation::IsAbsoluteName(name) ? name : GetPathWithModDir(name);
    FVideo.VidInit(path, loop, [](void* tag) { static_cast<TOGL_Video_AVI*>(tag)->Stop(); }, false);
    FReady = FVideo.AVIState() != aviNoFile;
    FVidWidth = FVidWidthA = FVideo.Width();
    FVidHeight = FVidHeightA = FVideo.Height();
    if (FReady) SizeTexture(FVidWidth, FVidHeight, false);
  }

 protected:
  void DoPlay() override { FVideo.Restart(); }
  void DoStop() override { FVideo.Stop(); }
  void DoPause() override { FVideo.Pause(); }
  void DoUnPause() override { FVideo.Play(); }
  void DoIdle(double) override {
    if (!FVideo.Idle(false)) return;
    const std::vector<std::uint8_t> rgb = FVideo.GetFrameRGB();
    Upload(rgb.data(), FVideo.Width(), FVideo.Height());
  }

 private:
  TAVI FVideo;
};

// A frame-video type whose decoder is not part of this program: not ready,
// without a texture.
class TOGL_Video_None final : public TOGL_Video {
 public:
  TOGL_Video_None(std::int32_t type, const std::string& name, bool loop) : TOGL_Video(type, name, loop) {}

 protected:
  void DoPlay() override {
    foundation::DebugLog(foundation::LOG_DX, "Video: no decoder for " + Filename());
    Stop();
  }
};

}  // namespace

// ---- The player base --------------------------------------------------------------------------

TOGL_Video::TOGL_Video(std::int32_t type, std::string file_name, bool loop)
    : FLoop(loop), FType(type), FFilename(std::move(file_name)) {
  FDouble = type == vtASCII && ASCII_DOUBLE;
}

TOGL_Video::~TOGL_Video() {
  if (FTextureID != 0 && have_gl()) gl::DeleteTextures(1, &FTextureID);
}

// Called by the subclass constructors, not the base one, where the virtual WantLinearTexture would
// not reach an override. Without a renderer FTextureID stays 0, and SizeTexture and Upload then
// leave GL alone.
void TOGL_Video::CreateTexture() {
  if (!have_gl()) return;
  // Black until a picture comes: a video that does not play shows nothing.
  const std::vector<std::uint8_t> black(std::size_t(kInitialTextureSide) * kInitialTextureSide * 4, 0);
  const bool linear = WantLinearTexture();
  FTextureID = linear ? render::Renderer->CreateTextureLinear(kInitialTextureSide, kInitialTextureSide, GL_RGBA,
                                                               GL_BGRA, black.data(), false, true)
                      : render::Renderer->CreateTexture(kInitialTextureSide, kInitialTextureSide, GL_RGBA, GL_BGRA,
                                                        black.data(), false, true);
  const TextureUpload upload(FTextureID);
  render::ClampTexture(GL_TEXTURE_2D);
}

void TOGL_Video::SizeTexture(std::int32_t width, std::int32_t height, bool zeroed) {
  FPicture.assign(std::size_t(width) * std::size_t(height) * 3, 0);
  if (FTextureID == 0 || !have_gl() || width <= 0 || height <= 0) return;
  const TextureUpload upload(FTextureID);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 zeroed ? FPicture.data() : nullptr);
}

// The size must fit the one last given to SizeTexture, since TexSubImage2D cannot enlarge a
// texture.
void TOGL_Video::Upload(const std::uint8_t* bgr, std::int32_t width, std::int32_t height) {
  ++FUploads;
  FPicture.assign(bgr, bgr + std::size_t(width) * std::size_t(height) * 3);
  if (FTextureID == 0 || !have_gl()) return;
  const TextureUpload upload(FTextureID);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, bgr);
}

// The state is set before DoPlay because DoPlay may call Stop, which does nothing for a video that
// is not playing. The callback of an earlier Play is replaced without being run.
void TOGL_Video::Play(const std::string& callback) {
  FCallback = callback;
  FTime = 0;
  FPlaying = true;
  FPaused = false;
  DoPlay();
  if (FPlaying) DoIdle(0);
}

void TOGL_Video::Stop() {
  FTime = 0;
  if (!FPlaying) return;
  // Cleared before the callback runs, so a Stop from within that text returns at once and cannot
  // run it a second time.
  FPlaying = false;
  FPaused = false;
  DoStop();
  if (!FCallback.empty() && VideoToLua) VideoToLua(FCallback);
}

void TOGL_Video::Pause() {
  FPlaying = false;
  FPaused = true;
  DoPause();
}

void TOGL_Video::UnPause() {
  FPlaying = true;
  FPaused = false;
  DoUnPause();
}

void TOGL_Video::Idle(double frame_time) {
  if (!FReady || !FPlaying) return;
  FTime += frame_time;
  // A decoder error is logged and the video stays in play, so the next round tries again.
  try {
    DoIdle(frame_time);
  } catch (const std::exception& e) {
    foundation::DebugLog(foundation::LOG_DX, "Video: " + FFilename + ": " + e.what());
  }
}

// Old lines are dropped even when the file cannot be opened. The carriage returns of DOS lines are
// cut off.
bool TOGL_Video::LoadSubtitles(const std::string& file_name) {
  FSubtitles.clear();
  foundation::TKQStream s = foundation::KQ_FileLoader(file_name, false);
  if (!s) return false;
  std::string line;
  while (std::getline(*s, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    FSubtitles.push_back(line);
  }
  return true;
}

// PakExeDir is joined without a separator, so it has to end in one. The fallback path is returned
// without a test that the file exists.
std::string GetPathWithModDir(const std::string& file_name) {
  if (foundation::UseMod) {
    const std::string in_mod = foundation::PakExeDir + "mods\\" + foundation::ModDir + "\\" + file_name;
    if (foundation::FileExistsOnDisk(in_mod)) return in_mod;
  }
  return foundation::PakExeDir + file_name;
}

void RegisterVideoPlayer(std::int32_t type, TVideoPlayerFactory factory) { factories()[type] = std::move(factory); }

// ---- The manager ------------------------------------------------------------------------------

TOGL_Video_Manager::~TOGL_Video_Manager() { Clear(); }

// A known extension outranks the type number: type 0 with "intro.avi" makes an AVI player.
TOGL_Video* TOGL_Video_Manager::AddVideo(std::int32_t type, const std::string& file_name, bool loop) {
  std::string name = file_name;
  std::replace(name.begin(), name.end(), '/', '\\');
  const std::string ext = lower_extension(name);
  if (ext == ".avi") type = vtAVI;
  else if (ext == ".ogv") type = vtTheora;
  else if (ext == ".rlx") type = vtRilx;
  else if (ext == ".frm") type = vtASCII;
  std::unique_ptr<TOGL_Video> v;
  switch (type) {
    case vtIntro:
      v = std::make_unique<TOGL_Video_Intro>(name, loop);
      break;
    case vtTheora:
      v = std::make_unique<TOGL_Video_Theora>(name, loop);
      break;
    case vtAVI:
      v = std::make_unique<TOGL_Video_AVI>(name, loop);
      break;
    case vtRilx:
    case vtASCII: {
      const auto f = factories().find(type);
      v = f != factories().end() ? f->second(name, loop) : nullptr;
      if (!v) v = std::make_unique<TOGL_Video_None>(type, name, loop);
      break;
    }
    default:
      return nullptr;
  }
  // Slots [A, empty, C] give the new player ID 1; without a gap the list grows and the ID is its
  // old size.
  auto free_slot = std::find(FList.begin(), FList.end(), nullptr);
  if (free_slot == FList.end()) free_slot = FList.insert(FList.end(), nullptr);
  v->ID = std::int32_t(free_slot - FList.begin());
  *free_slot = std::move(v);
  return free_slot->get();
}

void TOGL_Video_Manager::PlayVideo(std::int32_t id) {
  // UnPause and not Play: position and callback stay as they are.
  if (TOGL_Video* v = Video(id)) v->UnPause();
}

void TOGL_Video_Manager::PauseVideo(std::int32_t id) {
  if (TOGL_Video* v = Video(id)) v->Pause();
}

void TOGL_Video_Manager::StopVideo(std::int32_t id, bool free) {
  if (!Video(id)) return;
  std::unique_ptr<TOGL_Video> v;
  // The slot is emptied before Stop runs the callback, so an AddVideo in that text may already
  // reuse it.
  if (free) v = std::move(FList[std::size_t(id)]);
  (free ? v.get() : FList[std::size_t(id)].get())->Stop();
  // Freed from its own callback while it advances: it goes after the round.
  if (v && FIdling > 0) FFreed.push_back(std::move(v));
}

void TOGL_Video_Manager::Idle(double frame_time) {
  // A callback may free players (or add them): each slot is looked up anew.
  ++FIdling;
  // An index and not an iterator, since an AddVideo in a callback may reallocate FList. A player
  // added behind the current slot is still advanced in this round.
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i]) FList[i]->Idle(frame_time);
  // A count and not a flag: when a callback starts a round of its own, the inner round must not
  // destroy players the outer one is still running.
  if (--FIdling == 0) FFreed.clear();
}

TOGL_Video* TOGL_Video_Manager::Video(std::int32_t id) const {
  return id >= 0 && std::size_t(id) < FList.size() ? FList[std::size_t(id)].get() : nullptr;
}

// Destroys the players without Stop, so no callback text runs.
void TOGL_Video_Manager::Clear() { FList.clear(); }

std::size_t TOGL_Video_Manager::Count() const {
  return std::size_t(std::count_if(FList.begin(), FList.end(), [](const auto& v) { return v != nullptr; }));
}

// No text-art decoder is part of this program yet, so there are no frames.
std::int32_t ExportASCIIFrames(const TOGL_Video&, const std::string&, bool) { return 0; }

}  // namespace media
