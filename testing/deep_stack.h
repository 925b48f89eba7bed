// Runs deeply nesting test code on a thread of its own, with the stack the
// game's main thread has (8 MiB), so that a test shows the nesting fits in
// it.  Under the address sanitizer, whose frames are many times larger, the
// stack is larger by the same measure.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

namespace zarn_testing {

inline constexpr std::size_t kGameStackBytes = std::size_t(8) << 20;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t kDeepStackBytes = kGameStackBytes * 16;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr std::size_t kDeepStackBytes = kGameStackBytes * 16;
#else
inline constexpr std::size_t kDeepStackBytes = kGameStackBytes;
#endif
#else
inline constexpr std::size_t kDeepStackBytes = kGameStackBytes;
#endif

// Runs f on a new thread with a stack of kDeepStackBytes and waits for it;
// what f throws is thrown again here.
inline void run_on_deep_stack(const std::function<void()>& f) {
  struct Job {
    const std::function<void()>* f;
    std::exception_ptr error;
  } job{&f, nullptr};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kDeepStackBytes);
  pthread_t thread;
  const int made = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        try {
          (*j->f)();
        } catch (...) {
          j->error = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (made != 0) throw std::runtime_error("run_on_deep_stack: no thread");
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace zarn_testing
