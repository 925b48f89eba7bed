// Keeps the system's GL driver loaded in a test program built with the
// address sanitizer.  The driver's modules (Mesa's EGL and GLX libraries and
// its DRI driver) are unloaded when the last context goes, and the leak
// report at exit then cannot name the module that holds the driver's
// memory, so the suppressions of cmake/lsan.supp miss it.  Call after a
// context is made; without the sanitizer it does nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace zarn_testing {

inline void keep_gl_driver_loaded() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        for (const char* part : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libgallium"})
          if (name.find(part) != std::string::npos) static_cast<std::vector<std::string>*>(out)->push_back(name);
        return 0;
      },
      &names);
  // Opened again without a close: the modules stay until exit.
  for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace zarn_testing
