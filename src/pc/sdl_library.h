// SDL2, loaded when the PC first opens a window or plays sound: it and what it needs (X, Wayland,
// sound servers, D-Bus) cost every start of lnrpc several milliseconds and some fifty mapped
// libraries, and a headless PC uses none of them. Its headers give the types; its functions are
// reached through this table.
#pragma once

#include <SDL2/SDL.h>

#include <string>

// SDL_syswm.h brings Xlib and its macros (None, Status, ...); its one function is declared here.
struct SDL_SysWMinfo;

namespace pc {

struct SdlLibrary {
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice{nullptr};
  decltype(&SDL_CreateRenderer) CreateRenderer{nullptr};
  decltype(&SDL_CreateTexture) CreateTexture{nullptr};
  decltype(&SDL_CreateWindow) CreateWindow{nullptr};
  decltype(&SDL_DestroyRenderer) DestroyRenderer{nullptr};
  decltype(&SDL_DestroyTexture) DestroyTexture{nullptr};
  decltype(&SDL_DestroyWindow) DestroyWindow{nullptr};
  decltype(&SDL_GL_GetProcAddress) GL_GetProcAddress{nullptr};
  decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver{nullptr};
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver{nullptr};
  decltype(&SDL_GetDisplayBounds) GetDisplayBounds{nullptr};
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds{nullptr};
  decltype(&SDL_GetError) GetError{nullptr};
  decltype(&SDL_GetModState) GetModState{nullptr};
  decltype(&SDL_GetNumRenderDrivers) GetNumRenderDrivers{nullptr};
  decltype(&SDL_GetRenderDriverInfo) GetRenderDriverInfo{nullptr};
  decltype(&SDL_GetRendererInfo) GetRendererInfo{nullptr};
  decltype(&SDL_GetRendererOutputSize) GetRendererOutputSize{nullptr};
  decltype(&SDL_GetWindowDisplayIndex) GetWindowDisplayIndex{nullptr};
  decltype(&SDL_GetWindowDisplayMode) GetWindowDisplayMode{nullptr};
  decltype(&SDL_GetWindowFlags) GetWindowFlags{nullptr};
  decltype(&SDL_GetWindowPosition) GetWindowPosition{nullptr};
  decltype(&SDL_GetWindowSize) GetWindowSize{nullptr};
  SDL_bool (*GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*){nullptr};
  decltype(&SDL_InitSubSystem) InitSubSystem{nullptr};
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice{nullptr};
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice{nullptr};
  decltype(&SDL_PeepEvents) PeepEvents{nullptr};
  decltype(&SDL_PumpEvents) PumpEvents{nullptr};
  decltype(&SDL_PushEvent) PushEvent{nullptr};
  decltype(&SDL_QuitSubSystem) QuitSubSystem{nullptr};
  decltype(&SDL_RaiseWindow) RaiseWindow{nullptr};
  decltype(&SDL_RegisterEvents) RegisterEvents{nullptr};
  decltype(&SDL_RenderClear) RenderClear{nullptr};
  decltype(&SDL_RenderCopy) RenderCopy{nullptr};
  decltype(&SDL_RenderFlush) RenderFlush{nullptr};
  decltype(&SDL_RenderPresent) RenderPresent{nullptr};
  decltype(&SDL_RenderReadPixels) RenderReadPixels{nullptr};
  decltype(&SDL_SetHint) SetHint{nullptr};
  decltype(&SDL_SetHintWithPriority) SetHintWithPriority{nullptr};
  decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor{nullptr};
  decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen{nullptr};
  decltype(&SDL_SetWindowMinimumSize) SetWindowMinimumSize{nullptr};
  decltype(&SDL_SetWindowPosition) SetWindowPosition{nullptr};
  decltype(&SDL_SetWindowSize) SetWindowSize{nullptr};
  decltype(&SDL_SetWindowTitle) SetWindowTitle{nullptr};
  decltype(&SDL_ShowCursor) ShowCursor{nullptr};
  decltype(&SDL_StopTextInput) StopTextInput{nullptr};
  decltype(&SDL_UpdateTexture) UpdateTexture{nullptr};
  decltype(&SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects{nullptr};
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout{nullptr};
  std::string error;  // why it could not be loaded ("" once it is)
};

// The library, loaded on first use. Its `error` says why it is not there; the functions are then
// null, and a caller that finds an error must not call them.
const SdlLibrary& Sdl();

}  // namespace pc
