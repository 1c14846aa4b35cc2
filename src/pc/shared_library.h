// A shared library lnrpc opens only when it first needs it (SDL for a window, the X library), and
// the functions it looks up in it by name.
#pragma once

#include <dlfcn.h>

#include <string>

namespace pc {

class SharedLibrary {
 public:
  // Opens `soname`; false with "cannot load `what` (why)" in `error` when it cannot. The library
  // stays loaded for the rest of the run.
  bool Open(const char* soname, const char* what, std::string& error) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) return true;
    const char* why = dlerror();
    error = std::string("cannot load ") + what + " (" + (why != nullptr ? why : soname) + ")";
    return false;
  }

  // Points `entry` at the library's function `name` (null when it has none).
  template <typename Function>
  void Find(Function& entry, const char* name) {
    entry = reinterpret_cast<Function>(dlsym(handle_, name));
    complete_ = complete_ && entry != nullptr;
  }

  // Every function looked up was there.
  bool complete() const { return complete_; }

 private:
  void* handle_{nullptr};
  bool complete_{true};
};

}  // namespace pc
