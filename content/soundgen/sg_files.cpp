// The file formats: RIFF WAV and Ogg Vorbis.
#include <vorbis/vorbisenc.h>

#include <stdexcept>

#include "content/soundgen/soundgen.h"

namespace soundgen {

namespace {

// Writes the low byte first, as RIFF requires, whatever the host's byte order. Bits above 16 are
// dropped.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Reads exactly four characters, so "fmt " needs its trailing space.
void put_tag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate) {
  // Two bytes per sample; the total must fit the format's 32-bit size fields.
  const std::uint32_t data = std::uint32_t(samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + data);
  put_tag(b, "RIFF");
  // The RIFF size leaves out the first 8 bytes: 100 samples give 200 data bytes, 236 here and a
  // file of 244.
  put32(b, 36 + data);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, std::uint32_t(rate));
  put32(b, std::uint32_t(rate) * 2);
  put16(b, 2);
  put16(b, 16);
  put_tag(b, "data");
  put32(b, data);
  for (std::int16_t s : samples) put16(b, std::uint16_t(s));
  return b;
}

std::vector<std::uint8_t> ogg_file(const std::vector<std::int16_t>& samples, int rate) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.1f) != 0) throw std::runtime_error("the Vorbis encoder refuses the format");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x5A41524E);
  std::vector<std::uint8_t> out;
  ogg_page og;
  ogg_packet op;
  // With true, a partly filled page is forced out; with false, pages leave only when libogg
  // considers them ready.
  const auto flush_pages = [&](bool all) {
    while (all ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      out.insert(out.end(), og.header, og.header + og.header_len);
      out.insert(out.end(), og.body, og.body + og.body_len);
    }
  };
  ogg_packet header, comments, codes;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codes);
  // Vorbis wants its three headers in this order and the audio on a fresh page, hence the forced
  // flush.
  flush_pages(true);
  constexpr std::size_t kChunk = 4096;
  for (std::size_t at = 0;; at += kChunk) {
    // Testing `at` first keeps the unsigned subtraction from wrapping. 10000 samples go in as
    // 4096, 4096, 1808 and then 0.
    const std::size_t n = at < samples.size() ? std::min(kChunk, samples.size() - at) : 0;
    if (n) {
      float** in = vorbis_analysis_buffer(&vd, int(n));
      for (std::size_t i = 0; i < n; ++i) in[0][i] = float(samples[at + i]) / 32768.0f;
    }
    // A count of 0 tells the encoder that the stream has ended. That pass must still drain the
    // blocks below before the loop breaks; empty input gets there at once.
    vorbis_analysis_wrote(&vd, int(n));
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        flush_pages(false);
      }
    }
    if (n == 0) break;
  }
  flush_pages(true);
  ogg_stream_clear(&os);
  // The block and the encoder state go before vi, which they were set up from.
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace soundgen
