/*
 * Builds an archive by appending stored entry bytes, then one compressed directory, then the
 * trailer, and commits the output only once all three are written. A rebuild may first copy the
 * data area of the old archive, so that unchanged files keep their old bytes and offsets while
 * changed ones are coded again behind them. The running position in the writer is the shared
 * state: entry offsets and sizes are taken from it, so old data must go in first and finishing
 * comes last. Folder walking, coding of one file and plain copying between archives all feed this
 * same writer.
 */
#include "foundation/kqp_writer.h"

#include "foundation/text.h"
#include "foundation/vorn_encryption.h"
#include "platform/config.h"
#include "platform/fs.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace foundation {

// The lists pair up by index: the second list of each pair holds the prefix cut from the names
// found through the first. A missing partner counts as an empty prefix, which leaves the path
// whole.
std::vector<std::string> ExplicitDirs;
std::vector<std::string> ExplicitDirs2;
std::vector<std::string> ExplicitFiles;
std::vector<std::string> ExplicitFiles2;

namespace fs = std::filesystem;

namespace {

void wr16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

constexpr int64_t kMaxArchive = std::numeric_limits<int32_t>::max();

// Game paths are Windows-1252 with '\'; the disk takes UTF-8.
std::string host_of(std::string_view game_path) {
  return platform::host_path(cp1252_to_utf8(game_path));
}

}  // namespace

// ---- Records ----------------------------------------------------------------

KqpTrailerParams RandomTrailerParams(bool official) {
  static std::mt19937 gen;
  gen.seed(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
           uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  KqpTrailerParams p;
  // A remainder of 0..4 plus 2 gives the 2..6 that writers use for both scrambler parameters.
  p.Num1 = uint8_t(2 + gen() % 5);
  p.Num2 = uint8_t(2 + gen() % 5);
  // Only bit 0 carries the flag, the rest is noise. Official: a draw of 8 becomes 9, and 254
  // becomes 255. Otherwise bit 0 is cleared, so 253 becomes 252 and the result is even.
  p.OfficialByte = official ? uint8_t((gen() % 255) | 1) : uint8_t((gen() % 254) & ~1u);
  return p;
}

std::vector<uint8_t> BuildKQP3Trailer(const TExtraInfo& info, const KqpTrailerParams& p) {
  if (info.Password.size() > size_t(kMaxKqpPassword))
    throw Exception("Archive password longer than " + std::to_string(kMaxKqpPassword) +
                    " characters");
  std::string scrambled = TQuillEncryptionType(p.Num1, p.Num2).Encrypt(info.Password);
  // Header, 8 fixed bytes of extra information, the scrambled password and one official byte: 10
  // scrambled bytes make a trailer of 6 + 8 + 10 + 1 = 25.
  std::vector<uint8_t> t(kKQP3HeaderSize + 8 + scrambled.size() + 1);
  std::memcpy(t.data(), "KQP3", 4);
  wr16(t.data() + 4, 1);
  uint8_t* x = t.data() + kKQP3HeaderSize;
  std::memcpy(x, "EIH3", 4);
  x[4] = p.Num1;
  x[5] = p.Num2;
  wr16(x + 6, uint16_t(scrambled.size()));
  std::memcpy(x + 8, scrambled.data(), scrambled.size());
  x[8 + scrambled.size()] = p.OfficialByte;
  return t;
}

// True means failure here: the result says whether fewer bytes were written than the trailer
// holds.
bool WriteKQP3(OutFile& file, const TExtraInfo& info, const KqpTrailerParams& p) {
  std::vector<uint8_t> t = BuildKQP3Trailer(info, p);
  return file.write(t.data(), t.size()) != t.size();
}

std::vector<uint8_t> BuildKqpDirectory(const std::vector<TPakItem>& files) {
  // Keeps the unpacked size within NormSize, a signed 32-bit field: 14128181 entries need
  // 2147483512 bytes, and one more would pass the limit.
  if (files.size() > size_t(kMaxArchive / kPakItemSize))
    throw Exception("Too many archive entries");
  std::vector<uint8_t> dir(files.size() * kPakItemSize);
  for (size_t i = 0; i < files.size(); ++i) WritePakItem(files[i], dir.data() + i * kPakItemSize);
  // n starts as the room for the worst case, and compress2 replaces it with the real stream
  // length.
  uLongf n = compressBound(uLong(dir.size()));
  std::vector<uint8_t> out(n + kDirHeaderSize);
  uint8_t dummy = 0;
  // An empty vector may give a null pointer, so an archive without entries passes the address of a
  // dummy byte with length 0 and still gets a valid zlib stream.
  if (compress2(out.data(), &n, dir.empty() ? &dummy : dir.data(), uLong(dir.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw Exception("zlib compression failed");
  TDirHeader h;
  h.CompSize = int32_t(n);
  h.NormSize = int32_t(dir.size());
  h.Vers = kDirVersion;
  h.Num = int32_t(files.size());
  h.Zero = 0;
  // The header must directly follow the real end of the stream, because a reader finds the stream
  // by going back CompSize bytes from the header. The unused room behind it is cut off afterwards.
  WriteDirHeader(h, out.data() + n);
  out.resize(n + kDirHeaderSize);
  return out;
}

// The extension decides first: a sound ignores both switches. Other files take zlib if allowed,
// then XOR, then plain storage, so DisableXOR matters only when DisableZLIB is set.
KqpStored EncodeKqpFile(std::string_view path, std::span<const uint8_t> data, bool DisableZLIB,
                        bool DisableXOR) {
  KqpStored s;
  size_t cut = path.find_last_of("\\/");
  std::string_view leaf = cut == std::string_view::npos ? path : path.substr(cut + 1);
  size_t dot = leaf.rfind('.');
  std::string ext = dot == std::string_view::npos ? std::string() : upper(leaf.substr(dot));
  if (ext == ".WAV") {
    bool coded = false;
    // Sounds in an Effects folder are not offered for ADPCM coding; they still get the sound
    // header, with plain PCM behind it. An empty result means the image was not accepted, and the
    // file is then stored unchanged.
    s.Bytes = BuildWavEntry(data, path.find("\\Effects\\") == std::string_view::npos, coded);
    if (s.Bytes.empty()) {
      s.CompType = CT_None;
      s.Bytes.assign(data.begin(), data.end());
    } else {
      s.CompType = CT_ADPCM;
      s.PlainSound = !coded;
    }
  } else if (!DisableZLIB) {
    s.CompType = CT_ZLIB;
    s.Bytes = EncodeZlibEntry(data);
  } else if (!DisableXOR) {
    s.CompType = CT_XOR;
    s.Bytes.assign(data.begin(), data.end());
    XorWithSeq(s.Bytes);
  } else {
    s.CompType = CT_None;
    s.Bytes.assign(data.begin(), data.end());
  }
  return s;
}

// With base "r:\gamedata\", the path "r:\gamedata\Sounds\a.wav" becomes "Sounds\a.wav". A path
// that does not begin with base stays whole. The cut at 127 keeps the length within what the
// directory record can hold.
std::string KqpEntryName(std::string_view path, std::string_view base) {
  std::string name(path);
  if (!base.empty() && starts_with_nocase(path, base))
    name = std::string(path.substr(base.size(), 255));
  if (name.size() > size_t(kMaxEntryName)) name.resize(kMaxEntryName);
  return name;
}

// ---- KqpWriter --------------------------------------------------------------

KqpWriter::KqpWriter(const std::string& host_path, std::string name)
    : host_(host_path), name_(std::move(name)) {
  try {
    out_.open(host_, name_);
  } catch (const Exception&) {
    throw Exception("Unable to create file:\"" + name_ +
                    "\", file may be in use or drive is write protected... (" +
                    std::strerror(out_.last_error()) + ")");
  }
}

// A writer destroyed before Finish gives up its output, so an exception anywhere in a build ends
// without a commit.
KqpWriter::~KqpWriter() { Abandon(); }

void KqpWriter::Abandon() { out_.abandon(); }

// Appends at pos_, which moves on only after a complete write and so is the offset of the next
// byte. The size is tested before writing, which keeps every later conversion of pos_ to int32
// exact. `what` only names the subject in messages.
void KqpWriter::write(const void* data, size_t n, const std::string& what) {
  if (n == 0) return;
  if (!out_.is_open()) throw Exception("Cannot write file " + name_);
  if (pos_ + int64_t(n) > kMaxArchive)
    throw Exception("Cannot add " + what + " to " + name_ + ": the archive would pass 2 GiB");
  if (out_.write(data, n) != n) {
    // The error code is fetched before abandoning, since closing the output could replace it.
    const int err = out_.last_error();
    out_.abandon();
    throw Exception("Disk full, cannot add " + what + " to " + name_ + " (" + std::strerror(err) +
                    ")\r\nThe archive has not been changed.");
  }
  pos_ += int64_t(n);
}

// Must come before any entry. Copying from offset 0 to offset 0 is what keeps the Pos of old
// entries valid in the new file.
void KqpWriter::KeepOldData(KqpSource& old, int32_t data_end) {
  ZARN_ASSERT(!started_ && pos_ == 0, "KqpWriter");
  started_ = true;
  if (data_end <= 0) return;
  std::vector<uint8_t> buf(1 << 20);
  int64_t done = 0;
  while (done < data_end) {
    size_t n = size_t(std::min<int64_t>(data_end - done, int64_t(buf.size())));
    if (!old.read_at(done, buf.data(), n)) {
      out_.abandon();
      throw Exception("Cannot read file " + name_ + " (" + std::strerror(errno ? errno : EIO) + ")");
    }
    write(buf.data(), n, "the old data");
    done += int64_t(n);
  }
}

// The name is read for messages before the item is moved into EndEntry.
void KqpWriter::Add(TPakItem item, std::span<const uint8_t> stored) {
  BeginEntry();
  AppendEntry(stored, item.FileName);
  EndEntry(std::move(item));
}

// A negative entry_start_ means that no entry is open. Entries cannot be nested, as the bytes of
// each must be contiguous.
void KqpWriter::BeginEntry() {
  ZARN_ASSERT(entry_start_ < 0, "KqpWriter");
  started_ = true;
  entry_start_ = pos_;
}

void KqpWriter::AppendEntry(std::span<const uint8_t> bytes, const std::string& what) {
  ZARN_ASSERT(entry_start_ >= 0, "KqpWriter");
  write(bytes.data(), bytes.size(), what);
}

// The offset counts from the start of the open entry, and only bytes already appended may be
// replaced. pos_ stays as it is, so the entry's size does not change.
void KqpWriter::PatchEntry(int64_t offset, std::span<const uint8_t> bytes, const std::string& what) {
  ZARN_ASSERT(entry_start_ >= 0 && offset >= 0 && entry_start_ + offset + int64_t(bytes.size()) <= pos_,
              "KqpWriter");
  if (!out_.write_at(entry_start_ + offset, bytes.data(), bytes.size())) {
    const int err = out_.last_error();
    out_.abandon();
    throw Exception("Disk full, cannot add " + what + " to " + name_ + " (" + std::strerror(err) +
                    ")\r\nThe archive has not been changed.");
  }
}

// Pos and Size come from the writer, whatever the caller put in them: an entry opened at 1000 with
// 250 bytes appended gets Pos 1000 and Size 250, and the next one starts at 1250.
void KqpWriter::EndEntry(TPakItem item) {
  ZARN_ASSERT(entry_start_ >= 0, "KqpWriter");
  item.Pos = int32_t(entry_start_);
  item.Size = int32_t(pos_ - entry_start_);
  item.PakFile = nullptr;
  items_.push_back(std::move(item));
  entry_start_ = -1;
}

// Adds a directory record only. Its bytes must already be in the output, normally through
// KeepOldData, and Pos and Size are taken over unchanged.
void KqpWriter::Keep(TPakItem item) {
  ZARN_ASSERT(item.Pos >= 0 && item.Size >= 0 && int64_t(item.Pos) + item.Size <= pos_,
              "KqpWriter");
  item.PakFile = nullptr;
  items_.push_back(std::move(item));
}

void KqpWriter::Finish(const TExtraInfo& info, const KqpTrailerParams& p) {
  started_ = true;
  std::vector<uint8_t> dir = BuildKqpDirectory(items_);
  write(dir.data(), dir.size(), "the directory");
  // Room for the longest permitted trailer is required, whatever the real length, because
  // WriteKQP3 writes straight to the file and bypasses the limit in write.
  if (pos_ + kMaxKQP3Trailer > kMaxArchive)
    throw Exception("Cannot write " + name_ + ": the archive would pass 2 GiB");
  if (WriteKQP3(out_, info, p)) {
    const int err = out_.last_error();
    out_.abandon();
    throw Exception("Disk full, cannot write " + name_ + " (" + std::strerror(err) +
                    ")\r\nThe archive has not been changed.");
  }
  out_.commit();
}

// ---- Building ---------------------------------------------------------------

namespace {

constexpr size_t kReadPiece = size_t(1) << 20;  // bytes read from a source file at a time

// The same test as in EncodeKqpFile, and the two must agree: this one sends a file down the
// whole-image path, that one picks the sound coding. The folder part is cut off first, so a dot in
// a folder name is no extension.
bool is_wav_path(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  std::string_view leaf = cut == std::string_view::npos ? path : path.substr(cut + 1);
  size_t dot = leaf.rfind('.');
  return dot != std::string_view::npos && upper(leaf.substr(dot)) == ".WAV";
}

struct Builder {
  Builder(KqpBuild& build, KqpWriter& writer, std::string archive)
      : b(build), w(writer), host_archive(std::move(archive)) {}

  KqpBuild& b;
  KqpWriter& w;
  std::string host_archive;
  // The pointers lead into the directory held by RebuildKqp, which must outlive the builder and
  // stay unresized.
  std::map<std::string, const TPakItem*> old;  // upper-case name -> newest entry
  // End of the old data copied into the new file; it stays 0 when nothing was copied.
  int64_t old_data_end = 0;
  std::chrono::steady_clock::time_point last_report{};
  std::set<std::pair<uint64_t, uint64_t>> walked;  // (device, inode) of each folder entered
  std::unique_ptr<ZlibEntryEncoder> zlib;
  std::vector<uint8_t> piece, ahead;

  void report(const std::string& text) {
    if (b.Report) b.Report(text);
  }

  // These are prefix tests without a closing '\', so a folder such as "Interface\Arabic" is
  // skipped too, with everything below it.
  bool skipped_folder(const std::string& s) const {
    return s.find('^') != std::string::npos ||
           starts_with_nocase(s, "r:\\gamedata\\Interface\\Arab") ||
           starts_with_nocase(s, "r:\\gamedata\\Interface\\Loading");
  }

  // `game` must end in '\', because file and folder names are joined to it directly.
  void add_folder(const std::string& game, const fs::path& host) {
    if (skipped_folder(game)) return;
    // Each real folder once, however many links lead to it.
    platform::FileStamp id = platform::host_file_stamp(host.string());
    // A second insertion of the same identity fails, which also ends the recursion when a link
    // leads back to a parent folder.
    if (id.exists && !walked.emplace(id.device, id.inode).second) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_report >= std::chrono::milliseconds(100)) {
      last_report = now;
      report("Processing directory: " + game);
    }
    struct Found {
      std::string name;  // Windows-1252
      fs::path host;
    };
    std::vector<Found> files, dirs;
    std::error_code ec;
    for (fs::directory_iterator it(host, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      std::error_code ec2;
      const std::string leaf = it->path().filename().string();
      if (platform::is_temp_name(leaf)) continue;  // a file being written, never data
      Found f{utf8_to_cp1252(leaf), it->path()};
      if (it->is_directory(ec2))
        dirs.push_back(std::move(f));
      else if (it->is_regular_file(ec2))
        files.push_back(std::move(f));
    }
    // Names that differ only in case are ordered by their bytes, so the entry order does not
    // depend on how the disk lists the folder.
    auto by_name = [](const Found& a, const Found& c) {
      int r = compare_nocase(a.name, c.name);
      return r != 0 ? r < 0 : a.name < c.name;
    };
    std::sort(files.begin(), files.end(), by_name);
    std::sort(dirs.begin(), dirs.end(), by_name);
    for (const Found& f : files) add_file(game + f.name, f.host);
    for (const Found& d : dirs) add_folder(game + d.name + "\\", d.host);
  }

  [[noreturn]] void unreadable(const std::string& game, int err) const {
    unreadable(game, std::string(std::strerror(err ? err : EIO)));
  }
  [[noreturn]] void unreadable(const std::string& game, const std::string& reason) const {
    throw Exception("Cannot read " + game + " (" + reason + "); " + b.PakName + " has not been changed.");
  }

  // Reads the next piece of the source into `buf`; false at its end.
  bool read_piece(std::FILE* f, const std::string& game, std::vector<uint8_t>& buf) {
    buf.resize(kReadPiece);
    size_t n = std::fread(buf.data(), 1, buf.size(), f);
    // A short read is either the end of the file or an error; only ferror tells them apart.
    if (n < buf.size() && std::ferror(f)) unreadable(game, errno);
    buf.resize(n);
    return n > 0;
  }

  // Codes the open source file piece by piece into the entry being written;
  // the bytes read.
  uint64_t stream_file(std::FILE* f, const std::string& game, TPakFileCompType kind) {
    uint64_t done = 0;
    if (kind == CT_ZLIB) {
      if (!zlib)
        zlib = std::make_unique<ZlibEntryEncoder>(Z_DEFAULT_COMPRESSION);
      else
        zlib->Reset();
      auto sink = [&](std::span<const uint8_t> out) { w.AppendEntry(out, game); };
      read_piece(f, game, piece);
      // A file of exactly one piece is read once in full, the second read yields nothing, and the
      // piece is fed as the last. An empty file skips the second read and feeds an empty last
      // piece, which still produces a complete stream.
      for (;;) {
        // One piece ahead, so that the last one is fed as the end.
        const bool more = !piece.empty() && read_piece(f, game, ahead);
        done += piece.size();
        zlib->Feed(piece, !more, sink);
        if (!more) break;
        piece.swap(ahead);
      }
      // The checksum over the later bytes is known only now, so the first four bytes, already
      // written unchanged, are replaced by their stored form.
      w.PatchEntry(0, zlib->Head(), game);
      return done;
    }
    while (read_piece(f, game, piece)) {
      // The key stream runs on across pieces: the second piece starts at byte 1048576, which is
      // position 767 of the 5789-byte sequence. Starting each piece at 0 would make the entry
      // undecodable.
      if (kind == CT_XOR) XorWithSeq(piece, size_t(done % kXorSeqLength));
      w.AppendEntry(piece, game);
      done += piece.size();
    }
    return done;
  }

  void add_file(const std::string& game, const fs::path& host) {
    std::error_code ec;
    // The archive may lie inside the folder being packed and must not take itself in.
    if (fs::equivalent(host, host_archive, ec)) return;
    auto size = fs::file_size(host, ec);
    if (ec) return;
    auto mtime = fs::last_write_time(host, ec);
    if (ec) return;
    auto sys = std::chrono::file_clock::to_sys(mtime);
    uint32_t time = DosDateTime(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys)));
    std::string name = KqpEntryName(game, b.PakDir);

    auto it = old.find(upper(name));
    if (it != old.end()) {
      const TPakItem& o = *it->second;
      // Equal size and equal packed time count as unchanged; contents are not compared. The range
      // test makes sure the bytes lie in the copied area. A kept entry retains its old kind, even
      // if the switches now ask for another.
      if (uint64_t(int64_t(o.OrigSize)) == size && o.Time == time && o.Pos >= 0 && o.Size >= 0 &&
          int64_t(o.Pos) + o.Size <= old_data_end) {
        w.Keep(o);
        return;
      }
    }
    // This comes after the lookup, so an unchanged old entry with '^' in its path is kept while
    // such a file is never newly added.
    if (game.find('^') != std::string::npos) return;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(host.c_str(), "rb"), &std::fclose);
    if (!f) return;  // an unopenable file is skipped
    // Must precede the narrowing of size to the 32-bit OrigSize.
    if (size > uint64_t(kMaxArchive)) throw Exception("Cannot add " + game + ": file too large");
    report("Adding: " + game);

    TPakItem item;
    item.Sign = kPakItemSign;
    item.Time = time;
    item.OrigSize = int32_t(size);
    item.FileName = name;
    if (is_wav_path(game)) {
      // A sound is coded from its whole image.
      std::vector<uint8_t> data(size);
      if (size && std::fread(data.data(), 1, data.size(), f.get()) != data.size())
        unreadable(game, std::ferror(f.get()) ? errno : EIO);
      f.reset();
      KqpStored s = EncodeKqpFile(game, data, b.DisableZLIB, b.DisableXOR);
      if (s.PlainSound) b.PlainSounds.push_back(game);
      item.CompType = s.CompType;
      w.Add(std::move(item), s.Bytes);
      return;
    }
    // The same order of preference as in EncodeKqpFile for files that are not sounds.
    item.CompType = !b.DisableZLIB ? CT_ZLIB : !b.DisableXOR ? CT_XOR : CT_None;
    w.BeginEntry();
    const uint64_t read = stream_file(f.get(), game, item.CompType);
    f.reset();
    // Checked before EndEntry, so no entry is recorded whose OrigSize differs from the bytes that
    // were coded.
    if (read != size) unreadable(game, std::string("it changed while it was read"));
    w.EndEntry(std::move(item));
  }
};

}  // namespace

// With Update, old entries survive only if the walk meets their files again unchanged; the others
// drop out of the directory, though their bytes stay in the data area. An old archive that cannot
// be opened leads to a fresh one.
std::vector<TPakItem> RebuildKqp(KqpBuild& b, bool MakeEmpty, bool Update) {
  const std::string host = host_of(b.PakName);
  // The old directory and the old data come from one open file, whatever
  // other writers put at the archive's path meanwhile.
  KqpDirectory old_dir;
  std::unique_ptr<KqpFileSource> old_file;
  if (Update) {
    old_file = std::make_unique<KqpFileSource>(host);
    if (old_file->is_open()) {
      // A damaged old archive raises its error here, before the writer opens any output.
      old_dir = ReadKqpDirectory(*old_file, b.PakName);
      old_dir.Opened = true;
    }
  }

  KqpWriter w(host, b.PakName);
  Builder builder(b, w, host);
  if (Update && old_dir.Opened) {
    // The copy stops where the old directory begins, leaving out directory and trailer. With
    // LastHeaderStart 5000, the first new entry gets Pos 5000.
    w.KeepOldData(*old_file, old_dir.LastHeaderStart);
    builder.old_data_end = old_dir.LastHeaderStart;
    // Later records overwrite earlier ones of the same name, so the last in directory order wins.
    for (const TPakItem& it : old_dir.Files) builder.old[upper(it.FileName)] = &it;
  }

  if (!MakeEmpty) {
    // A copy is needed, because b.PakDir is changed below to the prefix of each explicit item. The
    // value "\" packs nothing.
    const std::string dir = b.PakDir;
    if (dir != "\\" && dir != kExplicitPakDir) {
      builder.add_folder(dir, host_of(dir));
    } else if (dir == kExplicitPakDir) {
      // Puts the marker value back even when packing throws, so that the caller can use the same
      // KqpBuild again.
      struct Restore {
        std::string& dir;
        ~Restore() { dir = std::string(kExplicitPakDir); }
      } restore{b.PakDir};
      for (size_t i = 0; i < ExplicitDirs.size(); ++i) {
        b.PakDir = i < ExplicitDirs2.size() ? ExplicitDirs2[i] : std::string();
        builder.add_folder(ExplicitDirs[i], host_of(ExplicitDirs[i]));
      }
      for (size_t i = 0; i < ExplicitFiles.size(); ++i) {
        std::string fh = host_of(ExplicitFiles[i]);
        std::error_code ec;
        if (!fs::is_regular_file(fh, ec)) continue;
        b.PakDir = i < ExplicitFiles2.size() ? ExplicitFiles2[i] : std::string();
        builder.add_file(ExplicitFiles[i], fh);
      }
    }
  }

  const int count = int(w.Items().size());
  if (b.Progress)
    for (int i = 0; i < count; ++i) b.Progress(i, count);
  w.Finish(b.ExtraInfo);
  return w.Items();
}

// Copies entries in their stored form, without decoding, so kind, time and original size carry
// over while Add assigns new offsets.
void SaveKqp(const std::string& host_path, const std::vector<KqpSaveEntry>& entries,
             const TExtraInfo& info) {
  KqpWriter w(host_path, host_path);
  std::map<std::string, std::unique_ptr<KqpFileSource>> sources;
  std::vector<uint8_t> stored;
  for (const KqpSaveEntry& e : entries) {
    // Each source archive is opened once and stays open for later entries; the lookup creates an
    // empty slot on first use.
    auto& src = sources[e.SourceArchive];
    if (!src) src = std::make_unique<KqpFileSource>(e.SourceArchive);
    if (!src->is_open() || !ReadStoredBytes(*src, e.Item, stored))
      throw KqpError("Cannot read " + e.Item.FileName + " from " + e.SourceArchive + "; " +
                     host_path + " has not been written.");
    w.Add(e.Item, stored);
  }
  w.Finish(info);
}

// Borrows the global lists for one build. The guard's destructor restores them on return and on an
// exception alike.
void PackFolder(const std::string& folder, const std::string& archive, bool zlib) {
  struct Lists {
    std::vector<std::string> dirs = ExplicitDirs, dirs2 = ExplicitDirs2, files = ExplicitFiles,
                             files2 = ExplicitFiles2;
    ~Lists() {
      ExplicitDirs = dirs;
      ExplicitDirs2 = dirs2;
      ExplicitFiles = files;
      ExplicitFiles2 = files2;
    }
  } keep;
  ExplicitDirs = {folder};
  // Using the folder as its own prefix makes names relative to it: with "C:\mods\", the file
  // "C:\mods\a\b.txt" is stored as "a\b.txt".
  ExplicitDirs2 = {folder};
  ExplicitFiles.clear();
  ExplicitFiles2.clear();
  KqpBuild b;
  b.PakName = archive + ".kqp";
  b.PakDir = std::string(kExplicitPakDir);
  // Without zlib the files are XOR-ed rather than stored plain, since DisableXOR stays false;
  // sounds follow their own path in both cases.
  b.DisableZLIB = !zlib;
  b.DisableXOR = false;
  RebuildKqp(b, false, false);
}

}  // namespace foundation
