/*
 * Fills a table of SDL function pointers by looking up each one by name in the SDL2 shared
 * library. The first call to Sdl() opens the library and makes the lookups, and later calls return
 * the same table. The result is all or nothing: either every pointer is set and the error text is
 * empty, or every pointer is null and the error says why. Callers therefore check the error before
 * calling through the table.
 */
#include "pc/sdl_library.h"

#include "pc/shared_library.h"

namespace pc {

const SdlLibrary& Sdl() {
  // A function-local static is initialised once, even when several threads arrive together; the
  // others wait for the first. A failure is kept as well, so a later call returns the same error
  // without a new attempt.
  static const SdlLibrary library = [] {
    SdlLibrary lib;
    // SharedLibrary has no destructor that closes its handle, so the pointers copied into the
    // table stay valid after this local is gone.
    SharedLibrary shared;
    // SDL itself loads the display and sound libraries it finds, when a subsystem starts.
    if (!shared.Open("libSDL2-2.0.so.0", "SDL", lib.error)) return lib;
    // Find casts the address to the field's type, so the compiler cannot notice a name that does
    // not match its field. A new function needs a field in SdlLibrary and a line here.
    shared.Find(lib.CloseAudioDevice, "SDL_CloseAudioDevice");
    shared.Find(lib.CreateRenderer, "SDL_CreateRenderer");
    shared.Find(lib.CreateTexture, "SDL_CreateTexture");
    shared.Find(lib.CreateWindow, "SDL_CreateWindow");
    shared.Find(lib.DestroyRenderer, "SDL_DestroyRenderer");
    shared.Find(lib.DestroyTexture, "SDL_DestroyTexture");
    shared.Find(lib.DestroyWindow, "SDL_DestroyWindow");
    shared.Find(lib.GL_GetProcAddress, "SDL_GL_GetProcAddress");
    shared.Find(lib.GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
    shared.Find(lib.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver");
    shared.Find(lib.GetDisplayBounds, "SDL_GetDisplayBounds");
    shared.Find(lib.GetDisplayUsableBounds, "SDL_GetDisplayUsableBounds");
    shared.Find(lib.GetError, "SDL_GetError");
    shared.Find(lib.GetModState, "SDL_GetModState");
    shared.Find(lib.GetNumRenderDrivers, "SDL_GetNumRenderDrivers");
    shared.Find(lib.GetRenderDriverInfo, "SDL_GetRenderDriverInfo");
    shared.Find(lib.GetRendererInfo, "SDL_GetRendererInfo");
    shared.Find(lib.GetRendererOutputSize, "SDL_GetRendererOutputSize");
    shared.Find(lib.GetWindowDisplayIndex, "SDL_GetWindowDisplayIndex");
    shared.Find(lib.GetWindowDisplayMode, "SDL_GetWindowDisplayMode");
    shared.Find(lib.GetWindowFlags, "SDL_GetWindowFlags");
    shared.Find(lib.GetWindowPosition, "SDL_GetWindowPosition");
    shared.Find(lib.GetWindowSize, "SDL_GetWindowSize");
    shared.Find(lib.GetWindowWMInfo, "SDL_GetWindowWMInfo");
    shared.Find(lib.InitSubSystem, "SDL_InitSubSystem");
    shared.Find(lib.OpenAudioDevice, "SDL_OpenAudioDevice");
    shared.Find(lib.PauseAudioDevice, "SDL_PauseAudioDevice");
    shared.Find(lib.PeepEvents, "SDL_PeepEvents");
    shared.Find(lib.PumpEvents, "SDL_PumpEvents");
    shared.Find(lib.PushEvent, "SDL_PushEvent");
    shared.Find(lib.QuitSubSystem, "SDL_QuitSubSystem");
    shared.Find(lib.RaiseWindow, "SDL_RaiseWindow");
    shared.Find(lib.RegisterEvents, "SDL_RegisterEvents");
    shared.Find(lib.RenderClear, "SDL_RenderClear");
    shared.Find(lib.RenderCopy, "SDL_RenderCopy");
    shared.Find(lib.RenderFlush, "SDL_RenderFlush");
    shared.Find(lib.RenderPresent, "SDL_RenderPresent");
    shared.Find(lib.RenderReadPixels, "SDL_RenderReadPixels");
    shared.Find(lib.SetHint, "SDL_SetHint");
    shared.Find(lib.SetHintWithPriority, "SDL_SetHintWithPriority");
    shared.Find(lib.SetRenderDrawColor, "SDL_SetRenderDrawColor");
    shared.Find(lib.SetWindowFullscreen, "SDL_SetWindowFullscreen");
    shared.Find(lib.SetWindowMinimumSize, "SDL_SetWindowMinimumSize");
    shared.Find(lib.SetWindowPosition, "SDL_SetWindowPosition");
    shared.Find(lib.SetWindowSize, "SDL_SetWindowSize");
    shared.Find(lib.SetWindowTitle, "SDL_SetWindowTitle");
    shared.Find(lib.ShowCursor, "SDL_ShowCursor");
    shared.Find(lib.StopTextInput, "SDL_StopTextInput");
    shared.Find(lib.UpdateTexture, "SDL_UpdateTexture");
    shared.Find(lib.UpdateWindowSurfaceRects, "SDL_UpdateWindowSurfaceRects");
    shared.Find(lib.WaitEventTimeout, "SDL_WaitEventTimeout");
    // One failed lookup makes complete() false for good, so a single test after the last lookup
    // covers them all.
    if (!shared.complete()) {
      // The reset comes before the error is set, since it replaces the whole table, error
      // included. It also drops the pointers that were found, so no caller sees a half-filled
      // table.
      lib = SdlLibrary{};
      lib.error = "the SDL library lacks a function lnrpc uses";
    }
    return lib;
  }();
  return library;
}

}  // namespace pc
