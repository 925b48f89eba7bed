#include "script/velm_events.h"

#include <algorithm>
#include <vector>

namespace script {

namespace {

std::vector<EventWatcher*> watchers;

void raised(std::int32_t event, const std::int32_t* values, std::size_t count) {
  for (EventWatcher* w : watchers) w->event_raised(event, values, count);
}

}  // namespace

void AddEventWatcher(EventWatcher* watcher) {
  if (watcher != nullptr && std::find(watchers.begin(), watchers.end(), watcher) == watchers.end())
    watchers.push_back(watcher);
}

void RemoveEventWatcher(EventWatcher* watcher) {
  watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

void VELM_event1(std::int32_t event, std::int32_t p1) {
  const std::int32_t v[] = {p1};
  raised(event, v, 1);
}

void VELM_event2(std::int32_t event, std::int32_t p1, std::int32_t p2) {
  const std::int32_t v[] = {p1, p2};
  raised(event, v, 2);
}

void VELM_event3(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3) {
  const std::int32_t v[] = {p1, p2, p3};
  raised(event, v, 3);
}

void VELM_event5(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
                 std::int32_t p5) {
  const std::int32_t v[] = {p1, p2, p3, p4, p5};
  raised(event, v, 5);
}

void VELM_eventArray(std::int32_t event, const std::vector<std::int32_t>& values) {
  raised(event, values.data(), values.size());
}

}  // namespace script
