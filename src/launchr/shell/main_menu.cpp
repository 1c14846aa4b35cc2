#include "launchr/shell/main_menu.h"

#include "launchr/shell/launch_batch.h"

namespace launchr {

int EnterMainMenu() {
  // The main screen replaces this body: it opens the display and the mouse, shows the menu of
  // CurrentMenu with CurrentEntry highlighted and runs the main loop. Until then LAUNCHR leaves at
  // once, as if the user had chosen EXIT TO DOS.
  return EndForGood();
}

}  // namespace launchr
