/*
 * Plays the frame videos: Idle steps the clock through Tick, has the subclass draw the frame that
 * is due, records it as drawn and then sends its subtitle. SetSubtitle reads FFrame, so the clock
 * has to move first. Subtitle lines pass from ParseSubtitles into FSubtitles and leave as Lua
 * calls through OnLua. OpenFrameVideo picks the decoder by extension and hands it the whole file
 * in memory; the caller still has to ask Ready().
 */
#include "media/sbrennvideo.h"

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/sfilehandler.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "foundation/unicodestringlist.h"
#include "media/sascii.h"
#include "media/srilx.h"

#include <istream>
#include <iterator>

namespace media {

namespace {

constexpr double kFrameSeconds = 0.04;

std::u16string_view trim(std::u16string_view s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}

// A decimal number >= 0 (spaces around it allowed), else -1.
std::int64_t frame_number(std::u16string_view s) {
  s = trim(s);
  // At most ten digits keep v below 10^10, far inside 64 bits; the range test at the end then
  // turns 2147483648 into -1.
  if (s.empty() || s.size() > 10) return -1;
  std::int64_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v <= INT32_MAX ? v : -1;
}

const char kSubtitleCall[] = "FROMKQ_VIDEO_SUBTITLE(";

}  // namespace

std::vector<TSubtitleItem> ParseSubtitles(const std::vector<std::u16string>& lines) {
  std::vector<TSubtitleItem> out;
  for (const std::u16string& raw : lines) {
    const std::u16string_view line = trim(raw);
    const std::size_t comma = line.find(u',');
    if (comma == std::u16string_view::npos || comma == 0) continue;
    const std::int64_t start = frame_number(line.substr(0, comma));
    if (start < 0) continue;
    // The colon is looked for only after the comma, and later colons stay in the text: "10, 20:
    // Hi: you" gives 10, 20 and " Hi: you" with its leading space.
    const std::u16string_view rest = line.substr(comma + 1);
    const std::size_t colon = rest.find(u':');
    if (colon == std::u16string_view::npos || colon == 0) continue;
    const std::int64_t end = frame_number(rest.substr(0, colon));
    if (end < 0) continue;
    out.push_back({std::int32_t(start), std::int32_t(end), std::u16string(rest.substr(colon + 1))});
  }
  return out;
}

void TBrennVideo::Fail(const std::string& file_name, const std::string& fault) {
  FReady = false;
  FError = file_name + ": " + fault;
  foundation::DebugLog(foundation::LOG_DX, "Video " + FError);
}

bool TBrennVideo::Tick(double frame_time) {
  if (FFinished || !FReady) return false;
  FTime += frame_time;
  // One call may pass several frames: 0.1 s from zero gives two frames and leaves 0.02 s for the
  // next call.
  while (FTime >= kFrameSeconds) {
    ++FFrame;
    FTime -= kFrameSeconds;
  }
  // The finishing call still returns true when the last frame is undrawn, so it gets drawn; later
  // calls stop at the FFinished test. With no frames FFrame becomes -1, equal to the initial
  // FLastFrame, and nothing is drawn.
  if (FFrame >= FrameCount()) {
    FFrame = FrameCount() - 1;
    FFinished = true;
  }
  return FFrame != FLastFrame;
}

bool TBrennVideo::Idle(double frame_time) {
  if (!Tick(frame_time)) return false;
  DrawFrame(FFrame);
  FLastFrame = FFrame;
  SetSubtitle();
  return true;
}

// FLastFrame = -1 makes frame 0 count as new at the next Tick. FFinished is kept, so a finished
// video stays still until Restart clears it.
void TBrennVideo::Stop() {
  FFrame = 0;
  FLastFrame = -1;
}

void TBrennVideo::Restart() {
  Stop();
  FFinished = false;
}

void TBrennVideo::LoadSubtitles(const std::string& file_name) {
  if (!FSubtitles.empty()) return;
  std::vector<std::u16string> lines;
  try {
    foundation::TUnicodeStringList list;
    list.LoadFromFile(file_name);
    for (const auto& item : list.Items) lines.push_back(item.WS);
  } catch (const foundation::Exception& e) {
    foundation::DebugLog(foundation::LOG_DX, "Video subtitles: " + e.message());
  }
  // Runs after a failed read too: the empty list still clears the interface's subtitle, and a
  // later call may try again.
  SetSubtitles(ParseSubtitles(lines));
}

void TBrennVideo::SetSubtitles(std::vector<TSubtitleItem> items) {
  if (!FSubtitles.empty()) return;
  FSubtitles = std::move(items);
  FLastSubtitle = -1;
  FLastSubtitleText.clear();
  ToLua(std::string(kSubtitleCall) + ");");
}

void TBrennVideo::SetSubtitle() {
  for (std::size_t i = 0; i < FSubtitles.size(); ++i) {
    const TSubtitleItem& s = FSubtitles[i];
    if (s.FrameStart <= FFrame && FFrame < s.FrameEnd) {
      FLastSubtitleText = s.SubTitle;
      FLastSubtitle = std::int32_t(i);
      ToLua(kSubtitleCall + foundation::LuaLongString(foundation::utf16_to_utf8(s.SubTitle)) + ");");
      return;
    }
  }
  // Sends the clearing call once: after a lone entry 10 to 20, frame 20 clears and frame 21 sends
  // nothing.
  if (FLastSubtitle >= 0) {
    FLastSubtitleText.clear();
    ToLua(std::string(kSubtitleCall) + ");");
    FLastSubtitle = -1;
  }
}

std::vector<std::uint8_t> TBrennVideo::FrameRGBA() const {
  const std::uint8_t* bgr = GetRGB();
  if (!bgr) return {};
  const std::size_t w = std::size_t(FWidth), h = std::size_t(FHeight);
  std::vector<std::uint8_t> out(w * h * 4);
  for (std::size_t y = 0; y < h; ++y) {
    // Flips the rows, which are packed without padding: with h = 480, output row 0 reads row 479.
    const std::uint8_t* src = bgr + (h - 1 - y) * w * 3;
    std::uint8_t* dst = out.data() + y * w * 4;
    for (std::size_t x = 0; x < w; ++x, src += 3, dst += 4) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 255;
    }
  }
  return out;
}

std::vector<std::uint8_t> ReadAllBytes(std::istream& stream) {
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::unique_ptr<TBrennVideo> OpenFrameVideo(const std::string& file_name, bool ascii_double) {
  std::string ext;
  if (const std::size_t dot = file_name.rfind('.'); dot != std::string::npos) ext = file_name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (ext != ".rlx" && ext != ".frm") return nullptr;
  foundation::TKQStream s = foundation::KQ_FileLoader(file_name, false);
  if (!s) return nullptr;
  const std::vector<std::uint8_t> bytes = ReadAllBytes(*s);
  std::unique_ptr<TBrennVideo> v;
  if (ext == ".rlx") v = std::make_unique<TRilx>(bytes, file_name);
  else v = std::make_unique<TASCII>(bytes, file_name, ascii_double);
  return v;
}

}  // namespace media
