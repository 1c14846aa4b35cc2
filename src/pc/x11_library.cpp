/*
 * Loads libX11 on the first call and hands each caller the same table of function pointers, or the
 * error that kept it from loading.
 */
#include "pc/x11_library.h"

#include "pc/shared_library.h"

namespace pc {

const X11Library& X11() {
  static const X11Library library = [] {
    X11Library lib;
    SharedLibrary shared;
    if (!shared.Open("libX11.so.6", "the X library", lib.error)) return lib;
    shared.Find(lib.Free, "XFree");
    shared.Find(lib.GetWindowProperty, "XGetWindowProperty");
    shared.Find(lib.InternAtom, "XInternAtom");
    shared.Find(lib.QueryExtension, "XQueryExtension");
    shared.Find(lib.SetErrorHandler, "XSetErrorHandler");
    shared.Find(lib.Sync, "XSync");
    if (!shared.complete()) {
      // Drops the pointers already found, so that no caller meets a half-filled table.
      lib = X11Library{};
      lib.error = "the X library lacks a function lnrpc uses";
    }
    return lib;
  }();
  return library;
}

}  // namespace pc
