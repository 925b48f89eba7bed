// Shared libraries loaded at run time, whose functions are looked up by
// name; a missing library or function is a null result, never an error.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary() { close(); }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Loads the library at `host_path` (all its symbols bound at once); false
  // when it is missing or cannot be loaded.  A library opened twice is
  // shared: both objects see the same state.
  bool open(const std::string& host_path);
  void close();
  bool is_open() const { return handle_ != nullptr; }

  // The address of the exported `name`, nullptr when there is none.
  void* symbol(const char* name) const;

  // Why the last open failed, as the loader says it.
  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
