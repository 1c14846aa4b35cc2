/*
 * Takes each application through a chain of tests in which every step uses what the one before
 * produced: Exec words, expanded arguments, host program, DOS location, command tail. The first
 * test that fails puts one reason in `skipped`, which is appended to and not cleared; an
 * application that passes them all becomes an entry, in input order.
 */
#include "tools/app_entries.h"

#include <set>

#include "tools/desktop_apps.h"

namespace lnrmenu {

std::vector<ImportedEntry> ImportableEntries(const std::vector<DesktopApp>& apps, DosView& view,
                                             std::vector<SkippedApp>& skipped) {
  const DosLocation installation{kInstallationDrive, kInstallationDir, ""};
  std::vector<ImportedEntry> entries;
  std::set<std::string> batch_names;
  for (const DesktopApp& app : apps) {
    auto skip = [&](const std::string& why) { skipped.push_back({app.id, why}); };
    if (!app.shown) {
      skip("not to be shown");
      continue;
    }
    if (app.id == kOwnDesktopId) {
      skip("the PC itself");
      continue;
    }
    if (MenuDescription(app.name).empty()) {
      skip("it has no name");
      continue;
    }
    std::vector<std::string> words;
    if (!SplitExec(app.exec, words)) {
      skip("its Exec line cannot be read");
      continue;
    }
    std::vector<std::string> args = ExpandFieldCodes(words, app);
    if (args.empty() || args[0].empty()) {
      skip("its Exec line names no program");
      continue;
    }
    const std::string program = FindHostProgram(args[0]);
    if (program.empty()) {
      skip("its program " + args[0] + " is not installed");
      continue;
    }
    DosLocation location;
    if (!view.Locate(program, location)) {
      skip("no drive of the PC reaches " + program);
      continue;
    }
    // Only the arguments may go into the tail; the program itself is carried by `location`.
    args.erase(args.begin());
    std::string tail;
    std::string why;
    if (!DosCommandTail(args, tail, why)) {
      skip(why);
      continue;
    }
    DosLocation work;
    if (!app.path.empty() && !view.LocateDirectory(app.path, work)) {
      skip("no drive of the PC reaches its working directory " + app.path);
      continue;
    }
    std::string batch_name;
    // The empty name forces a first attempt at 0; each name already taken in this call raises the
    // attempt by one.
    for (uint32_t attempt = 0; batch_name.empty() || batch_names.count(batch_name) != 0; ++attempt)
      batch_name = BatchFileName(app.id, attempt);
    ImportedEntry entry = MakeImportedEntry(app, location, tail, work, installation, batch_name);
    if (!entry.batch_name.empty()) {
      // A path of 20 characters and a tail of 979 make 20 + 1 + 979 = 1000 and pass; one more is
      // skipped.
      if (DosPath(location).size() + 1 + tail.size() > kMaxBatchLine) {
        skip("its command is longer than a batch line");
        continue;
      }
      // Reserved only now, so an entry without a batch file or one just skipped leaves its name
      // free.
      batch_names.insert(entry.batch_name);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace lnrmenu
