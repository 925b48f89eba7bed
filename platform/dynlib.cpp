#include "platform/dynlib.h"

#include <dlfcn.h>

namespace platform {

bool SharedLibrary::open(const std::string& host_path) {
  close();
  handle_ = dlopen(host_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "cannot load " + host_path;
  }
  return handle_ != nullptr;
}

void SharedLibrary::close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* SharedLibrary::symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace platform
