// The setup screen (F3 on the main menu): the company name, the four passwords, the saver delay,
// the launch flags, the daily alarm, the spare flag and the key bar. F9 prints a document, F8
// opens the DOS shell, F10 saves, Esc leaves without saving.
#pragma once

#include <string>
#include <string_view>

#include "launchr/data/settings_file.h"

namespace launchr {

inline constexpr const char* kSetupScreenFile = "setup.scr";
inline constexpr int kSetupFields = 13;
inline constexpr int kAlarmTimeField = 10;

void SetupScreen();

// Field `field` (1 to 13) of the form as the record holds it, trailing blanks removed.
std::string SetupFieldText(const SettingsRecord& record, int field);
// Stores a field's value in the record, blank-padded or cut to the width the record gives it.
void StoreSetupField(SettingsRecord& record, int field, std::string_view value);

// The alarm time as typed: blank passes (no alarm time); otherwise characters 1-2 are the hour
// and 3-4 the minute, each read as the number at its start, and it passes for hours 1 to 12 and
// minutes 0 to 59.
bool AlarmTimePasses(std::string_view value);

}  // namespace launchr
