/*
 * Builds an AVI file wholly in memory. AddFrame turns each picture into the stored row layout at
 * once, sound is gathered as one string, and Finish nests the headers, the data and the index from
 * the inside out, since each chunk must know its size before it is written. Finish changes
 * nothing, so it can be called again after more frames.
 */
#include "media/videowriters/avi_writer.h"

#include <cstring>

namespace media::videowriters {

namespace {

// Lowest byte first, whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
std::string chunk(const char* tag, const std::string& data) {
  std::string c(tag, 4);
  put32(c, std::uint32_t(data.size()));
  c += data;
  // Chunks start at even offsets. The filler byte is not counted in the size field: 5 bytes of
  // data give a size of 5 and a chunk of 4 + 4 + 5 + 1 = 14 bytes.
  if (data.size() & 1) c += '\0';
  return c;
}
std::string list(const char* type, const std::string& data) { return chunk("LIST", std::string(type, 4) + data); }

std::string stream_header(const char* type, std::uint32_t scale, std::uint32_t rate, std::uint32_t length,
                          std::uint32_t sample_size) {
  std::string h(type, 4);
  put32(h, 0);  // handler
  put32(h, 0);  // flags
  put32(h, 0);  // priority, language
  put32(h, 0);  // initial frames
  put32(h, scale);
  put32(h, rate);
  put32(h, 0);  // start
  put32(h, length);
  put32(h, 0);  // suggested buffer size
  put32(h, 0xFFFFFFFF);  // quality
  put32(h, sample_size);
  put32(h, 0);  // frame rectangle
  put32(h, 0);
  return h;
}

}  // namespace

void TAVIWriter::AddFrame(const std::uint8_t* bgr) {
  const std::int32_t w = FFormat.width, h = FFormat.height, bpp = FFormat.bits / 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored in
  // 16.
  const std::size_t row = (std::size_t(w) * std::size_t(bpp) + 3) / 4 * 4;
  std::string f(row * std::size_t(h), '\0');
  for (std::int32_t y = 0; y < h; ++y) {
    const std::int32_t out_row = FFormat.top_down ? y : h - 1 - y;
    // The source has 3 bytes a pixel at either depth; at 32 bits the fourth byte keeps the zero of
    // the initial fill.
    for (std::int32_t x = 0; x < w; ++x)
      std::memcpy(&f[std::size_t(out_row) * row + std::size_t(x) * std::size_t(bpp)],
                  bgr + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3, 3);
  }
  FFrames.push_back(std::move(f));
}

std::string TAVIWriter::Finish() const {
  const TAVIFormat& f = FFormat;
  // A given length changes only the headers; every frame added is still written.
  const std::uint32_t frames = f.length ? f.length : std::uint32_t(FFrames.size());
  std::string avih;
  // Microseconds per frame: rate 10 and scale 1 give 100000. The rate must not be 0, and the
  // 64-bit constant keeps the product from overflowing.
  put32(avih, std::uint32_t(1000000ull * f.scale / f.rate));
  for (int i = 0; i < 3; ++i) put32(avih, 0);
  put32(avih, frames);
  put32(avih, 0);
  put32(avih, f.audio_channels > 0 ? 2 : 1);
  put32(avih, 0);
  put32(avih, std::uint32_t(f.width));
  put32(avih, std::uint32_t(f.height));
  for (int i = 0; i < 4; ++i) put32(avih, 0);
  std::string bih;
  put32(bih, 40);
  put32(bih, std::uint32_t(f.width));
  put32(bih, std::uint32_t(f.top_down ? -f.height : f.height));
  put16(bih, 1);
  put16(bih, std::uint16_t(f.bits));
  put32(bih, 0);  // uncompressed
  put32(bih, 0);
  for (int i = 0; i < 4; ++i) put32(bih, 0);
  std::string hdrl = chunk("avih", avih) +
                     list("strl", chunk("strh", stream_header("vids", f.scale, f.rate, frames, 0)) + chunk("strf", bih));
  // Bytes of one sample over all channels: 2 channels of 16 bits give 4.
  const std::uint16_t align = std::uint16_t(f.audio_channels * f.audio_bits / 8);
  if (f.audio_channels > 0) {
    std::string wf;
    put16(wf, 1);
    put16(wf, std::uint16_t(f.audio_channels));
    put32(wf, std::uint32_t(f.audio_rate));
    put32(wf, std::uint32_t(f.audio_rate) * align);
    put16(wf, align);
    put16(wf, std::uint16_t(f.audio_bits));
    // Rate over scale is bytes a second over bytes a block, which gives samples a second; the
    // length counts blocks too.
    hdrl += list("strl", chunk("strh", stream_header("auds", align, std::uint32_t(f.audio_rate) * align,
                                                     std::uint32_t(FAudio.size() / (align ? align : 1)), align)) +
                             chunk("strf", wf));
  }
  std::string movi, idx;
  // Must run before its chunk is appended, because the offset comes from the present size of movi.
  // Offsets count from the "movi" type word, so the first entry holds 4.
  auto index = [&](const char* tag, std::size_t size) {
    idx += std::string(tag, 4);
    put32(idx, 0x10);
    put32(idx, std::uint32_t(movi.size() + 4));
    put32(idx, std::uint32_t(size));
  };
  if (f.audio_channels > 0 && !FAudio.empty()) {
    index("01wb", FAudio.size());
    movi += chunk("01wb", FAudio);
  }
  for (const std::string& frame : FFrames) {
    index("00db", frame.size());
    movi += chunk("00db", frame);
  }
  const std::string body = std::string("AVI ") + list("hdrl", hdrl) + list("movi", movi) + chunk("idx1", idx);
  std::string out = "RIFF";
  // The size covers "AVI " and all that follows, but not "RIFF" and the size field itself.
  put32(out, std::uint32_t(body.size()));
  return out + body;
}

}  // namespace media::videowriters
