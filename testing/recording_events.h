// A watcher that records every script event raised, for tests that check
// which events the game raises.  Each event is kept as its number followed
// by its values, in raising order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "script/velm_events.h"

namespace zarn_testing {

class RecordingEvents : public script::EventWatcher {
 public:
  // Watches for its lifetime.
  RecordingEvents() { script::AddEventWatcher(this); }
  ~RecordingEvents() override { script::RemoveEventWatcher(this); }
  RecordingEvents(const RecordingEvents&) = delete;
  RecordingEvents& operator=(const RecordingEvents&) = delete;

  std::vector<std::vector<std::int32_t>> raised;

  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    std::vector<std::int32_t> e{event};
    e.insert(e.end(), values, values + count);
    raised.push_back(std::move(e));
  }

  // Whether the event was raised with exactly these values.
  bool has(const std::vector<std::int32_t>& event_and_values) const {
    return std::find(raised.begin(), raised.end(), event_and_values) != raised.end();
  }
  // How often the event was raised, whatever its values.
  std::size_t count(std::int32_t event) const {
    return std::size_t(std::count_if(raised.begin(), raised.end(),
                                     [&](const std::vector<std::int32_t>& e) { return e[0] == event; }));
  }
  void clear() { raised.clear(); }
};

}  // namespace zarn_testing
