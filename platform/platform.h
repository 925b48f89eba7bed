// The platform: the programs' one layer over the operating system and the
// system libraries it wraps (POSIX, /proc, SDL for message boxes, the
// unwinder and libdw for stack traces, the terminal).
//
// Nothing above this folder includes a system or toolkit header that a
// module here wraps; each module is a small set of free functions in
// namespace platform, with plain values in and out (host paths as UTF-8
// std::string, times as integers, facts as small records), and knows nothing
// of the game or of the foundation above it.  A call that fails answers with
// an empty or false result, the reason in errno or as text, and never
// throws: the caller decides what the failure means.
//
// Data.  The platform keeps little state: the game folder (the program's
// folder or $ZARN_HOME), the headless switch of the message boxes, the
// processor-fault handler that the foundation installs and the cached facts
// of the machine.  Host files are read whole and written whole, a write
// going through a temporary file renamed over the old one.
//
// Threads.  The clocks, the file calls and the facts may be used from any
// thread; the terminal belongs to the thread that draws the console screen,
// and the affinity calls act on the whole process.
//
// Modules:
//
//   platform/fs.h          game paths resolved without regard to case, the game folder
//   platform/config.h      the user's configuration folder, whole-file reads and writes
//   platform/process.h     the fatal end, starting programs, the command line, faults
//   platform/msgbox.h      message boxes (SDL; stderr when headless)
//   platform/window.h      the render window with its OpenGL context, input events
//   platform/gl.h          OpenGL entry points bound at run time
//   platform/terminal.h    the terminal of the console programs
//   platform/time.h        the performance counter, the tick count, sleeping
//   platform/affinity.h    processor affinity of the process
//   platform/cpu.h         processor time of processes
//   platform/fpu.h         floating-point exceptions of the processor
//   platform/stacktrace.h  loaded modules, the call chain and its source lines
//   platform/sysinfo.h     facts about the machine for logs and crash reports
#pragma once
