#include "pc/gl_probe.h"

#include <SDL2/SDL_syswm.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/sdl_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "pc/x11_library.h"
#endif

namespace pc {
namespace {

// A render node under /dev/dri (or NVIDIA's control device) that this user may open.
bool GpuDeviceNode() {
  if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
  DIR* dir = opendir("/dev/dri");
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, "renderD", 7) != 0) continue;
    const std::string path = std::string("/dev/dri/") + entry->d_name;
    if (access(path.c_str(), R_OK | W_OK) == 0) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

bool GlWouldBeSoftware(const GlHost& host) {
  if (host.forced_software || !host.gpu_device) return true;
  // An X server without direct rendering (Xvfb, Xvnc, a remote display) gives software GL only.
  return host.x11 && !host.x_direct_gl;
}

GlHost ProbeGlHost(SDL_Window* window) {
  GlHost host;
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  host.forced_software = forced != nullptr && forced[0] != '\0' && std::strcmp(forced, "0") != 0 &&
                         std::strcmp(forced, "false") != 0;
  if (host.forced_software) return host;  // software whatever else is found
  host.gpu_device = GpuDeviceNode();
  if (!host.gpu_device) return host;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (Sdl().GetWindowWMInfo(window, &info) != SDL_TRUE) return host;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    host.x11 = true;
    const X11Library& x = X11();
    if (!x.error.empty()) {
      host.x_direct_gl = true;  // cannot ask: leave it to GL
      return host;
    }
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
      int opcode = 0;
      int event = 0;
      int error = 0;
      if (x.QueryExtension(info.info.x11.display, name, &opcode, &event, &error)) {
        host.x_direct_gl = true;
        break;
      }
    }
  }
#endif
  return host;
}

}  // namespace pc
