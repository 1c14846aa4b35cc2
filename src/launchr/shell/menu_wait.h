// Waiting for a choice on the main menu: one pass after another, each taking a key (a key-bar
// click's PendingKey first) or else polling the mouse, the saver keys, the idle time and the clock,
// until an entry is chosen or the user asks to leave.
#pragma once

#include <string>

#include "launchr/base/key_names.h"         // ExtendedKey
#include "launchr/graphics/screen_saver.h"  // SaverKeysHeld

namespace launchr {

// What WaitForChoice answers when the user asks to leave (F10).
inline constexpr int kLeaveChoice = -999;

// The wait's state from one pass to the next; ResetLaunchr clears it.
struct MenuWaitRecord {
  // A key produced by a click on a function-key button, handled on the next pass as if typed.
  std::string PendingKey;
  // Whether each button was down at the previous poll, so that one press acts once.
  bool LeftButtonHeld{false};
  bool RightButtonHeld{false};
};
extern MenuWaitRecord MenuWait;

// Runs until the user chooses an entry (its number) or asks to leave (kLeaveChoice).
int WaitForChoice();

// What a left click on a text cell does (the first row of the table that matches wins).
enum class ClickKind { kNothing, kTimeScreen, kDateScreen, kKey, kChoose };
struct ClickAction {
  ClickKind kind{ClickKind::kNothing};
  std::string key;  // kKey: the key string it stands for
  int entry{0};     // kChoose: the entry of the clicked row
};
ClickAction ClickActionAt(int row, int column, bool show_key_bar, int first_visible);

}  // namespace launchr
