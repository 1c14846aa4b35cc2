// Whether GL on the window's display would be drawn by the CPU (Mesa's llvmpipe or softpipe), asked
// before any GL is loaded: creating a GL context only to find that out maps the whole GL stack
// (some 20 MB with its compiler) and its worker threads for the rest of the run, while SDL's own
// software renderer presents the PC's small picture faster there.
#pragma once

#include <SDL2/SDL.h>

namespace pc {

// What the cheap look at the host found.
struct GlHost {
  bool forced_software{false};  // LIBGL_ALWAYS_SOFTWARE asks for Mesa's software GL
  bool gpu_device{false};       // a GPU's device node this user may open (/dev/dri, NVIDIA's)
  bool x11{false};              // the window is on an X display
  bool x_direct_gl{false};  // that X server lets clients draw GL on the GPU (DRI2, DRI3, NV-GLX)
};

// True when GL there would be a software one.
bool GlWouldBeSoftware(const GlHost& host);

// Looks at the host and at `window`'s display.
GlHost ProbeGlHost(SDL_Window* window);

}  // namespace pc
