// SKQP: the packer's archive class TKQP and its compressing workers.
//
// Make walks a folder tree into a directory of TPakItem records, splits the
// records among the workers in directory order and lets them compress:
// zlib at level 9 for ordinary files, the sound-entry form of SWAV for
// ".wav" files.  The workers never touch the disk themselves: they queue a
// read or a write request and the main thread, which owns the archive
// stream, serves the requests one at a time inside its progress loop.  The
// data blocks thus land in the archive in the order the writes are served;
// the directory keeps the walk's order.
//
// The archive is written to a temporary file beside it and renamed over the
// old archive only after the directory, header and trailer were written and
// flushed: a failure (an unreadable source file, a full disk, a name too
// long for an entry) is raised with a text naming the file and leaves the
// old archive as it was.
#pragma once

#include "foundation/kqp.h"
#include "foundation/ufiles.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace archive {

class TKQP;

// One worker: a range of directory records it compresses in order.
class TKQPWriteThread {
 public:
  TKQPWriteThread(TKQP& owner, int first, int count);
  ~TKQPWriteThread();
  TKQPWriteThread(const TKQPWriteThread&) = delete;
  TKQPWriteThread& operator=(const TKQPWriteThread&) = delete;

  int First() const { return first_; }
  int Count() const { return count_; }
  int FinishedCount() const { return finished_count_.load(); }
  bool Finished() const { return finished_.load(); }
  // The record in hand, or -1.
  int Current() const { return current_.load(); }

  void Start();
  void Join();

 private:
  void Execute();
  void Entry(int index);

  TKQP& owner_;
  int first_;
  int count_;
  std::atomic<int> finished_count_{0};
  std::atomic<bool> finished_{false};
  std::atomic<int> current_{-1};
  std::vector<uint8_t> buffer_;  // the file in hand
  std::thread thread_;
};

class TKQP {
 public:
  // Called on every pass of Make's loop with the entries done and in all.
  using ProgressFn = std::function<void(const TKQP&, int done, int total)>;

  static constexpr int kWorkers = 8;

  explicit TKQP(ProgressFn progress = {}, bool official = false, int workers = kWorkers);
  ~TKQP();
  TKQP(const TKQP&) = delete;
  TKQP& operator=(const TKQP&) = delete;

  // Reads the trailer, the header and, for a header of version 5 with Zero
  // 0, the directory of an archive.
  void Open(const std::string& file);

  // Packs the folder tree `folder` into the archive `file` (host paths).
  // A folder text of 2 characters or fewer does nothing.
  void Make(const std::string& file, const std::string& folder);

  // The share of each of `workers` workers of `count` records.
  static std::vector<int> SplitShares(int count, int workers);

  int WorkerCount() const { return static_cast<int>(workers_.size()); }
  const TKQPWriteThread& Worker(int i) const { return *workers_[static_cast<size_t>(i)]; }

  foundation::TDirHeader Header;
  foundation::KqpTrailer Trailer;  // from Open
  std::string Password;
  bool UsesPassword = false;
  bool Official = false;
  std::vector<foundation::TPakItem> Items;

 private:
  friend class TKQPWriteThread;

  struct Request {
    enum Kind { Read, Write };
    Request(Kind k, int i, std::vector<uint8_t>* d) : kind(k), index(i), data(d) {}
    Kind kind;
    int index;
    std::vector<uint8_t>* data;
    bool ok = false;
    bool done = false;
    std::condition_variable served;  // signalled once done
  };

  void Collect(const std::filesystem::path& dir, const std::string& prefix,
               std::vector<std::filesystem::path>& stack);
  void AddFile(const std::filesystem::path& path, const std::string& name);
  // Queues a request for the main thread and waits until it was served.
  bool Submit(Request& r);
  void ServeRequests();
  void Serve(Request& r);
  void Fail(const std::string& message);
  bool Stopped();
  void WriteTail();

  ProgressFn progress_;
  int worker_count_;
  std::vector<std::unique_ptr<TKQPWriteThread>> workers_;
  std::vector<std::filesystem::path> sources_;  // host path of each record
  std::filesystem::path archive_;               // the archive being made
  foundation::OutFile out_;                     // its temporary file
  int64_t out_pos_ = 0;

  std::mutex lock_;
  std::condition_variable main_wake_;
  std::deque<Request*> queue_;
  std::string error_;  // the first failure; the archive is then not made
};

}  // namespace archive
