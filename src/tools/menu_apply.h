// Applying a menu tree's text to the menu, help and settings files: what the files become, worked
// out whole in memory from the files as they are, so that each can be written whole and renamed
// into place. Records that do not change keep their bytes exactly.
#pragma once

#include <string>
#include <vector>

#include "tools/menu_text.h"

namespace lnrmenu {

struct ApplyPlan {
  std::string menu_bytes;  // the whole new menu file
  bool menu_changed{false};
  HelpImage help;  // the whole new help file
  bool help_changed{false};
  std::string settings_bytes;  // the whole new settings file
  bool settings_changed{false};
  std::vector<std::string> report;  // what changes, a line a menu, as --dry-run prints it
};

// Plans putting `wanted` (parsed and checked) over the files' bytes. Menus without a record
// number take free records (one no menu of the file is on, the lowest first); menus of the
// stored tree that `wanted` leaves out are freed, their entries' help lines with them. An entry
// without a password keeps the password of the stored entry it matches (same menu, same fields;
// else the same position with the same kind). False with a reason when no record is left.
bool PlanApply(const MenuText& wanted, const std::string& stored_menu, const HelpImage& help,
               const std::string& stored_settings, ApplyPlan& plan, std::string& error);

}  // namespace lnrmenu
