// Script events: the game tells the mission script what happens in the world.
//
// Each event has a number 1 to 69 and a fixed list of integer values (the
// comment beside its number, in raising order).  Raising an event tells the
// event watchers; then, when a program is loaded and its handler for the
// event is enabled, a new thread is appended to the thread list at the
// handler, the values become the handler's variables 1..p (p the event's
// parameter count: missing values are 0, values beyond p are dropped), and
// the thread runs, with every runnable thread after it, until it waits or
// ends, before the raising code goes on.  A built-in that the handler calls
// may raise further events, which run the same way inside it, up to
// kMaxEventNesting handler runs inside one another; a raise deeper than that
// is reported as a run-time error of the raising thread ("event nesting
// overflow, event <name> not raised") and starts no thread.  While another
// thread has the machine to itself the new thread only waits its turn.  An
// error inside a handler reaches the raising code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "world/udatstr_types.h"
#include "world/uscript_events.h"

namespace script {

// Handler runs that may be nested by raising from inside a handler: deeper
// than functions nest (a call takes at least three of the call stack's 2048
// words, so at most 682), and well inside the native stack.
inline constexpr std::int32_t kMaxEventNesting = 1024;

// The event numbers and the raising calls (world/uscript_events.h).
using namespace world::events;

// The event tables, indexed by event number: the name as scripts write it,
// the parameter names separated by ", ", and the number of parameters a
// handler declares.
extern const world::parray<const char*, 1, velm_event_count> sevent_names;
extern const world::parray<const char*, 1, velm_event_count> sevent_paramnames;
extern const world::parray<std::int32_t, 1, velm_event_count> sevent_params;

// An event name with its number, in the name-sorted `velm_event_list`.
struct tvelm_event_name {
  const char* name;
  std::int32_t number;
};
// The 69 names sorted ignoring letter case.
extern const std::array<tvelm_event_name, velm_event_count> velm_event_list;
// Whether the name, compared ignoring letter case, is an event's; its
// number 1..69 into `number`.
bool is_velm_event(std::string_view name, std::int32_t& number);

// Watches every raised event with its values, in raising order, before its
// handler runs (the script debugger, tests); a watcher changes nothing of
// the game.
class EventWatcher {
 public:
  virtual ~EventWatcher() = default;
  virtual void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) = 0;
};
// Watchers are told in the order they were added; adding one twice, or
// removing one that is not there, changes nothing.
void AddEventWatcher(EventWatcher* watcher);
void RemoveEventWatcher(EventWatcher* watcher);

// Raises the event with count values from the array (the one raising path).
void VELM_raise(std::int32_t event, const std::int32_t* values, std::size_t count);
// Makes VELM_raise the hearer of the core's events (world/uscript_events.h);
// the machine's start VELMInit does it.
void register_script_events();

}  // namespace script
