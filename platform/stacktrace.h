// Stack traces: loaded modules, the call chain and its source lines.
//
// The walk uses the unwinder's call-frame information, so it works without
// frame pointers and through signal frames.  Source files and lines come
// from the program's debugging information (libdw) when the build has it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ModuleInfo {
  std::string file_name;  // without folder
  std::string path;       // as loaded
  std::uintptr_t base = 0;
  std::uintptr_t size = 0;
};

// The loaded modules (the program, shared libraries), sorted by base address.
std::vector<ModuleInfo> loaded_modules();

// Load address of the running program itself (its lowest mapped segment).
std::uintptr_t program_base();

// Code addresses of the calling thread's stack, innermost first, starting at
// the caller of the function that calls capture_stack() plus `skip` further
// frames (-1 starts at that function itself).  Return addresses are given
// minus one, so that each points into its call instruction.  At most
// max_frames entries.
std::vector<std::uintptr_t> capture_stack(int skip, int max_frames);

// The same from inside a fault handler: the list starts with the faulting
// instruction `pc` (taken as it is) and continues with its callers.
std::vector<std::uintptr_t> capture_stack_from(std::uintptr_t pc, int max_frames);

struct SourceLocation {
  std::string file;      // source file, as recorded by the compiler
  int line = 0;
  std::string function;  // demangled, may be empty
};

// Source position of a code address; false when it is unknown (no
// debugging information, or the build has no libdw).
bool resolve_address(std::uintptr_t address, SourceLocation& out);

// Whether resolve_address() can ever succeed in this build.
bool line_info_supported();

// Whether the module holding `address` carries line information (the
// program was built with -g).
bool has_line_info(std::uintptr_t address);

}  // namespace platform
