/*
 * Parses a RIFF AVI held in memory into frame offsets and one run of PCM samples, then plays it.
 * VidInit loads the file, hands the samples to OALSoundSystem as a WAV and prepares the first
 * picture. While playing, each Idle call adds the time passed, works out the frame due and lets
 * GetFrame build the picture. Play, Pause, Stop and GetFrame do nothing in the state aviNoFile, so
 * a VidInit that succeeds must come first.
 */
#include "media/avi_reader.h"

#include "foundation/pak.h"
#include "foundation/pdebug.h"
#include "platform/fs.h"
#include "media/oalsound.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>

namespace media {

std::function<double()> AVIClock;

namespace {

// Keeps picture sizes within bounds: the largest, 8192 x 8192 at 3 bytes a pixel, takes 201326592
// bytes.
constexpr std::int32_t kMaxSide = 8192;

// Little-endian read. Each char goes through uint8 first, as a signed char of 0x80 or more would
// otherwise fill the higher bits with ones. The caller must have checked that four bytes are
// there.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}
bool tag_is(const std::string& b, std::size_t at, const char* tag) { return b.compare(at, 4, tag) == 0; }

// The numbers of the chosen streams, -1 while none is chosen, and how many stream lists were seen.
// The fault is the reason for the last refused video stream.
struct Streams {
  std::int32_t video = -1, audio = -1, count = 0;
  std::string fault;
};

// One "strl" list: the stream's header and format.
void read_stream_list(const std::string& b, std::size_t at, std::size_t end, TAVIFile& out, Streams& st) {
  std::string type;
  std::uint32_t scale = 0, rate = 0, length = 0;
  // Refused and unknown streams are counted too, because the frame and sound chunks name their
  // stream by its place among these lists.
  const std::int32_t index = st.count++;
  while (at + 8 <= end) {
    const std::uint32_t size = u32(b, at + 4);
    // The loop test makes end - at - 8 at least 0, so this cannot wrap, and it compares without
    // adding an unchecked size to an offset.
    if (size > end - at - 8) return;
    const std::size_t data = at + 8;
    // The header has to come before the format, which needs its type, scale and rate. The last
    // field read ends at byte 36.
    if (tag_is(b, at, "strh") && size >= 36) {
      type = b.substr(data, 4);
      scale = u32(b, data + 20);
      rate = u32(b, data + 24);
      length = u32(b, data + 32);
    } else if (tag_is(b, at, "strf")) {
      // The first usable video stream wins. A refused one leaves st.video at -1, so a later one
      // can still be taken.
      if (type == "vids" && st.video < 0 && size >= 40) {
        // A negative height means the top row is stored first. The range test below runs before
        // std::abs, so the lowest int32, which has no positive counterpart, never reaches it.
        const std::int32_t w = std::int32_t(u32(b, data + 4)), h = std::int32_t(u32(b, data + 8));
        const std::uint16_t bits = u16(b, data + 14);
        const std::uint32_t compression = u32(b, data + 16);
        if (compression != 0 || (bits != 24 && bits != 32)) {
          st.fault = "video frames are not uncompressed 24 or 32-bit pictures";
        } else if (w <= 0 || w > kMaxSide || h == 0 || h < -kMaxSide || h > kMaxSide) {
          st.fault = "bad picture size";
        } else if (scale == 0 || rate == 0) {
          st.fault = "no frame rate";
        } else {
          st.video = index;
          out.width = w;
          out.height = std::abs(h);
          out.top_down = h < 0;
          out.bits = bits;
          out.scale = scale;
          out.rate = rate;
          out.length = length;
        }
      } else if (type == "auds" && st.audio < 0 && size >= 16) {
        const std::uint16_t format = u16(b, data);
        out.channels = u16(b, data + 2);
        out.sample_rate = std::int32_t(u32(b, data + 4));
        out.sample_bits = u16(b, data + 14);
        if (format != 1 || (out.sample_bits != 8 && out.sample_bits != 16) || out.sample_rate <= 0 ||
            out.channels == 0) {
          out.channels = 0;  // not PCM: played without sound
        } else {
          st.audio = index;
        }
      }
    }
    // Chunks start at even offsets: one of 5 bytes is followed by a padding byte that its size
    // does not count.
    at = data + size + (size & 1);
  }
}

// The chunks of a list (hdrl or movi), recursing into nested lists.
void read_list(const std::string& b, std::size_t at, std::size_t end, TAVIFile& out, Streams& st, bool movi) {
  while (at + 8 <= end) {
    const std::uint32_t size = u32(b, at + 4);
    if (size > end - at - 8) return;  // a chunk past its list: the rest is lost
    const std::size_t data = at + 8;
    if (tag_is(b, at, "LIST") && size >= 4) {
      // A list's size includes its four-letter type, so its chunks run from data + 4 to data +
      // size.
      if (tag_is(b, data, "strl"))
        read_stream_list(b, data + 4, data + size, out, st);
      else
        read_list(b, data + 4, data + size, out, st, movi || tag_is(b, data, "movi"));
    } else if (movi && std::isdigit(std::uint8_t(b[at])) && std::isdigit(std::uint8_t(b[at + 1]))) {
      // "01wb" belongs to stream 1. Two digits never make -1, so chunks are passed over until
      // their stream has been chosen; the header lists must therefore come before the frames.
      const std::int32_t stream = (b[at] - '0') * 10 + (b[at + 1] - '0');
      // The last letter is left open, so both "00db" and "00dc" count as frames.
      if (stream == st.video && (b[at + 2] == 'd'))
        out.frames.emplace_back(data, size);
      else if (stream == st.audio && b[at + 2] == 'w' && b[at + 3] == 'b')
        out.audio.append(b, data, size);
    }
    at = data + size + (size & 1);
  }
}

}  // namespace

bool ParseAVI(const std::string& b, TAVIFile& out, std::string& fault) {
  out = TAVIFile{};
  if (b.size() < 12 || !tag_is(b, 0, "RIFF") || !tag_is(b, 8, "AVI ")) {
    fault = "not a RIFF AVI file";
    return false;
  }
  // The RIFF size leaves out the first 8 bytes. The smaller of it and the real length is used, so
  // a cut-off file is read only as far as it goes.
  const std::size_t end = std::min<std::size_t>(b.size(), std::size_t(u32(b, 4)) + 8);
  Streams st;
  read_list(b, 12, end, out, st, false);
  if (st.video < 0) {
    fault = st.fault.empty() ? "no video stream" : st.fault;
    return false;
  }
  if (out.channels == 0 || st.audio < 0) {
    out.channels = 0;
    out.audio.clear();
  }
  if (out.frames.empty()) {
    fault = "no frames";
    return false;
  }
  return true;
}

void TSimpleTimer::Refresh() {
  const double now = AVIClock ? AVIClock()
                              : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The time between the last two calls. After the constructor it is the clock's whole reading, as
  // FLastTime starts at 0; Play therefore refreshes before the first Idle can add it.
  FFrameTime = now - FLastTime;
  FLastTime = now;
}

TAVI::~TAVI() { VidFree(); }

void TAVI::Notify() {
  if (FOnFinish) FOnFinish(FTag);
}

// If the file cannot be read or parsed, the finish callback runs inside this call and the state
// stays aviNoFile.
void TAVI::VidInit(const std::string& file_name, bool loop, TOnFinish on_finish, bool double_height) {
  VidFree();
  FLoop = loop;
  FDoubleHeight = double_height;
  FOnFinish = std::move(on_finish);
  FLastFrame = -1;
  FFilename = file_name;
  const std::size_t dot = FFilename.rfind('.'), sep = FFilename.find_last_of("\\/");
  // Only a dot after the last separator starts an extension: "a.b\intro" keeps its folder and
  // becomes "a.b\intro.avi".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) FFilename.erase(dot);
  FFilename += ".avi";
  std::string bytes;
  if (!platform::read_host_file(foundation::PakHostPath(FFilename), bytes)) {
    foundation::DebugLog(foundation::LOG_DX, "AVI: cannot read " + FFilename);
    Notify();
    return;
  }
  std::string fault;
  if (!ParseAVI(bytes, FFile, fault)) {
    foundation::DebugLog(foundation::LOG_DX, "AVI: " + FFilename + ": " + fault);
    Notify();
    return;
  }
  if (FFile.channels > 2) {
    foundation::DebugLog(foundation::LOG_DX, "AVI: " + FFilename + ": more than two sound channels");
    return;
  }
  // FFile.frames holds offsets and no pointers, so it stays right after the move.
  FBytes = std::move(bytes);
  // Holds the seconds of one frame: scale 1 and rate 25 give 0.04.
  FFPS = double(FFile.scale) / double(FFile.rate);
  // The header's length counts only up to the frames found: 100 with 80 frames gives 80, and a
  // length of 0 gives all 80.
  FFrameCount = std::int32_t(std::min<std::size_t>(FFile.length ? FFile.length : FFile.frames.size(),
                                                   FFile.frames.size()));
  FSound = -1;
  if (FFile.channels > 0) {
    // The samples as one WAV sound.
    std::string wav = "RIFF    WAVEfmt ";
    auto put32 = [&wav](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav += char(v >> (8 * i) & 0xFF); };
    auto put16 = [&wav](std::uint16_t v) { wav += char(v & 0xFF); wav += char(v >> 8); };
    // Bytes of one sample across the channels: 2 channels of 16 bits make 4. It is at least 1
    // here, so the division below is sound.
    const std::uint16_t align = std::uint16_t(FFile.channels * FFile.sample_bits / 8);
    put32(16);
    put16(1);
    put16(std::uint16_t(FFile.channels));
    put32(std::uint32_t(FFile.sample_rate));
    put32(std::uint32_t(FFile.sample_rate) * align);
    put16(align);
    put16(std::uint16_t(FFile.sample_bits));
    // Drops an incomplete last sample: 1003 bytes at an align of 4 become 1000.
    FFile.audio.resize(FFile.audio.size() / align * align);
    wav += "data";
    put32(std::uint32_t(FFile.audio.size()));
    wav += FFile.audio;
    const std::uint32_t riff = std::uint32_t(wav.size() - 8);
    // Fills in the four spaces left after "RIFF", now that the full length is known.
    for (int i = 0; i < 4; ++i) wav[std::size_t(4 + i)] = char(riff >> (8 * i) & 0xFF);
    std::istringstream s(wav);
    if (!FFile.audio.empty()) FSound = OALSoundSystem.LoadWavStream(s, FLoop, 3, FFilename);
    FFile.audio.clear();
  }
  FCurrentTime = 0;
  FCurrFrame = 0;
  // Has to come before GetFrame, which refuses to work in aviNoFile.
  FAVIState = aviStopped;
  GetFrame(true);
  // Forgets that frame 0 was built, so the first Idle after Play reports it as a new picture.
  FLastFrame = -1;
}

void TAVI::VidFree() {
  if (FAVIState == aviNoFile) return;
  FAVIState = aviNoFile;
  FBMP.clear();
  FBytes.clear();
  FFile = TAVIFile{};
  if (FSound >= 0) OALSoundSystem.FreeSound(FSound);
  FSound = -1;
}

bool TAVI::GetFrame(bool force) {
  force = force || FCurrFrame != FLastFrame;
  if (!force || FAVIState == aviNoFile) return false;
  FLastFrame = FCurrFrame;
  const std::int32_t w = FFile.width, h = FFile.height, bpp = FFile.bits / 8;
  // Stored rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and fill 16.
  const std::size_t row = (std::size_t(w) * std::size_t(bpp) + 3) / 4 * 4;
  std::vector<std::uint8_t> bmp(std::size_t(w) * std::size_t(h) * 3, 0);
  // ParseAVI refuses a file without frames, so the upper bound is at least 0.
  const std::size_t n = std::size_t(std::clamp(FCurrFrame, 0, std::int32_t(FFile.frames.size()) - 1));
  const auto [at, size] = FFile.frames[n];
  // A frame too short for its picture stays black.
  if (size >= row * std::size_t(h)) {
    for (std::int32_t y = 0; y < h; ++y) {
      const std::size_t src_row = FFile.top_down ? std::size_t(y) : std::size_t(h - 1 - y);
      const auto* src = reinterpret_cast<const std::uint8_t*>(FBytes.data() + at + src_row * row);
      std::uint8_t* dst = bmp.data() + std::size_t(y) * std::size_t(w) * 3;
      // Takes blue, green and red, and leaves out the fourth byte of a 32-bit pixel.
      for (std::int32_t x = 0; x < w; ++x, src += bpp, dst += 3) std::memcpy(dst, src, 3);
    }
  }
  FWidth = w;
  FHeight = h;
  if (FDoubleHeight) {
    const std::size_t stride = std::size_t(w) * 3;
    std::vector<std::uint8_t> twice(stride * std::size_t(h) * 2, 0);
    for (std::int32_t y = 0; y < h; ++y) {
      std::memcpy(&twice[std::size_t(2 * y + 1) * stride], &bmp[std::size_t(y) * stride], stride);
      if (FBlackLines) continue;
      std::uint8_t* between = &twice[std::size_t(2 * y) * stride];
      const std::uint8_t* below = &bmp[std::size_t(y) * stride];
      const std::uint8_t* above = y > 0 ? &bmp[std::size_t(y - 1) * stride] : nullptr;
      for (std::size_t i = 0; i < stride; ++i) between[i] = std::uint8_t(((above ? above[i] : 0) + below[i]) >> 1);
    }
    bmp = std::move(twice);
    FHeight = 2 * h;
  }
  if (FBrightness != 0)
    for (std::uint8_t& c : bmp) c = std::uint8_t(std::clamp(int(c) + FBrightness, 0, 255));
  FBMP = std::move(bmp);
  return true;
}

std::vector<std::uint8_t> TAVI::GetFrameRGB() const {
  std::vector<std::uint8_t> out(FBMP.size());
  const std::size_t stride = std::size_t(FWidth) * 3;
  for (std::int32_t y = 0; y < FHeight; ++y)
    std::memcpy(&out[std::size_t(y) * stride], &FBMP[std::size_t(FHeight - 1 - y) * stride], stride);
  return out;
}

bool TAVI::Idle(bool force) {
  if (FAVIState != aviPlaying) return force && GetFrame(true);
  FTimer.Refresh();
  FCurrentTime += FTimer.FFrameTime;
  // Rounds to the nearest frame: 0.07 s at 0.04 s a frame is 1.75, so frame 2. Late calls skip
  // frames and the video keeps its pace.
  FCurrFrame = std::int32_t(std::nearbyint(FCurrentTime / FFPS));
  if (FCurrFrame >= FFrameCount) {
    if (FLoop)
      Restart();
    else
      Stop();
    return false;
  }
  return GetFrame(force);
}

void TAVI::Play() {
  // A paused video goes on from where it was, as FCurrentTime is left alone.
  if (FAVIState == aviPlaying || FAVIState == aviNoFile) return;
  FAVIState = aviPlaying;
  if (FSound >= 0) OALSoundSystem.PlaySound(FSound);
  // Discards the time spent stopped or paused, which the next Idle would otherwise add.
  FTimer.Refresh();
}

void TAVI::Pause() {
  if (FAVIState == aviNoFile) return;
  // A second call resumes, so this works as a toggle.
  if (FAVIState == aviPaused) {
    Play();
    return;
  }
  FAVIState = aviPaused;
  if (FSound >= 0) OALSoundSystem.PauseSound(FSound);
}

void TAVI::Stop() {
  if (FAVIState == aviStopped || FAVIState == aviNoFile) return;
  FAVIState = aviStopped;
  FCurrentTime = 0;
  FCurrFrame = 0;
  FLastFrame = -1;
  if (FSound >= 0) OALSoundSystem.StopSound(FSound);
  // Comes last, when the state and position are already reset. A looping video stays silent here,
  // or each pass through Restart would report an end.
  if (!FLoop) Notify();
}

// Stop comes first because Play ignores a video that is already playing. Without FLoop, Stop also
// sends the finish notification.
void TAVI::Restart() {
  Stop();
  Play();
}

}  // namespace media
