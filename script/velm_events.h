// Script events raised by the world model.
//
// A script event (1 to 69) runs the enabled trigger of its handler at once,
// with one, two, three or five integer parameters.  Until the scripting
// language runs missions no handler is armed, so raising an event does
// nothing but tell the event watchers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace script {

// Event numbers raised by the world model.
inline constexpr std::int32_t SE_ArtifactUnloaded = 43;  // unit, amount in crate units
inline constexpr std::int32_t SE_UnitBury = 63;          // dead-person record's number
inline constexpr std::int32_t SE_CrateSpawn = 68;        // crate, x, y, amount, 1 material crate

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

void VELM_event1(std::int32_t event, std::int32_t p1);
void VELM_event2(std::int32_t event, std::int32_t p1, std::int32_t p2);
void VELM_event3(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3);
void VELM_event5(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                 std::int32_t p4, std::int32_t p5);
// Raises the event with the values of the array, first element first.
void VELM_eventArray(std::int32_t event, const std::vector<std::int32_t>& values);

}  // namespace script
