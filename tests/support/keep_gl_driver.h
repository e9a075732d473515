// Mesa loads its driver when a GL context is made and unloads it when the context goes; what
// the driver keeps in its own globals then looks leaked to the leak checker, with no stack to
// name it by. Keeping the driver's libraries mapped for the life of the test keeps that memory
// reachable, so the leak checker reports only what our code loses.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace TestSupport {

inline void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name == nullptr) return 0;
        if (std::strstr(name, "/dri/") != nullptr || std::strstr(name, "_mesa.so") != nullptr ||
            std::strstr(name, "libLLVM") != nullptr || std::strstr(name, "libgallium") != nullptr) {
          // RTLD_NOLOAD: only a library that is loaded already; NODELETE pins it.
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace TestSupport
