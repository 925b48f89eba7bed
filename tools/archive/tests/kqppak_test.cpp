/*
 * Tests the packer at three levels: its argument parser, its text console, and the built program
 * run as a child process. The program tests pack small folders made in a temporary folder, then
 * read the archive back through the foundation readers or check the exit code and the captured
 * output. Most runs go through run_kqppak, which uses a shell; the memory test uses run_measured
 * instead, which forks and traces the child itself so that its peak memory can be read before it
 * is gone.
 */
#include "tools/archive/kqppak.h"

#include "foundation/kqp.h"
#include "foundation/pak.h"
#include "platform/fs.h"
#include "testing/files.h"
#include "tools/archive/sconsoleutils.h"
#include "tools/archive/skqp.h"
#include "tools/archive/tests/test_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

// POSIX leaves the declaration of this variable to the program; run_measured copies the
// environment from it.
extern char** environ;

namespace archive {
namespace {

using namespace archive::test;

TEST(KqpPakCommandLine, ReadsEveryArgumentLeftToRight) {
  // The modes are 1 for "-make", 0 for "-extract" and 2 when neither was given. When both appear
  // the later one wins, though the folder of an earlier "-make" stays. A switch at the end with no
  // value behind it changes nothing.
  struct Case {
    std::vector<std::string> args;
    std::string file, folder;
    int mode;
    bool wait;
  } cases[] = {
      {{}, "", "", 2, true},
      {{"-filename", "a.kqp", "-make", "dir", "-nowait"}, "a.kqp", "dir", 1, false},
      {{"-FILENAME", "A.KQP", "-Make", "D"}, "A.KQP", "D", 1, true},
      {{"-filename"}, "", "", 2, true},
      {{"-filename", "-make", "x"}, "-make", "x", 1, true},  // values are arguments too
      {{"-make", "x", "-extract"}, "", "x", 0, true},
      {{"-extract", "-make", "x"}, "", "x", 1, true},
      {{"other", "-nowait", "words"}, "", "", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    KQPPakArgs a = ParseKQPPakArgs(c.args);
    EXPECT_EQ(a.FileName, c.file);
    EXPECT_EQ(a.Folder, c.folder);
    EXPECT_EQ(a.Mode, c.mode);
    EXPECT_EQ(a.Wait, c.wait);
  }
  EXPECT_EQ(KQPPakTitle("1.0"), "KQP Pak v1.0");
}

TEST(KqpPakConsole, DrawsTextInsideTheScreenOnly) {
  TConsole con(80, 25, false);
  // The waiting box is centred: 18 columns from 31, its middle on row 12.
  EXPECT_EQ(con.RowText(11), std::string(31, ' ') + "\xE2\x95\x94" + [] {
    std::string s;
    for (int i = 0; i < 16; ++i) s += "\xE2\x95\x90";
    return s;
  }() + "\xE2\x95\x97");
  EXPECT_EQ(con.RowText(12), std::string(31, ' ') + "\xE2\x95\x91 PLEASE WAIT... \xE2\x95\x91");
  for (int r = 0; r < con.Height(); ++r) con.ClearRow(r);
  EXPECT_EQ(con.ScreenText(), "");

  // The arguments are text, column, colour and row. From column 75 only five cells are left of 80,
  // so "right" remains of the text. The next three calls start just outside the screen, at column
  // 80, column -1 and row 25, and must draw nothing.
  con.WriteText("right edge", 75, 7, 3);
  con.WriteText("off", 80, 7, 4);
  con.WriteText("off", -1, 7, 5);
  con.WriteText("off", 0, 7, 25);
  // The single byte E9 takes one cell but is given back as two bytes of UTF-8. Cell 4 is therefore
  // the blank behind it.
  con.WriteText("caf\xE9 a", 0, 7, 6);
  EXPECT_EQ(con.RowText(3), std::string(75, ' ') + "right");
  EXPECT_EQ(con.RowText(4), "");
  EXPECT_EQ(con.RowText(5), "");
  EXPECT_EQ(con.RowText(6), "caf\xC3\xA9 a");
  EXPECT_EQ(con.CellAttr(0, 6), 7);
  EXPECT_EQ(con.CellAttr(4, 6), 0);  // blanks carry no colour
  con.ClearRow(6);
  EXPECT_EQ(con.RowText(6), "");
  EXPECT_EQ(con.CellAttr(0, 6), 0);
}

TEST(KqpPakConsole, ProgressShowsEachWorker) {
  zarn_testing::TempFolder tmp;
  for (int i = 0; i < 20; ++i) write_text(tmp / "src" / ("f" + std::to_string(100 + i)), "x");
  TConsole con(80, 25, false);
  bool drawn = false;
  TKQP packer([&](const TKQP& k, int done, int total) {
    DrawProgress(con, k, done, total);
    drawn = true;
  });
  packer.Make((tmp / "out.kqp").string(), (tmp / "src").string());
  ASSERT_TRUE(drawn);
  // Drawn once more with the final counts, so that the rows checked below do not depend on when
  // the last pass of Make's loop happened to draw.
  DrawProgress(con, packer, 20, 20);
  EXPECT_EQ(con.RowText(3), "Progress: 20/20");
  // Twenty records among eight workers give 2 to each of the first seven and the remaining 6 to
  // the last. Each worker takes two rows from row 4 on, so the last one stands on row 4 + 2 * 7 =
  // 18.
  EXPECT_EQ(con.RowText(4), "Thread0: 2/2");
  EXPECT_EQ(con.RowText(5), "");  // finished workers show no name
  EXPECT_EQ(con.RowText(18), "Thread7: 6/6");
}

// ---- The program ------------------------------------------------------------

struct ProgramRun {
  int code = -1;
  std::string out, err;
};

// Runs the program through the shell with its three standard streams tied to files in `tmp`; each
// run overwrites the files of the run before. `args` is shell text, so callers must quote the
// paths in it. With the default empty input a wait for a key meets the end of the file at once.
ProgramRun run_kqppak(const zarn_testing::TempFolder& tmp, const std::string& args, const std::string& input = "") {
  fs::path out = tmp / "stdout.txt", err = tmp / "stderr.txt", in = tmp / "stdin.txt";
  write_text(in, input);
  std::string cmd = std::string("'") + ZARN_KQPPAK + "' " + args + " <" + quoted(in) + " >" +
                    quoted(out) + " 2>" + quoted(err);
  int status = std::system(cmd.c_str());
  ProgramRun r;
  // The wait status holds the exit code in its second byte.
  r.code = (status >> 8) & 0xFF;
  auto o = read_file(out), e = read_file(err);
  r.out.assign(o.begin(), o.end());
  r.err.assign(e.begin(), e.end());
  return r;
}

bool has_line(const std::string& text, const std::string& line) {
  // The added line breaks make only whole lines match, the first one included: "Progress: 5/5" is
  // not found in "Progress: 5/50". The last line of the text counts only if it ends in a line
  // break.
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(KqpPakProgram, PacksAFolderThatTheGameReadsBack) {
  zarn_testing::TempFolder tmp;
  fs::path src = tmp / "src";
  write_text(src / "readme.txt", std::string(5000, 'r'));
  write_file(src / "data" / "blob.bin", {0, 1, 2, 3, 255});
  write_file(src / "data" / "none", {});
  // The two sounds take different ways through the packer: this one is 16-bit stereo without
  // markers and gets coded, while the one in the Effects folder is stored with plain samples
  // because of its entry name.
  sox(src / "music.wav", "-r 22050 -c 2 -b 16", "0.3 sine 440 vol 0.5");
  sox(src / "Effects" / "bang.wav", "-r 22050 -c 1 -b 16", "0.2 sine 1000 vol 0.5");

  ProgramRun r = run_kqppak(tmp, "-filename " + quoted(tmp / "game.kqp") + " -make " + quoted(src) +
                              " -nowait");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has_line(r.out, "KQP Pak v" ZARN_VERSION_TEXT " - game.kqp")) << r.out;
  EXPECT_TRUE(has_line(r.out, "Progress: 5/5")) << r.out;

  fs::path stem = tmp / "game";
  foundation::TPak pak("PakFile", "", "|" + foundation::PakGamePath(stem.string()));
  EXPECT_EQ(pak.Files.Count(), 5u);
  // The name is asked for in capitals although the file on disk is in small letters, as lookups
  // ignore letter case.
  auto text = pak.GetMemAndReadFile("README.TXT");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, read_file(src / "readme.txt"));
  auto blob = pak.GetMemAndReadFile("data\\blob.bin");
  ASSERT_TRUE(blob);
  EXPECT_EQ(*blob, read_file(src / "data" / "blob.bin"));
  // Starting from -1 shows that the call itself reported the 0 of the empty file.
  int32_t size = -1;
  EXPECT_FALSE(pak.GetMemAndReadFile_RS("data\\none", size));
  EXPECT_EQ(size, 0);
  for (const char* name : {"music.wav", "effects\\bang.wav"}) {
    SCOPED_TRACE(name);
    std::string host = name;
    // Entry names use a backslash and are looked up in any letter case; the host path needs a
    // slash and the exact case.
    if (host.find('\\') != std::string::npos) host = "Effects/bang.wav";
    std::vector<uint8_t> orig = read_file(src / host);
    auto wav = pak.GetMemAndReadFile(name);
    ASSERT_TRUE(wav);
    std::vector<uint8_t> raw = sox_raw(src / host, tmp / "raw.raw");
    // Coding may shorten the samples by up to 7 bytes. The stereo sound has 0.3 * 22050 = 6615
    // frames or 26460 bytes and is rounded down to 26456. The 44 bytes are the wave header in
    // front of the samples.
    ASSERT_GE(wav->size(), 44u + raw.size() - 8);
    // ADPCM loses detail, so the samples are compared by signal-to-noise ratio and not byte by
    // byte.
    EXPECT_GT(snr_db(raw.data(), wav->data() + 44, wav->size() - 44), 25.0);
  }

  // The information screen.
  ProgramRun info = run_kqppak(tmp, "-FileName " + quoted(tmp / "game.kqp"));
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_TRUE(has_line(info.out, " Size: 0MB/0MB")) << info.out;
  EXPECT_TRUE(has_line(info.out, " Ver: 5")) << info.out;
  EXPECT_TRUE(has_line(info.out, " Count: 5")) << info.out;

  // "-extract" shows the title alone.
  ProgramRun extract = run_kqppak(tmp, "-filename " + quoted(tmp / "game.kqp") + " -extract");
  EXPECT_EQ(extract.code, 0);
  EXPECT_EQ(extract.out, "KQP Pak v" ZARN_VERSION_TEXT "\n");
}

TEST(KqpPakProgram, ShowsTheUsageWithoutAnArchive) {
  zarn_testing::TempFolder tmp;
  for (const std::string& args : {std::string(), "-filename " + quoted(tmp / "missing.kqp")}) {
    ProgramRun r = run_kqppak(tmp, args);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(has_line(
        r.out, " Usage: -filename \"C:\\somefile.kqp\" -make \"C:\\somedirectory\\\" -nowait"))
        << r.out;
    EXPECT_TRUE(has_line(r.out, "   -filename <Filename>"));
    EXPECT_TRUE(has_line(r.out, "     for keyboard input"));
  }
}

TEST(KqpPakProgram, WaitsForAKeyAfterPacking) {
  zarn_testing::TempFolder tmp;
  write_text(tmp / "src" / "a.txt", "a");
  ProgramRun r = run_kqppak(tmp, "-filename " + quoted(tmp / "x.kqp") + " -make " + quoted(tmp / "src"),
                     "k");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(tmp / "x.kqp"));
  // A folder text of two characters packs nothing but still waits.
  ProgramRun none = run_kqppak(tmp, "-filename " + quoted(tmp / "y.kqp") + " -make ab", "k");
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_FALSE(fs::exists(tmp / "y.kqp"));
}

TEST(KqpPakProgram, ReportsErrorsAndKeepsTheOldArchive) {
  zarn_testing::TempFolder tmp;
  fs::path src = tmp / "src";
  write_text(src / "ok.txt", "ok");
  fs::path kqp = tmp / "keep.kqp";
  ASSERT_EQ(run_kqppak(tmp, "-filename " + quoted(kqp) + " -make " + quoted(src) + " -nowait").code,
            0);
  const std::vector<uint8_t> old = read_file(kqp);

  // Too long for the name field of an entry, which makes the second run fail after a good archive
  // already exists.
  std::string long_name(130, 'L');
  write_text(src / long_name, "x");
  ProgramRun r = run_kqppak(tmp, "-filename " + quoted(kqp) + " -make " + quoted(src) + " -nowait");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(long_name), std::string::npos) << r.err;
  EXPECT_EQ(read_file(kqp), old);

  // A directory header of another version stops the information screen.
  std::vector<uint8_t> bad = old;
  foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile(kqp.string());
  // The directory header is found by counting back from the end of the archive: the Length from
  // the trailer and 20 bytes more.
  size_t header = bad.size() - size_t(dir.Trailer.Length) - 20;
  // Changes the version from 5 to 4. The screen still shows the version it read before it stops
  // with the error.
  put32(bad, header + 8, 4);
  write_file(tmp / "bad.kqp", bad);
  ProgramRun v = run_kqppak(tmp, "-filename " + quoted(tmp / "bad.kqp"));
  EXPECT_EQ(v.code, 1);
  EXPECT_NE(v.err.find("Invalid KQP Version"), std::string::npos) << v.err;
  EXPECT_TRUE(has_line(v.out, " Ver: 4")) << v.out;
  // The version has to be valid again, or its check would fail first and the changed Zero field
  // would never be reached.
  put32(bad, header + 8, 5);
  put32(bad, header + 16, 1);
  write_file(tmp / "bad.kqp", bad);
  ProgramRun z = run_kqppak(tmp, "-filename " + quoted(tmp / "bad.kqp"));
  EXPECT_EQ(z.code, 1);
  EXPECT_NE(z.err.find("Invalid KQP Header"), std::string::npos) << z.err;

  // A damaged directory names the archive.
  std::vector<uint8_t> cut(old.begin(), old.begin() + 10);
  // Only the first 10 bytes are kept, so the trailer at the archive's end is gone.
  write_file(tmp / "cut.kqp", cut);
  ProgramRun c = run_kqppak(tmp, "-filename " + quoted(tmp / "cut.kqp"));
  EXPECT_EQ(c.code, 1);
  EXPECT_NE(c.err.find("cut.kqp has corrupted header."), std::string::npos) << c.err;
}

TEST(KqpPakProgram, TwoRunsAtOnceLeaveOneOfTheirArchivesWhole) {
  // Two packers of two different folders write one archive at the same time.
  zarn_testing::TempFolder tmp;
  std::mt19937 rng(5);
  std::vector<uint8_t> body(300000);
  // Seven different letters make data that compresses well yet is not trivial; the fixed seed
  // gives the same body on every run.
  for (auto& b : body) b = uint8_t(rng() % 7 + 'a');
  for (const char* side : {"one", "two"})
    for (int i = 0; i < 24; ++i) {
      std::vector<uint8_t> data = body;
      // The first byte marks the run: 'n' from "one" or 'w' from "two". The second holds the
      // file's number. Everything behind them is the same in all files, so two bytes are enough to
      // trace an entry back to its source.
      data[0] = uint8_t(side[1]);
      data[1] = uint8_t(i);
      write_file(tmp / side / ("f" + std::to_string(i)), data);
    }
  const fs::path kqp = tmp / "shared.kqp";
  // From the second round on both packers also replace an archive that already exists.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // Each packer gets a background subshell of its own so that the two overlap; the closing
    // "wait" holds the shell until both have ended.
    std::string cmd;
    for (const char* side : {"one", "two"})
      cmd += "('" + std::string(ZARN_KQPPAK) + "' -filename " + quoted(kqp) + " -make " + quoted(tmp / side) +
             " -nowait >/dev/null 2>" + quoted(tmp / (std::string(side) + ".err")) + "; echo $? >" +
             quoted(tmp / (std::string(side) + ".rc")) + ") & ";
    cmd += "wait";
    ASSERT_EQ(std::system(("sh -c \"" + cmd + "\"").c_str()), 0);
    for (const char* side : {"one", "two"}) {
      std::vector<uint8_t> rc = read_file(tmp / (std::string(side) + ".rc"));
      EXPECT_EQ(std::string(rc.begin(), rc.end()), "0\n") << side;
    }
    foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile(kqp.string());
    ASSERT_EQ(dir.Files.size(), 24u);
    foundation::KqpFileSource src(kqp.string());
    std::vector<uint8_t> first = foundation::ReadKqpEntry(src, dir.Files[0], "shared.kqp");
    // Its first byte tells which run won this round; either may, but the other 23 entries have to
    // carry the same mark.
    ASSERT_FALSE(first.empty());
    for (const foundation::TPakItem& it : dir.Files) {
      std::vector<uint8_t> got = foundation::ReadKqpEntry(src, it, "shared.kqp");
      ASSERT_EQ(got.size(), body.size()) << it.FileName;
      EXPECT_EQ(got[0], first[0]) << it.FileName;  // every entry from the same run
      // The digits behind the "f" of the name give the number expected in the second byte, so
      // "f17" must hold 17.
      EXPECT_EQ(got[1], uint8_t(std::stoi(it.FileName.substr(1)))) << it.FileName;
      EXPECT_TRUE(std::equal(got.begin() + 2, got.end(), body.begin() + 2)) << it.FileName;
    }
    // The temporary archives are made beside the real one, so a leftover of either run would show
    // up in this folder.
    for (const auto& e : fs::directory_iterator(tmp.path()))
      EXPECT_FALSE(platform::is_temp_name(e.path().filename().string())) << e.path();
  }
}

// The peak resident memory of a process in KiB (VmHWM), 0 when unknown.
long peak_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  // The value starts behind the six characters of "VmHWM:"; stol passes over the blanks before the
  // number and stops at the unit.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Runs the packer as a child; its exit code and its own peak memory in KiB.
// A child's resource usage would count the memory it started on, a copy of
// this process's (with what a sanitizer keeps of freed blocks), so the
// child is traced and its peak read just before it ends, from the memory of
// the program it runs and nothing else.
std::pair<int, long> run_measured(const std::vector<std::string>& args) {
  std::vector<std::string> argv_text = {ZARN_KQPPAK};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of argv_text, which must not grow or change from here until
  // execve has run. The same holds for env and env_text below.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A sanitizer's leak check traces the process itself, which a traced
  // process cannot allow.
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env_text.emplace_back(*e);
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The caller's own options are kept in front; the leak setting comes last so that it overrides
  // an earlier one.
  env_text.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return {-1, 0};
  if (pid == 0) {
    // Everything that allocates was done before the fork, so the child makes only plain system
    // calls. Its standard error stays that of the test, which leaves the packer's messages
    // visible.
    const int null_in = open("/dev/null", O_RDONLY), null_out = open("/dev/null", O_WRONLY);
    dup2(null_in, 0);
    dup2(null_out, 1);
    // Makes a successful execve stop the child with SIGTRAP, which is the first stop the parent
    // waits for. If execve fails, the child exits with 127 instead, the parent sees no stop and
    // returns -1.
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execve(argv[0], argv.data(), env.data());
    _exit(127);
  }
  long kib = 0;
  int status = 0;
  // First stop: the new program is loaded.
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return {-1, 0};
  // The child will stop once more on its way out, before its memory is released, and is killed if
  // the test process ends first.
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    // The signal to hand on when the child continues. A SIGTRAP comes from the tracing and is
    // swallowed; other signals are passed on so that the child behaves as if it were not traced.
    int pass = 0;
    // An exit stop carries the event number in the byte above SIGTRAP, so the status is compared
    // whole and not by its signal alone.
    if (status >> 8 == (SIGTRAP | PTRACE_EVENT_EXIT << 8))
      kib = peak_kib(pid);  // still holding its memory
    else if (WSTOPSIG(status) != SIGTRAP)
      pass = WSTOPSIG(status);
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, kib};
}

TEST(KqpPakProgram, PacksAFileFarLargerThanItsMemory) {
  // A sparse file of 384 MiB takes no disk space; the packer reads it in
  // pieces and never holds it whole.
  zarn_testing::TempFolder tmp;
  fs::create_directories(tmp / "src");
  { std::ofstream(tmp / "src" / "huge.bin"); }
  fs::resize_file(tmp / "src" / "huge.bin", uintmax_t(384) << 20);
  write_text(tmp / "src" / "small.txt", "small");
  {
    // Memory this process held before, more than the bound: it is not the
    // packer's.
    std::vector<char> held(std::size_t(128) << 20);
    // One write in each 4096 bytes makes the pages resident; volatile keeps the compiler from
    // dropping writes that nothing reads.
    volatile char* const page = held.data();
    for (std::size_t i = 0; i < held.size(); i += 4096) page[i] = 1;
  }
  auto [code, kib] = run_measured({"-filename", (tmp / "out.kqp").string(), "-make", (tmp / "src").string(), "-nowait"});
  ASSERT_EQ(code, 0);
  // The bound of 96 MiB is a quarter of the file and less than the 128 MiB held above, so both
  // reading the file whole and counting the test's own memory would fail here.
  EXPECT_LT(kib, 96 * 1024) << "peak memory in KiB";
  foundation::KqpDirectory dir = foundation::ReadKqpDirectoryFile((tmp / "out.kqp").string());
  ASSERT_EQ(dir.Files.size(), 2u);
  EXPECT_EQ(dir.Files[0].FileName, "huge.bin");
  EXPECT_EQ(dir.Files[0].OrigSize, 384 << 20);
  // Zero bytes shrink about a thousandfold under zlib, so the 384 MiB come out well under the 1
  // MiB of kPiece and are far from being stored as they are.
  EXPECT_EQ(dir.Files[0].CompType, foundation::CT_ZLIB);
}

TEST(KqpPakProgram, AFailedWriteOfTheScreenEndsWithAnError) {
  zarn_testing::TempFolder tmp;
  write_text(tmp / "src" / "a.txt", "a");
  for (const std::string& args : {"-filename " + quoted(tmp / "x.kqp") + " -make " + quoted(tmp / "src") + " -nowait",
                                  std::string("-extract")}) {
    SCOPED_TRACE(args);
    // Writes to /dev/full fail with ENOSPC, as on a full disk. One run packs and the other only
    // prints the title, so both ways through the program must notice the failed output.
    std::string cmd = std::string("'") + ZARN_KQPPAK + "' " + args + " </dev/null >/dev/full 2>" +
                      quoted(tmp / "err.txt");
    int status = std::system(cmd.c_str());
    EXPECT_EQ((status >> 8) & 0xFF, 1);
    std::vector<uint8_t> err = read_file(tmp / "err.txt");
    EXPECT_NE(std::string(err.begin(), err.end()).find("Cannot write to standard output (" +
                                                       std::string(std::strerror(ENOSPC)) + ")"),
              std::string::npos)
        << std::string(err.begin(), err.end());
  }
}

}  // namespace
}  // namespace archive
