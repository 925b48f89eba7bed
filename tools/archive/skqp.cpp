/*
 * Packs a folder tree into one archive, and can load the directory of an existing one. Make
 * collects the files, divides them among worker threads and then serves their requests on its own
 * thread, so that source files and the archive are read and written by that thread alone while
 * workers compress. A worker hands over a request with Submit and sleeps until it is served. The
 * first error is kept in `error_`, which also tells everyone to stop. Once all entries are
 * written, the directory, its header and the trailer follow, and the new archive is committed.
 */
#include "tools/archive/skqp.h"

#include "foundation/exception.h"
#include "foundation/text.h"
#include "foundation/kqp_writer.h"
#include "tools/archive/swav.h"
#include "platform/config.h"
#include "platform/fs.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <system_error>

namespace archive {
namespace fs = std::filesystem;
using foundation::Exception;
using foundation::TPakItem;

namespace {

// Positions and sizes are stored as int32_t, so neither an entry nor the archive may pass
// 2147483647 bytes.
constexpr int64_t kMaxArchive = std::numeric_limits<int32_t>::max();

std::string shown(const fs::path& p) { return foundation::utf8_to_cp1252(p.string()); }

// An error number of 0 would read as success in a message, so it is reported as an I/O error.
std::string reason(int err) { return std::strerror(err ? err : EIO); }

// zlib at level 9 with one compressor per thread, reset for every stream
// (the same stream as compress2 makes, without its allocations).
foundation::ZlibEntryEncoder& deflater() {
  // Being per thread, the encoder needs no lock, but it keeps its state between streams: call
  // Reset before the first Feed of each.
  thread_local foundation::ZlibEntryEncoder encoder(9);
  return encoder;
}

std::vector<uint8_t> deflate9(const uint8_t* data, size_t size) {
  foundation::ZlibEntryEncoder& z = deflater();
  z.Reset();
  std::vector<uint8_t> out;
  z.Feed(std::span<const uint8_t>(data, size), true,
         [&](std::span<const uint8_t> piece) { out.insert(out.end(), piece.begin(), piece.end()); });
  return out;
}

// A dot before the last backslash belongs to a folder: "a.wav\readme" is no sound, "a.b\HIT.WAV"
// is one.
bool is_wav_name(const std::string& name) {
  size_t slash = name.find_last_of('\\');
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return foundation::lower(name.substr(dot)) == ".wav";
}

// The packer's KQP3 trailer: version 0, two key bytes 0..254 and a flags
// byte 0..254 whose bit 0 is the official flag.
std::vector<uint8_t> packer_trailer(const std::string& password, bool official) {
  // The seed is the clock, so packing the same folder twice need not give identical bytes.
  std::mt19937 rng(static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> byte(0, 254);
  foundation::KqpTrailerParams p;
  p.Num1 = static_cast<uint8_t>(byte(rng));
  p.Num2 = static_cast<uint8_t>(byte(rng));
  uint8_t flags = static_cast<uint8_t>(byte(rng));
  // Only bit 0 is forced: a drawn 6 becomes 7 for an official archive, a drawn 7 becomes 6 for
  // another.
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

// A time that cannot be read gives 0 and does not stop the packing.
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

// The thread must have ended before its file is closed and its members go away.
TKQPWriteThread::~TKQPWriteThread() {
  Join();
  if (source_) std::fclose(source_);
}

void TKQPWriteThread::Start() { thread_ = std::thread([this] { Execute(); }); }

void TKQPWriteThread::Join() {
  if (thread_.joinable()) thread_.join();
}

// Packs the entries from `first_` on, `count_` of them; a share of 0 ends at once. An exception
// must not leave a thread function, as that would end the program, so it becomes the packer's
// error.
void TKQPWriteThread::Execute() {
  try {
    for (int i = first_; i < first_ + count_ && !owner_.Stopped(); ++i) {
      current_.store(i);
      Entry(i);
      // An entry cut short by a stop is not counted as finished.
      if (owner_.Stopped()) break;
      finished_count_.fetch_add(1);
    }
  } catch (const std::exception& e) {
    owner_.Fail(e.what());
  }
  buffer_.clear();
  buffer_.shrink_to_fit();
  // Set after the last entry's requests have been served: Make takes it to mean that this worker
  // will queue nothing more.
  finished_.store(true);
  owner_.main_wake_.notify_all();
}

// True with an empty `into` means the end of the file; false means that packing has stopped.
bool TKQPWriteThread::ReadPiece(int index, int64_t offset, std::vector<uint8_t>& into) {
  TKQP::Request read{TKQP::Request::Read, this, index, &into};
  read.offset = offset;
  return owner_.Submit(read);
}

void TKQPWriteThread::Entry(int index) {
  TPakItem& item = owner_.Items[static_cast<size_t>(index)];
  if (!is_wav_name(item.FileName)) return PackStream(index);

  // A sound: the whole file.
  buffer_.clear();
  std::vector<uint8_t> piece;
  for (;;) {
    if (!ReadPiece(index, static_cast<int64_t>(buffer_.size()), piece)) return;
    if (piece.empty()) break;
    // AddFile checked the size earlier, but the file may have grown since.
    if (buffer_.size() + piece.size() > static_cast<size_t>(kMaxArchive))
      throw Exception("Cannot pack " + shown(owner_.sources_[static_cast<size_t>(index)]) +
                      ": the file is larger than 2 GiB");
    buffer_.insert(buffer_.end(), piece.begin(), piece.end());
  }
  TKQP::Request close{TKQP::Request::Close, this, index, nullptr};
  if (!owner_.Submit(close)) return;
  // Taken before `buffer_` may be moved away below.
  item.OrigSize = static_cast<int32_t>(buffer_.size());
  std::vector<uint8_t> data;
  TWavData wav = ReadWav(buffer_.data(), buffer_.size());
  if (wav.Valid) {
    data = BuildWavEntry(wav, item.FileName);
    item.CompType = foundation::CT_ADPCM;
  } else {
    // A .wav file that ReadWav does not accept is stored unchanged.
    item.CompType = foundation::CT_None;
    data = std::move(buffer_);
  }
  item.Size = static_cast<int32_t>(data.size());
  TKQP::Request write{TKQP::Request::Write, this, index, &data};
  owner_.Submit(write);
  buffer_.clear();
}

// Compresses a file piece by piece without holding all of it. If the compressed stream stays under
// kPiece bytes, the entry goes out in a single Write. Otherwise the stream is written into the
// archive as it grows, and the end either patches its head or, if nothing was saved, rewinds and
// stores the file raw.
void TKQPWriteThread::PackStream(int index) {
  TPakItem& item = owner_.Items[static_cast<size_t>(index)];
  const std::string name = shown(owner_.sources_[static_cast<size_t>(index)]);
  foundation::ZlibEntryEncoder& z = deflater();
  z.Reset();
  std::vector<uint8_t> piece, ahead;
  std::vector<uint8_t> held;  // stream bytes not yet written
  std::vector<uint8_t> kept;  // the file while it is shorter than a piece
  bool streaming = false, stopped = false;
  // StreamBegin waits for the first full piece, so that an entry with a small stream never makes
  // other workers wait. Once a request is refused, `stopped` keeps further output from being
  // submitted.
  auto sink = [&](std::span<const uint8_t> out) {
    held.insert(held.end(), out.begin(), out.end());
    if (held.size() < TKQP::kPiece || stopped) return;
    if (!streaming) {
      TKQP::Request begin{TKQP::Request::StreamBegin, this, index, nullptr};
      streaming = true;
      if (!owner_.Submit(begin)) stopped = true;
    }
    TKQP::Request write{TKQP::Request::StreamWrite, this, index, &held};
    if (!stopped && !owner_.Submit(write)) stopped = true;
    held.clear();
  };
  // Every way out after StreamBegin calls this, as other workers' blocks are held back until the
  // stream ends.
  auto end_stream = [&] {
    TKQP::Request end{TKQP::Request::StreamEnd, this, index, nullptr};
    owner_.Submit(end);
  };

  int64_t orig = 0;
  if (!ReadPiece(index, 0, piece)) return;
  for (;;) {
    // One piece ahead, so that the last one is fed as the end.
    const bool more = !piece.empty() && ReadPiece(index, orig + static_cast<int64_t>(piece.size()), ahead);
    // A failed read also makes `more` false; this test keeps it from being taken for the end of
    // the file.
    if (owner_.Stopped()) stopped = true;
    if (stopped) break;
    orig += static_cast<int64_t>(piece.size());
    if (orig > kMaxArchive) {
      if (streaming) end_stream();
      throw Exception("Cannot pack " + name + ": the file is larger than 2 GiB");
    }
    // The raw copy is needed only if compression saves nothing. Without streaming the result is
    // below kPiece, so a file larger than kPiece has certainly shrunk and its copy can go.
    if (orig <= static_cast<int64_t>(TKQP::kPiece))
      kept.insert(kept.end(), piece.begin(), piece.end());
    else
      kept.clear();
    z.Feed(piece, !more, sink);
    if (!more || stopped) break;
    piece.swap(ahead);
  }
  if (stopped) {
    if (streaming) end_stream();
    return;
  }
  TKQP::Request close{TKQP::Request::Close, this, index, nullptr};
  if (!owner_.Submit(close)) {
    if (streaming) end_stream();
    return;
  }
  item.OrigSize = static_cast<int32_t>(orig);

  if (!streaming) {
    // The whole stream is in hand: one block, as the file is small.
    std::vector<uint8_t> data;
    // Equal size counts as no gain and the raw bytes are stored. An empty file also ends here: its
    // stream has some bytes, its raw copy none.
    if (!held.empty() && static_cast<int64_t>(held.size()) < orig) {
      foundation::ZlibChecksumStep(held);
      item.CompType = foundation::CT_ZLIB;
      data = std::move(held);
    } else {
      item.CompType = foundation::CT_None;
      data = std::move(kept);
    }
    item.Size = static_cast<int32_t>(data.size());
    TKQP::Request write{TKQP::Request::Write, this, index, &data};
    owner_.Submit(write);
    return;
  }

  bool ok = true;
  // The rest of the stream, too short for the sink to have sent it.
  if (!held.empty()) {
    TKQP::Request write{TKQP::Request::StreamWrite, this, index, &held};
    ok = owner_.Submit(write);
  }
  // The head is final only after the last Feed, when its first bytes are already in the archive,
  // so it is written over them.
  if (ok && static_cast<int64_t>(z.TotalOut()) < orig) {
    std::vector<uint8_t> head = z.Head();
    TKQP::Request patch{TKQP::Request::StreamPatch, this, index, &head};
    ok = owner_.Submit(patch);
    item.CompType = foundation::CT_ZLIB;
    item.Size = static_cast<int32_t>(z.TotalOut());
  } else if (ok) {
    // Compression gave nothing: the file as it is.
    TKQP::Request rewind{TKQP::Request::StreamRewind, this, index, nullptr};
    // Cutting the archive back to the entry's start is possible because this worker still owns the
    // stream: nobody else's block can lie behind it.
    ok = owner_.Submit(rewind);
    int64_t done = 0;
    while (ok) {
      ok = ReadPiece(index, done, piece);
      if (!ok || piece.empty()) break;
      done += static_cast<int64_t>(piece.size());
      TKQP::Request write{TKQP::Request::StreamWrite, this, index, &piece};
      ok = owner_.Submit(write);
    }
    // `OrigSize` and `Size` rest on the first pass, so a second pass of another length would not
    // match the directory.
    if (ok && done != orig) {
      end_stream();
      throw Exception("Cannot read file " + name + " (" + std::strerror(EIO) + "): it changed while it was packed");
    }
    TKQP::Request close_again{TKQP::Request::Close, this, index, nullptr};
    if (ok) ok = owner_.Submit(close_again);
    item.CompType = foundation::CT_None;
    item.Size = static_cast<int32_t>(orig);
  }
  end_stream();
}

// ---- TKQP -------------------------------------------------------------------

TKQP::TKQP(ProgressFn progress, bool official, int workers)
    : Official(official), progress_(std::move(progress)), worker_count_(std::max(workers, 1)) {}

// The order matters. Fail makes Submit refuse new requests, the loop wakes workers already
// waiting, since nobody will serve them now, and only then can clearing `workers_` join the
// threads without hanging.
TKQP::~TKQP() {
  Fail("The packer was stopped");
  {
    std::lock_guard<std::mutex> g(lock_);
    for (std::deque<Request*>* q : {&queue_, &deferred_}) {
      for (Request* r : *q) {
        r->ok = false;
        r->done = true;
        r->served.notify_one();
      }
      q->clear();
    }
  }
  workers_.clear();
  out_.abandon();
}

// Shares are rounded and the last worker takes what is left. With the default rounding 10 files
// for 4 workers give 2, 2, 2, 4, as 2.5 rounds to the even 2; 3 files give 1, 1, 1, 0. `workers`
// must be at least 1.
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

// Reads from the end backwards: the trailer first, whose length tells where the directory header
// before it ends.
void TKQP::Open(const std::string& file) {
  foundation::KqpFileSource src(file);
  if (!src.is_open())
    throw Exception("Cannot open " + foundation::utf8_to_cp1252(file) + " (" + reason(src.open_error()) + ")");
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
  // Another directory version is no error here: the header is filled and `Items` stays empty.
  if (Header.Vers == foundation::kDirVersion && Header.Zero == 0)
    Items = foundation::ReadKqpDirectory(src, name).Files;
}

// Takes `lock_`, which is not recursive, so it must not be called with the lock held; the same
// goes for Fail.
bool TKQP::Stopped() {
  std::lock_guard<std::mutex> g(lock_);
  return !error_.empty();
}

// Keeps the first message, as later ones are often only consequences. The message must not be
// empty, because an empty `error_` means that nothing failed.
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
  if (ec) throw Exception("Cannot read file " + shown(path) + " (" + ec.message() + ")");
  if (size > static_cast<uintmax_t>(kMaxArchive))
    throw Exception("Cannot pack " + shown(path) + ": the file is larger than 2 GiB");
  // Lookups ignore letter case: one of two such names could never be read.
  const auto [taken, fresh] = names_.emplace(foundation::upper(name), path);
  if (!fresh)
    throw Exception("Cannot pack " + shown(path) + ": " + shown(taken->second) +
                    " has the same name in the archive, " + name + " (letter case ignored)");
  TPakItem item;
  item.Sign = foundation::kPakItemSign;
  item.Time = dos_time_of(path);
  item.PakFile = nullptr;
  item.FileName = name;
  // An entry's index is shared by `Items` and `sources_`, so both grow together.
  Items.push_back(std::move(item));
  sources_.push_back(path);
}

// Walks the tree depth first and builds entry names with backslashes: file c in folder a/b becomes
// "a\b\c".
void TKQP::Collect(const fs::path& dir, const std::string& prefix) {
  // A folder whose name alone fills an entry name holds nothing packable.
  if (prefix.size() >= static_cast<size_t>(foundation::kMaxEntryName))
    throw Exception("Cannot pack " + shown(dir) + ": its name in the archive, " + prefix +
                    ", leaves no room for a file name within 127 characters");
  // Each real folder once: links to a folder met before add nothing, and a
  // link back up ends there.
  platform::FileStamp id = platform::host_file_stamp(dir.string());
  if (!id.exists) {
    std::error_code ec;
    const bool there = fs::exists(dir, ec);
    throw Exception("Cannot read folder " + shown(dir) + " (" +
                    (ec ? ec.message() : reason(there ? EIO : ENOENT)) + ")");
  }
  if (!walked_.emplace(id.device, id.inode).second) return;

  std::error_code ec;
  std::vector<fs::path> names;
  fs::directory_iterator it(dir, ec), end;
  if (ec) throw Exception("Cannot read folder " + shown(dir) + " (" + ec.message() + ")");
  for (; it != end; it.increment(ec)) {
    if (ec) throw Exception("Cannot read folder " + shown(dir) + " (" + ec.message() + ")");
    names.push_back(it->path().filename());
  }
  // A failed increment can leave the iterator at its end, which leaves the loop before the test
  // inside it.
  if (ec) throw Exception("Cannot read folder " + shown(dir) + " (" + ec.message() + ")");
  // The folder's names in a fixed order: letter case ignored, then bytes.
  std::sort(names.begin(), names.end(), [](const fs::path& a, const fs::path& b) {
    std::string x = foundation::utf8_to_cp1252(a.string()), y = foundation::utf8_to_cp1252(b.string());
    int c = foundation::compare_nocase(x, y);
    return c != 0 ? c < 0 : a.string() < b.string();
  });

  for (const fs::path& leaf : names) {
    std::string utf8 = leaf.string();
    fs::path full = dir / leaf;
    // Never a writer's temporary file (this packer's or another's).
    if (platform::is_temp_name(utf8)) continue;
    std::string name = foundation::utf8_to_cp1252(utf8);
    // A character that Windows-1252 lacks does not survive the way there and back. Such a name is
    // refused, not stored altered.
    if (foundation::cp1252_to_utf8(name) != utf8)
      throw Exception("Cannot pack " + shown(full) +
                      ": its name has characters an archive cannot hold");
    if (foundation::equals_nocase(name, "thumbs.db")) continue;
    // Follows links, so a linked file or folder is packed like a real one.
    fs::file_status st = fs::status(full, ec);
    if (fs::is_directory(st)) {
      Collect(full, prefix + name + "\\");
    } else if (fs::is_regular_file(st)) {
      // Never the archive being made.
      std::error_code e;
      // An older archive at the target path may lie inside the folder; equivalent also finds it
      // under another path.
      if (fs::exists(archive_, e) && fs::equivalent(full, archive_, e)) continue;
      AddFile(full, prefix + name);
    } else {
      throw Exception("Cannot read file " + shown(full) + " (" +
                      (ec ? ec.message() : std::string("not a file nor a folder")) + ")");
    }
  }
}

// Called by workers only: the thread that runs ServeRequests would wait for itself. False means
// that the request was refused or failed.
bool TKQP::Submit(Request& r) {
  std::unique_lock<std::mutex> g(lock_);
  if (!error_.empty()) return false;
  queue_.push_back(&r);
  main_wake_.notify_all();
  // The request lives on the caller's stack and the queue holds its address, so the wait ends only
  // with `done`, not on an error; returning earlier would leave a dangling pointer.
  r.served.wait(g, [&] { return r.done; });
  return r.ok;
}

void TKQP::ReleaseDeferred() {
  std::lock_guard<std::mutex> g(lock_);
  while (!deferred_.empty()) {
    // Taking from the back and putting at the front keeps the order: deferred A, B before a queued
    // C gives A, B, C.
    queue_.push_front(deferred_.back());
    deferred_.pop_back();
  }
}

// Runs on the packer's own thread and returns when the queue is empty.
void TKQP::ServeRequests() {
  for (;;) {
    // After an error Submit refuses even StreamEnd, so the deferred requests must be released here
    // or their workers would sleep forever.
    if (Stopped()) ReleaseDeferred();
    Request* r = nullptr;
    {
      std::lock_guard<std::mutex> g(lock_);
      if (queue_.empty()) return;
      r = queue_.front();
      queue_.pop_front();
      // While a worker streams its entry, the others' blocks wait.
      if (error_.empty() && stream_owner_ && r->from != stream_owner_ &&
          (r->kind == Request::Write || r->kind == Request::StreamBegin)) {
        deferred_.push_back(r);
        continue;
      }
    }
    // Served without the lock: Serve takes it itself through Stopped and Fail, and workers can
    // queue requests during slow file access.
    Serve(*r);
    if (r->kind == Request::StreamEnd) ReleaseDeferred();
    std::lock_guard<std::mutex> g(lock_);
    r->done = true;
    // Notified with the lock held: once the worker sees `done` it may return and destroy the
    // request, condition variable included.
    r->served.notify_one();
  }
}

void TKQP::CloseSources() {
  for (auto& w : workers_) {
    if (w->source_) std::fclose(w->source_);
    // Cleared so that the worker's destructor does not close the file again.
    w->source_ = nullptr;
    w->source_index_ = -1;
  }
}

// The limit is checked before anything is written, and `out_pos_` moves only after a complete
// write. Empty data is a success that writes nothing.
bool TKQP::WriteBlock(const std::vector<uint8_t>& data) {
  if (out_pos_ + static_cast<int64_t>(data.size()) > kMaxArchive) {
    Fail("Cannot write " + shown(archive_) + ": an archive holds less than 2 GiB");
    return false;
  }
  if (!data.empty() && out_.write(data.data(), data.size()) != data.size()) {
    Fail("Cannot write to file " + shown(archive_) + " (" + reason(out_.last_error()) + "). Disk full ?");
    return false;
  }
  out_pos_ += static_cast<int64_t>(data.size());
  return true;
}

// Each worker has at most one source open, kept between reads. A failure returns with `ok` still
// false, as Serve set it.
void TKQP::ServeRead(Request& r) {
  TKQPWriteThread& w = *r.from;
  const fs::path& src = sources_[static_cast<size_t>(r.index)];
  if (w.source_ && w.source_index_ != r.index) {
    std::fclose(w.source_);
    w.source_ = nullptr;
  }
  if (!w.source_) {
    w.source_ = std::fopen(src.c_str(), "rb");
    if (!w.source_) return Fail("Cannot read file " + shown(src) + " (" + reason(errno) + ")");
    w.source_index_ = r.index;
    w.source_pos_ = 0;
  }
  // Successive pieces follow on from each other and need no seek; only a jump, such as a second
  // pass over the file, does.
  if (w.source_pos_ != r.offset) {
    if (std::fseek(w.source_, static_cast<long>(r.offset), SEEK_SET) != 0)
      return Fail("Cannot read file " + shown(src) + " (" + reason(errno) + ")");
    w.source_pos_ = r.offset;
  }
  std::vector<uint8_t>& buf = *r.data;
  buf.resize(kPiece);
  size_t n = std::fread(buf.data(), 1, buf.size(), w.source_);
  if (n < buf.size() && std::ferror(w.source_))
    return Fail("Cannot read file " + shown(src) + " (" + reason(errno) + ")");
  // A short read gives a short piece; at the end of the file it is empty, which the worker takes
  // as the end.
  buf.resize(n);
  w.source_pos_ += static_cast<int64_t>(n);
  r.ok = true;
}

void TKQP::Serve(Request& r) {
  r.ok = false;
  // Done before the stop test, so that ownership is given up even after an error.
  if (r.kind == Request::StreamEnd && stream_owner_ == r.from) stream_owner_ = nullptr;
  if (Stopped()) return;
  TPakItem& item = Items[static_cast<size_t>(r.index)];
  switch (r.kind) {
    case Request::Read:
      return ServeRead(r);
    case Request::Close:
      if (r.from->source_) std::fclose(r.from->source_);
      r.from->source_ = nullptr;
      r.from->source_index_ = -1;
      r.ok = true;
      return;
    case Request::Write:
      // The entry starts where the archive ends now, so the position is taken before WriteBlock
      // moves it.
      item.Pos = static_cast<int32_t>(out_pos_);
      r.ok = WriteBlock(*r.data);
      return;
    case Request::StreamBegin:
      stream_owner_ = r.from;
      item.Pos = static_cast<int32_t>(out_pos_);
      r.ok = true;
      return;
    case Request::StreamWrite:
      r.ok = WriteBlock(*r.data);
      return;
    case Request::StreamPatch:
      // Overwrites bytes already counted, so `out_pos_` stays.
      r.ok = out_.write_at(int64_t(item.Pos) + r.offset, r.data->data(), r.data->size());
      if (!r.ok)
        Fail("Cannot write to file " + shown(archive_) + " (" + reason(out_.last_error()) + "). Disk full ?");
      return;
    case Request::StreamRewind:
      r.ok = out_.truncate(item.Pos);
      if (!r.ok)
        return Fail("Cannot write to file " + shown(archive_) + " (" + reason(out_.last_error()) + ")");
      // The next block must start at the cut, not at the old end.
      out_pos_ = item.Pos;
      return;
    case Request::StreamEnd:
      r.ok = true;
      return;
  }
}

// Runs after all workers have ended, as the directory needs every entry's final position and
// sizes. The order is compressed directory, header, trailer, which lets Open find its way from the
// end.
void TKQP::WriteTail() {
  std::vector<uint8_t> dir(Items.size() * foundation::kPakItemSize);
  for (size_t i = 0; i < Items.size(); ++i)
    foundation::WritePakItem(Items[i], dir.data() + i * foundation::kPakItemSize);
  std::vector<uint8_t> packed = deflate9(dir.data(), dir.size());
  // Both sizes must be set before the header is turned into bytes.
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
    throw Exception("Cannot write to file " + shown(archive_) + " (" + reason(out_.last_error()) +
                    "). Disk full ?");
  out_pos_ += static_cast<int64_t>(tail.size());
}

// Builds the whole archive or throws; a folder name of two characters or fewer returns without
// doing anything. Progress is reported on the calling thread.
void TKQP::Make(const std::string& file, const std::string& folder) {
  if (folder.size() <= 2) return;
  if (file.empty()) throw Exception("Cannot create the archive: no file name was given");
  std::string root = folder;
  if (root.back() != '/') root += '/';
  archive_ = fs::absolute(fs::path(file));

  // Clears what an earlier run left; an old `error_` would stop the new workers at once.
  Items.clear();
  sources_.clear();
  error_.clear();
  walked_.clear();
  names_.clear();
  stream_owner_ = nullptr;
  Collect(fs::path(root), "");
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
  // From here on `Items` and `sources_` must not grow: workers hold references into them.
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
    // `all` was read before the requests were served, so when it is true no worker can have queued
    // anything since.
    if (all) break;
    // Wait for the next request (or a worker's end) instead of spinning.
    std::unique_lock<std::mutex> g(lock_);
    // The condition looks only at the queue, so the 20 ms limit is what lets the loop notice
    // finished workers and renew the progress.
    main_wake_.wait_for(g, std::chrono::milliseconds(20), [&] { return !queue_.empty(); });
  }
  for (auto& w : workers_) w->Join();
  ServeRequests();
  CloseSources();

  std::string error;
  {
    std::lock_guard<std::mutex> g(lock_);
    error = error_;
  }
  if (!error.empty()) {
    // Drops the unfinished output; commit, which puts it in place, is reached only when everything
    // was written.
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
