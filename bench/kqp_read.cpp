// Reading every entry of a large zlib archive against raw zlib inflate of
// the same streams, in the same run.  The archive is written once to a
// temporary file by the archive writer; the reader benchmarks read it from
// the file and from memory, the baseline inflates the bare zlib streams.
#include "foundation/kqp.h"
#include "foundation/kqp_writer.h"
#include "testing/files.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using foundation::TPakItem;

// 800 entries of 16 to 128 KiB of game-like text and tables (about 56 MiB).
struct BigArchive {
  // The default member initialisers run before this body, so root is ready when path is built from
  // it.
  BigArchive() {
    path = (root / "big.kqp").string();
    // The fixed seed gives the same sizes and contents in every run, which keeps results
    // comparable.
    std::mt19937 rng(7);
    const char* words[] = {"UNIT ", "BASE ", "HEX ", "MAP ", "SIDE ", "END_OF_RULES ", "\r\n"};
    foundation::KqpWriter w(path, path);
    for (int i = 0; i < 800; ++i) {
      // The remainder is at most 114,687, so sizes run from 16,384 to 131,071 bytes.
      size_t size = 16384 + rng() % (112 * 1024);
      std::vector<uint8_t> data;
      while (data.size() < size) {
        // About one draw in four adds 16 random bytes, which hardly compress; the others add a
        // repeated word, which compresses well.
        if (rng() % 4 == 0) {
          for (int k = 0; k < 16; ++k) data.push_back(uint8_t(rng()));
        } else {
          std::string word = words[rng() % 7];
          data.insert(data.end(), word.begin(), word.end());
        }
      }
      // The last chunk can overshoot by up to 15 bytes; the cut makes the data match the size
      // recorded in OrigSize and sizes.
      data.resize(size);
      std::vector<uint8_t> stored = foundation::EncodeZlibEntry(data);
      // The step changes its argument in place, so it works on a copy: the archive needs the
      // stored form, the baseline the bare zlib stream.
      std::vector<uint8_t> raw = stored;
      foundation::ZlibChecksumStep(raw);
      streams.push_back(std::move(raw));
      sizes.push_back(size);
      total += size;
      TPakItem item;
      item.Sign = foundation::kPakItemSign;
      item.CompType = foundation::CT_ZLIB;
      item.OrigSize = int32_t(size);
      item.FileName = "data\\file" + std::to_string(i) + ".txt";
      w.Add(item, stored);
    }
    // The archive has to be finished before the file is read back into image below.
    w.Finish(foundation::TExtraInfo{});
    std::ifstream f(path, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(f), {});
  }
  zarn_testing::TempFolder root{"bench_kqp_read_"};
  std::string path;
  std::vector<uint8_t> image;
  std::vector<std::vector<uint8_t>> streams;
  std::vector<size_t> sizes;
  // Sum of the uncompressed sizes. All three benchmarks report bytes against it, so their rates
  // compare directly.
  int64_t total = 0;
};

const BigArchive& archive() {
  // Built on the first call and shared by the benchmarks, which call this ahead of their timed
  // loops, so building is not measured.
  static BigArchive a;
  return a;
}

void BM_KqpReadAllEntriesFromFile(benchmark::State& state) {
  const BigArchive& a = archive();
  for (auto _ : state) {
    // Opening the source and reading the directory happen in each iteration, so their cost is part
    // of the result.
    foundation::KqpFileSource src(a.path);
    foundation::KqpDirectory d = foundation::ReadKqpDirectory(src, a.path);
    for (const TPakItem& item : d.Files) {
      std::vector<uint8_t> out = foundation::ReadKqpEntry(src, item, a.path);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * a.total);
}
BENCHMARK(BM_KqpReadAllEntriesFromFile)->Unit(benchmark::kMillisecond);

void BM_KqpReadAllEntriesFromMemory(benchmark::State& state) {
  const BigArchive& a = archive();
  for (auto _ : state) {
    // Reads the same archive bytes as the file benchmark, so the gap between the two is the cost
    // of the file source.
    foundation::KqpMemorySource src(a.image);
    foundation::KqpDirectory d = foundation::ReadKqpDirectory(src, "big.kqp");
    for (const TPakItem& item : d.Files) {
      std::vector<uint8_t> out = foundation::ReadKqpEntry(src, item, "big.kqp");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * a.total);
}
BENCHMARK(BM_KqpReadAllEntriesFromMemory)->Unit(benchmark::kMillisecond);

void BM_RawZlibInflate(benchmark::State& state) {
  const BigArchive& a = archive();
  for (auto _ : state) {
    for (size_t i = 0; i < a.streams.size(); ++i) {
      // A fresh zero-filled buffer per stream is part of the baseline's time, as the readers also
      // get a new vector for each entry.
      std::vector<uint8_t> out(a.sizes[i]);
      // uncompress takes the buffer's capacity in n and overwrites it with the length produced, so
      // n is set anew for each stream.
      uLongf n = uLongf(out.size());
      uncompress(out.data(), &n, a.streams[i].data(), uLong(a.streams[i].size()));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * a.total);
}
BENCHMARK(BM_RawZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace
