/*
 * Ends the process, tells its id, path and arguments, starts other programs and catches processor
 * faults. Launching goes through spawn_detached, which shell_open uses once a display is known to
 * exist. The fault part works through shared globals: set_fault_handler stores the handler and
 * installs on_fault for the listed signals, and on_fault later loads that handler, hands it a
 * filled FaultInfo and raises the signal again under its default action.
 */
#include "platform/process.h"

#include "platform/msgbox.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

extern char** environ;

namespace platform {

void fatal_exit(std::string_view message, int code) {
  // A string_view need not end in a zero byte, so the copy is what makes %s valid. Stderr comes
  // before the box, which waits for the user.
  std::string text(message);
  std::fprintf(stderr, "%s\n", text.c_str());
  if (has_display()) show_message("Fatal Error", text, MessageIcon::Error);
  ::_exit(code);
}

void terminate_self(int code) { ::_exit(code); }

int process_id() { return int(::getpid()); }

std::string program_path() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero; the length n bounds the string.
  return std::string(buf.data(), size_t(n));
}

std::vector<std::string> command_line_args() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\0', pos);
    // Each argument ends in a zero byte, and empty ones are kept: "prog\0-x\0\0" splits into
    // "prog", "-x" and "".
    if (end == std::string::npos) end = all.size();
    args.emplace_back(all, pos, end - pos);
    pos = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

bool spawn_detached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // argv only borrows the characters of program and args, which outlive the spawn call; the null
  // pointer ends the list.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int rc = program.find('/') == std::string::npos
               ? posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
               : posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The spawn calls return an error number, not -1, so zero alone means success.
  return rc == 0;
}

bool shell_open(const std::string& host_path) {
  if (!has_display()) return false;
  return spawn_detached("xdg-open", {host_path});
}

// ---- processor faults ----

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::mutex g_fault_mutex;
std::atomic<FaultHandler> g_fault_handler{nullptr};
std::atomic<bool> g_in_fault{false};
// Entry i holds the former action of kFaultSignals[i]; meaningful only while g_installed is true.
struct sigaction g_previous[sizeof(kFaultSignals) / sizeof(kFaultSignals[0])];
bool g_installed = false;
// Sized once and then left alone, because the kernel keeps a pointer to its bytes.
std::vector<char> g_alt_stack;

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

std::uintptr_t context_pc(void* uc_void) {
  auto* uc = static_cast<ucontext_t*>(uc_void);
  if (!uc) return 0;
#if defined(__x86_64__)
  return std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  return std::uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
  return std::uintptr_t(uc->uc_mcontext.pc);
#else
  return 0;
#endif
}

void on_fault(int sig, siginfo_t* info, void* uc) {
  // Default action for anything that follows: a fault inside the handler,
  // and the re-raise below.
  ::signal(sig, SIG_DFL);
  // exchange returns the old value, so only the first entry reaches the handler until
  // set_fault_handler clears the flag.
  if (!g_in_fault.exchange(true)) {
    if (FaultHandler h = g_fault_handler.load()) {
      FaultInfo fi;
      fi.signal = sig;
      fi.name = signal_name(sig);
      fi.pc = context_pc(uc);
      // For the other signals si_addr is no data address, so address stays 0.
      if (sig == SIGSEGV || sig == SIGBUS) fi.address = std::uintptr_t(info ? info->si_addr : nullptr);
      h(fi);
    }
  }
  ::raise(sig);
}

}  // namespace

// Replacing one handler by another only swaps the pointer. Installing again would save on_fault
// itself in g_previous and lose the real former actions.
void set_fault_handler(FaultHandler handler) {
  std::lock_guard lock(g_fault_mutex);
  g_fault_handler.store(handler);
  g_in_fault.store(false);
  if (handler && !g_installed) {
    if (g_alt_stack.empty()) {
      g_alt_stack.resize(size_t(1) << 20);
      stack_t ss{};
      ss.ss_sp = g_alt_stack.data();
      ss.ss_size = g_alt_stack.size();
      ::sigaltstack(&ss, nullptr);
    }
    struct sigaction sa{};
    sa.sa_sigaction = on_fault;
    // SA_ONSTACK lets a stack overflow still be reported. SA_NODEFER keeps the signal unblocked,
    // so a repeat inside the handler, or the closing raise, takes effect at once.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(kFaultSignals); ++i) ::sigaction(kFaultSignals[i], &sa, &g_previous[i]);
    g_installed = true;
  } else if (!handler && g_installed) {
    for (size_t i = 0; i < std::size(kFaultSignals); ++i) ::sigaction(kFaultSignals[i], &g_previous[i], nullptr);
    g_installed = false;
  }
}

}  // namespace platform
