// Processor time of processes.
//
// A process's accumulated kernel and user times come from /proc/<pid>/stat,
// converted from clock ticks into 100-ns units.  A handle is the open stat
// file of the process, read again from its start at each query.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Number of processors online, at least 1.
int processor_count();

using ProcessTimesHandle = int;
constexpr ProcessTimesHandle kNoProcessTimes = -1;

// Opens the process for time queries; kNoProcessTimes when there is no such
// process or it cannot be read.
ProcessTimesHandle open_process_times(std::uint32_t pid);
void close_process_times(ProcessTimesHandle handle);

// The process's kernel and user times in 100-ns units; false when they
// cannot be read (the process has ended, the file is malformed).
bool read_process_times(ProcessTimesHandle handle, std::int64_t& kernel, std::int64_t& user);

// Picks the user (field 14) and system (field 15) clock ticks out of the
// text of a /proc/<pid>/stat file and converts them; false when the text
// does not hold them.  The command name in parentheses may hold any
// characters, ')' and blanks included.
bool parse_proc_stat_times(std::string_view text, std::int64_t ticks_per_second, std::int64_t& kernel,
                           std::int64_t& user);

}  // namespace platform
