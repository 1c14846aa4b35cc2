// Whether the display's window manager puts a window into full screen when asked.
//
// On X a window asks for full screen by a message to the window manager; with none running (a bare
// X server, a kiosk session) the message is dropped and the window keeps its size and place, while
// SDL takes it as done. The window then lays full screen out itself (see window.h).
#pragma once

#include <SDL2/SDL.h>

namespace pc {

// False only on an X display whose window manager does not announce the full-screen state (none
// running, or one that predates it); other displays (Wayland, ...) always have a compositor that
// does.
bool WindowManagerDoesFullScreen(SDL_Window* window);

}  // namespace pc
