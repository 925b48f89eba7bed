/*
 * Plays Ogg Theora video from memory. The constructor copies the stream's bytes, hands the Vorbis
 * pages to the sound system, reads the Theora headers in Open and decodes the first frame through
 * Restart. After that Update moves the clock, and DecodingStep pulls bytes through ReadBlock, the
 * Ogg sync layer, the Ogg stream and the decoder in turn. DecodeFrame is a separate step that
 * turns the decoder's current planes into pixels. The manager holds plain pointers to loaded
 * decoders, which add and remove themselves, and at program end it destroys those still
 * registered.
 */
#include "media/theora_video.h"

#include "foundation/kte_utils.h"
#include "foundation/pdebug.h"
#include "foundation/sfilehandler.h"
#include "media/oalsound.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <sstream>

namespace media {

TKTE_TheoraVideoManager VideoManager;

namespace {

// Set while the registry goes at program end: the sound system may be gone.
bool g_registry_gone = false;

std::uint8_t clamp255(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

// A dot counts as the start of an extension only after the last separator: "intro.avi" gives
// "intro.ogv", but "v1.2\\intro" gives "v1.2\\intro.ogv".
std::string with_ogv(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t sep = name.find_last_of("\\/");
  const std::string stem = dot != std::string::npos && (sep == std::string::npos || dot > sep) ? name.substr(0, dot) : name;
  return stem + ".ogv";
}

// The bytes go through uint8_t first, because a negative char would otherwise spread its sign over
// the higher bytes. The caller makes sure that at + 3 is inside the string.
std::uint32_t le32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// The pages of the file's first Vorbis stream, as an Ogg file of its own
// (the sound system reads one stream); empty when there is none.
std::string vorbis_pages(const std::string& b) {
  std::string out;
  std::uint32_t serial = 0;
  bool found = false;
  // Walks page by page: a 27-byte header, nseg length bytes, then a body as long as their sum.
  // With lengths 255 and 45 the body has 300 bytes and the next page starts at + 329. A cut-off
  // page or a missing "OggS" ends the walk, and the pages gathered so far are kept.
  for (std::size_t at = 0; at + 27 <= b.size() && b.compare(at, 4, "OggS") == 0;) {
    const std::size_t nseg = std::uint8_t(b[at + 26]);
    if (at + 27 + nseg > b.size()) break;
    std::size_t body = 0;
    for (std::size_t i = 0; i < nseg; ++i) body += std::uint8_t(b[at + 27 + i]);
    const std::size_t data = at + 27 + nseg;
    if (data + body > b.size()) break;
    const std::uint32_t page_serial = le32(b, at + 14);
    // Flag 2 marks a stream's first page, and a Vorbis identification header starts with byte 1
    // and "vorbis", hence the minimum of 7 bytes. Once found is set, a second Vorbis stream is
    // ignored.
    if (!found && (b[at + 5] & 2) && body >= 7 && b[data] == 1 && b.compare(data + 1, 6, "vorbis") == 0) {
      serial = page_serial;
      found = true;
    }
    if (found && page_serial == serial) out.append(b, at, data + body - at);
    at = data + body;
  }
  return out;
}

}  // namespace

const TYRGBDecode& YRGBDecode() {
  static TYRGBDecode t;
  static std::once_flag once;
  // Concurrent first callers wait here until the tables are full. G alone takes 16 MB, one byte
  // for each combination of the three inputs.
  std::call_once(once, [] {
    t.R.resize(256 * 256);
    t.B.resize(256 * 256);
    t.G.resize(256 * 256 * 256);
    for (int Y = 0; Y < 256; ++Y) {
      // Luma 16 is black and chroma 128 is neutral. Y 235 gives int(254.9) = 254; with Cr 240 red
      // becomes 254 + 178 = 432, which clamp255 brings down to 255.
      const int y = int(1.164 * (Y - 16));
      for (int c = 0; c < 256; ++c) {
        t.R[std::size_t(Y << 8 | c)] = clamp255(y + int(1.596 * (c - 128)));
        t.B[std::size_t(Y << 8 | c)] = clamp255(y + int(2.018 * (c - 128)));
      }
      for (int cr = 0; cr < 256; ++cr)
        for (int cb = 0; cb < 256; ++cb)
          t.G[std::size_t(Y << 16 | cr << 8 | cb)] = clamp255(y + int(-0.813 * (cr - 128) - 0.391 * (cb - 128)));
    }
  });
  return t;
}

// Owns the libogg and libtheora objects of one decoder. The constructor leaves stream
// uninitialised until Open finds the video, so has_stream tells the destructor whether it may be
// cleared.
struct TKTE_TheoraVideo::State {
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  bool has_stream = false;
  th_info info{};
  th_comment comment{};
  th_setup_info* setup = nullptr;
  th_dec_ctx* dec = nullptr;
  th_ycbcr_buffer yuv{};

  State() {
    ogg_sync_init(&sync);
    th_info_init(&info);
    th_comment_init(&comment);
  }
  ~State() {
    if (dec) th_decode_free(dec);
    if (setup) th_setup_free(setup);
    if (has_stream) ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_sync_clear(&sync);
  }
};

TKTE_TheoraVideo::TKTE_TheoraVideo(const std::string& name, std::istream* stream) : FName(name) {
  if (!stream) return;
  FBytes.assign(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
  // The sound is loaded before the video is opened, so FSound can be set even when Open fails and
  // FLoaded stays false; the destructor frees it in either case.
  if (std::string track = vorbis_pages(FBytes); !track.empty()) {
    std::istringstream sound(std::move(track));
    FSound = OALSoundSystem.LoadOGGStream(sound, false, false, kVolumeDefault, {}, name);
  }
  if (!Open()) {
    foundation::DebugLog(foundation::LOG_DX, "Theora: no Theora video in " + name);
    FState.reset();
    FBytes.clear();
    return;
  }
  // The buffer covers the whole coded frame at three bytes a pixel, so 320 by 240 takes 230400
  // bytes. It starts out black.
  FFrameBuffer.assign(std::size_t(GetWidthA()) * std::size_t(GetHeightA()) * 3, 0);
  FVideoFPS = double(FState->info.fps_numerator) / double(FState->info.fps_denominator);
  FVideoFrameTime = 1.0 / FVideoFPS;
  Restart();
  VideoManager.RegisterVideo(this);
  FRegistered = true;
  FLoaded = true;
}

// The loader's temporary result lives until the delegated constructor returns, which is long
// enough because that constructor copies the bytes.
TKTE_TheoraVideo::TKTE_TheoraVideo(const std::string& file_name)
    : TKTE_TheoraVideo(file_name, foundation::KQ_FileLoader(file_name, false).get()) {}

TKTE_TheoraVideo::~TKTE_TheoraVideo() {
  if (FRegistered) VideoManager.UnRegisterVideo(this);
  // Static objects go in an order this code does not control, so during the registry's own
  // destruction the sound is left alone.
  if (FSound >= 0 && !g_registry_gone) OALSoundSystem.FreeSound(FSound);
}

// Uses delete this, so the decoder must come from new, and the pointer is dead after the last
// reference or a forced call, even if others still count on it.
void TKTE_TheoraVideo::Free(bool force) {
  if (--FRefCount <= 0 || force) delete this;
}

bool TKTE_TheoraVideo::ReadBlock() {
  if (FPos >= FBytes.size()) return false;
  const std::size_t n = std::min<std::size_t>(4096, FBytes.size() - FPos);
  char* buffer = ogg_sync_buffer(&FState->sync, long(n));
  std::memcpy(buffer, FBytes.data() + FPos, n);
  ogg_sync_wrote(&FState->sync, long(n));
  FPos += n;
  return true;
}

// On failure the half-filled State stays in FState, and the constructor drops it. On success the
// three Theora headers are read and dec is ready.
bool TKTE_TheoraVideo::Open() {
  FState = std::make_unique<State>();
  State& s = *FState;
  ogg_page page;
  ogg_packet packet;
  // The beginning-of-stream pages: the first whose packet is a Theora
  // header becomes the video's stream.
  bool found = false;
  for (bool headers = true; headers;) {
    if (ogg_sync_pageout(&s.sync, &page) != 1) {
      if (!ReadBlock()) return false;
      continue;
    }
    if (!ogg_page_bos(&page)) {
      // This page has already left the sync layer, so it must be queued now or its packets would
      // be lost. A page of another stream is refused by its serial number.
      if (found) ogg_stream_pagein(&s.stream, &page);
      headers = false;
      break;
    }
    ogg_stream_state probe;
    ogg_stream_init(&probe, ogg_page_serialno(&page));
    ogg_stream_pagein(&probe, &page);
    if (!found && ogg_stream_packetout(&probe, &packet) == 1 &&
        th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) > 0) {
      // The copy takes over the probe's internal buffers, so the probe must not be cleared on this
      // path; ~State does that later.
      std::memcpy(&s.stream, &probe, sizeof probe);
      s.has_stream = found = true;
    } else {
      ogg_stream_clear(&probe);
    }
  }
  if (!found) return false;
  // The comment and setup headers.
  for (int got = 0; got < 2;) {
    const int r = ogg_stream_packetout(&s.stream, &packet);
    if (r < 0) return false;
    if (r == 1) {
      if (th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) <= 0) return false;
      ++got;
      continue;
    }
    if (ogg_sync_pageout(&s.sync, &page) == 1) {
      if (ogg_page_serialno(&page) == s.stream.serialno) ogg_stream_pagein(&s.stream, &page);
    } else if (!ReadBlock()) {
      return false;
    }
  }
  // A zero rate would break the divisions in the constructor, and a picture larger than its coded
  // frame makes no sense.
  if (s.info.frame_width == 0 || s.info.frame_height == 0 || s.info.fps_numerator == 0 ||
      s.info.fps_denominator == 0 || s.info.pic_width > s.info.frame_width ||
      s.info.pic_height > s.info.frame_height)
    return false;
  s.dec = th_decode_alloc(&s.info, s.setup);
  return s.dec != nullptr;
}

void TKTE_TheoraVideo::Restart() {
  if (!FState || !FState->dec) return;
  // The resets drop queued data but keep the serial number, so pages from the start of the file
  // still match. The decoder is kept, and the header packets that now come round again are refused
  // and skipped in DecodingStep.
  ogg_stream_reset(&FState->stream);
  ogg_sync_reset(&FState->sync);
  FPos = 0;
  FVideoTime = 0;
  // Any time below zero lets DecodingStep past its first check; the old due time would make it
  // return without decoding.
  FVideoNextFrameTime = -1.0;
  FFrameNum = 0;
  DecodingStep();
}

bool TKTE_TheoraVideo::Update(double frame_time) {
  if (!FLoaded) return false;
  FVideoTime += frame_time;
  return DecodingStep();
}

// Returns true only when the data ran out and Restart has rewound, and false both when nothing was
// due and when a frame was decoded.
bool TKTE_TheoraVideo::DecodingStep() {
  if (FVideoTime < FVideoNextFrameTime) return false;
  State& s = *FState;
  ogg_packet packet;
  ogg_page page;
  for (;;) {
    const int r = ogg_stream_packetout(&s.stream, &packet);
    if (r == 0) {
      if (!ReadBlock()) {
        Restart();
        return true;
      }
      // Takes out all complete pages of the new block. Pages with another serial number, such as
      // the sound's, are dropped here.
      while (ogg_sync_pageout(&s.sync, &page) == 1)
        if (ogg_page_serialno(&page) == s.stream.serialno) ogg_stream_pagein(&s.stream, &page);
      continue;
    }
    if (r < 0) continue;  // a hole in the data
    const int result = th_decode_packetin(s.dec, &packet, nullptr);
    // Refused packets do not advance FFrameNum, so headers met again after a rewind leave the
    // timing untouched.
    if (result != 0 && result != TH_DUPFRAME) continue;
    FDupFrame = result == TH_DUPFRAME;
    ++FDecoded;
    const double t = double(FFrameNum) / FVideoFPS;
    ++FFrameNum;
    // A late frame must still be decoded, since later frames build on it. At 25 fps, with frame 0
    // shown and the clock moved to 0.1, frame 1 ends at 0.08 and is passed over; frame 2 ends at
    // 0.12, which becomes the next due time.
    if (t + FVideoFrameTime < FVideoTime) continue;
    FVideoNextFrameTime = t + FVideoFrameTime;
    return false;
  }
}

void TKTE_TheoraVideo::DecodeFrame() {
  // For a duplicate FFrameBuffer keeps its earlier contents.
  if (!FLoaded || FDupFrame) return;
  if (th_decode_ycbcr_out(FState->dec, FState->yuv) != 0) return;
  if (FState->info.pixel_fmt == TH_PF_444)
    Convert444();
  else
    Convert420();
}

// Both write the planes' rows bottom up: source row s is output row
// height - 1 - s.  Rows and columns past the frame are left alone.
void TKTE_TheoraVideo::Convert420() {
  const TYRGBDecode& t = YRGBDecode();
  const th_ycbcr_buffer& p = FState->yuv;
  const int w = GetWidthA(), h = GetHeightA();
  // The smaller of plane and frame size keeps both the reads and the writes inside their buffers.
  const int pw = std::min(p[0].width, w), ph = std::min(p[0].height, h);
  FInitialFrame = false;
  // One chroma sample serves a block of two by two pixels: row j covers luma rows 2j and 2j + 1,
  // sample i covers columns 2i and 2i + 1.
  for (int j = 0; j < ph / 2; ++j) {
    const std::uint8_t* cb = p[1].data + std::ptrdiff_t(j) * p[1].stride;
    const std::uint8_t* cr = p[2].data + std::ptrdiff_t(j) * p[2].stride;
    for (int k = 0; k < 2; ++k) {
      const int s = 2 * j + k;
      const std::uint8_t* y = p[0].data + std::ptrdiff_t(s) * p[0].stride;
      std::uint8_t* out = FFrameBuffer.data() + std::size_t(h - 1 - s) * std::size_t(w) * 3;
      for (int i = 0; i < pw / 2; ++i) {
        const int u = cb[i], v = cr[i];
        for (int m = 0; m < 2; ++m) {
          const int Y = y[2 * i + m];
          *out++ = t.b(Y, u);
          *out++ = t.g(Y, v, u);
          *out++ = t.r(Y, v);
        }
      }
    }
  }
}

void TKTE_TheoraVideo::Convert444() {
  const TYRGBDecode& t = YRGBDecode();
  const th_ycbcr_buffer& p = FState->yuv;
  const int w = GetWidthA(), h = GetHeightA();
  const int pw = std::min(p[0].width, w), ph = std::min(p[0].height, h);
  for (int s = 0; s < ph; ++s) {
    const std::uint8_t* y = p[0].data + std::ptrdiff_t(s) * p[0].stride;
    const std::uint8_t* cb = p[1].data + std::ptrdiff_t(s) * p[1].stride;
    const std::uint8_t* cr = p[2].data + std::ptrdiff_t(s) * p[2].stride;
    // In a frame 240 rows high, source row 0 lands in output row 239.
    std::uint8_t* out = FFrameBuffer.data() + std::size_t(h - 1 - s) * std::size_t(w) * 3;
    for (int i = 0; i < pw; ++i) {
      *out++ = t.b(y[i], cb[i]);
      *out++ = t.g(y[i], cr[i], cb[i]);
      *out++ = t.r(y[i], cr[i]);
    }
  }
}

// The picture size is the visible part; the A variants give the coded frame, which sets the row
// length of FFrameBuffer. All four give 0 when nothing was opened.
std::int32_t TKTE_TheoraVideo::GetWidth() const { return FState ? std::int32_t(FState->info.pic_width) : 0; }
std::int32_t TKTE_TheoraVideo::GetHeight() const { return FState ? std::int32_t(FState->info.pic_height) : 0; }
std::int32_t TKTE_TheoraVideo::GetWidthA() const { return FState ? std::int32_t(FState->info.frame_width) : 0; }
std::int32_t TKTE_TheoraVideo::GetHeightA() const { return FState ? std::int32_t(FState->info.frame_height) : 0; }

// ---- The registry ----------------------------------------------------------------------------

TKTE_TheoraVideoManager::~TKTE_TheoraVideoManager() {
  // Must be set before the loop, because the destructors it runs read it. Each forced Free
  // unregisters its decoder, which shortens FVideos and ends the loop.
  g_registry_gone = true;
  while (!FVideos.empty()) FVideos.back()->Free(true);
}

// Names that differ in extension, slash direction or ASCII letter case meet on one key, so
// "Intro.AVI" and "intro.ogv" share a decoder.
std::string TKTE_TheoraVideoManager::KeyOf(const std::string& name) {
  std::string key = foundation::GetAbsolutePathRet(with_ogv(name), foundation::GetVideoPath());
  std::replace(key.begin(), key.end(), '/', '\\');
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return key;
}

TKTE_TheoraVideo* TKTE_TheoraVideoManager::GetVideo(const std::string& name, bool add_ref) {
  const std::string key = KeyOf(name);
  for (TKTE_TheoraVideo* v : FVideos)
    if (KeyOf(v->FName) == key) {
      if (add_ref) v->AddRef();
      return v;
    }
  return nullptr;
}

// The result is never null, so callers check FLoaded. A decoder that failed to open is not
// registered, and the next Load of its name tries again. The caller owns one reference and gives
// it back with Free.
TKTE_TheoraVideo* TKTE_TheoraVideoManager::Load(const std::string& name) {
  if (TKTE_TheoraVideo* v = GetVideo(name, true)) return v;
  return new TKTE_TheoraVideo(with_ogv(name));
}

void TKTE_TheoraVideoManager::RegisterVideo(TKTE_TheoraVideo* video) {
  if (std::find(FVideos.begin(), FVideos.end(), video) == FVideos.end()) FVideos.push_back(video);
}

void TKTE_TheoraVideoManager::UnRegisterVideo(TKTE_TheoraVideo* video) {
  FVideos.erase(std::remove(FVideos.begin(), FVideos.end(), video), FVideos.end());
}

}  // namespace media
