#include "pc/window.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/gl_probe.h"
#include "pc/host_input.h"
#include "pc/pc_wake.h"
#include "pc/sdl_library.h"
#include "pc/window_manager.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"

namespace pc {
namespace {

// The sooner of two waits, either of which may be -1 (none).
int SoonerWait(int wait_ms, int other_ms) {
  if (other_ms < 0) return wait_ms;
  return wait_ms < 0 ? other_ms : std::min(wait_ms, other_ms);
}

}  // namespace

std::string WindowTitle(const char (&node)[3]) {
  const bool digits = node[0] >= '0' && node[0] <= '9' && node[1] >= '0' && node[1] <= '9';
  if (!digits) return "LAUNCHR PC";
  return std::string("LAUNCHR PC - workstation ") + node[0] + node[1];
}

SDL_Rect PictureRect(int width, int height) {
  SDL_Rect rect{0, 0, kFrameWidth, kFrameHeight};
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int scale = std::min(width / kFrameWidth, height / kFrameHeight);
  if (scale >= 1) {
    rect.w = kFrameWidth * scale;
    rect.h = kFrameHeight * scale;
  } else if (width * 3 <= height * 4) {  // too small: shrink, keeping 4:3
    rect.w = width;
    rect.h = std::max(width * 3 / 4, 1);
  } else {
    rect.h = height;
    rect.w = std::max(height * 4 / 3, 1);
  }
  rect.x = (width - rect.w) / 2;
  rect.y = (height - rect.h) / 2;
  return rect;
}

void FramePointAt(const SDL_Rect& picture, int x, int y, int& frame_x, int& frame_y) {
  const int w = std::max(picture.w, 1);
  const int h = std::max(picture.h, 1);
  const int64_t fx = int64_t{x - picture.x} * kFrameWidth / w;
  const int64_t fy = int64_t{y - picture.y} * kFrameHeight / h;
  frame_x = static_cast<int>(std::clamp<int64_t>(fx, 0, kFrameWidth - 1));
  frame_y = static_cast<int>(std::clamp<int64_t>(fy, 0, kFrameHeight - 1));
}

std::unique_ptr<WindowPresenter> WindowPresenter::Open(std::string& error) {
  if (!Sdl().error.empty()) {
    error = Sdl().error;
    return nullptr;
  }
  // The PC loop owns Ctrl+C and friends; SDL must not turn them into window events.
  Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // whole-factor scaling: sharp pixels
  if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display for a window (") + Sdl().GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<WindowPresenter> w(new WindowPresenter());

  // Twice the PC's size when the display has room for it, else its own size.
  int scale = 1;
  SDL_Rect usable{0, 0, 0, 0};
  if (Sdl().GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kFrameWidth &&
      usable.h >= 2 * kFrameHeight + 64) {
    scale = 2;
  }
  w->window_ = Sdl().CreateWindow("LAUNCHR PC", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kFrameWidth * scale, kFrameHeight * scale,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w->window_ == nullptr) {
    error = std::string("cannot open a window (") + Sdl().GetError() + ")";
    return nullptr;
  }
  Sdl().SetWindowMinimumSize(w->window_, kFrameWidth / 4, kFrameHeight / 4);
  // SDL_RENDER_DRIVER, when set, is the user's choice of renderer, which SDL follows; otherwise the
  // software renderer from the start where GL would be software too.
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  const bool user_chose = chosen != nullptr && chosen[0] != '\0';
  if (!user_chose && GlWouldBeSoftware(ProbeGlHost(w->window_))) {
    // The window's own surface, drawn straight to the display: no GL to find out whether GL is
    // fast.
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->renderer_ = Sdl().CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (w->renderer_ == nullptr) {
    w->renderer_ =
        Sdl().CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (w->renderer_ == nullptr) w->renderer_ = Sdl().CreateRenderer(w->window_, -1, 0);
  if (w->renderer_ == nullptr) {
    error = std::string("cannot draw in the window (") + Sdl().GetError() + ")";
    return nullptr;
  }
  w->texture_ = Sdl().CreateTexture(w->renderer_, SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
  if (w->texture_ == nullptr) {
    error = std::string("cannot make the picture's texture (") + Sdl().GetError() + ")";
    return nullptr;
  }
  if (!user_chose) w->AvoidSoftwareGl();
  if (w->renderer_ == nullptr || w->texture_ == nullptr) {
    error = std::string("cannot draw in the window (") + Sdl().GetError() + ")";
    return nullptr;
  }
  SDL_RendererInfo info{};
  const bool known = Sdl().GetRendererInfo(w->renderer_, &info) == 0;
  w->software_renderer_ = known && info.name != nullptr && std::strcmp(info.name, "software") == 0;
  // A renderer that does not wait for the display's refresh is paced to it here instead.
  w->paced_ = !known || (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0;
  SDL_DisplayMode mode{};
  if (Sdl().GetWindowDisplayMode(w->window_, &mode) == 0 && mode.refresh_rate >= 24 &&
      mode.refresh_rate <= 500) {
    w->pacer_ = FramePacer(1'000'000'000 / mode.refresh_rate);
  }
  w->video_event_ = Sdl().RegisterEvents(1);
  Sdl().StopTextInput();  // keys come as key events only, never through an input method
  w->audio_ = std::make_unique<SpeakerAudio>();
  w->held_ = HeldFromSdl(Sdl().GetModState());
  return w;
}

void WindowPresenter::AvoidSoftwareGl() {
  SDL_RendererInfo info{};
  if (Sdl().GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return;
  const std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get_string = reinterpret_cast<GetString>(Sdl().GL_GetProcAddress("glGetString"));
  const unsigned char* gl = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
  if (gl == nullptr) return;
  const std::string renderer = reinterpret_cast<const char*>(gl);
  bool software = false;
  for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    software = software || renderer.find(word) != std::string::npos;
  }
  if (!software) return;
  int index = -1;
  for (int i = 0; i < Sdl().GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo driver{};
    if (Sdl().GetRenderDriverInfo(i, &driver) == 0 && driver.name != nullptr &&
        std::strcmp(driver.name, "software") == 0) {
      index = i;
    }
  }
  if (index < 0) return;
  Sdl().DestroyTexture(texture_);
  Sdl().DestroyRenderer(renderer_);
  // The window's own surface, drawn straight to the display rather than through GL again.
  Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = Sdl().CreateRenderer(window_, index, 0);
  texture_ = renderer_ == nullptr
                 ? nullptr
                 : Sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
}

void WindowPresenter::WatchPc(platform::PcMemory& pc) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  // From now on every change wakes it.
  pc.video.watchers.fetch_add(1, std::memory_order_seq_cst);
  pc.mouse.watchers.fetch_add(1, std::memory_order_seq_cst);
  // The words slept on: shared with the programs, then this process's own.
  std::atomic<uint32_t>* const shared[] = {&pc.video.generation, &pc.speaker.tone_count,
                                           &pc.mouse.changes};
  std::atomic<uint32_t>* const own[] = {&PcLoopWakeWord(), &stop_watching_};
  constexpr int kWords = 5;
  uint32_t seen[kWords] = {};
  auto look = [&](uint32_t(&values)[kWords]) {
    for (int i = 0; i < 3; ++i) values[i] = shared[i]->load(std::memory_order_seq_cst);
    for (int i = 0; i < 2; ++i) values[3 + i] = own[i]->load(std::memory_order_seq_cst);
  };
  look(seen);
  seen[4] = 0;  // the stop word is 0 until the end
  while (stop_watching_.load(std::memory_order_acquire) == 0) {
    uint32_t now[kWords] = {};
    look(now);
    if (std::equal(std::begin(now), std::end(now), std::begin(seen))) {
      // Every word at once, so that no change and not the end is missed before the sleep.
      futex_waitv words[kWords] = {};
      for (int i = 0; i < kWords; ++i) {
        words[i].val = seen[i];
        words[i].uaddr = reinterpret_cast<uintptr_t>(i < 3 ? shared[i] : own[i - 3]);
        words[i].flags = i < 3 ? FUTEX_32 : FUTEX_32 | FUTEX_PRIVATE_FLAG;
      }
      if (syscall(SYS_futex_waitv, words, kWords, 0, nullptr, CLOCK_MONOTONIC) < 0 &&
          errno == ENOSYS) {
        timespec tick{0, 5'000'000};  // a kernel without the vectored wait: look now and then
        syscall(SYS_futex, &pc.video.generation, FUTEX_WAIT, seen[0], &tick, nullptr, 0);
      }
      continue;
    }
    std::copy(std::begin(now), std::end(now), std::begin(seen));
    if (!video_event_pending_.exchange(true)) {
      SDL_Event event{};
      event.type = video_event_;
      if (Sdl().PushEvent(&event) != 1) video_event_pending_.store(false);
    }
  }
  pc.mouse.watchers.fetch_sub(1, std::memory_order_seq_cst);
  pc.video.watchers.fetch_sub(1, std::memory_order_seq_cst);
}

void WindowPresenter::UploadChangedRows(const std::vector<Pixel>& before) {
  const std::vector<Pixel>& after = frame_.pixels;
  int first = 0;
  int last = kFrameHeight - 1;
  if (before.size() == after.size()) {
    auto row_same = [&](int y) {
      const size_t at = static_cast<size_t>(y) * kFrameWidth;
      return std::memcmp(&before[at], &after[at], kFrameWidth * sizeof(Pixel)) == 0;
    };
    while (first < kFrameHeight && row_same(first)) ++first;
    if (first == kFrameHeight) return;
    while (last > first && row_same(last)) --last;
  }
  const SDL_Rect rows{0, first, kFrameWidth, last - first + 1};
  Sdl().UpdateTexture(texture_, &rows, &after[static_cast<size_t>(first) * kFrameWidth],
                      kFrameWidth * sizeof(Pixel));
}

WindowPresenter::~WindowPresenter() {
  if (video_watcher_.joinable()) {
    stop_watching_.store(1, std::memory_order_release);
    syscall(SYS_futex, &stop_watching_, FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr, 0);
    video_watcher_.join();
  }
  audio_.reset();
  if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
  if (renderer_ != nullptr) Sdl().DestroyRenderer(renderer_);
  if (window_ != nullptr) Sdl().DestroyWindow(window_);
  Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowPresenter::DrawableSize(int& width, int& height) const {
  width = 0;
  height = 0;
  if (Sdl().GetRendererOutputSize(renderer_, &width, &height) != 0) {
    Sdl().GetWindowSize(window_, &width, &height);
  }
}

void WindowPresenter::SetHeld(platform::PcMemory& pc, const HeldModifiers& held) {
  held_ = held;
  SetHeldModifiers(pc, held_);
}

void WindowPresenter::HandleKey(platform::PcMemory& pc, const SDL_KeyboardEvent& key) {
  SdlKeyEvent event;
  event.scancode = key.keysym.scancode;
  event.keycode = key.keysym.sym;
  event.down = key.type == SDL_KEYDOWN;
  event.repeat = key.repeat != 0;
  if (TypeSdlKey(pc, event, held_).toggle_full_screen) ToggleFullScreen();
}

void WindowPresenter::ToggleFullScreen() {
  const bool managed = (Sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // The window manager may have ended its full screen by a key of its own meanwhile.
  if (full_screen_ && by_manager_ && !managed) full_screen_ = false;
  if (!full_screen_) {
    Sdl().GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    Sdl().GetWindowSize(window_, &windowed_.w, &windowed_.h);
    by_manager_ = WindowManagerDoesFullScreen(window_);
    if (by_manager_) {
      Sdl().SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      // No one to ask: the window covers its display itself, above the other windows.
      const int index = std::max(Sdl().GetWindowDisplayIndex(window_), 0);
      SDL_Rect display{0, 0, 0, 0};
      if (Sdl().GetDisplayBounds(index, &display) != 0) return;
      Sdl().SetWindowPosition(window_, display.x, display.y);
      Sdl().SetWindowSize(window_, display.w, display.h);
      Sdl().RaiseWindow(window_);
    }
    full_screen_ = true;
  } else {
    if (managed) Sdl().SetWindowFullscreen(window_, 0);
    // Back to the size and place it had, whatever the window manager (or the lack of one) made of
    // the change.
    Sdl().SetWindowSize(window_, windowed_.w, windowed_.h);
    Sdl().SetWindowPosition(window_, windowed_.x, windowed_.y);
    full_screen_ = false;
  }
  redraw_ = true;
}

void WindowPresenter::MovePointer(platform::PcMemory& pc, int window_x, int window_y) {
  // Mouse events come in window points; the picture is laid out in drawable pixels.
  int window_w = 0;
  int window_h = 0;
  Sdl().GetWindowSize(window_, &window_w, &window_h);
  int drawable_w = 0;
  int drawable_h = 0;
  DrawableSize(drawable_w, drawable_h);
  if (window_w > 0 && window_h > 0) {
    window_x = static_cast<int>(int64_t{window_x} * drawable_w / window_w);
    window_y = static_cast<int>(int64_t{window_y} * drawable_h / window_h);
  }
  int x = 0;
  int y = 0;
  FramePointAt(PictureRect(drawable_w, drawable_h), window_x, window_y, x, y);
  // The driver's limits hold the pointer in, as they would a real mouse.
  MovePointerTo(pc, x, y);
}

bool WindowPresenter::HandleEvent(platform::PcMemory& pc, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(pc, event.key);
      break;
    case SDL_MOUSEMOTION:
      MovePointer(pc, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MovePointer(pc, event.button.x, event.button.y);
      uint16_t bit = 0;
      if (event.button.button == SDL_BUTTON_LEFT) bit = 1;
      if (event.button.button == SDL_BUTTON_RIGHT) bit = 2;
      const uint16_t held = pc.mouse.buttons.load();
      if (bit != 0 && event.type == SDL_MOUSEBUTTONDOWN) {
        SetMouseButtons(pc, static_cast<uint16_t>(held | bit));
      }
      if (bit != 0 && event.type == SDL_MOUSEBUTTONUP) {
        SetMouseButtons(pc, static_cast<uint16_t>(held & ~bit));
      }
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys let go of elsewhere never come back as key-up events here.
          SetHeld(pc, HeldModifiers{});
          SetMouseButtons(pc, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetHeld(pc, HeldFromSdl(Sdl().GetModState()));
          break;
        case SDL_WINDOWEVENT_CLOSE:
          return false;
        default:
          redraw_ = true;  // exposed, resized, shown: present again
          break;
      }
      break;
    default:
      if (event.type == video_event_) video_event_pending_.store(false);
      break;
  }
  return true;
}

bool WindowPresenter::VideoChanged(const platform::VideoState& video, bool text) const {
  const platform::VideoState& copy = copy_->video;
  if (text) return std::memcmp(copy.text_cells, video.text_cells, sizeof copy.text_cells) != 0;
  return std::memcmp(copy.palette, video.palette, sizeof copy.palette) != 0 ||
         std::memcmp(copy.planes, video.planes, sizeof copy.planes) != 0;
}

void WindowPresenter::CopyVideo(const platform::VideoState& video) {
  platform::VideoState& copy = copy_->video;
  std::memcpy(copy.planes, video.planes, sizeof copy.planes);
  std::memcpy(copy.palette, video.palette, sizeof copy.palette);
  std::memcpy(copy.text_cells, video.text_cells, sizeof copy.text_cells);
}

void WindowPresenter::CopyShown(const Shown& now) {
  platform::VideoState& copy = copy_->video;
  copy.mode.store(now.mode);
  copy.cursor_row = now.cursor_row;
  copy.cursor_col = now.cursor_col;
  copy.cursor_visible = now.cursor_visible;
  platform::MouseState& mouse = copy_->mouse;
  mouse.driver_present.store(1);
  mouse.show_counter.store(now.pointer_shown ? 0 : -1);
  mouse.x.store(now.pointer_x);
  mouse.y.store(now.pointer_y);
}

void WindowPresenter::Draw() {
  int width = 0;
  int height = 0;
  DrawableSize(width, height);
  const SDL_Rect picture = PictureRect(width, height);
  Sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  Sdl().RenderClear(renderer_);
  Sdl().RenderCopy(renderer_, texture_, nullptr, &picture);
}

SDL_Rect WindowPresenter::TextCellRect(int row, int col) {
  row = std::clamp(row, 0, platform::kTextRows - 1);
  col = std::clamp(col, 0, platform::kTextColumns - 1);
  return SDL_Rect{col * 8, kTextTopLine + row * 16, 8, 16};
}

bool WindowPresenter::PresentCell(const SDL_Rect& cell) {
  // Only the software renderer keeps the rest of the window's picture between presents; GL's
  // back buffer holds nothing dependable after a swap.
  if (!software_renderer_) return false;
  int width = 0;
  int height = 0;
  DrawableSize(width, height);
  int window_w = 0;
  int window_h = 0;
  Sdl().GetWindowSize(window_, &window_w, &window_h);
  const SDL_Rect picture = PictureRect(width, height);
  // A whole-factor scale draws a part of the picture exactly as the whole would be drawn.
  if (width != window_w || height != window_h || picture.w % kFrameWidth != 0 ||
      picture.w / kFrameWidth != picture.h / kFrameHeight) {
    return false;
  }
  const int scale = picture.w / kFrameWidth;
  const SDL_Rect on_window{picture.x + cell.x * scale, picture.y + cell.y * scale, cell.w * scale,
                           cell.h * scale};
  return Sdl().RenderCopy(renderer_, texture_, &cell, &on_window) == 0 &&
         Sdl().RenderFlush(renderer_) == 0 &&
         Sdl().UpdateWindowSurfaceRects(window_, &on_window, 1) == 0;
}

void WindowPresenter::PublishPlace(platform::PcMemory& pc) const {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Sdl().GetWindowPosition(window_, &x, &y);
  Sdl().GetWindowSize(window_, &width, &height);
  const bool full = full_screen_ || (Sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  platform::DisplayState& display = pc.display;
  display.x.store(x, std::memory_order_relaxed);
  display.y.store(y, std::memory_order_relaxed);
  display.width.store(width, std::memory_order_relaxed);
  display.height.store(height, std::memory_order_relaxed);
  display.full_screen.store(full ? 1 : 0, std::memory_order_release);
  display.has_window.store(1, std::memory_order_release);
}

bool WindowPresenter::TakeEvents(platform::PcMemory& pc) {
  // Every event waiting now (SDL_PollEvent would stop at the end of an earlier poll cycle and
  // leave newer events for the next turn).
  Sdl().PumpEvents();
  SDL_Event event;
  while (Sdl().PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (!HandleEvent(pc, event)) return false;
  }
  return true;
}

void WindowPresenter::FollowPc(platform::PcMemory& pc, const PcStatus& status) {
  if (audio_) audio_->Update(pc.speaker, status.uptime_ms);
  bell_.Update(pc.speaker.tone_count.load(std::memory_order_acquire), status.uptime_ms,
               audio_ == nullptr || !audio_->Audible());
  PublishPlace(pc);
  if (!titled_) {
    Sdl().SetWindowTitle(window_, WindowTitle(pc.machine.node).c_str());
    titled_ = true;
  }
  if (!video_watcher_.joinable() && video_event_ != 0 &&
      video_event_ != static_cast<uint32_t>(-1)) {
    video_watcher_ = std::thread([this, &pc] { WatchPc(pc); });
  }
}

WindowPresenter::Shown WindowPresenter::ShownNow(const platform::PcMemory& pc,
                                                 const FrameOptions& phases,
                                                 int64_t uptime_ms) const {
  const platform::VideoState& video = pc.video;
  Shown now;
  now.mode = video.mode.load(std::memory_order_acquire);
  if (now.mode == static_cast<uint8_t>(platform::VideoMode::kText)) {
    now.blink_on = phases.blink_on;
    now.cursor_on = phases.cursor_on;
    now.cursor_row = video.cursor_row;
    now.cursor_col = video.cursor_col;
    now.cursor_visible = video.cursor_visible;
  }
  now.pointer_shown = pc.mouse.driver_present.load() != 0 && pc.mouse.show_counter.load() == 0;
  now.bell = bell_.Flashing(uptime_ms);
  if (now.pointer_shown) {
    now.pointer_x = pc.mouse.x.load();
    now.pointer_y = pc.mouse.y.load();
  }
  return now;
}

void WindowPresenter::Render(const platform::VideoState& video, const Shown& now,
                             const FrameOptions& phases) {
  const bool text = now.mode == static_cast<uint8_t>(platform::VideoMode::kText);
  Shown cursor_turned = shown_;
  cursor_turned.cursor_on = now.cursor_on;
  const bool video_changed = !have_frame_ || VideoChanged(video, text);
  if (!video_changed && text && !(now == shown_) && now == cursor_turned) {
    RenderCursorCell(now, phases);
  } else if (video_changed || !(now == shown_)) {
    RenderWholeFrame(video, now, phases);
  }
}

void WindowPresenter::RenderCursorCell(const Shown& now, const FrameOptions& phases) {
  CopyShown(now);
  RenderTextCell(*copy_, phases, frame_, now.cursor_row, now.cursor_col);
  const SDL_Rect cell = TextCellRect(now.cursor_row, now.cursor_col);
  if (now.bell) InvertArea(frame_, cell.x, cell.y, cell.w, cell.h);
  Sdl().UpdateTexture(texture_, &cell,
                      &frame_.pixels[static_cast<size_t>(cell.y) * kFrameWidth + cell.x],
                      kFrameWidth * sizeof(Pixel));
  shown_ = now;
  if (!redraw_) changed_cell_ = cell;
}

void WindowPresenter::RenderWholeFrame(const platform::VideoState& video, const Shown& now,
                                       const FrameOptions& phases) {
  CopyVideo(video);
  CopyShown(now);
  before_.swap(frame_.pixels);
  frame_.pixels.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
  RenderFrame(*copy_, phases, frame_);
  if (now.bell) InvertArea(frame_);
  if (!have_frame_) before_.clear();
  UploadChangedRows(before_);
  shown_ = now;
  have_frame_ = true;
  redraw_ = true;
}

void WindowPresenter::ShowHostCursor(bool pointer_shown) {
  if (pointer_shown == host_cursor_shown_) {
    host_cursor_shown_ = !pointer_shown;
    Sdl().ShowCursor(host_cursor_shown_ ? SDL_ENABLE : SDL_DISABLE);
  }
}

void WindowPresenter::Present(FramePacer::Clock::time_point clock_now) {
  // A minimised window shows nothing; it is drawn again when it is restored (an event sets
  // redraw_ then).
  const bool visible =
      (Sdl().GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
  if (!visible || (!redraw_ && changed_cell_.w == 0)) return;
  if (redraw_ || !PresentCell(changed_cell_)) {
    Draw();
    Sdl().RenderPresent(renderer_);  // waits for the display's refresh when vsync is on
  }
  redraw_ = false;
  changed_cell_ = SDL_Rect{0, 0, 0, 0};
  pacer_.Sent(clock_now);
}

int WindowPresenter::WaitMs(const PcStatus& status, bool text, int64_t pace_ns) const {
  int wait_ms = -1;
  if (text) wait_ms = static_cast<int>(NextBlinkPhaseMs(status.uptime_ms) - status.uptime_ms);
  wait_ms = SoonerWait(wait_ms, audio_ ? audio_->WaitMs(status.uptime_ms) : -1);
  wait_ms = SoonerWait(wait_ms, bell_.WaitMs(status.uptime_ms));
  if (!status.wakes_on_end) wait_ms = SoonerWait(wait_ms, kNoEndWakeMs);
  if (pace_ns > 0) wait_ms = SoonerWait(wait_ms, static_cast<int>((pace_ns + 999'999) / 1'000'000));
  return wait_ms;
}

bool WindowPresenter::Turn(platform::PcMemory& pc, const PcStatus& status) {
  if (!status.program_running || quit_) return false;  // switched off by itself, or closed
  if (!TakeEvents(pc)) return false;
  FollowPc(pc, status);
  const FrameOptions phases = BlinkPhasesAt(status.uptime_ms);
  const Shown now = ShownNow(pc, phases, status.uptime_ms);
  // Where presenting does not wait for the display, a picture comes at most once a refresh: one
  // asked for sooner is rendered, with whatever else changed meanwhile, when the refresh is over
  // (the PC is looked at again then).
  const auto clock_now = FramePacer::Clock::now();
  const int64_t pace_ns = paced_ ? pacer_.WaitNs(clock_now) : 0;
  if (pace_ns == 0) Render(pc.video, now, phases);
  // The PC draws its own pointer; the host's stays out of its way while it shows.
  ShowHostCursor(now.pointer_shown);
  if (pace_ns == 0) Present(clock_now);
  // Sleep until host input, or the watcher's event (the picture, a tone, the pointer, the PC
  // switching off), or in text mode the next turn of the cursor's blink, or the sound device's
  // next look.
  const bool text = now.mode == static_cast<uint8_t>(platform::VideoMode::kText);
  SDL_Event event;
  if (Sdl().WaitEventTimeout(&event, WaitMs(status, text, pace_ns)) == 1) {
    quit_ = !HandleEvent(pc, event);
  }
  return !quit_;
}

bool WindowPresenter::ReadBack(std::vector<Pixel>& pixels, int& width, int& height) {
  DrawableSize(width, height);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  Draw();
  const bool ok = Sdl().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                         width * static_cast<int>(sizeof(Pixel))) == 0;
  for (Pixel& p : pixels) p &= 0x00FFFFFFu;
  Sdl().RenderPresent(renderer_);
  return ok;
}

}  // namespace pc
