#include "tools/desktop_apps.h"

#include <glib.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace lnrmenu {
namespace {

// A std::string must not be built from a null pointer, so null becomes "".
std::string Text(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

// A string GLib hands over for the caller to free.
std::string TakeText(char* text) {
  std::string out = Text(text);
  g_free(text);
  return out;
}

// The XDG data directories, the user's first (XDG_DATA_HOME, then XDG_DATA_DIRS).
std::vector<std::string> DataDirectories() {
  std::vector<std::string> dirs;
  const char* home = std::getenv("HOME");
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] != '\0') {
    dirs.emplace_back(data_home);
  } else if (home != nullptr && home[0] != '\0') {
    dirs.push_back(std::string(home) + "/.local/share");
  }
  const char* data_dirs = std::getenv("XDG_DATA_DIRS");
  const std::string list =
      data_dirs != nullptr && data_dirs[0] != '\0' ? data_dirs : "/usr/local/share:/usr/share";
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(':', start), list.size());
    if (end > start) dirs.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

std::string Entry(GKeyFile* keys, const char* key) {
  return TakeText(g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
}

bool Flag(GKeyFile* keys, const char* key) {
  return g_key_file_get_boolean(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr) != 0;
}

// Whether the desktops a list names (OnlyShowIn, NotShowIn) include the one the user runs.
bool NamesCurrentDesktop(GKeyFile* keys, const char* key) {
  const std::string desktops = ";" + Entry(keys, key);
  const char* current = std::getenv("XDG_CURRENT_DESKTOP");
  const std::string now = current != nullptr ? current : "";
  for (size_t start = 0; start <= now.size();) {
    const size_t end = std::min(now.find(':', start), now.size());
    if (end > start &&
        desktops.find(";" + now.substr(start, end - start) + ";") != std::string::npos)
      return true;
    start = end + 1;
  }
  return false;
}

// The application a desktop entry describes, read as GLib reads desktop entries: none when it is no
// application, is hidden, or its TryExec program is missing. (GLib's own desktop-entry reading
// walks every data directory to name the entry, and follows links round a loop there for ever.)
std::optional<DesktopApp> ReadDesktopFile(const std::string& path, const std::string& id) {
  GKeyFile* keys = g_key_file_new();
  std::optional<DesktopApp> app;
  if (g_key_file_load_from_file(keys, path.c_str(), G_KEY_FILE_NONE, nullptr) &&
      Entry(keys, G_KEY_FILE_DESKTOP_KEY_TYPE) == G_KEY_FILE_DESKTOP_TYPE_APPLICATION &&
      !Flag(keys, G_KEY_FILE_DESKTOP_KEY_HIDDEN)) {
    const std::string try_exec = Entry(keys, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC);
    if (try_exec.empty() || !FindHostProgram(try_exec).empty()) {
      app.emplace();
      app->id = id;
      app->file = path;
      app->name = TakeText(g_key_file_get_locale_string(
          keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr));
      app->icon = Entry(keys, G_KEY_FILE_DESKTOP_KEY_ICON);
      app->exec = Entry(keys, G_KEY_FILE_DESKTOP_KEY_EXEC);
      app->path = Entry(keys, G_KEY_FILE_DESKTOP_KEY_PATH);
      app->categories = Entry(keys, G_KEY_FILE_DESKTOP_KEY_CATEGORIES);
      app->terminal = Flag(keys, G_KEY_FILE_DESKTOP_KEY_TERMINAL);
      const bool only = g_key_file_has_key(keys, G_KEY_FILE_DESKTOP_GROUP,
                                           G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN, nullptr) != 0;
      app->shown = !Flag(keys, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY) &&
                   (!only || NamesCurrentDesktop(keys, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN)) &&
                   !NamesCurrentDesktop(keys, G_KEY_FILE_DESKTOP_KEY_NOT_SHOW_IN);
    }
  }
  g_key_file_unref(keys);
  return app;
}

}  // namespace

std::vector<DesktopApp> ReadDesktopApps() {
  std::vector<DesktopApp> apps;
  std::set<std::string> ids;  // the first data directory that has an id wins, as in GLib
  std::set<std::pair<dev_t, ino_t>> visited;
  for (const std::string& data_dir : DataDirectories()) {
    const std::string root = data_dir + "/applications";
    // Folders to read, each with the prefix its entries' ids take ("sub-" for sub/), nearest
    // first, so that a folder reached by two ways takes the shorter one's name.
    std::deque<std::pair<std::string, std::string>> folders{{root, ""}};
    while (!folders.empty()) {
      const auto [folder, prefix] = folders.front();
      folders.pop_front();
      // A folder reached again (through a link, or a link back up) is read once only.
      struct stat st {};
      if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
      if (!visited.insert({st.st_dev, st.st_ino}).second) continue;
      DIR* dir = opendir(folder.c_str());
      if (dir == nullptr) continue;
      std::vector<std::string> names;
      while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
      std::sort(names.begin(), names.end());
      for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat entry_st {};
        if (stat(path.c_str(), &entry_st) != 0) continue;
        if (S_ISDIR(entry_st.st_mode)) {
          folders.emplace_back(path, prefix + name + "-");
          continue;
        }
        if (!S_ISREG(entry_st.st_mode) || !name.ends_with(".desktop")) continue;
        const std::string id = prefix + name;
        if (!ids.insert(id).second) continue;
        if (std::optional<DesktopApp> app = ReadDesktopFile(path, id)) apps.push_back(*app);
      }
    }
  }
  return apps;
}

bool SplitExec(const std::string& exec, std::vector<std::string>& words) {
  words.clear();
  int count = 0;
  char** argv = nullptr;
  // On failure GLib sets no argv, so there is nothing to free and `words` stays empty.
  if (!g_shell_parse_argv(exec.c_str(), &count, &argv, nullptr)) return false;
  for (int i = 0; i < count; ++i) words.emplace_back(argv[i]);
  g_strfreev(argv);
  return !words.empty();
}

std::string FindHostProgram(const std::string& word) {
  if (word.empty()) return "";
  return TakeText(g_find_program_in_path(word.c_str()));
}

}  // namespace lnrmenu
