// High-resolution timers (module HiResTimer).
//
// THiRes_SimpleTimer measures the time between two calls of Refresh on the
// performance counter; the frame time is clamped to one second while
// LimitTime is set, and a counter that goes backwards gives 0.
// THiRes_Timer also counts frames per tenth of a second in ten slices
// (slice 0 the most recent completed tenth, slice 9 the oldest), from which
// GetFPS gives the frames of the last second and GetAverageFPS extrapolates
// while fewer tenths hold frames.  SystemTimer is the client's frame timer:
// the renderer resets it with its context and refreshes it once per frame.
//
// The timers are not guarded; each instance belongs to one thread.
#pragma once

#include <array>
#include <cstdint>

namespace foundation {

class THiRes_SimpleTimer {
 public:
  // The counter to read and its ticks per second; the defaults are the
  // system's performance counter.
  using CounterFn = std::int64_t (*)();
  explicit THiRes_SimpleTimer(CounterFn counter = nullptr, std::int64_t frequency = 0);
  virtual ~THiRes_SimpleTimer() = default;
  THiRes_SimpleTimer(const THiRes_SimpleTimer&) = delete;
  THiRes_SimpleTimer& operator=(const THiRes_SimpleTimer&) = delete;

  virtual void Refresh();
  virtual void Reset() {}
  // A restart from now: Reset, the counter read, frame time 0.
  void ResetRefresh();

  long double FrameTime() const { return FFrameTime; }
  bool LimitTime() const { return FLimitTime; }
  void SetLimitTime(bool on) { FLimitTime = on; }
  std::int64_t Frequency() const { return FFrequency; }

 protected:
  std::int64_t ReadCounter() const;

  CounterFn FCounter;
  std::int64_t FFrequency;
  std::int64_t FTime;
  long double FFrameTime = 0;
  bool FLimitTime = true;
};

class THiRes_Timer : public THiRes_SimpleTimer {
 public:
  using THiRes_SimpleTimer::THiRes_SimpleTimer;

  void Refresh() override;
  void Reset() override;

  // Frames of the last ten completed tenths.
  std::int32_t GetFPS() const;
  // Frames per second extrapolated from the tenths that hold frames, rounded
  // to nearest with halves to even.
  std::int32_t GetAverageFPS() const;

  long double FramesSec() const { return FFramesSec; }
  std::int32_t Frames() const { return FFrames; }
  const std::array<std::int32_t, 10>& FrameSlices() const { return FFrameSlices; }

 protected:
  long double FFramesSec = 0;
  std::int32_t FFrames = 0;
  std::array<std::int32_t, 10> FFrameSlices{};
};

// Counter and frequency read at program start; nothing uses it further.
class THiRes_StopWatch {
 public:
  THiRes_StopWatch();
  std::int64_t Frequency() const { return FFrequency; }
  std::int64_t Time() const { return FTime; }

 private:
  std::int64_t FFrequency;
  std::int64_t FTime;
};

// The client's frame timer (main thread) and the program's stop watch.
extern THiRes_Timer SystemTimer;
extern THiRes_StopWatch StopWatch;

}  // namespace foundation
