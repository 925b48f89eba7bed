// Built-ins of presentation, weather, timers and text helpers.
//
// Small built-ins that change what the player sees and hears or hand the
// script a service: the exclamation switches (world::VelmDisableExclamations,
// world::ExclamationsInVideo, read by the presentation's exclamation
// logic), the fog display off, colour definitions and the ground override
// picture of the mission folder, the weather (an interface call through the
// game view), the campaign branch the mission ends on, a stopwatch, the
// month, the editor's script log, characters, bit fields and random names.
//
// Files a script names are looked up in the mission folder
// ("Missions\<mission>\<file>") through the data layers; a name that
// would leave that folder (an absolute name, a drive, a ".." step) is
// refused with a script error and nothing is read.
//
// TimerEnd and GetMonth read the computer's clock: they are for the mission
// author's measurements and texts, and a script that lets them steer the
// game gives up lockstep agreement.
//
// AddToLog works only in the mission editor build (foundation::UseEditor)
// while the script has set enable_addtolog: each line (tick ":" code
// position ": " text) joins the script log, which is written whole to
// Missions\<mission>\VELMLOG.txt after every line.  The mission start clears
// the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// Enters the family's routines into the built-in table.
void register_presentation_builtins();

// GetBinaryNumber: bit Length - 1 of Value shifted right (unsigned) by
// Position mod 32 when Position > 0; 0 when Length < 1 or Length > 32
// (Length 32 gives bit 31 as its signed value).
std::int32_t GetBinaryNumber(std::int32_t value, std::int32_t position, std::int32_t length);

// True when the file name stays inside the folder it is looked up in: not
// empty, no drive or leading separator, no ".." step.
bool mission_file_name_ok(std::string_view name);

// The stopwatch's counter (ticks per second `frequency`); nullptr gives the
// system counter back.  The stopwatch is made anew on the next TimerStart.
using tvelm_counter = std::int64_t (*)();
void set_velm_timer_counter(tvelm_counter counter, std::int64_t frequency);

// The editor's script log: its lines since the mission start; cleared by
// the mission start (and here for tests).
const std::vector<std::string>& velm_script_log();
void clear_velm_script_log();

}  // namespace script
