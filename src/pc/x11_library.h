// The X library, for what the window asks the X display itself (its window manager, its GL). SDL
// has loaded it by then; lnrpc does not link it, so that a headless PC never maps it.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace pc {

struct X11Library {
  decltype(&XFree) Free{nullptr};
  decltype(&XGetWindowProperty) GetWindowProperty{nullptr};
  decltype(&XInternAtom) InternAtom{nullptr};
  decltype(&XQueryExtension) QueryExtension{nullptr};
  decltype(&XSetErrorHandler) SetErrorHandler{nullptr};
  decltype(&XSync) Sync{nullptr};
  std::string error;  // why it could not be loaded ("" once it is)
};

// The library, loaded on first use; its functions are null when `error` says why it is not there.
const X11Library& X11();

}  // namespace pc
