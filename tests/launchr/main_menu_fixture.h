// A private PC ready for the main menu (ResetLaunchr leaves no click pending): default settings, no
// mouse driver, graphics mode and the menu file open (record 1 only, as a new file has it).
#pragma once

#include <cstdint>
#include <thread>

#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/launchr_fixture.h"
#include "launchr/pc_waits.h"
#include "launchr/shell/menu_wait.h"
#include "launchr/shell/mouse.h"
#include "platform/bios/vga.h"

namespace launchr_test {

// The pixel in the middle of a text cell of the main screen.
inline int CellX(int column) {
  return (column - 1) * 8 + 4;
}
inline int CellY(int row) {
  return 40 + (row - 1) * 16 + 8;
}

class MainMenuFixture : public LaunchrTest {
 protected:
  void SetUp() override {
    LaunchrTest::SetUp();
    launchr::Settings = launchr::DefaultSettingsRecord();
    launchr::MouseAvailable = false;
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    ASSERT_TRUE(launchr::OpenMenuFile());
  }
  void TearDown() override {
    if (helper_.joinable()) helper_.join();
    LaunchrTest::TearDown();
  }
  // Once the menu has read the buttons held now (`held`: MouseStatusAsked), lets them go and types
  // the key, on the helper thread: what the menu does with the buttons is done by then, so a key
  // that ends the wait cannot come before it.
  void KeyOnceTheMouseIsRead(uint16_t held, uint8_t character, uint8_t scan) {
    helper_ = std::thread([=] {
      MouseStatusAsked(held);
      platform::TestSetMouse(CellX(40), CellY(25), 0);
      platform::TestPushKey(character, scan);
    });
  }
  std::thread helper_;
};

}  // namespace launchr_test
