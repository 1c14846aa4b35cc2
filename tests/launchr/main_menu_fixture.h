// A private PC ready for the main menu (ResetLaunchr leaves no click pending): default settings, no
// mouse driver, graphics mode and the menu file open (record 1 only, as a new file has it).
#pragma once

#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/launchr_fixture.h"
#include "launchr/shell/menu_wait.h"
#include "launchr/shell/mouse.h"
#include "platform/bios/vga.h"

namespace launchr_test {

class MainMenuFixture : public LaunchrTest {
 protected:
  void SetUp() override {
    LaunchrTest::SetUp();
    launchr::Settings = launchr::DefaultSettingsRecord();
    launchr::MouseAvailable = false;
    platform::SetVideoMode(platform::VideoMode::kGraphics);
    ASSERT_TRUE(launchr::OpenMenuFile());
  }
};

}  // namespace launchr_test
