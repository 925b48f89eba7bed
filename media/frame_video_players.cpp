/*
 * Shows decoder-driven videos through textures. One class serves both video types: its constructor
 * opens the decoder and creates a texture only if that is ready, and each idle step advances the
 * decoder and copies up a picture when there is a new one. ExportASCIIFrames takes a separate
 * path, decoding the file afresh from its name, so a running player keeps its position.
 */
#include "media/frame_video_players.h"

#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "foundation/sfilehandler.h"
#include "foundation/text.h"
#include "media/ogl_video.h"
#include "media/sascii.h"
#include "media/sbrennvideo.h"

#include <memory>

namespace media {

namespace {

class TOGL_Video_Frames final : public TOGL_Video {
 public:
  // A file that cannot be played gets no texture: its element shows nothing.
  TOGL_Video_Frames(std::int32_t type, const std::string& name, bool loop) : TOGL_Video(type, name, loop) {
    FVideo = OpenFrameVideo(name, DoubleSize());
    // A decoder can exist and still not be ready, so this flag is kept apart from the null test;
    // DoPlay goes by it.
    FReady = FVideo && FVideo->Ready();
    if (!FReady) {
      foundation::DebugLog(foundation::LOG_DX,
                           "Video: cannot play " + (FVideo ? FVideo->Error() : name + ": no such file"));
      return;
    }
    FVideo->OnLua = [](const std::string& text) {
      if (VideoToLua) VideoToLua(text);
    };
    CreateTexture();
    FVidWidth = FVidWidthA = FVideo->Width();
    FVidHeight = FVidHeightA = FVideo->Height();
    SizeTexture(FVidWidth, FVidHeight, true);
  }

  // True means at least one subtitle came out, so a file without usable lines counts as a failure.
  bool LoadSubtitles(const std::string& file_name) override {
    if (!FVideo) return false;
    FVideo->LoadSubtitles(file_name);
    FSubtitles.clear();
    for (const TSubtitleItem& s : FVideo->Subtitles()) FSubtitles.push_back(foundation::utf16_to_utf8(s.SubTitle));
    return !FSubtitles.empty();
  }

 protected:
  // A file that cannot be played stops at once (its callback runs).
  void DoPlay() override {
    if (!FReady) return Stop();
    FVideo->Restart();
  }
  void DoStop() override {
    if (FVideo) FVideo->Stop();
  }
  void DoIdle(double frame_time) override {
    if (!FVideo) return;
    if (FVideo->Idle(frame_time)) upload();
    // Asked only after the upload, so the last picture reaches the texture before the video stops
    // or wraps.
    if (!FVideo->Finished()) return;
    if (!FLoop) return Stop();
    FVideo->Restart();  // frame 0 at once, the clock going on from there
    if (FVideo->Idle(0)) upload();
  }
  bool WantLinearTexture() const override { return Type() != vtASCII; }

 private:
  void upload() { Upload(FVideo->GetRGB(), FVideo->Width(), FVideo->Height()); }

  std::unique_ptr<TBrennVideo> FVideo;
};

}  // namespace

void RegisterFrameVideoPlayers() {
  // The type is captured by value because the loop variable is gone by the time the manager calls
  // the factory.
  for (std::int32_t type : {vtRilx, vtASCII})
    RegisterVideoPlayer(type, [type](const std::string& name, bool loop) -> std::unique_ptr<TOGL_Video> {
      return std::make_unique<TOGL_Video_Frames>(type, name, loop);
    });
}

// Gives 0 both when the file does not open, silently, and when it does not decode, with a log
// line.
std::int32_t ExportASCIIFrames(const TOGL_Video& video, const std::string& folder, bool glow) {
  foundation::TKQStream s = foundation::KQ_FileLoader(video.Filename(), false);
  if (!s) return 0;
  TASCII art(ReadAllBytes(*s), video.Filename(), video.DoubleSize());
  if (!art.Ready()) {
    foundation::DebugLog(foundation::LOG_DX, "Video export: " + art.Error());
    return 0;
  }
  const std::string dir = foundation::IsAbsoluteName(folder) ? folder : foundation::PakExeDir + folder;
  return art.DoExport(foundation::PakHostPath(dir), glow);
}

}  // namespace media
