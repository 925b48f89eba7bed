// SKQP: the packer's archive class TKQP and its compressing workers.
//
// Make walks a folder tree into a directory of TPakItem records, splits the
// records among the workers in directory order and lets them compress:
// zlib at level 9 for ordinary files, the sound-entry form of SWAV for
// ".wav" files.  The workers never touch the disk themselves: they queue
// requests and the main thread, which owns the archive stream and the
// source files, serves them one at a time inside its progress loop.  The
// data blocks thus land in the archive in the order the writes are served;
// the directory keeps the walk's order.
//
// The walk enters each real folder (device and inode) once, however many
// links lead to it, skips the temporary files of writers, and ends with an
// error at a folder whose name in the archive already leaves no room for a
// file name.
//
// Memory stays bounded whatever the size of a file: a worker reads its file
// in pieces of kPiece bytes and compresses it as a stream.  A stream that
// stays below kPiece is written as one block, as before; a longer one
// becomes a stream entry: the worker claims the archive (other workers'
// blocks wait), writes the stream piece by piece, then sets the first four
// bytes (the checksum step covers the whole stream).  A stream that came
// out no shorter than the file is cut off again and the file stored as it
// is.  Sound files are read whole: their markers follow the samples.
//
// The archive is written to a temporary file of its own beside it and
// renamed over the old archive only after the directory, header and
// trailer were written and synced: a failure (an unreadable source file, a
// full disk, a name too long for an entry, two files of one name in the
// archive, as lookups ignore letter case) is raised with a text naming the
// files and the reason and leaves the old archive as it was.  Two packers of
// one archive leave one of their two archives, whole.
#pragma once

#include "foundation/kqp.h"
#include "foundation/ufiles.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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
  friend class TKQP;

  void Execute();
  void Entry(int index);
  void PackStream(int index);
  // Reads the piece of the file at `offset` into `into`; false when the
  // packer stopped.
  bool ReadPiece(int index, int64_t offset, std::vector<uint8_t>& into);

  TKQP& owner_;
  int first_;
  int count_;
  std::atomic<int> finished_count_{0};
  std::atomic<bool> finished_{false};
  std::atomic<int> current_{-1};
  std::vector<uint8_t> buffer_;  // the file in hand (sounds), or a piece of it
  std::thread thread_;
  // The source file the main thread reads for this worker: main thread only.
  std::FILE* source_ = nullptr;
  int source_index_ = -1;
  int64_t source_pos_ = 0;
};

class TKQP {
 public:
  // Called on every pass of Make's loop with the entries done and in all.
  using ProgressFn = std::function<void(const TKQP&, int done, int total)>;

  static constexpr int kWorkers = 8;
  static constexpr size_t kPiece = size_t(1) << 20;  // bytes read, and a stream's first block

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
    enum Kind {
      Read,          // a piece of the source at `offset` into data (empty at its end)
      Close,         // the source is read
      Write,         // data as the entry's one block; sets Pos
      StreamBegin,   // the archive is the worker's until StreamEnd; sets Pos
      StreamWrite,   // data appended to the entry
      StreamPatch,   // data written over the entry's bytes at `offset`
      StreamRewind,  // the entry's bytes dropped again
      StreamEnd,
    };
    Request(Kind k, TKQPWriteThread* w, int i, std::vector<uint8_t>* d)
        : kind(k), from(w), index(i), data(d) {}
    Kind kind;
    TKQPWriteThread* from;
    int index;
    std::vector<uint8_t>* data;
    int64_t offset = 0;
    bool ok = false;
    bool done = false;
    std::condition_variable served;  // signalled once done
  };

  void Collect(const std::filesystem::path& dir, const std::string& prefix);
  void AddFile(const std::filesystem::path& path, const std::string& name);
  // Queues a request for the main thread and waits until it was served.
  bool Submit(Request& r);
  void ServeRequests();
  void Serve(Request& r);
  void ServeRead(Request& r);
  bool WriteBlock(const std::vector<uint8_t>& data);
  void ReleaseDeferred();
  void CloseSources();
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

  std::set<std::pair<uint64_t, uint64_t>> walked_;  // (device, inode) of the folders entered
  std::map<std::string, std::filesystem::path> names_;  // upper-case entry name -> its file
  TKQPWriteThread* stream_owner_ = nullptr;         // main thread only
  std::deque<Request*> deferred_;                    // blocks waiting for the stream's end

  std::mutex lock_;
  std::condition_variable main_wake_;
  std::deque<Request*> queue_;
  std::string error_;  // the first failure; the archive is then not made
};

}  // namespace archive
