#include "content/videogen/videogen.h"

#include "media/frame_video_writer.h"

#include <algorithm>

namespace videogen {

namespace {

// The intro's picture at 25 frames a second: frame k shows the frame the
// 16-frame clock has reached.
int intro_frame_at(int k) { return std::min(kIntroFrames - 1, k * kIntroFps / 25); }

std::string bytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

}  // namespace

std::vector<FrameVideoFile> IntroFrameVideos() {
  const int frames = kIntroFrames * 25 / kIntroFps;
  std::vector<std::vector<std::uint8_t>> small;  // one picture a 16-frame step
  for (int n = 0; n < kIntroFrames; ++n) small.push_back(RenderIntroFrame(n, kFrameVideoWidth, kFrameVideoHeight));

  std::vector<std::vector<std::uint8_t>> rgb;
  for (int k = 0; k < frames; ++k) rgb.push_back(small[std::size_t(intro_frame_at(k))]);
  const std::vector<std::uint8_t> rilx = media::WriteRilxVideo(rgb, kFrameVideoWidth, kFrameVideoHeight);

  // The text art in the project's glyph font, matched once a step (the
  // brightness of a cell weighs its three colours alike).
  media::ResetASCIIFont();
  const std::vector<std::uint8_t> font = media::MakeASCIIFontPicture();
  media::SetASCIIFont(font, 128, 210, nullptr);
  std::vector<std::vector<std::uint8_t>> grids;
  for (const auto& picture : small) grids.push_back(media::PictureToGlyphs(picture, kFrameVideoWidth, kFrameVideoHeight));
  std::vector<std::vector<std::uint8_t>> art;
  for (int k = 0; k < frames; ++k) art.push_back(grids[std::size_t(intro_frame_at(k))]);
  const std::vector<std::uint8_t> frm =
      media::WriteFrm(kFrameVideoWidth / media::kGlyphW, kFrameVideoHeight / media::kGlyphH, art);
  const std::vector<std::uint8_t> bright(media::ASCIIFont.BT.begin(),
                                         media::ASCIIFont.BT.begin() + std::ptrdiff_t(media::kBrightFileCells));

  // The titles as subtitles, at the frames they show (25 a second).
  const std::vector<std::uint8_t> wri = media::WriteSubtitles({{12, 60, u"Frontier"}, {60, frames - 8, u"The squad marches at dawn"}});
  return {{"videos/intro.rlx", bytes(rilx)},
          {"videos/intro.frm", bytes(frm)},
          {"videos/intro.wri", bytes(wri)},
          {"interface/PANX/ascii.png", bytes(media::EncodePNG(font, 128, 210))},
          {"interface/PANX/ascii.bright", bytes(bright)}};
}

}  // namespace videogen
