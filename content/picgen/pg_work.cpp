// Running the drawings: on several threads over an ordered list of jobs,
// each into its own Output, and through a cache folder keyed by each job's
// inputs.
//
// A job's key hashes the generator's fingerprint (the tool's own bytes),
// the rules' fingerprint (the rules files of the archive), the job's label
// and the descriptions' entries the job read when it last ran, with their
// values now.  The cache folder holds per label the list of entries read
// (L<hash>.keys) and per key the files drawn (K<hash>.out); both are
// written through a temporary name, so that a broken run leaves no half
// file.  A job whose key has no output is drawn and stored; after a whole
// run the files it did not use are removed.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "content/picgen/picgen.h"

namespace picgen {

Work work;

namespace {

std::uint64_t fnv64(std::uint64_t h, const std::string& s) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return (h ^ 0xFF) * 1099511628211ull;
}
std::string hex(std::uint64_t v) {
  char b[20];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

// ---- Cache files ------------------------------------------------------------------

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
}
std::uint32_t get32(const std::string& s, std::size_t& pos, const std::string& path) {
  if (pos + 4 > s.size()) throw std::runtime_error(path + ": cache file cut short");
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[pos + std::size_t(i)])) << (8 * i);
  pos += 4;
  return v;
}

std::string slurp(const std::filesystem::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = bool(in);
  if (!ok) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void store(const std::filesystem::path& p, const std::string& bytes) {
  const std::filesystem::path tmp = p.string() + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error(tmp.string() + ": cannot be written");
  }
  std::filesystem::rename(tmp, p);
}

std::string pack(const Output& o) {
  std::string s = "PGC1";
  put32(s, std::uint32_t(o.files().size()));
  for (const auto& [name, bytes] : o.files()) {
    put32(s, std::uint32_t(name.size()));
    s += name;
    put32(s, std::uint32_t(bytes.size()));
    s.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return s;
}

bool unpack(const std::string& s, const std::string& path, Output& o) {
  if (s.compare(0, 4, "PGC1") != 0) return false;
  std::size_t pos = 4;
  const std::uint32_t n = get32(s, pos, path);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t ln = get32(s, pos, path);
    if (pos + ln > s.size()) throw std::runtime_error(path + ": cache file cut short");
    std::string name = s.substr(pos, ln);
    pos += ln;
    const std::uint32_t lb = get32(s, pos, path);
    if (pos + lb > s.size()) throw std::runtime_error(path + ": cache file cut short");
    o.put(name, std::vector<std::uint8_t>(s.begin() + std::ptrdiff_t(pos), s.begin() + std::ptrdiff_t(pos + lb)));
    pos += lb;
  }
  return true;
}

// The key of a job from the entries it read last time; false when there is
// no record of them or one is gone from the descriptions.
bool job_key(const std::string& label, const std::filesystem::path& keys_file, std::string& key) {
  bool ok = false;
  const std::string list = slurp(keys_file, ok);
  if (!ok) return false;
  std::uint64_t h = fnv64(fnv64(fnv64(14695981039346656037ull, work.fingerprint), label), "\n");
  std::istringstream in(list);
  std::string k;
  while (std::getline(in, k)) {
    if (k.empty()) continue;
    h = fnv64(fnv64(h, k), desc.text_of(k));
  }
  key = hex(h);
  return true;
}

// The cache files this run used, so that the rest can go.
std::mutex used_lock;
std::set<std::string> used_files;
void use(const std::filesystem::path& p) {
  std::lock_guard<std::mutex> l(used_lock);
  used_files.insert(p.filename().string());
}

void run_one(const Job& job, Output& out, std::atomic<int>& drawn) {
  namespace fs = std::filesystem;
  if (work.cache.empty()) {
    job.draw(out);
    ++drawn;
    return;
  }
  const fs::path dir(work.cache);
  const fs::path keys_file = dir / ("L" + hex(fnv64(14695981039346656037ull, job.label)) + ".keys");
  use(keys_file);
  std::string key;
  if (job_key(job.label, keys_file, key)) {
    bool ok = false;
    const fs::path f = dir / ("K" + key + ".out");
    const std::string s = slurp(f, ok);
    try {
      if (ok && unpack(s, f.string(), out)) return use(f);
    } catch (const std::runtime_error&) {  // a damaged cache file: draw again
    }
    out = Output();
  }
  std::set<std::string> read;
  Desc::record(&read);
  try {
    job.draw(out);
  } catch (...) {
    Desc::record(nullptr);
    throw;
  }
  Desc::record(nullptr);
  ++drawn;
  std::string list;
  for (const std::string& k : read) list += k + "\n";
  store(keys_file, list);
  job_key(job.label, keys_file, key);
  store(dir / ("K" + key + ".out"), pack(out));
  use(dir / ("K" + key + ".out"));
}

}  // namespace

void prune_cache() {
  namespace fs = std::filesystem;
  if (work.cache.empty() || !fs::is_directory(work.cache)) return;
  std::vector<fs::path> gone;
  for (const auto& e : fs::directory_iterator(work.cache))
    if (e.is_regular_file() && !used_files.count(e.path().filename().string())) gone.push_back(e.path());
  for (const fs::path& p : gone) fs::remove(p);
  used_files.clear();
}

std::vector<Output> run_jobs(const std::vector<Job>& jobs) {
  std::vector<Output> outs(jobs.size());
  if (!work.cache.empty()) std::filesystem::create_directories(work.cache);
  std::atomic<int> drawn{0};
  std::atomic<std::size_t> next{0};
  // The fault of the first failing job in the list's order, as a serial
  // run would give it.
  std::vector<std::string> faults(jobs.size());
  std::atomic<bool> failed{false};
  auto worker = [&] {
    for (;;) {
      const std::size_t i = next++;
      if (i >= jobs.size() || failed) return;
      try {
        run_one(jobs[i], outs[i], drawn);
      } catch (const std::exception& e) {
        faults[i] = e.what();
        failed = true;
      }
    }
  };
  const int threads = std::max(1, std::min<int>(work.threads, int(jobs.size())));
  if (threads == 1) {
    // In this thread, so that a fault comes out as it was raised.
    for (std::size_t i = 0; i < jobs.size(); ++i) run_one(jobs[i], outs[i], drawn);
  } else {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    for (const std::string& f : faults)
      if (!f.empty()) throw std::runtime_error(f);
  }
  work.drawn += drawn;
  work.jobs += int(jobs.size());
  return outs;
}

}  // namespace picgen
