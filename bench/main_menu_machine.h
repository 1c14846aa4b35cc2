// A private PC ready for the main screen: its C: holds the installation's pictures (when the build
// staged them) and a main menu of 24 entries.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "bench/bench_drive.h"
#include "launchr/base/fixed_text.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/settings_file.h"
#include "launchr/shell/startup.h"

namespace bench {

struct MainMenuMachine : BenchDrive {
  MainMenuMachine() {
    std::error_code ignored;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const std::filesystem::path install = exe.parent_path().parent_path() / "install-data/LAUNCHR";
    for (const char* name : {"TITLE1.VGA", "TITLE2.VGA", "number1.VGA", "number2.VGA"}) {
      std::filesystem::copy_file(install / name, dir / name, ignored);
    }
    launchr::ResetLaunchr();
    launchr::Settings = launchr::DefaultSettingsRecord();
    launchr::OpenMenuFile();
    launchr::MenuRecord main = launchr::NewMainMenuRecord();
    for (int i = 1; i <= 24; ++i) {
      launchr::MenuEntry& entry = launchr::EntryOf(main, i);
      launchr::PutFixedText(entry.Description, 40, "PROGRAM NUMBER " + std::to_string(i));
      entry.Kind = 'P';
    }
    launchr::WriteMenuRecord(1, main);
    launchr::CurrentMenu = 1;
    launchr::CurrentEntry = 1;
  }
  ~MainMenuMachine() { launchr::CloseMenuFile(); }
};

}  // namespace bench
