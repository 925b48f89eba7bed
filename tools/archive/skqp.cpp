#include "tools/archive/skqp.h"

#include "foundation/exception.h"
#include "foundation/text.h"
#include "foundation/kqp_writer.h"
#include "tools/archive/swav.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <system_error>

namespace archive {
namespace fs = std::filesystem;
using foundation::Exception;
using foundation::TPakItem;

namespace {

constexpr int64_t kMaxArchive = std::numeric_limits<int32_t>::max();

std::string shown(const fs::path& p) { return foundation::utf8_to_cp1252(p.string()); }

// zlib at level 9 with one compressor per thread, reset for every file
// (the same stream as compress2 makes, without its allocations).
class Deflater {
 public:
  Deflater() {
    if (deflateInit(&z_, 9) != Z_OK) throw Exception("zlib compression failed");
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  std::vector<uint8_t> Pack(const uint8_t* data, size_t size) {
    if (deflateReset(&z_) != Z_OK) throw Exception("zlib compression failed");
    std::vector<uint8_t> out(deflateBound(&z_, static_cast<uLong>(size)));
    static const uint8_t kNone = 0;
    z_.next_in = const_cast<Bytef*>(size ? data : &kNone);
    z_.avail_in = static_cast<uInt>(size);
    z_.next_out = out.data();
    z_.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z_, Z_FINISH) != Z_STREAM_END) throw Exception("zlib compression failed");
    out.resize(z_.total_out);
    return out;
  }

 private:
  z_stream z_{};
};

std::vector<uint8_t> deflate9(const uint8_t* data, size_t size) {
  thread_local Deflater deflater;
  return deflater.Pack(data, size);
}

bool is_wav_name(const std::string& name) {
  size_t slash = name.find_last_of('\\');
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return foundation::lower(name.substr(dot)) == ".wav";
}

// The packer's KQP3 trailer: version 0, two key bytes 0..254 and a flags
// byte 0..254 whose bit 0 is the official flag.
std::vector<uint8_t> packer_trailer(const std::string& password, bool official) {
  std::mt19937 rng(static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> byte(0, 254);
  foundation::KqpTrailerParams p;
  p.Num1 = static_cast<uint8_t>(byte(rng));
  p.Num2 = static_cast<uint8_t>(byte(rng));
  uint8_t flags = static_cast<uint8_t>(byte(rng));
  p.OfficialByte = official ? (flags | 1) : (flags & 0xFE);
  foundation::TExtraInfo info;
  info.Password = password;
  info.UsesPassword = !password.empty();
  info.IsOfficial = official;
  std::vector<uint8_t> t = foundation::BuildKQP3Trailer(info, p);
  t[4] = 0;  // the packer writes version 0
  t[5] = 0;
  return t;
}

uint32_t dos_time_of(const fs::path& p) {
  std::error_code ec;
  auto ft = fs::last_write_time(p, ec);
  if (ec) return 0;
  auto sys = std::chrono::file_clock::to_sys(ft);
  return foundation::DosDateTime(std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
}

}  // namespace

// ---- Worker -----------------------------------------------------------------

TKQPWriteThread::TKQPWriteThread(TKQP& owner, int first, int count)
    : owner_(owner), first_(first), count_(count) {}

TKQPWriteThread::~TKQPWriteThread() { Join(); }

void TKQPWriteThread::Start() { thread_ = std::thread([this] { Execute(); }); }

void TKQPWriteThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void TKQPWriteThread::Execute() {
  try {
    for (int i = first_; i < first_ + count_ && !owner_.Stopped(); ++i) {
      current_.store(i);
      Entry(i);
      if (owner_.Stopped()) break;
      finished_count_.fetch_add(1);
    }
  } catch (const std::exception& e) {
    owner_.Fail(e.what());
  }
  buffer_.clear();
  buffer_.shrink_to_fit();
  finished_.store(true);
  owner_.main_wake_.notify_all();
}

void TKQPWriteThread::Entry(int index) {
  TPakItem& item = owner_.Items[static_cast<size_t>(index)];
  TKQP::Request read{TKQP::Request::Read, index, &buffer_};
  if (!owner_.Submit(read)) return;
  item.OrigSize = static_cast<int32_t>(buffer_.size());
  std::vector<uint8_t> data;
  bool stored = true;
  if (!is_wav_name(item.FileName)) {
    data = deflate9(buffer_.data(), buffer_.size());
    if (!data.empty() && data.size() < buffer_.size()) {
      foundation::ZlibChecksumStep(data);
      item.CompType = foundation::CT_ZLIB;
      stored = false;
    }
  } else {
    TWavData wav = ReadWav(buffer_.data(), buffer_.size());
    if (wav.Valid) {
      data = BuildWavEntry(wav, item.FileName);
      item.CompType = foundation::CT_ADPCM;
      stored = false;
    }
  }
  if (stored) {
    item.CompType = foundation::CT_None;
    data = std::move(buffer_);
  }
  item.Size = static_cast<int32_t>(data.size());
  TKQP::Request write{TKQP::Request::Write, index, &data};
  owner_.Submit(write);
  buffer_.clear();
}

// ---- TKQP -------------------------------------------------------------------

TKQP::TKQP(ProgressFn progress, bool official, int workers)
    : Official(official), progress_(std::move(progress)), worker_count_(std::max(workers, 1)) {}

TKQP::~TKQP() {
  Fail("The packer was stopped");
  {
    std::lock_guard<std::mutex> g(lock_);
    for (Request* r : queue_) {
      r->ok = false;
      r->done = true;
      r->served.notify_one();
    }
    queue_.clear();
  }
  workers_.clear();
  out_.abandon();
}

std::vector<int> TKQP::SplitShares(int count, int workers) {
  std::vector<int> shares(static_cast<size_t>(workers), 0);
  int share = static_cast<int>(std::nearbyint(static_cast<double>(count) / workers));
  int left = count;
  for (int i = 0; i < workers; ++i) {
    if (left < share) share = left;
    int take = (i == workers - 1) ? left : share;
    shares[static_cast<size_t>(i)] = take;
    left -= take;
  }
  return shares;
}

void TKQP::Open(const std::string& file) {
  foundation::KqpFileSource src(file);
  if (!src.is_open()) throw Exception("Cannot open " + foundation::utf8_to_cp1252(file));
  std::string name = foundation::utf8_to_cp1252(file);
  Trailer = foundation::ReadKqpTrailer(src, name);
  Password = Trailer.ExtraInfo.Password;
  UsesPassword = !Password.empty();
  Official = Trailer.ExtraInfo.IsOfficial;
  int64_t end = src.size() - Trailer.Length;
  uint8_t raw[foundation::kDirHeaderSize];
  if (end < foundation::kDirHeaderSize ||
      !src.read_at(end - foundation::kDirHeaderSize, raw, sizeof raw))
    throw foundation::KqpError("File " + name + " has corrupted header.");
  Header = foundation::ReadDirHeader(raw);
  Items.clear();
  if (Header.Vers == foundation::kDirVersion && Header.Zero == 0)
    Items = foundation::ReadKqpDirectory(src, name).Files;
}

bool TKQP::Stopped() {
  std::lock_guard<std::mutex> g(lock_);
  return !error_.empty();
}

void TKQP::Fail(const std::string& message) {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (error_.empty()) error_ = message;
  }
  main_wake_.notify_all();
}

void TKQP::AddFile(const fs::path& path, const std::string& name) {
  if (name.size() > static_cast<size_t>(foundation::kMaxEntryName))
    throw Exception("Cannot pack " + shown(path) + ": its name in the archive, " + name +
                    ", is longer than 127 characters");
  std::error_code ec;
  uintmax_t size = fs::file_size(path, ec);
  if (ec) throw Exception("Cannot read file " + shown(path));
  if (size > static_cast<uintmax_t>(kMaxArchive))
    throw Exception("Cannot pack " + shown(path) + ": the file is larger than 2 GiB");
  TPakItem item;
  item.Sign = foundation::kPakItemSign;
  item.Time = dos_time_of(path);
  item.PakFile = nullptr;
  item.FileName = name;
  Items.push_back(std::move(item));
  sources_.push_back(path);
}

void TKQP::Collect(const fs::path& dir, const std::string& prefix, std::vector<fs::path>& stack) {
  std::error_code ec;
  fs::path canon = fs::canonical(dir, ec);
  if (ec) throw Exception("Cannot read folder " + shown(dir));
  // A link back to a folder being walked would never end.
  if (std::find(stack.begin(), stack.end(), canon) != stack.end()) return;
  stack.push_back(canon);

  std::vector<fs::path> names;
  fs::directory_iterator it(dir, ec), end;
  if (ec) throw Exception("Cannot read folder " + shown(dir));
  for (; it != end; it.increment(ec)) {
    if (ec) throw Exception("Cannot read folder " + shown(dir));
    names.push_back(it->path().filename());
  }
  if (ec) throw Exception("Cannot read folder " + shown(dir));
  // The folder's names in a fixed order: letter case ignored, then bytes.
  std::sort(names.begin(), names.end(), [](const fs::path& a, const fs::path& b) {
    std::string x = foundation::utf8_to_cp1252(a.string()), y = foundation::utf8_to_cp1252(b.string());
    int c = foundation::compare_nocase(x, y);
    return c != 0 ? c < 0 : a.string() < b.string();
  });

  auto is_output = [this](const fs::path& p) {
    std::error_code e;
    fs::path temp = archive_;
    temp += ".tmp~";
    return (fs::exists(archive_, e) && fs::equivalent(p, archive_, e)) ||
           (fs::exists(temp, e) && fs::equivalent(p, temp, e));
  };
  for (const fs::path& leaf : names) {
    std::string utf8 = leaf.string();
    fs::path full = dir / leaf;
    std::string name = foundation::utf8_to_cp1252(utf8);
    if (foundation::cp1252_to_utf8(name) != utf8)
      throw Exception("Cannot pack " + shown(full) +
                      ": its name has characters an archive cannot hold");
    if (foundation::equals_nocase(name, "thumbs.db")) continue;
    fs::file_status st = fs::status(full, ec);
    if (fs::is_directory(st)) {
      Collect(full, prefix + name + "\\", stack);
    } else if (fs::is_regular_file(st)) {
      // Never the archive being made, nor its temporary file.
      if (is_output(full)) continue;
      AddFile(full, prefix + name);
    } else {
      throw Exception("Cannot read file " + shown(full));
    }
  }
  stack.pop_back();
}

bool TKQP::Submit(Request& r) {
  std::unique_lock<std::mutex> g(lock_);
  if (!error_.empty()) return false;
  queue_.push_back(&r);
  main_wake_.notify_all();
  r.served.wait(g, [&] { return r.done; });
  return r.ok;
}

void TKQP::ServeRequests() {
  for (;;) {
    Request* r = nullptr;
    {
      std::lock_guard<std::mutex> g(lock_);
      if (queue_.empty()) return;
      r = queue_.front();
      queue_.pop_front();
    }
    Serve(*r);
    std::lock_guard<std::mutex> g(lock_);
    r->done = true;
    r->served.notify_one();
  }
}

void TKQP::Serve(Request& r) {
  r.ok = false;
  if (Stopped()) return;
  const fs::path& src = sources_[static_cast<size_t>(r.index)];
  TPakItem& item = Items[static_cast<size_t>(r.index)];
  if (r.kind == Request::Read) {
    std::FILE* f = std::fopen(src.c_str(), "rb");
    if (f == nullptr) return Fail("Cannot read file " + shown(src));
    std::vector<uint8_t>& buf = *r.data;
    buf.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
      if (buf.size() + n > static_cast<size_t>(kMaxArchive)) {
        std::fclose(f);
        return Fail("Cannot pack " + shown(src) + ": the file is larger than 2 GiB");
      }
      buf.insert(buf.end(), chunk, chunk + n);
    }
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return Fail("Cannot read file " + shown(src));
    r.ok = true;
  } else {
    const std::vector<uint8_t>& data = *r.data;
    if (out_pos_ + static_cast<int64_t>(data.size()) > kMaxArchive)
      return Fail("Cannot write " + shown(archive_) + ": an archive holds less than 2 GiB");
    if (!data.empty() && out_.write(data.data(), data.size()) != data.size())
      return Fail("Cannot write to file " + shown(archive_) + ". Disk full ?");
    item.Pos = static_cast<int32_t>(out_pos_);
    out_pos_ += static_cast<int64_t>(data.size());
    r.ok = true;
  }
}

void TKQP::WriteTail() {
  std::vector<uint8_t> dir(Items.size() * foundation::kPakItemSize);
  for (size_t i = 0; i < Items.size(); ++i)
    foundation::WritePakItem(Items[i], dir.data() + i * foundation::kPakItemSize);
  std::vector<uint8_t> packed = deflate9(dir.data(), dir.size());
  Header.CompSize = static_cast<int32_t>(packed.size());
  Header.NormSize = static_cast<int32_t>(dir.size());
  uint8_t head[foundation::kDirHeaderSize];
  foundation::WriteDirHeader(Header, head);
  std::vector<uint8_t> tail = packed;
  tail.insert(tail.end(), head, head + sizeof head);
  std::vector<uint8_t> trailer = packer_trailer(Password, Official);
  tail.insert(tail.end(), trailer.begin(), trailer.end());
  if (out_pos_ + static_cast<int64_t>(tail.size()) > kMaxArchive)
    throw Exception("Cannot write " + shown(archive_) + ": an archive holds less than 2 GiB");
  if (out_.write(tail.data(), tail.size()) != tail.size())
    throw Exception("Cannot write to file " + shown(archive_) + ". Disk full ?");
  out_pos_ += static_cast<int64_t>(tail.size());
}

void TKQP::Make(const std::string& file, const std::string& folder) {
  if (folder.size() <= 2) return;
  if (file.empty()) throw Exception("Cannot create the archive: no file name was given");
  std::string root = folder;
  if (root.back() != '/') root += '/';
  archive_ = fs::absolute(fs::path(file));

  Items.clear();
  sources_.clear();
  error_.clear();
  std::vector<fs::path> stack;
  Collect(fs::path(root), "", stack);
  Header = foundation::TDirHeader{};
  Header.Num = static_cast<int32_t>(Items.size());
  Header.Vers = foundation::kDirVersion;
  Header.Zero = 0;

  // The archive is written beside the old one and replaces it at the end.
  out_.open(archive_.string(), shown(archive_));
  out_pos_ = 0;

  std::vector<int> shares = SplitShares(Header.Num, worker_count_);
  int first = 0;
  workers_.clear();
  for (int share : shares) {
    workers_.push_back(std::make_unique<TKQPWriteThread>(*this, first, share));
    first += share;
  }
  for (auto& w : workers_) w->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (;;) {
    int done = 0;
    bool all = true;
    for (auto& w : workers_) {
      done += w->FinishedCount();
      all = all && w->Finished();
    }
    if (progress_) progress_(*this, done, Header.Num);
    ServeRequests();
    if (all) break;
    // Wait for the next request (or a worker's end) instead of spinning.
    std::unique_lock<std::mutex> g(lock_);
    main_wake_.wait_for(g, std::chrono::milliseconds(20), [&] { return !queue_.empty(); });
  }
  for (auto& w : workers_) w->Join();

  std::string error;
  {
    std::lock_guard<std::mutex> g(lock_);
    error = error_;
  }
  if (!error.empty()) {
    out_.abandon();
    throw Exception(error);
  }
  try {
    WriteTail();
    out_.commit();
  } catch (...) {
    out_.abandon();
    throw;
  }
}

}  // namespace archive
