// soundgen <Data1.kqp> <out folder> [--digest file]
//
// Writes every sound file of the rules set in the archive (soundgen.h)
// under the folder, "\" of the archive paths turned into folders.  With
// --digest the file gets a digest of everything written, rewritten only
// when it changed, so that the sound archive is packed again only then.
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
#include "content/tools/rules_archive.h"
#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "world/ugameinit.h"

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
    content_tools::read_rules_from_archive(argv[1]);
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
