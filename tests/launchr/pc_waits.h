// Waits of LAUNCHR's tests on what the private PC can tell: keys typed as soon as the ring has
// been emptied, and the moment a program has asked the mouse driver how the buttons stand.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/bios/keyboard.h"
#include "platform/core/pc.h"
#include "platform/testing/test_pc.h"
#include "platform/testing/test_waits.h"

namespace launchr_test {

inline constexpr uint16_t kLeftButton = 1;
inline constexpr uint16_t kRightButton = 2;

// Types the key whenever the ring is empty until `done` holds, so that every wait for a key on
// the way (a notice, the main menu) ends as soon as it begins. One key waits at a time.
inline void TypeUntil(const std::function<bool()>& done, uint8_t character, uint8_t scan) {
  while (!done()) {
    if (platform::KeyboardWaiting() == 0) platform::TestPushKey(character, scan);
    platform::TestWaitFor([&] { return done() || platform::KeyboardWaiting() == 0; });
  }
}

// Waits until a program has asked the mouse driver how the buttons stand, or `ended` holds. The
// driver tells its next status call of a press it has not told of yet; the press noted here is of
// `buttons`, which are held already (so the program learns nothing new) or which the program
// ignores where it is (the right button on the main menu, and on a form).
inline bool MouseStatusAsked(
    uint16_t buttons, const std::function<bool()>& ended = [] { return false; }) {
  std::atomic<uint16_t>& unseen = platform::Pc().mouse.unseen_presses;
  unseen.fetch_or(buttons);
  return platform::TestWaitFor([&] { return (unseen.load() & buttons) == 0 || ended(); });
}

}  // namespace launchr_test
