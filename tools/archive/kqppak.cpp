/*
 * Runs the console packer from arguments to exit code. RunKQPPak parses the switches, opens the
 * screen and lets the mode choose between packing a folder, showing an archive's figures or usage,
 * and doing nothing. Screens only write to the console they are given; failures travel up as
 * exceptions and are printed after the console is closed.
 */
#include "tools/archive/kqppak.h"

#include "foundation/exception.h"
#include "foundation/text.h"
#include "tools/archive/skqp.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace archive {
namespace {

constexpr uint16_t kText = 7;

// Host paths and names are UTF-8; the screen takes Windows-1252.
std::string screen_text(const std::string& utf8) { return foundation::utf8_to_cp1252(utf8); }

void write_usage(TConsole& con) {
  con.WriteText(
      "Usage: -filename \"C:\\somefile.kqp\" -make \"C:\\somedirectory\\\" -nowait", 1, kText, 2);
  con.WriteText("-filename <Filename>", 3, kText, 4);
  con.WriteText("specifies the KQP filename to write to", 5, kText, 5);
  con.WriteText("-make <Directory>", 3, kText, 7);
  con.WriteText("sets the source directory where files to be packed are located", 5, kText, 8);
  con.WriteText("-nowait", 3, kText, 10);
  con.WriteText("when set KQP Pak will close when finished without waiting ", 5, kText, 11);
  con.WriteText("for keyboard input", 5, kText, 12);
}

// Rounds to the nearest whole megabyte, in the default rounding mode with halves going to the even
// number: 1572864 bytes (1.5) and 2621440 bytes (2.5) both give 2.
long long megabytes(int64_t bytes) {
  return static_cast<long long>(std::nearbyint(static_cast<double>(bytes) / 1048576.0));
}

}  // namespace

KQPPakArgs ParseKQPPakArgs(const std::vector<std::string>& args) {
  KQPPakArgs a;
  // A switch at the end of the line gets an empty value. Values come from args, not from the
  // lowered copy, so paths keep their case.
  auto next = [&](size_t i) { return i + 1 < args.size() ? args[i + 1] : std::string(); };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string s = foundation::lower(args[i]);
    if (s == "-filename") a.FileName = next(i);
    if (s == "-make") {
      a.Mode = 1;
      a.Folder = next(i);
    }
    if (s == "-extract") a.Mode = 0;
    if (s == "-nowait") a.Wait = false;
  }
  return a;
}

std::string KQPPakTitle(const std::string& version) { return "KQP Pak v" + version; }

// Polls the input every 10 ms and toggles the prompt once more than 499 ms have passed since the
// last toggle. Records other than a key or the end of input are read and ignored; the end of input
// returns too, as no key could follow it.
void WaitForKey(TConsole& con, bool shown) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  // Must be the same row on which Pack draws its prompt, or the first toggle would clear the wrong
  // one.
  const int row = con.Height() - 2;
  for (;;) {
    for (const auto& rec : con.ReadInput())
      if (rec.kind == TConsole::InputRecord::Key || rec.kind == TConsole::InputRecord::EndOfInput)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto now = clock::now();
    if (now - last > std::chrono::milliseconds(499)) {
      last = now;
      if (shown)
        con.ClearRow(row);
      else
        con.WriteText("PRESS ANY KEY", con.Width() / 2 - 6, kText, row);
      shown = !shown;
      con.Flush(false);
    }
  }
}

void ShowInformation(TConsole& con, const KQPPakArgs& args) {
  std::error_code ec;
  // The error_code overload makes a path that can't be examined lead to the usage text instead of
  // an exception.
  if (!args.FileName.empty() && std::filesystem::is_regular_file(args.FileName, ec)) {
    TKQP kqp;
    kqp.Open(args.FileName);
    // Version and count are written before the checks, so they are still on the screen when
    // RunKQPPak flushes it after a rejected header.
    con.WriteText("Ver: " + std::to_string(kqp.Header.Vers), 1, kText, 2);
    con.WriteText("Count: " + std::to_string(kqp.Header.Num), 1, kText, 3);
    if (kqp.Header.Vers != 5) throw foundation::Exception("Invalid KQP Version");
    if (kqp.Header.Zero != 0) throw foundation::Exception("Invalid KQP Header");
    if (!kqp.Items.empty()) {
      int64_t stored = 0, unpacked = 0;
      for (const auto& it : kqp.Items) {
        stored += it.Size;
        unpacked += it.OrigSize;
      }
      con.WriteText("Size: " + std::to_string(megabytes(stored)) + "MB/" +
                        std::to_string(megabytes(unpacked)) + "MB",
                    1, kText, 1);
    }
  } else {
    write_usage(con);
  }
  con.Flush(false);
  // The prompt isn't drawn yet, so it first appears after about half a second.
  WaitForKey(con, false);
}

void DrawProgress(TConsole& con, const TKQP& kqp, int done, int total) {
  // Row 3 holds the total and each worker takes two rows from 4 on, so the cleared range covers
  // eight workers: worker 7 uses rows 18 and 19.
  for (int r = 3; r <= 19; ++r) con.ClearRow(r);
  con.WriteText("Progress: " + std::to_string(done) + "/" + std::to_string(total), 0, kText, 3);
  for (int i = 0; i < kqp.WorkerCount(); ++i) {
    const TKQPWriteThread& w = kqp.Worker(i);
    con.WriteText("Thread" + std::to_string(i) + ": " + std::to_string(w.FinishedCount()) + "/" +
                      std::to_string(w.Count()),
                  0, kText, 4 + 2 * i);
    if (!w.Finished()) {
      // The worker's index may lie outside Items; then its name row stays blank.
      int cur = w.Current();
      if (cur >= 0 && cur < static_cast<int>(kqp.Items.size()))
        con.WriteText(kqp.Items[static_cast<size_t>(cur)].FileName, 0, kText, 5 + 2 * i);
    }
  }
  con.Flush(false);
}

void Pack(TConsole& con, const KQPPakArgs& args, const std::string& title) {
  std::string caption =
      title + " - " + screen_text(std::filesystem::path(args.FileName).filename().string());
  con.SetTitle(caption);
  con.ClearRow(0);
  con.WriteText(caption, 0, kText, 0);
  con.Flush(false);
  {
    // The block destroys the archive object before the wait for a key. Make reports through the
    // callback, which redraws the whole progress area each time.
    auto kqp = std::make_unique<TKQP>(
        [&con](const TKQP& k, int done, int total) { DrawProgress(con, k, done, total); },
        false);
    kqp->Make(args.FileName, args.Folder);
  }
  if (args.Wait) {
    int row = con.Height() - 2;
    con.ClearRow(row);
    con.WriteText("PRESS ANY KEY", con.Width() / 2 - 6, kText, row);
    con.Flush(false);
    // The prompt was drawn just above, so the first toggle clears it.
    WaitForKey(con, true);
  }
}

int RunKQPPak(const std::vector<std::string>& args, const std::string& version) {
  KQPPakArgs a = ParseKQPPakArgs(args);
  std::string title = KQPPakTitle(version);
  std::string error;
  {
    TConsole con;
    con.SetTitle(title);
    for (int r = 0; r < con.Height(); ++r) con.ClearRow(r);
    con.Flush(true);
    con.WriteText(title, 0, kText, 0);
    con.Flush(false);
    // Mode 0 matches neither branch and ends with an empty screen and exit code 0, unless closing
    // the console reports an error.
    try {
      if (a.Mode == 1)
        Pack(con, a, title);
      else if (a.Mode == 2)
        ShowInformation(con, a);
    } catch (const std::exception& e) {
      error = e.what();
      con.Flush(false);
    }
    con.SetTitle("");
    const std::string out_error = con.Close();
    // An earlier error takes precedence over a failed output, since only one message is printed.
    if (!out_error.empty() && error.empty()) error = "Cannot write to standard output (" + out_error + ")";
  }
  if (!error.empty()) {
    // Printed outside the console's scope, after Close; the text is converted from Windows-1252 to
    // UTF-8 for the host.
    std::fprintf(stderr, "%s\n", foundation::cp1252_to_utf8(error).c_str());
    return 1;
  }
  return 0;
}

}  // namespace archive
