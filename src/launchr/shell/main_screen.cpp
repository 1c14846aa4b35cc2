#include "launchr/shell/main_screen.h"

#include "launchr/base/fixed_text.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/settings_file.h"
#include "launchr/graphics/drawing.h"
#include "launchr/shell/clock.h"
#include "launchr/shell/menu_display.h"
#include "launchr/shell/mouse.h"
#include "platform/bios/vga.h"

namespace launchr {

std::string NoticeLine1() {
  std::string line = "Workstation " + NodeNumber;
  line.resize(kNoticeWidth, ' ');
  return line;
}

void OpenMainScreen() {
  MouseAvailable = MousePresent() == 1;
  MouseReset();
  platform::SetVideoMode(platform::VideoMode::kGraphics);
  SetupPalette();
  LoadPicture("", kTopBanner, 1, 0);
  LoadPicture("", kBottomBanner, 1, 440);
  // The pointer moves over text rows 1-25 (pixels 0-632 across, 40-424 down); the position below
  // them is clamped to the bottom left cell.
  MouseLimits(1, 1, 25, 80);
  MouseSetPos(1, 480);
  MouseShow();
}

void DrawMainScreen() {
  MouseHide();
  const int back = SettingColour(Settings.BackColour);
  DrawLine(0, 40, 639, 439, back, kLineFilledBox);
  SetTextColour(SettingColour(Settings.TextColour), Transparent);
  SetTextCursor(24, 65);
  PrintText(NoticeLine1());
  SetTextCursor(25, 65);
  PrintText(kNoticeLine2);
  if (FlagSet(Settings.ShowKeyBar)) {
    for (const KeyBarButton& button : kKeyBar) {
      DrawButton(button.row, kKeyBarColumn, 0, SettingColour(Settings.KeyColour), button.caption);
    }
  }
  MouseShow();
  // Forgets the face and the date shown, so that this tick paints the calendar page and the clock.
  DrawClockPanels();
}

}  // namespace launchr
