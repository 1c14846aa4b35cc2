// The window backend: shows the PC in an SDL2 window and feeds it the host's keyboard and mouse.
//
// The picture is scaled by a whole factor, the largest that fits, and centred with black bars, so
// pixels stay square and sharp and the 4:3 picture is kept (a window smaller than 640 x 480 gets
// the picture shrunk to fit). A changed picture is presented at once, woken by the program's change
// of the video memory, with only its changed rows sent to the display, and at most once a refresh
// of the display (where the renderer does not wait for the refresh, the window paces itself: what
// changes sooner goes out together at the refresh's end). The window only reads the
// PC's memory, never locks it, so neither side ever waits for the other.
//
// Alt+Enter toggles full screen (see sdl_keys.h): the window manager's full screen where it has
// one, else the window moved and sized over its display by itself; leaving puts the window back at
// the size and place it had. Closing the window switches the PC off.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pc/audio.h"
#include "pc/backend.h"
#include "pc/frame.h"
#include "pc/frame_pacer.h"
#include "pc/sdl_keys.h"
#include "pc/visual_bell.h"

namespace pc {

// Where the 640 x 480 picture goes in a drawable area of `width` x `height` pixels.
SDL_Rect PictureRect(int width, int height);

// The frame pixel under a point of the drawable area, clamped into the picture.
void FramePointAt(const SDL_Rect& picture, int x, int y, int& frame_x, int& frame_y);

// The window's title: the PC and its workstation number (--node), so that two PCs on one screen
// are told apart.
std::string WindowTitle(const char (&node)[3]);

class WindowPresenter : public Presenter {
 public:
  // Opens the window (and the sound, when there is any); nullptr with a message in `error` when
  // there is no display to open it on.
  static std::unique_ptr<WindowPresenter> Open(std::string& error);
  ~WindowPresenter() override;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  bool Turn(platform::PcMemory& pc, const PcStatus& status) override;

  // The drawable area now (larger than the window's size on a high-density display).
  void DrawableSize(int& width, int& height) const;
  // Draws the current picture and reads the whole drawable area back, row by row (tests).
  bool ReadBack(std::vector<Pixel>& pixels, int& width, int& height);
  SDL_Window* window() const { return window_; }
  // Alt+Enter's state: the window covers its display.
  bool full_screen() const { return full_screen_; }

 private:
  WindowPresenter() = default;
  // One host event; false when the PC is to be switched off.
  bool HandleEvent(platform::PcMemory& pc, const SDL_Event& event);
  void HandleKey(platform::PcMemory& pc, const SDL_KeyboardEvent& key);
  void SetHeld(platform::PcMemory& pc, const HeldModifiers& held);
  void MovePointer(platform::PcMemory& pc, int window_x, int window_y);
  void Draw();
  void ToggleFullScreen();
  // Writes the window's place, size and full screen into the block, for DOSBox's window.
  void PublishPlace(platform::PcMemory& pc) const;
  // Picks the software renderer where the only GL is a software one, which presents faster there.
  void AvoidSoftwareGl();
  // The frame's rectangle of a text cell.
  static SDL_Rect TextCellRect(int row, int col);
  // Presents just that rectangle of the picture where the renderer keeps the rest; false when it
  // cannot (the whole picture is presented then).
  bool PresentCell(const SDL_Rect& cell);
  // The watcher thread: sleeps on the video memory's generation, the tone log's and the mouse's
  // counts and the PC loop's wake word, and wakes the window's wait with an event the moment a
  // program changes the picture, sounds a tone, the pointer moves or the PC switches off.
  void WatchPc(platform::PcMemory& pc);
  // Sends the changed rows of the new frame (against `before`) to the texture.
  void UploadChangedRows(const std::vector<Pixel>& before);

  // What the picture was last rendered from; a new frame is rendered when any of it changes.
  // Comparing the video memory itself (some 150 KB) costs far less than rendering, and catches a
  // program that draws without saying so.
  struct Shown {
    uint8_t mode{0};
    bool blink_on{true};
    bool cursor_on{true};
    uint8_t cursor_row{0};
    uint8_t cursor_col{0};
    uint8_t cursor_visible{0};
    int16_t pointer_x{0};
    int16_t pointer_y{0};
    bool pointer_shown{false};
    bool bell{false};  // the visual bell's flash
    bool operator==(const Shown&) const = default;
  };
  // The steps of a turn. Takes the host's waiting events; false when the PC is to be switched off.
  bool TakeEvents(platform::PcMemory& pc);
  // Sound, the visual bell, the window's place in the block, its title and the watcher.
  void FollowPc(platform::PcMemory& pc, const PcStatus& status);
  // What the picture would show now.
  Shown ShownNow(const platform::PcMemory& pc, const FrameOptions& phases, int64_t uptime_ms) const;
  // Renders what changed since the picture was last rendered: the cursor's cell alone when only
  // its blink turned, else the whole frame.
  void Render(const platform::VideoState& video, const Shown& now, const FrameOptions& phases);
  void RenderCursorCell(const Shown& now, const FrameOptions& phases);
  void RenderWholeFrame(const platform::VideoState& video, const Shown& now,
                        const FrameOptions& phases);
  // Hides the host's pointer while the PC's shows, and shows it again when the PC's goes.
  void ShowHostCursor(bool pointer_shown);
  // Presents what is to be presented, when the window is visible.
  void Present(FramePacer::Clock::time_point clock_now);
  // How long the turn may sleep (-1: until an event); `pace_ns` is the pacer's wait.
  int WaitMs(const PcStatus& status, bool text, int64_t pace_ns) const;
  // True when the video memory the mode shows differs from the copy.
  bool VideoChanged(const platform::VideoState& video, bool text) const;
  // The picture is drawn from a copy of the video memory, never from the live one: a program
  // drawing while the frame is rendered, and putting back what the copy holds, would otherwise
  // leave the window showing the moment between until the next change.
  void CopyVideo(const platform::VideoState& video);
  // The cursor and the pointer as `now` saw them, into the copy.
  void CopyShown(const Shown& now);

  SDL_Window* window_{nullptr};
  SDL_Renderer* renderer_{nullptr};
  SDL_Texture* texture_{nullptr};
  std::unique_ptr<SpeakerAudio> audio_;
  VisualBell bell_;  // shows the beeps where the speaker is silent
  Frame frame_;      // the picture on the display
  Shown shown_;
  std::unique_ptr<platform::PcMemory> copy_ = std::make_unique<platform::PcMemory>();
  bool have_frame_{false};
  bool redraw_{true};                  // the window needs presenting (exposed, resized, new frame)
  SDL_Rect changed_cell_{0, 0, 0, 0};  // the one text cell to present again, w 0 = none
  bool software_renderer_{false};      // the window's own surface, kept between presents
  bool paced_{false};                  // presenting does not wait for the display's refresh
  FramePacer pacer_;                   // then at most one picture a refresh
  bool host_cursor_shown_{true};
  bool quit_{false};    // the window was closed
  bool titled_{false};  // the title names the workstation
  bool full_screen_{false};
  bool by_manager_{false};         // full screen is the window manager's (else the window's own)
  SDL_Rect windowed_{0, 0, 0, 0};  // the window's place and size before full screen
  HeldModifiers held_;
  uint32_t video_event_{0};                       // the event type the watcher sends
  std::atomic<bool> video_event_pending_{false};  // one such event at a time in the queue
  std::atomic<uint32_t> stop_watching_{0};
  std::thread video_watcher_;
  std::vector<Pixel> before_;  // the frame before the last rendering
};

}  // namespace pc
