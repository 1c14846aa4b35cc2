#include "pc/x11_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace pc {

const X11Library& X11() {
  static const X11Library library = [] {
    X11Library lib;
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      lib.error =
          "cannot load the X library (" + std::string(why != nullptr ? why : "libX11.so.6") + ")";
      return lib;
    }
    bool all = true;
    auto find = [&](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
      all = all && entry != nullptr;
    };
    find(lib.Free, "XFree");
    find(lib.GetWindowProperty, "XGetWindowProperty");
    find(lib.InternAtom, "XInternAtom");
    find(lib.QueryExtension, "XQueryExtension");
    find(lib.SetErrorHandler, "XSetErrorHandler");
    find(lib.Sync, "XSync");
    if (!all) {
      lib = X11Library{};
      lib.error = "the X library lacks a function lnrpc uses";
    }
    return lib;
  }();
  return library;
}

}  // namespace pc
