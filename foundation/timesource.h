// The clock that the game front-end's timing reads (module TimeSource).
//
// The game clock and the frame-paced parts of the front end read the time
// and sleep through `GameTimeSource()`: the system's millisecond tick count
// and sleep unless another source was installed.  `TManualTimeSource` is a
// clock that stands still until it is moved; its sleep moves it by the
// time slept, so that a loop waiting for a time in the future still ends.
// Main thread only.
#pragma once

#include <cstdint>

namespace foundation {

class TTimeSource {
 public:
  virtual ~TTimeSource() = default;
  // Milliseconds of a monotonic count.
  virtual std::uint64_t NowMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
};

class TManualTimeSource : public TTimeSource {
 public:
  explicit TManualTimeSource(std::uint64_t start_ms = 0) : Now(start_ms) {}
  std::uint64_t NowMs() override { return Now; }
  void SleepMs(std::uint32_t ms) override {
    Now += ms;
    Slept += ms;
  }
  void Advance(std::uint64_t ms) { Now += ms; }

  std::uint64_t Now;
  std::uint64_t Slept = 0;  // milliseconds slept in all
};

// The installed source; the system's when none is.
TTimeSource& GameTimeSource();
// Installs a source (nullptr: the system's again).  The caller keeps it
// alive while it is installed.
void SetGameTimeSource(TTimeSource* source);

}  // namespace foundation
