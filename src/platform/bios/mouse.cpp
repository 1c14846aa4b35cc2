// The interrupt 33h mouse driver over the PC's mouse state.
#include "platform/bios/mouse.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/bios/vga.h"
#include "platform/core/pc.h"

namespace platform {
namespace {

constexpr uint16_t kResetAnswer = 0xFFFF;
constexpr uint16_t kButtonCount = 2;

int16_t Signed(uint16_t value) {
  return static_cast<int16_t>(value);
}

// A position kept within [low, high]; limits read from shared memory are put in order first.
int16_t Within(int position, int16_t low, int16_t high) {
  if (low > high) std::swap(low, high);
  return static_cast<int16_t>(std::clamp<int>(position, low, high));
}

// Stores a coordinate; true when it moved.
bool StorePosition(std::atomic<int16_t>& position, int16_t value) {
  return position.exchange(value) != value;
}

bool SetLimits(std::atomic<int16_t>& min, std::atomic<int16_t>& max, std::atomic<int16_t>& position,
               uint16_t cx, uint16_t dx) {
  int16_t low = Signed(cx);
  int16_t high = Signed(dx);
  if (low > high) std::swap(low, high);  // drivers accept the limits either way round
  min.store(low);
  max.store(high);
  return StorePosition(position, Within(position.load(), low, high));
}

}  // namespace

bool MouseDriverInstalled() {
  return Pc().mouse.driver_present.load() != 0;
}

void MouseInterrupt(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  MouseState& mouse = Pc().mouse;
  if (!MouseDriverInstalled()) {
    // The vector leads to an IRET: no register changes, so a reset leaves AX = 0 (no driver).
    return;
  }
  switch (ax) {
    case 0: {  // reset
      mouse.min_x.store(0);
      mouse.max_x.store(kScreenWidth - 1);
      mouse.min_y.store(0);
      mouse.max_y.store(kScreenHeight - 1);
      const bool moved_x = StorePosition(mouse.x, kScreenWidth / 2);
      const bool moved_y = StorePosition(mouse.y, kScreenHeight / 2);
      if (moved_x || moved_y) MouseNoteChanged(mouse);
      mouse.show_counter.store(-1);
      mouse.unseen_presses.store(0);
      ax = kResetAnswer;
      bx = kButtonCount;
      break;
    }
    case 1: {  // show: the counter rises to 0 at most, where the pointer is visible
      int16_t counter = mouse.show_counter.load();
      while (counter < 0 && !mouse.show_counter.compare_exchange_weak(counter, counter + 1)) {
      }
      if (counter == -1) MarkPresentationChanged();  // it shows now
      break;
    }
    case 2: {  // hide: every hide needs its own show
      int16_t counter = mouse.show_counter.load();
      while (counter > INT16_MIN &&
             !mouse.show_counter.compare_exchange_weak(counter, counter - 1)) {
      }
      if (counter == 0) MarkPresentationChanged();  // it was shown
      break;
    }
    case 3:  // status
      bx = (mouse.buttons.load() | mouse.unseen_presses.exchange(0)) & 3;
      cx = static_cast<uint16_t>(mouse.x.load());
      dx = static_cast<uint16_t>(mouse.y.load());
      break;
    case 4:  // set position
      MouseMoveTo(mouse, Signed(cx), Signed(dx));
      break;
    case 7:  // horizontal limits
      if (SetLimits(mouse.min_x, mouse.max_x, mouse.x, cx, dx)) MouseNoteChanged(mouse);
      break;
    case 8:  // vertical limits
      if (SetLimits(mouse.min_y, mouse.max_y, mouse.y, cx, dx)) MouseNoteChanged(mouse);
      break;
    default:
      break;
  }
}

void MouseSetButtons(MouseState& mouse, uint16_t buttons) {
  const uint16_t before = mouse.buttons.exchange(buttons);
  const uint16_t pressed = static_cast<uint16_t>(buttons & ~before);
  if (pressed != 0) mouse.unseen_presses.fetch_or(pressed);
  if (buttons != before) MouseNoteChanged(mouse);
}

void MouseMoveTo(MouseState& mouse, int x, int y) {
  const bool moved_x = StorePosition(mouse.x, Within(x, mouse.min_x.load(), mouse.max_x.load()));
  const bool moved_y = StorePosition(mouse.y, Within(y, mouse.min_y.load(), mouse.max_y.load()));
  if (moved_x || moved_y) MouseNoteChanged(mouse);
}

void MouseNoteChanged(MouseState& mouse) {
  mouse.changes.fetch_add(1, std::memory_order_seq_cst);
  if (mouse.watchers.load(std::memory_order_seq_cst) != 0) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&mouse.changes), FUTEX_WAKE, INT32_MAX, nullptr,
            nullptr, 0);
  }
}

MouseChangeWatcher::MouseChangeWatcher() : CountWatcher(Pc().mouse.changes, &Pc().mouse.watchers) {}

}  // namespace platform
