/*
 * Encodes pictures and sound into two Ogg streams and joins their pages into one file in memory.
 * The constructor sets up the encoders and puts all header pages into one string; AddFrame and
 * AddAudio then push data through their encoder and keep each finished page with its time. Finish
 * flushes what is left, sorts the pages by time and appends them to the headers. Picture and sound
 * may therefore be added in any relative order, but Finish must come last, since it ends the sound
 * stream.
 */
#include "media/videowriters/theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace media::videowriters {

// Maps 0..255 to 16..235 for y and 16..240 for cb and cr. White gives 16 + 219 = 235 with both
// colour parts at 128; pure red gives 81, 90 and 240.
void RGBToYCbCr(int r, int g, int b, int& y, int& cb, int& cr) {
  y = int(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
  cb = int(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
  cr = int(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
}

// Holds the encoders' state, which the C libraries link by pointers, so it stays at one address
// behind the writer's unique_ptr.
struct TTheoraWriter::State {
  TTheoraFormat format;
  th_enc_ctx* enc = nullptr;
  ogg_stream_state video{};
  // Set only for a format with a sound rate; while false, the Vorbis fields and the sound stream
  // are not set up and must not be touched.
  bool audio = false;
  vorbis_info vi{};
  vorbis_comment vc{};
  vorbis_dsp_state vd{};
  vorbis_block vb{};
  ogg_stream_state sound{};
  // Header pages are kept apart from the data pages, so that the sort in Finish cannot move them.
  std::string head;
  // Data pages with their times; video first at equal times.
  struct Page {
    double time;
    int stream;
    std::string bytes;
  };
  std::vector<Page> pages;
  double last_video = 0, last_audio = 0;
  std::vector<std::uint8_t> planes[3];

  // The bytes are copied because a page only points into its stream's buffer, which later libogg
  // calls reuse.
  static std::string bytes_of(const ogg_page& p) {
    return std::string(reinterpret_cast<const char*>(p.header), std::size_t(p.header_len)) +
           std::string(reinterpret_cast<const char*>(p.body), std::size_t(p.body_len));
  }
  void flush_head(ogg_stream_state& s) {
    ogg_page p;
    while (ogg_stream_flush(&s, &p) > 0) head += bytes_of(p);
  }
  void take_video_pages(bool flush) {
    ogg_page p;
    // Without flush a page comes out only when libogg finds enough data gathered; with it, the
    // rest is forced out as a last, shorter page.
    while (flush ? ogg_stream_flush(&video, &p) > 0 : ogg_stream_pageout(&video, &p) > 0) {
      const ogg_int64_t g = ogg_page_granulepos(&p);
      // A page on which no packet ends has position -1. It takes the time of the page before and
      // so stays behind it in the sort.
      if (g >= 0) last_video = th_granule_time(enc, g);
      pages.push_back({last_video, 0, bytes_of(p)});
    }
  }
  void take_audio_pages(bool flush) {
    ogg_page p;
    while (flush ? ogg_stream_flush(&sound, &p) > 0 : ogg_stream_pageout(&sound, &p) > 0) {
      const ogg_int64_t g = ogg_page_granulepos(&p);
      if (g >= 0) last_audio = vorbis_granule_time(&vd, g);
      pages.push_back({last_audio, 1, bytes_of(p)});
    }
  }
  void drain_audio() {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // The null packet leaves the output to the bitrate calls below, which hand over the finished
      // packets.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) ogg_stream_packetin(&sound, &op);
    }
    take_audio_pages(false);
  }
};

TTheoraWriter::TTheoraWriter(const TTheoraFormat& format) : FState(std::make_unique<State>()) {
  State& s = *FState;
  s.format = format;
  // A width of 320 passes, 100 does not (100 % 16 = 4). Whole blocks let the picture fill the
  // coded frame without cropping, and even sides let the colour planes be halved exactly.
  if (format.width <= 0 || format.height <= 0 || format.width % 16 || format.height % 16)
    throw std::invalid_argument("Theora writer: the picture size must be a multiple of 16");
  th_info info;
  th_info_init(&info);
  info.frame_width = std::uint32_t(format.width);
  info.frame_height = std::uint32_t(format.height);
  info.pic_width = info.frame_width;
  info.pic_height = info.frame_height;
  info.pic_x = info.pic_y = 0;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.fps_numerator = std::uint32_t(format.fps_numerator);
  info.fps_denominator = std::uint32_t(format.fps_denominator);
  info.aspect_numerator = info.aspect_denominator = 1;
  info.quality = format.quality;
  // With no target bitrate the encoder works by the quality set above.
  info.target_bitrate = 0;
  info.keyframe_granule_shift = 6;
  s.enc = th_encode_alloc(&info);
  th_info_clear(&info);
  if (!s.enc) throw std::runtime_error("Theora writer: the encoder refused the format");
  // The two streams need different serial numbers, as a player tells their pages apart by these.
  ogg_stream_init(&s.video, 0x5a41524e);
  th_comment tc;
  th_comment_init(&tc);
  ogg_packet op;
  bool first = true;
  while (th_encode_flushheader(s.enc, &tc, &op) > 0) {
    ogg_stream_packetin(&s.video, &op);
    if (first) s.flush_head(s.video);  // the video's first page opens the file
    first = false;
  }
  th_comment_clear(&tc);
  if (format.audio_rate > 0) {
    s.audio = true;
    vorbis_info_init(&s.vi);
    if (vorbis_encode_init_vbr(&s.vi, format.audio_channels, format.audio_rate, 0.2f) != 0)
      throw std::runtime_error("Theora writer: the Vorbis encoder refused the sound format");
    vorbis_comment_init(&s.vc);
    vorbis_analysis_init(&s.vd, &s.vi);
    vorbis_block_init(&s.vd, &s.vb);
    ogg_stream_init(&s.sound, 0x5a41524f);
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&s.vd, &s.vc, &h0, &h1, &h2);
    ogg_stream_packetin(&s.sound, &h0);
    // The sound's first header also gets a page of its own, straight after the video's. The other
    // headers wait in their streams until both first pages are out.
    s.flush_head(s.sound);
    ogg_stream_packetin(&s.sound, &h1);
    ogg_stream_packetin(&s.sound, &h2);
  }
  // Every header page before the first data page.
  s.flush_head(s.video);
  // The flush also makes the first sound data begin on a new page, as the format requires.
  if (s.audio) s.flush_head(s.sound);
  s.planes[0].resize(std::size_t(format.width) * std::size_t(format.height));
  // One colour value serves 2 x 2 pixels, so these planes have a quarter of the size.
  s.planes[1].resize(s.planes[0].size() / 4);
  s.planes[2].resize(s.planes[0].size() / 4);
}

// The block and the analysis state go before vi, since they still refer to it.
TTheoraWriter::~TTheoraWriter() {
  State& s = *FState;
  if (s.enc) th_encode_free(s.enc);
  ogg_stream_clear(&s.video);
  if (s.audio) {
    ogg_stream_clear(&s.sound);
    vorbis_block_clear(&s.vb);
    vorbis_dsp_clear(&s.vd);
    vorbis_comment_clear(&s.vc);
    vorbis_info_clear(&s.vi);
  }
}

void TTheoraWriter::AddFrame(const std::uint8_t* rgb, std::int32_t duplicates) {
  State& s = *FState;
  const int w = s.format.width, h = s.format.height;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) {
      int cb_sum = 0, cr_sum = 0;
      // The bits of k choose the pixel of the 2 x 2 block: 0 and 1 are the upper row, 2 and 3 the
      // lower.
      for (int k = 0; k < 4; ++k) {
        const int px = x + (k & 1), py = y + (k >> 1);
        const std::uint8_t* p = rgb + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 3;
        int Y, cb, cr;
        RGBToYCbCr(p[0], p[1], p[2], Y, cb, cr);
        s.planes[0][std::size_t(py) * std::size_t(w) + std::size_t(px)] = std::uint8_t(Y);
        cb_sum += cb;
        cr_sum += cr;
      }
      // In a picture 16 wide, the block at x = 6, y = 4 goes to 2 * 8 + 3 = 19.
      const std::size_t c = std::size_t(y / 2) * std::size_t(w / 2) + std::size_t(x / 2);
      // Adding 2 rounds the mean to the nearest value: a sum of 510 gives 512 / 4 = 128 instead of
      // 127.
      s.planes[1][c] = std::uint8_t((cb_sum + 2) / 4);
      s.planes[2][c] = std::uint8_t((cr_sum + 2) / 4);
    }
  th_ycbcr_buffer buf;
  buf[0] = {w, h, w, s.planes[0].data()};
  buf[1] = {w / 2, h / 2, w / 2, s.planes[1].data()};
  buf[2] = {w / 2, h / 2, w / 2, s.planes[2].data()};
  // The count applies to the next frame handed in, so it must be set before the picture.
  if (duplicates > 0) th_encode_ctl(s.enc, TH_ENCCTL_SET_DUP_COUNT, &duplicates, sizeof duplicates);
  if (th_encode_ycbcr_in(s.enc, buf) != 0) throw std::runtime_error("Theora writer: a frame was refused");
  ogg_packet op;
  while (th_encode_packetout(s.enc, 0, &op) > 0) ogg_stream_packetin(&s.video, &op);
  s.take_video_pages(false);
}

void TTheoraWriter::AddAudio(const std::int16_t* samples, std::size_t frames) {
  State& s = *FState;
  // An empty call must stop here: telling Vorbis that 0 samples were written means the end of the
  // sound.
  if (!s.audio || frames == 0) return;
  const int ch = s.format.audio_channels;
  float** buffer = vorbis_analysis_buffer(&s.vd, int(frames));
  // Vorbis wants one array per channel with values from -1 to 1, so the samples are separated and
  // scaled: 16384 becomes 0.5.
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < ch; ++c) buffer[c][i] = float(samples[i * std::size_t(ch) + std::size_t(c)]) / 32768.0f;
  vorbis_analysis_wrote(&s.vd, int(frames));
  s.drain_audio();
}

std::string TTheoraWriter::Finish() {
  State& s = *FState;
  s.take_video_pages(true);
  if (s.audio) {
    // Writing 0 samples marks the end, which lets the encoder release the blocks it still holds
    // back; the pages can only be flushed after that.
    vorbis_analysis_wrote(&s.vd, 0);
    s.drain_audio();
    s.take_audio_pages(true);
  }
  // The stable sort keeps pages of one stream with equal times in the order they were made,
  // without which a packet spread over several pages would break.
  std::stable_sort(s.pages.begin(), s.pages.end(), [](const State::Page& a, const State::Page& b) {
    return a.time < b.time || (a.time == b.time && a.stream < b.stream);
  });
  std::string out = s.head;
  for (const State::Page& p : s.pages) out += p.bytes;
  return out;
}

}  // namespace media::videowriters
