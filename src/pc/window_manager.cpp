/*
 * Asks an X display whether a live window manager lists the full-screen state, by reading
 * properties of the root window. It first follows the check window to prove that the manager still
 * runs, then searches the list of supported atoms. Only a finished X query can give false: where
 * SDL tells nothing of the window, the display is not X11 or the X library did not load, the
 * answer is true.
 */
#include "pc/window_manager.h"

#include <SDL2/SDL_syswm.h>

#include "pc/sdl_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "pc/x11_library.h"
#endif

namespace pc {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The window named by `window`'s _NET_SUPPORTING_WM_CHECK property, or None.
Window CheckWindowOf(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Window found = None;
  if (X11().GetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format,
                              &count, &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
    // Xlib hands format 32 items over as unsigned longs, even where a long has 64 bits, so the
    // cast must not be to a 32-bit type.
    found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) X11().Free(data);
  return found;
}

// A window manager that runs (its check window names itself, so the property is no leftover of
// one that ended) and lists _NET_WM_STATE_FULLSCREEN among the states it supports.
bool AnnouncesFullScreen(Display* display) {
  // True makes no new atom: None means that no client has ever named it on this display, so no
  // manager can have announced it.
  const Atom check = X11().InternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = X11().InternAtom(display, "_NET_SUPPORTED", True);
  const Atom full_screen = X11().InternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || full_screen == None) return false;
  const Window root = DefaultRootWindow(display);
  // A check window that is gone answers with an error, which must not end the program.
  X11().Sync(display, False);
  auto* previous = X11().SetErrorHandler(IgnoreXError);
  const Window manager = CheckWindowOf(display, root, check);
  const bool alive = manager != None && CheckWindowOf(display, manager, check) == manager;
  // Brings in the errors of the two reads before the old handler is back.
  X11().Sync(display, False);
  X11().SetErrorHandler(previous);
  if (!alive) return false;

  bool found = false;
  long offset = 0;
  constexpr long kAtomsAtOnce = 256;
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (X11().GetWindowProperty(display, root, supported, offset, kAtomsAtOnce, False, XA_ATOM,
                                &type, &format, &count, &left, &data) != Success) {
      break;
    }
    if (type == XA_ATOM && format == 32 && data != nullptr) {
      const auto* atoms = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == full_screen;
    }
    if (data != nullptr) X11().Free(data);
    if (found || left == 0 || count == 0 || type != XA_ATOM) break;
    // The offset counts 32-bit units, one to an atom: of 300 atoms the first read gives 256 and
    // leaves 176 bytes, the second starts at 256 and gives 44.
    offset += static_cast<long>(count);
  }
  return found;
}

}  // namespace
#endif

bool WindowManagerDoesFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version the caller was built with from here, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (Sdl().GetWindowWMInfo(window, &info) != SDL_TRUE) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr && X11().error.empty()) {
    return AnnouncesFullScreen(info.info.x11.display);
  }
#endif
  return true;
}

}  // namespace pc
