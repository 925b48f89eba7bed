// The archive packer on many small files: eight compressing workers against
// one.  The main thread serves every disk read and write in both cases.
#include "testing/files.h"
#include "tools/archive/skqp.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// 3000 files of 1 to 16 KiB of compressible text in 30 folders, made once.
struct SmallFiles {
  SmallFiles() {
    std::mt19937 rng(42);
    const char* words[] = {"unit ", "base ", "hex ", "map ", "side ", "rules ", "12345 ", "\r\n"};
    for (int i = 0; i < 3000; ++i) {
      fs::path dir = root / "src" / ("folder" + std::to_string(i % 30));
      fs::create_directories(dir);
      std::ofstream out(dir / ("file" + std::to_string(i) + ".txt"), std::ios::binary);
      size_t size = 1024 + rng() % (15 * 1024);
      std::string text;
      while (text.size() < size) text += words[rng() % 8];
      out << text;
    }
  }
  zarn_testing::TempFolder root{"bench_packer_"};
};

const SmallFiles& files() {
  static SmallFiles f;
  return f;
}

void BM_PackSmallFiles(benchmark::State& state) {
  const SmallFiles& f = files();
  const int workers = int(state.range(0));
  for (auto _ : state) {
    archive::TKQP packer({}, false, workers);
    packer.Make((f.root / "out.kqp").string(), (f.root / "src").string());
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_PackSmallFiles)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
