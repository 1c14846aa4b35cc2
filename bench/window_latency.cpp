// Key press to changed pixels in the PC's window, as a person would see it: finds the window on the
// X display, waits until its picture stands still, presses Down (then Up, in turn) through XTest
// and reads the window's pixels back until they change. Prints the median and the 90th percentile.
// Usage: window_latency [RUNS]     (DISPLAY names the display; 20 runs unless given)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The first window, depth first, whose name starts with "LAUNCHR PC".
Window FindWindow(Display* display, Window under) {
  char* name = nullptr;
  if (XFetchName(display, under, &name) != 0 && name != nullptr) {
    const bool found = std::strncmp(name, "LAUNCHR PC", 10) == 0;
    XFree(name);
    if (found) return under;
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindWindow(display, children[i]);
  if (children != nullptr) XFree(children);
  return found;
}

// The window's pixels; empty when they cannot be read (not mapped yet).
std::vector<char> Pixels(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return {};
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> pixels(
      image->data, image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return pixels;
}

// Waits until the picture has not changed for `still_ms`; false after `limit_ms`.
bool WaitStill(Display* display, Window window, double still_ms, double limit_ms,
               std::vector<char>& picture) {
  const auto start = Clock::now();
  picture = Pixels(display, window);
  auto since = Clock::now();
  while (MsSince(start) < limit_ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<char> now = Pixels(display, window);
    if (now != picture || now.empty()) {
      picture = std::move(now);
      since = Clock::now();
    } else if (MsSince(since) >= still_ms) {
      return true;
    }
  }
  return false;
}

void Press(Display* display, KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(display, symbol);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_latency: no display\n");
    return 1;
  }
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    std::fprintf(stderr, "window_latency: the display has no XTest\n");
    return 1;
  }
  Window window = 0;
  const auto start = Clock::now();
  while (window == 0 && MsSince(start) < 20000) {
    window = FindWindow(display, DefaultRootWindow(display));
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::vector<char> picture;
  if (window == 0 || !WaitStill(display, window, 500, 30000, picture)) {
    std::fprintf(stderr, "window_latency: no still window of the PC\n");
    return 1;
  }
  XRaiseWindow(display, window);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  std::vector<double> latencies;
  for (int run = 0; run < runs; ++run) {
    if (!WaitStill(display, window, 150, 10000, picture)) break;
    const auto pressed = Clock::now();
    Press(display, run % 2 == 0 ? XK_Down : XK_Up);
    bool changed = false;
    while (!changed && MsSince(pressed) < 2000) changed = Pixels(display, window) != picture;
    if (changed) latencies.push_back(MsSince(pressed));
  }
  XCloseDisplay(display);
  if (latencies.empty()) {
    std::fprintf(stderr, "window_latency: the picture never changed after a key\n");
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  const double median = latencies[(latencies.size() - 1) / 2];
  const double p90 = latencies[std::min(latencies.size() - 1, latencies.size() * 9 / 10)];
  std::printf("%.1f %.1f\n", median, p90);
  return 0;
}
