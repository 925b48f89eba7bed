/*
 * Lists the loaded modules, walks the call chain and turns code addresses into source positions.
 * Both capture functions hand a Walk record through the unwinder to on_frame, which passes over or
 * collects frames; they differ in how they choose the first frame. With libdw, resolve_address and
 * has_line_info share one session, opened on first use and guarded by g_dwfl_mutex; without it
 * they answer false.
 */
#include "platform/stacktrace.h"

#include <cxxabi.h>
#include <link.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#ifdef ZARN_HAVE_LIBDW
#include <elfutils/libdwfl.h>
#endif

#include "platform/process.h"

namespace platform {
namespace {

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Called by dl_iterate_phdr once for each module; returning 0 keeps the iteration going, also for
// entries that are left out.
int collect_module(dl_phdr_info* info, size_t, void* data) {
  auto* list = static_cast<std::vector<ModuleInfo>*>(data);
  std::uintptr_t lo = UINTPTR_MAX, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    lo = std::min<std::uintptr_t>(lo, ph.p_vaddr);
    hi = std::max<std::uintptr_t>(hi, ph.p_vaddr + ph.p_memsz);
  }
  // Without a loadable segment lo keeps its maximum and hi stays 0, so the entry is dropped here.
  if (lo >= hi) return 0;
  ModuleInfo m;
  m.path = info->dlpi_name ? info->dlpi_name : "";
  if (m.path.empty() && list->empty()) m.path = program_path();  // the first entry is the program
  if (m.path.empty()) return 0;
  m.file_name = base_name(m.path).substr(0, 255);
  // Segment addresses are relative to dlpi_addr. Loaded at 0x7000, with segments at 0x0 (0x1000
  // bytes) and 0x3000 (0x500 bytes), the module gets base 0x7000 and size 0x3500, gaps included.
  m.base = info->dlpi_addr + lo;
  m.size = hi - lo;
  list->push_back(std::move(m));
  return 0;
}

// State of one walk. A non-zero start_pc makes on_frame ignore skip and wait for that exact frame.
struct Walk {
  std::vector<std::uintptr_t>* out;
  int skip;
  int max_frames;
  std::uintptr_t start_pc;  // 0: no fault frame to look for
  bool started;
};

_Unwind_Reason_Code on_frame(_Unwind_Context* ctx, void* data) {
  auto* w = static_cast<Walk*>(data);
  int before = 0;
  std::uintptr_t ip = _Unwind_GetIPInfo(ctx, &before);
  if (ip == 0) return _URC_END_OF_STACK;
  // A return address may already belong to the next line or function; minus one puts it back into
  // the call. When before is set, as for a frame interrupted by a signal, ip is the instruction
  // itself and stays.
  std::uintptr_t at = before ? ip : ip - 1;
  if (w->start_pc) {
    if (!w->started) {
      // Passes over the frames of the fault handler until the interrupted one turns up.
      if (!(before && ip == w->start_pc)) return _URC_NO_REASON;
      w->started = true;
    }
  } else if (w->skip > 0) {
    --w->skip;
    return _URC_NO_REASON;
  }
  w->out->push_back(at);
  return int(w->out->size()) >= w->max_frames ? _URC_END_OF_STACK : _URC_NO_REASON;
}

#ifdef ZARN_HAVE_LIBDW
std::mutex g_dwfl_mutex;
Dwfl* g_dwfl = nullptr;

// The caller must hold g_dwfl_mutex. Renewing ends the old session, so no module pointer taken
// from it may be used afterwards. After a failure g_dwfl is null and the next call tries again.
Dwfl* session(bool renew) {
  if (g_dwfl && !renew) return g_dwfl;
  if (g_dwfl) dwfl_end(g_dwfl);
  static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                           nullptr};
  g_dwfl = dwfl_begin(&callbacks);
  if (!g_dwfl) return nullptr;
  if (dwfl_linux_proc_report(g_dwfl, ::getpid()) != 0 || dwfl_report_end(g_dwfl, nullptr, nullptr) != 0) {
    dwfl_end(g_dwfl);
    g_dwfl = nullptr;
  }
  return g_dwfl;
}

std::string demangle(const char* name) {
  if (!name) return {};
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // Names that are not mangled, such as those of C functions, are returned unchanged.
  if (!d) return name;
  std::string s(d);
  // __cxa_demangle allocates its result with malloc, and the caller owns it.
  std::free(d);
  return s;
}
#endif

}  // namespace

std::vector<ModuleInfo> loaded_modules() {
  std::vector<ModuleInfo> list;
  dl_iterate_phdr(collect_module, &list);
  // The cut comes before the sort, so it keeps the first entries in the loader's order, not the
  // lowest addresses.
  if (list.size() > 1024) list.resize(1024);
  std::sort(list.begin(), list.end(), [](const ModuleInfo& a, const ModuleInfo& b) { return a.base < b.base; });
  return list;
}

std::uintptr_t program_base() {
  std::uintptr_t base = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        std::uintptr_t lo = UINTPTR_MAX;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_LOAD) lo = std::min<std::uintptr_t>(lo, info->dlpi_phdr[i].p_vaddr);
        *static_cast<std::uintptr_t*>(data) = lo == UINTPTR_MAX ? info->dlpi_addr : info->dlpi_addr + lo;
        return 1;  // the first entry is the program
      },
      &base);
  return base;
}

// Must stay a frame of its own, or the skip count would be off by one. A skip of -1 drops just
// this frame, 0 drops its caller too.
__attribute__((noinline)) std::vector<std::uintptr_t> capture_stack(int skip, int max_frames) {
  std::vector<std::uintptr_t> out;
  if (max_frames <= 0) return out;
  // Frame 0 is this function, frame 1 its caller.
  Walk w{&out, skip + 2, max_frames, 0, false};
  _Unwind_Backtrace(on_frame, &w);
  return out;
}

std::vector<std::uintptr_t> capture_stack_from(std::uintptr_t pc, int max_frames) {
  std::vector<std::uintptr_t> out;
  if (max_frames <= 0) return out;
  Walk w{&out, 0, max_frames, pc, false};
  // A pc of 0, as after a call through a null pointer, would read as "no fault frame" in Walk, so
  // no walk is made and the result is the single entry 0.
  if (pc) _Unwind_Backtrace(on_frame, &w);
  // When the walk never met pc, the fault address alone is still reported.
  if (out.empty() || out.front() != pc) out.assign(1, pc);
  return out;
}

bool resolve_address(std::uintptr_t address, SourceLocation& out) {
#ifdef ZARN_HAVE_LIBDW
  std::lock_guard lock(g_dwfl_mutex);
  Dwfl* dwfl = session(false);
  Dwfl_Module* mod = dwfl ? dwfl_addrmodule(dwfl, Dwarf_Addr(address)) : nullptr;
  if (!mod && dwfl) {  // a library loaded since the session began
    dwfl = session(true);
    mod = dwfl ? dwfl_addrmodule(dwfl, Dwarf_Addr(address)) : nullptr;
  }
  // out is untouched when no module holds the address.
  if (!mod) return false;
  out = SourceLocation{};
  out.function = demangle(dwfl_module_addrname(mod, Dwarf_Addr(address)));
  if (Dwfl_Line* line = dwfl_module_getsrc(mod, Dwarf_Addr(address))) {
    int lineno = 0;
    if (const char* file = dwfl_lineinfo(line, nullptr, &lineno, nullptr, nullptr, nullptr)) {
      out.file = file;
      out.line = lineno;
    }
  }
  // The function name may be filled in although the answer is false.
  return !out.file.empty() && out.line > 0;
#else
  (void)address;
  (void)out;
  return false;
#endif
}

bool has_line_info(std::uintptr_t address) {
#ifdef ZARN_HAVE_LIBDW
  std::lock_guard lock(g_dwfl_mutex);
  Dwfl* dwfl = session(false);
  Dwfl_Module* mod = dwfl ? dwfl_addrmodule(dwfl, Dwarf_Addr(address)) : nullptr;
  Dwarf_Addr bias = 0;
  return mod && dwfl_module_getdwarf(mod, &bias) != nullptr;
#else
  (void)address;
  return false;
#endif
}

bool line_info_supported() {
#ifdef ZARN_HAVE_LIBDW
  return true;
#else
  return false;
#endif
}

}  // namespace platform
