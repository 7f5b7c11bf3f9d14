// Under the address sanitizer: the GL driver (Mesa and its LLVM) holds allocations in its own
// globals until exit, but SDL unloads it when the window closes; the leak check then finds those
// blocks unreferenced and reports them from "unknown module". Keeping every library that is loaded
// once a context exists resident keeps the driver's globals, and so its blocks, reachable.

#include "platform/app/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace platform::detail {

void PinLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace platform::detail
