#include "pc/sdl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace pc {

const SdlLibrary& Sdl() {
  static const SdlLibrary library = [] {
    SdlLibrary lib;
    // SDL itself loads the display and sound libraries it finds, when a subsystem starts.
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      lib.error =
          "cannot load SDL (" + std::string(why != nullptr ? why : "libSDL2-2.0.so.0") + ")";
      return lib;
    }
    bool all = true;
    auto find = [&](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
      all = all && entry != nullptr;
    };
    find(lib.CloseAudioDevice, "SDL_CloseAudioDevice");
    find(lib.CreateRenderer, "SDL_CreateRenderer");
    find(lib.CreateTexture, "SDL_CreateTexture");
    find(lib.CreateWindow, "SDL_CreateWindow");
    find(lib.DestroyRenderer, "SDL_DestroyRenderer");
    find(lib.DestroyTexture, "SDL_DestroyTexture");
    find(lib.DestroyWindow, "SDL_DestroyWindow");
    find(lib.GL_GetProcAddress, "SDL_GL_GetProcAddress");
    find(lib.GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
    find(lib.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver");
    find(lib.GetDisplayBounds, "SDL_GetDisplayBounds");
    find(lib.GetDisplayUsableBounds, "SDL_GetDisplayUsableBounds");
    find(lib.GetError, "SDL_GetError");
    find(lib.GetModState, "SDL_GetModState");
    find(lib.GetNumRenderDrivers, "SDL_GetNumRenderDrivers");
    find(lib.GetRenderDriverInfo, "SDL_GetRenderDriverInfo");
    find(lib.GetRendererInfo, "SDL_GetRendererInfo");
    find(lib.GetRendererOutputSize, "SDL_GetRendererOutputSize");
    find(lib.GetWindowDisplayIndex, "SDL_GetWindowDisplayIndex");
    find(lib.GetWindowDisplayMode, "SDL_GetWindowDisplayMode");
    find(lib.GetWindowFlags, "SDL_GetWindowFlags");
    find(lib.GetWindowPosition, "SDL_GetWindowPosition");
    find(lib.GetWindowSize, "SDL_GetWindowSize");
    find(lib.GetWindowWMInfo, "SDL_GetWindowWMInfo");
    find(lib.InitSubSystem, "SDL_InitSubSystem");
    find(lib.OpenAudioDevice, "SDL_OpenAudioDevice");
    find(lib.PauseAudioDevice, "SDL_PauseAudioDevice");
    find(lib.PeepEvents, "SDL_PeepEvents");
    find(lib.PumpEvents, "SDL_PumpEvents");
    find(lib.PushEvent, "SDL_PushEvent");
    find(lib.QuitSubSystem, "SDL_QuitSubSystem");
    find(lib.RaiseWindow, "SDL_RaiseWindow");
    find(lib.RegisterEvents, "SDL_RegisterEvents");
    find(lib.RenderClear, "SDL_RenderClear");
    find(lib.RenderCopy, "SDL_RenderCopy");
    find(lib.RenderFlush, "SDL_RenderFlush");
    find(lib.RenderPresent, "SDL_RenderPresent");
    find(lib.RenderReadPixels, "SDL_RenderReadPixels");
    find(lib.SetHint, "SDL_SetHint");
    find(lib.SetHintWithPriority, "SDL_SetHintWithPriority");
    find(lib.SetRenderDrawColor, "SDL_SetRenderDrawColor");
    find(lib.SetWindowFullscreen, "SDL_SetWindowFullscreen");
    find(lib.SetWindowMinimumSize, "SDL_SetWindowMinimumSize");
    find(lib.SetWindowPosition, "SDL_SetWindowPosition");
    find(lib.SetWindowSize, "SDL_SetWindowSize");
    find(lib.SetWindowTitle, "SDL_SetWindowTitle");
    find(lib.ShowCursor, "SDL_ShowCursor");
    find(lib.StopTextInput, "SDL_StopTextInput");
    find(lib.UpdateTexture, "SDL_UpdateTexture");
    find(lib.UpdateWindowSurfaceRects, "SDL_UpdateWindowSurfaceRects");
    find(lib.WaitEventTimeout, "SDL_WaitEventTimeout");
    if (!all) {
      lib = SdlLibrary{};
      lib.error = "the SDL library lacks a function lnrpc uses";
    }
    return lib;
  }();
  return library;
}

}  // namespace pc
