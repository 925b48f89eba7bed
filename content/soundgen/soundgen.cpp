// soundgen <Data1.kqp> <out folder> [--digest file]
//
// Writes every sound file of the rules set in the archive (soundgen.h)
// under the folder, "\" of the archive paths turned into folders.  With
// --digest the file gets a digest of everything written, rewritten only
// when it changed, so that the sound archive is packed again only then.
#include <vorbis/vorbisenc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "content/soundgen/soundgen.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "world/ugameinit.h"

namespace soundgen {

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void put_tag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate) {
  const std::uint32_t data = std::uint32_t(samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + data);
  put_tag(b, "RIFF");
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
  flush_pages(true);
  constexpr std::size_t kChunk = 4096;
  for (std::size_t at = 0;; at += kChunk) {
    const std::size_t n = at < samples.size() ? std::min(kChunk, samples.size() - at) : 0;
    if (n) {
      float** in = vorbis_analysis_buffer(&vd, int(n));
      for (std::size_t i = 0; i < n; ++i) in[0][i] = float(samples[at + i]) / 32768.0f;
    }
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
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace soundgen

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string digest;
  if (argc == 5 && std::strcmp(argv[3], "--digest") == 0) digest = argv[4];
  if (argc != 3 && digest.empty()) {
    std::fprintf(stderr, "usage: soundgen <Data1.kqp> <out folder> [--digest file]\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    std::string stem = fs::absolute(argv[1]).string();
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".kqp") == 0) stem.resize(stem.size() - 4);
    if (!fs::is_regular_file(stem + ".kqp")) throw std::runtime_error(stem + ".kqp: no such archive");
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "|" + foundation::PakGamePath(stem));
    world::UGameInitInit();
    world::read_gameinit();
    const fs::path root = argv[2];
    fs::remove_all(root);
    const std::vector<soundgen::SoundFile> files = soundgen::sound_files();
    // Each file on its own: drawn on a few threads, written in path order.
    std::vector<std::vector<std::uint8_t>> made(files.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failed;
    std::mutex failed_lock;
    const auto work = [&] {
      try {
        for (std::size_t i; (i = next++) < files.size();) {
          const soundgen::SoundFile& f = files[i];
          const int rate = soundgen::rate_of(f);
          const std::vector<std::int16_t> pcm = soundgen::synthesise(f, rate);
          made[i] = f.ogg ? soundgen::ogg_file(pcm, rate) : soundgen::wav_file(pcm, rate);
        }
      } catch (...) {
        std::lock_guard<std::mutex> hold(failed_lock);
        failed = std::current_exception();
      }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    if (failed) std::rethrow_exception(failed);
    std::uint64_t h = soundgen::seed_of("");
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string rel = files[i].path;
      for (char& c : rel)
        if (c == '\\') c = '/';
      const fs::path out = root / rel;
      fs::create_directories(out.parent_path());
      const std::vector<std::uint8_t>& data = made[i];
      std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
      for (char c : rel) h = (h ^ std::uint8_t(c)) * 1099511628211ull;
      for (std::uint8_t c : data) h = (h ^ c) * 1099511628211ull;
      bytes += data.size();
    }
    if (!digest.empty()) {
      char now[20];
      std::snprintf(now, sizeof now, "%016llx\n", static_cast<unsigned long long>(h));
      std::ifstream old(digest, std::ios::binary);
      const std::string was{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()};
      if (was != now) std::ofstream(digest, std::ios::binary | std::ios::trunc) << now;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soundgen: %zu files (%zu bytes) in %.1f s\n", files.size(), bytes, secs);
    world::UGameInitDone();
    foundation::GamePak.reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
}
