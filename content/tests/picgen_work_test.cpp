// The generator's job runner: the same outputs on any number of threads,
// the first fault in the list's order, and the cache that draws a job again
// only when an entry of the descriptions it read has changed.
#include "content/picgen/picgen.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Jobs : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = picgen::work;
  }
  void TearDown() override {
    picgen::work = saved_;
    picgen::desc.load((fs::path(ZARN_SOURCE_DIR) / "content/picgen/kinds.txt").string());
  }
  void descriptions(const std::string& text) {
    std::ofstream(tmp_ / "kinds.txt", std::ios::binary | std::ios::trunc) << text;
    picgen::desc.load((tmp_ / "kinds.txt").string());
  }
  zarn_testing::TempFolder tmp_{"zarn_picgen_work_"};
  picgen::Work saved_;
};

// Jobs of uneven work that each write a file from their number.
std::vector<picgen::Job> numbered_jobs(int n, int fail_a = -1, int fail_b = -1) {
  std::vector<picgen::Job> jobs;
  for (int i = 0; i < n; ++i)
    jobs.push_back({"job " + std::to_string(i), [=](picgen::Output& o) {
                      if (i == fail_a || i == fail_b) throw std::runtime_error("job " + std::to_string(i) + " failed");
                      std::vector<std::uint8_t> b(std::size_t(1000 + 37 * (i % 11)));
                      for (std::size_t k = 0; k < b.size(); ++k) b[k] = std::uint8_t(picgen::hash_of(std::to_string(i * 7919 + int(k))));
                      o.put("x\\" + std::to_string(i), b);
                    }});
  return jobs;
}

TEST_F(Jobs, AnyNumberOfThreadsGivesTheSameOutputsInTheListsOrder) {
  picgen::work.cache.clear();
  picgen::work.threads = 1;
  const std::vector<picgen::Output> serial = picgen::run_jobs(numbered_jobs(60));
  for (int threads : {2, 7}) {
    picgen::work.threads = threads;
    const std::vector<picgen::Output> par = picgen::run_jobs(numbered_jobs(60));
    ASSERT_EQ(par.size(), serial.size());
    for (std::size_t i = 0; i < par.size(); ++i) EXPECT_EQ(par[i].files(), serial[i].files()) << "job " << i;
  }
}

TEST_F(Jobs, TheFirstFaultInTheListsOrderIsRaised) {
  for (int threads : {1, 4}) {
    picgen::work.threads = threads;
    try {
      picgen::run_jobs(numbered_jobs(40, 9, 31));
      ADD_FAILURE() << "no fault raised on " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "job 9 failed") << threads << " threads";
    }
  }
}

TEST_F(Jobs, TheCacheDrawsAgainOnlyWhenAnEntryTheJobReadChanges) {
  picgen::work.threads = 2;
  picgen::work.cache = (tmp_ / "cache").string();
  picgen::work.fingerprint = "tool 1";
  int runs_a = 0, runs_b = 0;
  const std::vector<picgen::Job> jobs = {
      {"reads a", [&](picgen::Output& o) {
         ++runs_a;
         o.put("a", {std::uint8_t(picgen::desc.num("a"))});
       }},
      {"reads b", [&](picgen::Output& o) {
         ++runs_b;
         o.put("b", {std::uint8_t(picgen::desc.has("b") ? picgen::desc.num("b") : 0)});
       }}};
  auto run = [&] {
    const std::vector<picgen::Output> r = picgen::run_jobs(jobs);
    return std::vector<int>{r[0].files().at("a")[0], r[1].files().at("b")[0]};
  };
  descriptions("a 1\nb 2\nc 3\n");
  EXPECT_EQ(run(), (std::vector<int>{1, 2}));
  EXPECT_EQ(run(), (std::vector<int>{1, 2}));
  EXPECT_EQ(runs_a, 1);
  EXPECT_EQ(runs_b, 1);
  descriptions("a 1\nb 5\nc 4\n");  // b changed, c read by nobody
  EXPECT_EQ(run(), (std::vector<int>{1, 5}));
  EXPECT_EQ(runs_a, 1);
  EXPECT_EQ(runs_b, 2);
  descriptions("a 1\nc 4\n");  // b gone: the job that asked for it draws again
  EXPECT_EQ(run(), (std::vector<int>{1, 0}));
  EXPECT_EQ(runs_b, 3);
  picgen::work.fingerprint = "tool 2";  // another generator or other rules
  picgen::prune_cache();
  EXPECT_EQ(run(), (std::vector<int>{1, 0}));
  EXPECT_EQ(runs_a, 2);
  EXPECT_EQ(runs_b, 4);
  // Pruning keeps what the last run used: per job its entries and its files.
  picgen::prune_cache();
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp_ / "cache"), fs::directory_iterator()), 4);
  EXPECT_EQ(run(), (std::vector<int>{1, 0}));
  EXPECT_EQ(runs_a, 2);
  // A cache file cut short is drawn again rather than trusted.
  for (const auto& e : fs::directory_iterator(tmp_ / "cache"))
    if (e.path().extension() == ".out") fs::resize_file(e.path(), 10);
  EXPECT_EQ(run(), (std::vector<int>{1, 0}));
  EXPECT_EQ(runs_a, 3);
  EXPECT_EQ(runs_b, 5);
}

}  // namespace
