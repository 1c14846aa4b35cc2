// Pacing pictures to the display, and the look that decides whether GL would be software.
#include "pc/frame_pacer.h"

#include <gtest/gtest.h>

#include "pc/gl_probe.h"

namespace pc {
namespace {

using std::chrono::nanoseconds;

// The wait is the frame length less the time since the last picture, never below 0, so a long
// pause builds up no debt. Times are passed in, and nothing sleeps.
TEST(FramePacer, OnePictureAFrameTheNextOnceTheFrameIsOver) {
  const FramePacer::Clock::time_point t0{nanoseconds(5'000'000'000)};
  FramePacer first;
  EXPECT_EQ(first.WaitNs(t0), 0) << "the first picture goes at once";
  const struct {
    int64_t after_ns;  // since the last picture
    int64_t wait_ns;
  } cases[] = {
      {.after_ns = 0, .wait_ns = kDisplayFrameNs},
      {.after_ns = 1, .wait_ns = kDisplayFrameNs - 1},
      {.after_ns = 10'000'000, .wait_ns = kDisplayFrameNs - 10'000'000},
      {.after_ns = kDisplayFrameNs - 1, .wait_ns = 1},
      {.after_ns = kDisplayFrameNs, .wait_ns = 0},
      {.after_ns = 3'000'000'000, .wait_ns = 0},
  };
  for (const auto& c : cases) {
    // A new pacer for each case keeps one Sent from affecting the next.
    FramePacer pacer;
    pacer.Sent(t0);
    EXPECT_EQ(pacer.WaitNs(t0 + nanoseconds(c.after_ns)), c.wait_ns) << c.after_ns;
  }
  FramePacer slow(1'000'000'000 / 30);
  slow.Sent(t0);
  // A frame at 30 per second is 33,333,333 ns, so 20 ms after a picture 13,333,333 ns are left.
  EXPECT_EQ(slow.WaitNs(t0 + nanoseconds(20'000'000)), 1'000'000'000 / 30 - 20'000'000);
}

// Forced software or a missing GPU decides at once. Direct rendering counts only under X11, so the
// Wayland case leaves it unset and still gets hardware.
TEST(GlProbe, SoftwareWithoutAGpuOrOnAnXServerWithoutDirectRendering) {
  const struct {
    GlHost host;
    bool software;
  } cases[] = {
      {.host = {.gpu_device = true, .x11 = true, .x_direct_gl = true}, .software = false},
      {.host = {.gpu_device = true, .x11 = false}, .software = false},  // Wayland
      {.host = {.gpu_device = false, .x11 = true, .x_direct_gl = true}, .software = true},
      {.host = {.gpu_device = true, .x11 = true, .x_direct_gl = false}, .software = true},  // Xvfb
      {.host = {.forced_software = true, .gpu_device = true, .x11 = true, .x_direct_gl = true},
       .software = true},
      {.host = {}, .software = true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlWouldBeSoftware(c.host), c.software)
        << c.host.forced_software << c.host.gpu_device << c.host.x11 << c.host.x_direct_gl;
  }
}

}  // namespace
}  // namespace pc
