/*
 * Copies what GLib knows of the installed applications into plain DesktopApp records, and uses
 * GLib to split an Exec line and to search the PATH. Strings GLib keeps are copied by Text, those
 * it hands over are copied and freed by TakeText, so callers never hold GLib memory.
 */
#include "tools/desktop_apps.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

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

}  // namespace

std::vector<DesktopApp> ReadDesktopApps() {
  std::vector<DesktopApp> apps;
  GList* all = g_app_info_get_all();
  for (GList* item = all; item != nullptr; item = item->next) {
    auto* info = static_cast<GAppInfo*>(item->data);
    // GAppInfo is an interface; the keys read below exist only for its desktop-file kind.
    if (!G_IS_DESKTOP_APP_INFO(info)) continue;
    auto* desktop = G_DESKTOP_APP_INFO(info);
    if (g_desktop_app_info_get_is_hidden(desktop)) continue;
    DesktopApp app;
    app.id = Text(g_app_info_get_id(info));
    app.file = Text(g_desktop_app_info_get_filename(desktop));
    app.name = Text(g_app_info_get_name(info));
    app.icon = TakeText(g_desktop_app_info_get_string(desktop, G_KEY_FILE_DESKTOP_KEY_ICON));
    app.exec = Text(g_app_info_get_commandline(info));
    app.path = TakeText(g_desktop_app_info_get_string(desktop, G_KEY_FILE_DESKTOP_KEY_PATH));
    app.categories = Text(g_desktop_app_info_get_categories(desktop));
    app.terminal = g_desktop_app_info_get_boolean(desktop, G_KEY_FILE_DESKTOP_KEY_TERMINAL) != 0;
    // Recorded and not filtered, so that ImportableEntries can report the application as skipped.
    app.shown = g_app_info_should_show(info) != 0;
    apps.push_back(std::move(app));
  }
  // The list and a reference to each item belong to the caller; both are released once the records
  // hold their own copies.
  g_list_free_full(all, g_object_unref);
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
