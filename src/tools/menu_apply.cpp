/*
 * Works out, in memory, what the stored menu file, help and settings become when the menu tree is
 * made what a parsed text says. PlanApply first settles a record number for each menu, then turns
 * sub-menu ids into these numbers and fills in passwords, and only then encodes records, because
 * the encoded bytes contain all of these. Each menu is compared with its stored version, and what
 * differs goes into the ApplyPlan as new bytes, change flags and report lines. Stored menus the
 * text leaves out are freed after that, and the settings passwords come last.
 */
#include "tools/menu_apply.h"

#include <algorithm>
#include <map>
#include <set>

#include "launchr/base/fixed_text.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_tree.h"
#include "launchr/data/settings_file.h"

namespace lnrmenu {

namespace {

using launchr::MenuEntry;
using launchr::MenuRecord;

// The place a menu is opened from: a record number and an entry number, both counted from 1.
// RecordBytes writes 0 and 0 for a menu nothing links to.
struct Link {
  int menu{0};
  int entry{0};
};

// The entry that opens each menu: the first sub-menu entry linking to it.
std::map<int, Link> ParentLinks(const MenuText& text) {
  std::map<int, Link> parents;
  for (const TextMenu& menu : text.menus) {
    for (size_t i = 0; i < menu.entries.size(); ++i) {
      const TextEntry& entry = menu.entries[i];
      // emplace keeps a link that is already there: if entries 3 and 7 of a menu both open menu 5,
      // its parent is entry 3. Across menus, the order of the text decides, not the record
      // numbers.
      if (entry.kind == launchr::kEntrySubMenu && entry.submenu >= 1)
        parents.emplace(entry.submenu, Link{menu.record, static_cast<int>(i) + 1});
    }
  }
  return parents;
}

// Records count from 1, so record 3 starts after two whole records. One past the end of the file
// reads as blank, and a last record that is cut short is decoded from the bytes it has.
MenuRecord StoredRecord(const std::string& bytes, int n) {
  const size_t offset = static_cast<size_t>(n - 1) * launchr::kMenuRecordBytes;
  if (offset >= bytes.size()) return launchr::BlankMenuRecord();
  return launchr::DecodeMenuRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + offset,
                                   std::min(launchr::kMenuRecordBytes, bytes.size() - offset));
}

MenuEntry EntryOfText(const TextEntry& text) {
  MenuEntry entry = launchr::BlankMenuEntry();
  launchr::PutFixedText(entry.Description, sizeof entry.Description, text.description);
  entry.Drive = text.drive;
  launchr::PutFixedText(entry.Directory, sizeof entry.Directory, text.directory);
  launchr::PutFixedText(entry.Command, sizeof entry.Command, text.command);
  entry.Kind = text.kind;
  entry.SubMenu = static_cast<int16_t>(text.submenu);
  // An explicit has_help wins; without one, the flag follows from whether there are help lines.
  entry.HasHelp =
      text.has_help.value_or(!text.help.empty()) ? launchr::kFlagSet : launchr::kFlagClear;
  // A password that is not set is encoded as blank, so KeepStoredPasswords has to run before the
  // wanted menus are encoded, or stored passwords would be lost.
  launchr::PutFixedText(entry.Password, sizeof entry.Password, text.password.value_or(""));
  launchr::PutFixedText(entry.Reserved, sizeof entry.Reserved, text.reserved);
  return entry;
}

// The record a menu's text gives, over the stored record (whose entry 101 stays).
std::string RecordBytes(const TextMenu& menu, const std::map<int, Link>& parents,
                        const std::string& stored) {
  // Starting from the stored record carries over what the text has no place for. PlanApply encodes
  // both the old and the new text over the same stored record, so such data never shows up as a
  // difference.
  MenuRecord record = StoredRecord(stored, menu.record);
  launchr::PutFixedText(record.Title, sizeof record.Title, menu.title);
  const auto parent = parents.find(menu.record);
  record.ParentMenu = static_cast<int16_t>(parent != parents.end() ? parent->second.menu : 0);
  record.ParentEntry = static_cast<int16_t>(parent != parents.end() ? parent->second.entry : 0);
  // All upkeep entries are written, so those past the end of the menu's list become blank and a
  // shortened menu leaves no old entries behind.
  for (int i = 1; i <= launchr::kUpkeepEntries; ++i) {
    launchr::EntryOf(record, i) = static_cast<size_t>(i) <= menu.entries.size()
                                      ? EntryOfText(menu.entries[static_cast<size_t>(i - 1)])
                                      : launchr::BlankMenuEntry();
  }
  std::string bytes(launchr::kMenuRecordBytes, ' ');
  launchr::EncodeMenuRecord(record, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

// The sub-menu number, help and reserved text are left out, so an entry whose help alone was
// edited still finds its stored password.
bool SameFields(const TextEntry& a, const TextEntry& b) {
  return a.kind == b.kind && a.description == b.description && a.drive == b.drive &&
         a.directory == b.directory && a.command == b.command;
}

// Entries without a password take the stored one of the entry they match.
void KeepStoredPasswords(TextMenu& menu, const TextMenu* stored) {
  // Matching takes two passes: first by equal fields, wherever the entry has moved to, then by
  // position for entries that were edited. `used` lets each stored entry hand out its password
  // only once, so of two identical entries each gets its own.
  std::vector<bool> used(stored != nullptr ? stored->entries.size() : 0, false);
  std::vector<TextEntry*> unmatched;
  for (TextEntry& entry : menu.entries) {
    // This tests whether a password was given, not whether it has text: an empty one given on
    // purpose stays empty and so clears the stored one.
    if (entry.password) continue;
    entry.password = "";
    bool found = false;
    for (size_t k = 0; stored != nullptr && k < stored->entries.size() && !found; ++k) {
      if (!used[k] && SameFields(entry, stored->entries[k])) {
        used[k] = true;
        entry.password = stored->entries[k].password;
        found = true;
      }
    }
    if (!found) unmatched.push_back(&entry);
  }
  // Runs only after all exact matches are made, so an edited entry cannot take the password of one
  // that merely moved. With A and B stored and A and an edited B given, A matches in the first
  // pass and the edited B gets B's password here, provided its kind is the same.
  for (TextEntry* entry : unmatched) {
    const auto k = static_cast<size_t>(entry - menu.entries.data());
    if (stored != nullptr && k < stored->entries.size() && !used[k] &&
        stored->entries[k].kind == entry->kind) {
      used[k] = true;
      entry->password = stored->entries[k].password;
    }
  }
}

std::string Describe(const TextMenu& menu) {
  return "menu " + std::to_string(menu.record) + " \"" + menu.title + "\"";
}

// "entries 2, 5; help of entry 5" for what differs between two versions of a menu.
std::string Differences(const TextMenu& before, const TextMenu& after) {
  std::vector<std::string> parts;
  if (before.title != after.title) parts.push_back("title");
  std::string entries, help;
  const size_t count = std::max(before.entries.size(), after.entries.size());
  for (size_t i = 0; i < count; ++i) {
    // Stands in for entries past the end of the shorter list, so a blank entry added at the end is
    // no difference.
    const TextEntry blank;
    const TextEntry& a = i < before.entries.size() ? before.entries[i] : blank;
    const TextEntry& b = i < after.entries.size() ? after.entries[i] : blank;
    const std::string n = std::to_string(i + 1);
    // Comparing encoded entries also catches changed passwords and sub-menu numbers, and ignores
    // what the fixed fields cannot hold.
    if (launchr::EncodeMenuEntry(EntryOfText(a)) != launchr::EncodeMenuEntry(EntryOfText(b)))
      entries += (entries.empty() ? "" : ", ") + n;
    if (a.help != b.help) help += (help.empty() ? "" : ", ") + n;
  }
  auto numbers = [](const std::string& list) {
    return list.find(',') == std::string::npos ? "entry " + list : "entries " + list;
  };
  if (!entries.empty()) parts.push_back(numbers(entries));
  if (!help.empty()) parts.push_back("help of " + numbers(help));
  // The record differs although title, entries and help agree: its parent numbers have changed,
  // for instance because another entry opens the menu now.
  if (parts.empty()) parts.push_back("links");
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
  return out;
}

bool PlanPasswords(const TextPasswords& given, const std::string& stored, ApplyPlan& plan) {
  // With no password given, the settings stay out of the plan and out of the report.
  if (!given.run && !given.exit && !given.shell && !given.maintenance) return true;
  // Without stored settings the defaults are the base, so the plan then holds a complete record
  // and counts as changed.
  launchr::SettingsRecord settings =
      stored.empty() ? launchr::DefaultSettingsRecord()
                     : launchr::DecodeSettingsRecord(
                           reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
  auto put = [](char(&field)[8], const std::optional<std::string>& value) {
    // A password that was not given leaves the field as it was stored.
    if (value) launchr::PutFixedText(field, sizeof field, *value);
  };
  put(settings.RunPassword, given.run);
  put(settings.ExitPassword, given.exit);
  put(settings.ShellPassword, given.shell);
  put(settings.MaintenancePassword, given.maintenance);
  const launchr::SettingsBytes bytes = launchr::EncodeSettingsRecord(settings);
  std::string settings_bytes(bytes.begin(), bytes.end());
  // Bytes past the record (none in a file LAUNCHR wrote) stay.
  if (stored.size() > settings_bytes.size()) settings_bytes += stored.substr(settings_bytes.size());
  plan.settings_changed = settings_bytes != stored;
  plan.settings_bytes = settings_bytes;
  plan.report.push_back(plan.settings_changed ? "passwords: changed" : "passwords: unchanged");
  return true;
}

}  // namespace

bool PlanApply(const MenuText& given, const std::string& stored_menu, const HelpImage& help,
               const std::string& stored_settings, ApplyPlan& plan, std::string& error) {
  // The plan is cleared before the stored bytes are copied in, so the arguments must not refer to
  // parts of the same plan.
  plan = ApplyPlan{};
  plan.menu_bytes = stored_menu;
  plan.help = help;
  const MenuText old = ReadMenuText(stored_menu, help);
  std::map<int, const TextMenu*> old_by_record;
  for (const TextMenu& menu : old.menus) old_by_record[menu.record] = &menu;

  // Records for the menus that have none: not given in the file and, where there is a choice,
  // not holding a live menu, so that a record a workstation may still show is not reused.
  MenuText wanted = given;
  // Numbers given in the text are all collected before any is handed out, since a menu further
  // down may claim one.
  std::set<int> taken;
  for (const TextMenu& menu : wanted.menus) {
    if (menu.record != 0) taken.insert(menu.record);
  }
  std::set<int> live;  // records holding a menu now (a title that is not blank)
  for (int n = 1; n <= launchr::kMaxMenuRecords; ++n) {
    if (static_cast<size_t>(n - 1) * launchr::kMenuRecordBytes >= stored_menu.size()) break;
    if (!launchr::IsBlankText(
            launchr::RawFixedText(StoredRecord(stored_menu, n).Title, launchr::kMenuTitleWidth)))
      live.insert(n);
  }
  std::map<std::string, int> record_of_id;
  for (TextMenu& menu : wanted.menus) {
    if (menu.record == 0) {
      // The first pass avoids live records, the second takes any that is not taken. With 1 and 2
      // taken and 3 live, a new menu gets 4, and 3 only when nothing else is free. Record 1 is
      // never handed out.
      for (int pass = 0; pass < 2 && menu.record == 0; ++pass) {
        for (int n = 2; n <= launchr::kMaxMenuRecords && menu.record == 0; ++n) {
          if (taken.count(n) == 0 && (pass == 1 || live.count(n) == 0)) menu.record = n;
        }
      }
      if (menu.record == 0) {
        error = std::to_string(menu.line) + ": no free record is left for the menu \"" +
                menu.title + "\"";
        return false;
      }
      taken.insert(menu.record);
    }
    if (!menu.id.empty()) record_of_id[menu.id] = menu.record;
  }
  // Needs the finished id map, because an entry may name a menu that comes later in the text.
  for (TextMenu& menu : wanted.menus) {
    for (TextEntry& entry : menu.entries) {
      if (!entry.submenu_id.empty()) entry.submenu = record_of_id[entry.submenu_id];
    }
    const auto stored = old_by_record.find(menu.record);
    KeepStoredPasswords(menu, stored != old_by_record.end() ? stored->second : nullptr);
  }

  const std::map<int, Link> new_parents = ParentLinks(wanted);
  const std::map<int, Link> old_parents = ParentLinks(old);
  // Writes record n, lengthening the file first if it is too short. With two records stored,
  // writing record 5 adds blank records 3 and 4 before it.
  auto put_record = [&](int n, const std::string& bytes) {
    const size_t offset = static_cast<size_t>(n - 1) * launchr::kMenuRecordBytes;
    if (plan.menu_bytes.size() < offset + bytes.size()) {
      // Records between the end of the file and this one read as blank records.
      std::string blank(launchr::kMenuRecordBytes, ' ');
      launchr::EncodeMenuRecord(launchr::BlankMenuRecord(),
                                reinterpret_cast<uint8_t*>(blank.data()));
      // Rounds up to whole records, so that a last record cut short is filled with spaces and the
      // blank ones after it start on a record boundary.
      const size_t whole =
          (plan.menu_bytes.size() + launchr::kMenuRecordBytes - 1) / launchr::kMenuRecordBytes;
      plan.menu_bytes.resize(whole * launchr::kMenuRecordBytes, ' ');
      while (plan.menu_bytes.size() < offset) plan.menu_bytes += blank;
      plan.menu_bytes.resize(offset + bytes.size(), ' ');
    }
    plan.menu_bytes.replace(offset, bytes.size(), bytes);
    plan.menu_changed = true;
  };
  auto replace_help = [&](int m, int e, const std::vector<std::string>& lines) {
    if (plan.help.Replace(m, e, lines)) plan.help_changed = true;
  };

  // Sorted by record, so the report does not depend on the order of the menus in the text.
  std::vector<TextMenu> ordered = wanted.menus;
  std::sort(ordered.begin(), ordered.end(),
            [](const TextMenu& a, const TextMenu& b) { return a.record < b.record; });
  for (const TextMenu& menu : ordered) {
    const auto found = old_by_record.find(menu.record);
    const TextMenu* before = found != old_by_record.end() ? found->second : nullptr;
    const std::string bytes = RecordBytes(menu, new_parents, stored_menu);
    if (before == nullptr) {
      put_record(menu.record, bytes);
      // Lines a record freed earlier left under its number are not this menu's.
      for (int e : plan.help.EntriesOf(menu.record)) replace_help(menu.record, e, {});
      for (size_t i = 0; i < menu.entries.size(); ++i)
        replace_help(menu.record, static_cast<int>(i) + 1, menu.entries[i].help);
      plan.report.push_back(Describe(menu) + ": new");
      continue;
    }
    const size_t count = std::max(before->entries.size(), menu.entries.size());
    // Help is kept outside the record bytes and needs its own comparison. A menu where only help
    // lines differ leaves its record untouched but is still reported.
    bool help_differs = false;
    for (size_t i = 0; i < count; ++i) {
      static const std::vector<std::string> none;
      const auto& a = i < before->entries.size() ? before->entries[i].help : none;
      const auto& b = i < menu.entries.size() ? menu.entries[i].help : none;
      if (a != b) {
        replace_help(menu.record, static_cast<int>(i) + 1, b);
        help_differs = true;
      }
    }
    // The old side is encoded again from its text instead of being taken raw from the file, so
    // stored bytes that merely encode differently do not make a menu count as changed.
    if (bytes != RecordBytes(*before, old_parents, stored_menu)) {
      put_record(menu.record, bytes);
    } else if (!help_differs) {
      plan.report.push_back(Describe(menu) + ": unchanged");
      continue;
    }
    plan.report.push_back(Describe(menu) + ": " + Differences(*before, menu));
  }
  // Menus of the stored tree left out are freed: a blank head, as the tree upkeep frees them.
  for (const TextMenu& menu : old.menus) {
    // `taken` now also holds the numbers handed out above, so a record reused for a new menu is
    // not blanked again here.
    if (taken.count(menu.record) != 0) continue;
    const size_t offset = static_cast<size_t>(menu.record - 1) * launchr::kMenuRecordBytes;
    // Only the head is overwritten; the entries behind it stay in the file. The help lines are
    // removed below, so that they do not turn up under a later menu with this number.
    plan.menu_bytes.replace(offset,
                            std::min(launchr::kMenuHeadBytes, plan.menu_bytes.size() - offset),
                            std::string(launchr::kMenuHeadBytes, ' '));
    plan.menu_changed = true;
    for (int e : plan.help.EntriesOf(menu.record)) replace_help(menu.record, e, {});
    plan.report.push_back(Describe(menu) + ": removed");
  }
  return PlanPasswords(wanted.passwords, stored_settings, plan);
}

}  // namespace lnrmenu
