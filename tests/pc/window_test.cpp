#include "pc/window.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "pc/headless.h"
#include "pc/script.h"
#include "pc/visual_bell.h"

// Xlib's macros (None, Status, ...) clash with names in gtest's headers: Xlib comes after them.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The host's display libraries keep allocations for the life of the process, and the GL driver's
// worker threads may still be winding down when the process ends; the leak checker's end-of-process
// pass then crashes while it stops those threads. This program is therefore not leak-checked; the
// window's parts (frame, keys, sound) have their own test programs, which are.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace pc {
namespace {

using platform::PcMemory;

TEST(PictureRect, ScalesByWholeFactorsAndCentres) {
  const struct {
    int width, height;
    SDL_Rect expected;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1000, 600, {180, 60, 640, 480}},   {1920, 1080, {320, 60, 1280, 960}},
      {2000, 1500, {40, 30, 1920, 1440}}, {1279, 959, {319, 239, 640, 480}},
      {320, 240, {0, 0, 320, 240}},       {400, 240, {40, 0, 320, 240}},
      {320, 400, {0, 80, 320, 240}},      {0, 0, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    const SDL_Rect r = PictureRect(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(r.w, c.expected.w) << c.width << "x" << c.height;
    EXPECT_EQ(r.h, c.expected.h) << c.width << "x" << c.height;
  }
}

TEST(FramePointAt, MapsDrawablePointsToFramePixelsInsideThePicture) {
  const SDL_Rect twice{320, 60, 1280, 960};
  const struct {
    int x, y, frame_x, frame_y;
  } cases[] = {
      {320, 60, 0, 0}, {321, 61, 0, 0},        {322, 62, 1, 1},      {1599, 1019, 639, 479},
      {0, 0, 0, 0},    {1919, 1079, 639, 479}, {960, 540, 320, 240}, {-5000, 99999, 0, 479},
  };
  for (const auto& c : cases) {
    int fx = -1;
    int fy = -1;
    FramePointAt(twice, c.x, c.y, fx, fy);
    EXPECT_EQ(fx, c.frame_x) << c.x << "," << c.y;
    EXPECT_EQ(fy, c.frame_y) << c.x << "," << c.y;
  }
}

TEST(WindowTitle, NamesTheWorkstation) {
  EXPECT_EQ(WindowTitle({'0', '1', '\0'}), "LAUNCHR PC - workstation 01");
  EXPECT_EQ(WindowTitle({'4', '2', '\0'}), "LAUNCHR PC - workstation 42");
  EXPECT_EQ(WindowTitle({'4', '\xFF', '\0'}), "LAUNCHR PC") << "a garbled block";
  EXPECT_EQ(WindowTitle({'\0', '\0', '\0'}), "LAUNCHR PC");
}

// An X server of its own for the test, on a display number it picks itself.
class Xvfb {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with the test, even a crashed one
      close(fds[0]);
      const int null_fd = open("/dev/null", O_WRONLY);
      if (null_fd >= 0) {
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2048x1536x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // A safety net only: Xvfb answers in well under a second.
    while (poll(&p, 1, 30000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_{-1};
  std::string display_;
};

bool XvfbInstalled() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
    ASSERT_TRUE(xvfb_.Start()) << "Xvfb did not start";
    setenv("DISPLAY", xvfb_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    window_ = WindowPresenter::Open(error);
    ASSERT_NE(window_, nullptr) << error;
    memory_ = std::make_unique<PcMemory>();
    for (int i = 0; i < 16; ++i) {
      memory_->video.palette[i][0] = static_cast<uint8_t>((i * 5) % 64);
      memory_->video.palette[i][1] = static_cast<uint8_t>((i * 23) % 64);
      memory_->video.palette[i][2] = static_cast<uint8_t>((i * 41) % 64);
    }
    // A picture where neighbouring pixels differ, so any shift or blur shows.
    uint32_t seed = 12345;
    for (auto& plane : memory_->video.planes) {
      for (uint8_t& byte : plane) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
      }
    }
    for (int i = 0; i < platform::kTextRows * platform::kTextColumns; ++i) {
      memory_->video.text_cells[i] =
          static_cast<uint16_t>(((i * 7) & 0xFF) | (((i * 13) & 0xFF) << 8));
    }
  }
  void TearDown() override { window_.reset(); }

  // Resizes the window and turns until the drawable area has the new size.
  void Resize(int width, int height) {
    SDL_SetWindowSize(window_->window(), width, height);
    for (int i = 0; i < 500; ++i) {
      ASSERT_TRUE(window_->Turn(*memory_, status_));
      int w = 0;
      int h = 0;
      window_->DrawableSize(w, h);
      if (w == width && h == height) return;
    }
    FAIL() << "the window did not take the size " << width << "x" << height;
  }

  // Text mode with the cursor shown at `row`, `col`, in a window of twice the picture's size.
  void ShowTextWithCursorAt(uint8_t row, uint8_t col) {
    memory_->video.mode = static_cast<uint8_t>(platform::VideoMode::kText);
    memory_->video.cursor_row = row;
    memory_->video.cursor_col = col;
    memory_->video.cursor_visible = 1;
    Resize(1280, 960);
  }

  // The window's whole drawable area must be the frame, scaled and centred, with black around.
  void ExpectShows(const Frame& frame) {
    std::vector<Pixel> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(window_->ReadBack(pixels, width, height)) << SDL_GetError();
    const SDL_Rect picture = PictureRect(width, height);
    const int scale = picture.w / kFrameWidth;
    ASSERT_GE(scale, 1);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = x >= picture.x && x < picture.x + picture.w && y >= picture.y &&
                            y < picture.y + picture.h;
        const Pixel expected =
            inside ? frame.At((x - picture.x) / scale, (y - picture.y) / scale) : Pixel{0};
        ASSERT_EQ(pixels[static_cast<size_t>(y) * width + x], expected)
            << "window pixel " << x << "," << y << " of " << width << "x" << height;
      }
    }
  }

  Frame Expected(int64_t uptime_ms) {
    Frame frame;
    RenderFrame(*memory_, BlinkPhasesAt(uptime_ms), frame);
    return frame;
  }

  void Push(SDL_Event event) {
    event.key.windowID = SDL_GetWindowID(window_->window());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void PushKey(SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    Push(event);
  }
  std::vector<uint16_t> TakeKeys() {
    std::vector<uint16_t> words;
    auto& kb = memory_->keyboard;
    while (kb.head != kb.tail) {
      words.push_back(kb.ring[kb.head]);
      kb.head = static_cast<uint8_t>((kb.head + 1) % platform::kKeyRingSlots);
    }
    return words;
  }

  Xvfb xvfb_;
  std::unique_ptr<WindowPresenter> window_;
  std::unique_ptr<PcMemory> memory_;
  PcStatus status_;
};

TEST_F(WindowTest, ShowsTheSamePixelsAsTheFrameInGraphicsMode) {
  memory_->video.mode = static_cast<uint8_t>(platform::VideoMode::kGraphics);
  memory_->mouse.show_counter = 0;
  memory_->mouse.x = 300;
  memory_->mouse.y = 200;
  const struct {
    int width, height;
  } sizes[] = {{640, 480}, {1280, 960}, {1000, 700}, {1930, 1500}};
  for (const auto& s : sizes) {
    Resize(s.width, s.height);
    ExpectShows(Expected(status_.uptime_ms));
  }
  // Drawing, a palette change and the pointer moving all show on the next turn.
  memory_->video.planes[3][0] ^= 0xFF;
  memory_->video.palette[7][1] ^= 0x3F;
  memory_->mouse.x = 600;
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  ExpectShows(Expected(status_.uptime_ms));
}

// Without a sound device a tone flashes the picture, colours turned over, and the flash ends by
// itself.
TEST_F(WindowTest, ABeepWithoutASoundDeviceFlashesThePicture) {
  memory_->video.mode = static_cast<uint8_t>(platform::VideoMode::kGraphics);
  status_.uptime_ms = 1000;
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  ExpectShows(Expected(status_.uptime_ms));
  memory_->speaker.tone_count.fetch_add(1);
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  Frame flash = Expected(status_.uptime_ms);
  pc::InvertArea(flash);
  ExpectShows(flash);
  status_.uptime_ms += pc::VisualBell::kFlashMs;
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  ExpectShows(Expected(status_.uptime_ms));
}

// A program draws while the window renders a frame: the picture is cleared and drawn again, over
// and over, ending as it was. The window must end showing that picture, never a moment between.
TEST_F(WindowTest, DrawingWhileAFrameIsRenderedEndsWithThePictureAsItIs) {
  memory_->video.mode = static_cast<uint8_t>(platform::VideoMode::kGraphics);
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  std::vector<uint8_t> picture(sizeof memory_->video.planes);
  std::memcpy(picture.data(), memory_->video.planes, picture.size());
  for (int round = 0; round < 50; ++round) {
    std::memset(memory_->video.planes, round & 1 ? 0x55 : 0xAA, picture.size());
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    std::memcpy(memory_->video.planes, picture.data(), picture.size());
    std::atomic<bool> stop{false};
    // The planes are plain bytes written from another thread (another process, on a real PC); the
    // race is what this test is about.
    std::thread program([&] {
      while (!stop.load()) {
        std::memset(memory_->video.planes, 0, picture.size());
        std::memcpy(memory_->video.planes, picture.data(), picture.size());
      }
    });
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    stop.store(true);
    program.join();
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    ExpectShows(Expected(status_.uptime_ms));
    if (HasFatalFailure()) FAIL() << "round " << round;
  }
}

TEST_F(WindowTest, ShowsTheSamePixelsAsTheFrameInTextModeWithBlinkAndCursor) {
  ShowTextWithCursorAt(10, 20);
  // The phases follow the PC's uptime: cursor and blinking characters on, then both off.
  for (int64_t uptime : {0, 343}) {
    status_.uptime_ms = uptime;
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    ExpectShows(Expected(uptime));
  }
  // A change in the block shows on the next turn, whether or not the program said it drew.
  memory_->video.text_cells[0] = 0x4F41;
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  ExpectShows(Expected(status_.uptime_ms));
  memory_->video.cursor_col = 21;
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  ExpectShows(Expected(status_.uptime_ms));
}

// Where only the cursor's blink turns, the window draws the cursor's cell alone again; the
// picture must be the whole frame of that moment all the same, the cursor off and on again.
TEST_F(WindowTest, TheCursorsBlinkAloneRedrawsItsCellAsTheWholeFrameWouldBe) {
  ShowTextWithCursorAt(24, 79);
  // 0 ms: cursor and blinking characters on; 130 ms: the cursor off, the characters still on;
  // 250 ms: the cursor on again, the characters off (the whole frame again).
  for (int64_t uptime : {0, 130, 250}) {
    ASSERT_EQ(BlinkPhasesAt(uptime).blink_on, uptime < 200);
    status_.uptime_ms = uptime;
    // A second turn renders what a turn paced to the display's refresh left for later.
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    ExpectShows(Expected(uptime));
  }
}

// What a headless PC's `screenshot` writes for the block as it stands, read back from the PNG.
bool HeadlessScreenshot(PcMemory& memory, Frame& frame, std::string& error) {
  std::string dir_template =
      (std::filesystem::temp_directory_path() / "lnr_window_test_XXXXXX").string();
  if (mkdtemp(dir_template.data()) == nullptr) {
    error = "no temporary directory";
    return false;
  }
  const std::filesystem::path dir = dir_template;
  const std::string shot = (dir / "shot.png").string();
  std::vector<ScriptCommand> script;
  if (!ParseScript("screenshot " + shot + "\n", script, error)) return false;
  HeadlessPresenter headless(std::move(script), "test", true, stderr);
  PcStatus status;
  for (int i = 0; i < 100 && headless.Turn(memory, status); ++i) {
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  bool ok = png_image_begin_read_from_file(&image, shot.c_str()) != 0 &&
            image.width == kFrameWidth && image.height == kFrameHeight;
  std::vector<uint8_t> rgb(static_cast<size_t>(kFrameWidth) * kFrameHeight * 3);
  if (ok) {
    image.format = PNG_FORMAT_RGB;
    ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  }
  png_image_free(&image);
  std::filesystem::remove_all(dir);
  if (!ok) {
    error = "no screenshot of " + std::to_string(kFrameWidth) + "x" + std::to_string(kFrameHeight);
    return false;
  }
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    frame.pixels[i] = MakePixel(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  }
  return true;
}

TEST_F(WindowTest, ShowsWhatTheHeadlessPcScreenshots) {
  memory_->mouse.show_counter = 0;
  memory_->mouse.x = 17;
  memory_->mouse.y = 400;
  memory_->video.cursor_visible = 0;  // a screenshot catches the cursor in its visible phase
  Resize(1280, 960);
  for (auto mode : {platform::VideoMode::kGraphics, platform::VideoMode::kText}) {
    memory_->video.mode = static_cast<uint8_t>(mode);
    Frame shot;
    std::string error;
    ASSERT_TRUE(HeadlessScreenshot(*memory_, shot, error)) << error;
    status_.uptime_ms = 0;  // blinking characters shown, as in the screenshot
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    ExpectShows(shot);
  }
}

TEST_F(WindowTest, KeysReachTheRingAsBiosWords) {
  memory_->keyboard.shift_state = platform::kShiftNumLock;
  PushKey(SDL_SCANCODE_A, SDLK_a, true);
  PushKey(SDL_SCANCODE_A, SDLK_a, false);
  PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
  PushKey(SDL_SCANCODE_A, SDLK_a, true);
  PushKey(SDL_SCANCODE_TAB, SDLK_TAB, true);
  PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
  PushKey(SDL_SCANCODE_KP_7, SDLK_KP_7, true);
  PushKey(SDL_SCANCODE_F11, SDLK_F11, true);
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0x1E61, 0x1E41, 0x0F00, 0x4737, 0x8500}));
  EXPECT_EQ(memory_->keyboard.shift_state.load(), platform::kShiftNumLock);

  // A program switched Num Lock off; the next keypad key follows the byte.
  memory_->keyboard.shift_state = 0;
  PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  EXPECT_EQ(memory_->keyboard.shift_state.load(), platform::kShiftCtrl);
  PushKey(SDL_SCANCODE_END, SDLK_END, true);
  PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
  PushKey(SDL_SCANCODE_KP_7, SDLK_KP_7, true);
  PushKey(SDL_SCANCODE_INSERT, SDLK_INSERT, true);
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0x7500, 0x4700, 0x5200}));
  EXPECT_EQ(memory_->keyboard.shift_state.load(), platform::kShiftInsert);
}

TEST_F(WindowTest, CtrlBreakThrowsTheWaitingKeysAwayAndStoresWordZero) {
  PushKey(SDL_SCANCODE_A, SDLK_a, true);
  PushKey(SDL_SCANCODE_B, SDLK_b, true);
  PushKey(SDL_SCANCODE_RCTRL, SDLK_RCTRL, true);
  PushKey(SDL_SCANCODE_PAUSE, SDLK_PAUSE, true);
  PushKey(SDL_SCANCODE_PAUSE, SDLK_PAUSE, false);
  PushKey(SDL_SCANCODE_RCTRL, SDLK_RCTRL, false);
  PushKey(SDL_SCANCODE_C, SDLK_c, true);
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  EXPECT_EQ(TakeKeys(), (std::vector<uint16_t>{0x0000, 0x2E63}));
}

TEST_F(WindowTest, AFullRingDropsKeysWithoutHarm) {
  for (int i = 0; i < 20; ++i) PushKey(SDL_SCANCODE_B, SDLK_b, true);
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  const std::vector<uint16_t> words = TakeKeys();
  EXPECT_EQ(words.size(), static_cast<size_t>(platform::kKeyRingCapacity));
  for (uint16_t w : words) EXPECT_EQ(w, 0x3062);
}

TEST_F(WindowTest, AltEnterTogglesFullScreenAndNeverReachesThePc) {
  const auto full = [&] { return window_->full_screen(); };
  ASSERT_FALSE(full());
  // (What the display shows in full screen is checked below.)
  for (bool expected : {true, false}) {
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
    ASSERT_TRUE(window_->Turn(*memory_, status_));
    EXPECT_EQ(full(), expected);
    EXPECT_TRUE(TakeKeys().empty()) << "Alt+Enter is the host's";
    EXPECT_EQ(memory_->keyboard.shift_state.load() & platform::kShiftAlt, 0);
  }
}

// What the X display shows, read from its root window as a person looking at the screen sees it
// (what the renderer believes it drew is not enough: without a window manager the two can differ).
class DisplayShot {
 public:
  explicit DisplayShot(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
  ~DisplayShot() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  DisplayShot(const DisplayShot&) = delete;
  DisplayShot& operator=(const DisplayShot&) = delete;
  bool open() const { return display_ != nullptr; }

  // The size of the display.
  SDL_Rect Root() {
    XWindowAttributes root{};
    XGetWindowAttributes(display_, DefaultRootWindow(display_), &root);
    return {0, 0, root.width, root.height};
  }
  // Where the SDL window lies on the display, as the X server has it.
  SDL_Rect Placed(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
      return {0, 0, 0, 0};
    }
    XWindowAttributes attributes{};
    Window child = 0;
    int x = 0;
    int y = 0;
    if (XGetWindowAttributes(display_, info.info.x11.window, &attributes) == 0 ||
        attributes.map_state != IsViewable ||
        XTranslateCoordinates(display_, info.info.x11.window, DefaultRootWindow(display_), 0, 0, &x,
                              &y, &child) == 0) {
      return {0, 0, 0, 0};
    }
    return {x, y, attributes.width, attributes.height};
  }
  // True when `area` of the display shows the frame scaled and centred in it, black around; else
  // false and the first pixel that differs in `why`.
  bool Shows(const Frame& frame, const SDL_Rect& area, std::string& why) {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                  static_cast<unsigned>(area.w), static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
    if (image == nullptr) {
      why = "the display cannot be read there";
      return false;
    }
    const SDL_Rect picture = PictureRect(area.w, area.h);
    const int scale = std::max(picture.w / kFrameWidth, 1);
    bool same = true;
    for (int y = 0; y < area.h && same; ++y) {
      for (int x = 0; x < area.w && same; ++x) {
        const bool inside = x >= picture.x && x < picture.x + picture.w && y >= picture.y &&
                            y < picture.y + picture.h;
        const Pixel expected =
            inside ? frame.At((x - picture.x) / scale, (y - picture.y) / scale) : Pixel{0};
        const Pixel seen = static_cast<Pixel>(XGetPixel(image, x, y) & 0xFFFFFFu);
        if (seen != expected) {
          char text[160];
          std::snprintf(text, sizeof text, "display pixel %d,%d is %06X, not %06X", area.x + x,
                        area.y + y, seen, expected);
          why = text;
          same = false;
        }
      }
    }
    XDestroyImage(image);
    return same;
  }

 private:
  Display* display_{nullptr};
};

// A rectangle as X geometry is written: 1280x960+384+288.
std::string Geometry(const SDL_Rect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

TEST_F(WindowTest, FullScreenWithoutAWindowManagerFillsTheDisplayAndLeavingRestoresTheWindow) {
  DisplayShot display(xvfb_.display());
  ASSERT_TRUE(display.open());
  memory_->video.mode = static_cast<uint8_t>(platform::VideoMode::kGraphics);
  const SDL_Rect whole = display.Root();
  // The fixture's display takes the picture three times over in full screen, twice in the window,
  // so a picture left at the window's scale or place shows.
  ASSERT_EQ(Geometry(PictureRect(whole.w, whole.h)), "1920x1440+64+48");
  const Frame frame = Expected(status_.uptime_ms);

  // Turns until the window lies at `place` and the display shows the whole picture in it.
  const auto shown_at = [&](const SDL_Rect& place) {
    std::string why = "the window never lay there";
    SDL_Rect now{0, 0, 0, 0};
    for (int i = 0; i < 500; ++i) {
      if (!window_->Turn(*memory_, status_)) return ::testing::AssertionFailure() << "switched off";
      now = display.Placed(window_->window());
      if (Geometry(now) == Geometry(place) && display.Shows(frame, place, why))
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "window at " << Geometry(now) << ", wanted " << Geometry(place) << ": " << why;
  };
  const auto alt_enter = [&] {
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, false);
  };

  // Opened centred at twice the PC's size.
  const SDL_Rect windowed{(whole.w - 1280) / 2, (whole.h - 960) / 2, 1280, 960};
  ASSERT_TRUE(shown_at(windowed));
  // The block says where the window is and whether it is full screen, for DOSBox's window.
  const auto published = [&] {
    const platform::DisplayState& d = memory_->display;
    return Geometry(SDL_Rect{d.x, d.y, d.width, d.height}) + (d.full_screen ? " full" : "");
  };
  EXPECT_EQ(memory_->display.has_window.load(), 1);
  EXPECT_EQ(published(), Geometry(windowed));
  for (int round = 0; round < 2; ++round) {  // the second time round as the first
    alt_enter();
    EXPECT_TRUE(shown_at(whole)) << "full screen, round " << round;
    EXPECT_TRUE(window_->full_screen());
    EXPECT_EQ(published(), Geometry(whole) + " full");
    alt_enter();
    EXPECT_TRUE(shown_at(windowed)) << "back in the window, round " << round;
    EXPECT_FALSE(window_->full_screen());
    EXPECT_EQ(published(), Geometry(windowed));
  }
  EXPECT_TRUE(TakeKeys().empty()) << "Alt+Enter is the host's";
}

TEST_F(WindowTest, TheHostMouseMovesThePcPointerWithinTheDriversLimits) {
  Resize(1280, 960);
  const auto move = [&](int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
    ASSERT_TRUE(window_->Turn(*memory_, status_));
  };
  move(201, 101);
  EXPECT_EQ(memory_->mouse.x.load(), 100);
  EXPECT_EQ(memory_->mouse.y.load(), 50);
  memory_->mouse.min_x = 200;
  memory_->mouse.max_x = 100;  // limits given the wrong way round still hold
  memory_->mouse.min_y = 10;
  memory_->mouse.max_y = 20;
  move(1279, 959);
  EXPECT_EQ(memory_->mouse.x.load(), 200);
  EXPECT_EQ(memory_->mouse.y.load(), 20);

  const auto button = [&](uint8_t which, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = which;
    event.button.x = 400;
    event.button.y = 300;
    Push(event);
    ASSERT_TRUE(window_->Turn(*memory_, status_));
  };
  button(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(memory_->mouse.buttons.load(), 1);
  button(SDL_BUTTON_RIGHT, true);
  EXPECT_EQ(memory_->mouse.buttons.load(), 3);
  button(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(memory_->mouse.buttons.load(), 2);
  button(SDL_BUTTON_MIDDLE, true);
  EXPECT_EQ(memory_->mouse.buttons.load(), 2) << "a two-button mouse";
}

TEST_F(WindowTest, TheTitleNamesTheWorkstationOfTheBlock) {
  memory_->machine.node[0] = '0';
  memory_->machine.node[1] = '7';
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  EXPECT_STREQ(SDL_GetWindowTitle(window_->window()), "LAUNCHR PC - workstation 07");
}

TEST_F(WindowTest, ClosingTheWindowOrTheInterpreterEndingSwitchesOff) {
  ASSERT_TRUE(window_->Turn(*memory_, status_));
  PcStatus ended = status_;
  ended.program_running = false;
  EXPECT_FALSE(window_->Turn(*memory_, ended));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(window_->Turn(*memory_, status_));
}

}  // namespace
}  // namespace pc
