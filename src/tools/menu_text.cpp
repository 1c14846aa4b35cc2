/*
 * Builds the menu tree from the raw bytes of the menu and help files, prints it as TOML, and
 * replaces help lines inside the help image. ReadMenuText collects the help lines once, walks the
 * records from record 1 and has EntryText turn each stored entry into its text form; WriteMenuToml
 * then prints that model without going back to the files. Menus, entries and records are numbered
 * from 1, and entry positions link the menu file to the help file, so no step may renumber them.
 * Either file may end in a partial record, which is decoded from the bytes it has.
 */
#include "tools/menu_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "launchr/base/fixed_text.h"
#include "launchr/data/help_file.h"
#include "launchr/data/menu_tree.h"
#include "platform/core/cp437.h"
#include "tools/menu_import.h"

namespace lnrmenu {

namespace {

using launchr::MenuEntry;
using launchr::MenuRecord;

// The record stores both numbers as int16_t, so a larger one would not come back as the same
// number.
constexpr int kLargestHelpNumber = 32767;

// ---- the help file in memory ----

struct HelpKey {
  int menu{0};
  int entry{0};
};

// `p` must not lie past the end, or the unsigned subtraction wraps. The loops below keep to this
// by running only while `p` is less than the size.
launchr::HelpLine LineAt(const std::string& bytes, size_t p) {
  return launchr::DecodeHelpLine(reinterpret_cast<const uint8_t*>(bytes.data()) + p,
                                 std::min(launchr::kHelpLineBytes, bytes.size() - p));
}

HelpKey KeyAt(const std::string& bytes, size_t p) {
  const launchr::HelpLine line = LineAt(bytes, p);
  return {line.HelpMenu, line.HelpEntry};
}

// Menu 0 and entry 0 with empty text make the free record that Replace leaves in place of an
// unneeded line.
std::string HelpRecordBytes(int m, int e, const std::string& text) {
  launchr::HelpLine line;
  line.HelpMenu = static_cast<int16_t>(m);
  line.HelpEntry = static_cast<int16_t>(e);
  launchr::PutFixedText(line.HelpText, launchr::kHelpTextWidth, text);
  const launchr::HelpLineBytes bytes = launchr::EncodeHelpLine(line);
  return std::string(bytes.begin(), bytes.end());
}

// ---- code page 437 text as UTF-8 in the TOML file ----

// Control codes go as escapes, so that every byte comes back as it was.
std::string Quoted(const std::string& cp437) {
  std::string out = "\"";
  for (const char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out += platform::Cp437ToUtf8(byte);
    }
  }
  return out + "\"";
}

const char* KindName(char kind) {
  switch (kind) {
    case launchr::kEntryProgram:
      return "program";
    case launchr::kEntrySubMenu:
      return "submenu";
    case launchr::kEntryCommandList:
      return "commands";
    case launchr::kEntryUnused:
      return "unused";
    default:
      // Null tells WriteMenuToml to write the stored kind character itself, so an unknown kind is
      // not lost.
      return nullptr;
  }
}

const char* MarkName(ImportMark mark) {
  switch (mark) {
    case ImportMark::kGraphical:
      return "graphical";
    case ImportMark::kTerminal:
      return "terminal";
    case ImportMark::kCategory:
      return "category";
    case ImportMark::kMore:
      return "more";
    case ImportMark::kNone:
      break;
  }
  // Only kNone ends here. WriteMenuToml rules it out before calling, since a string must not be
  // built from a null pointer.
  return nullptr;
}

TextEntry EntryText(const MenuEntry& entry, const std::vector<std::string>& help) {
  TextEntry text;
  text.kind = entry.Kind;
  text.description = launchr::FixedText(entry.Description, sizeof entry.Description);
  text.drive = entry.Drive;
  text.directory = launchr::FixedText(entry.Directory, sizeof entry.Directory);
  text.command = launchr::FixedText(entry.Command, sizeof entry.Command);
  text.submenu = entry.SubMenu;
  text.password = launchr::FixedText(entry.Password, sizeof entry.Password);
  // Unlike the other fields this one keeps its trailing blanks, because WriteMenuToml compares it
  // with the full 30 bytes of ReservedWithMark.
  text.reserved = launchr::RawFixedText(entry.Reserved, sizeof entry.Reserved);
  for (const std::string& line : help) text.help.push_back(launchr::TrimTrailingBlanks(line));
  // The flag is recorded only when it disagrees with the lines: set without lines gives true,
  // clear with lines gives false, and in agreement `has_help` stays absent.
  const bool flag = launchr::FlagSet(entry.HasHelp);
  if (flag != !text.help.empty()) text.has_help = flag;
  return text;
}

// Comparing encoded bytes covers all the stored fields at once, so an entry with nothing but a
// password in it does not count as blank.
bool EntryIsBlank(const MenuEntry& entry) {
  return launchr::EncodeMenuEntry(entry) == launchr::EncodeMenuEntry(launchr::BlankMenuEntry());
}

}  // namespace

// ---- HelpImage ----

std::map<std::pair<int, int>, std::vector<std::string>> HelpImage::LinesByEntry() const {
  std::map<std::pair<int, int>, std::vector<std::string>> all;
  for (size_t p = 0; p < bytes_.size(); p += launchr::kHelpLineBytes) {
    const launchr::HelpLine line = LineAt(bytes_, p);
    // Free records have 0 for both numbers and are passed over here, as is a record with either
    // number below 1.
    if (line.HelpMenu < 1 || line.HelpEntry < 1) continue;
    std::vector<std::string>& lines = all[{line.HelpMenu, line.HelpEntry}];
    if (lines.size() < size_t{launchr::kMaxHelpLines})
      lines.push_back(launchr::RawFixedText(line.HelpText, launchr::kHelpTextWidth));
  }
  return all;
}

std::vector<int> HelpImage::EntriesOf(int m) const {
  // The set drops the repeats that an entry with several lines would give and puts the numbers in
  // ascending order.
  std::set<int> entries;
  for (size_t p = 0; p < bytes_.size(); p += launchr::kHelpLineBytes) {
    const HelpKey key = KeyAt(bytes_, p);
    if (key.menu == m && key.entry >= 1) entries.insert(key.entry);
  }
  return {entries.begin(), entries.end()};
}

bool HelpImage::Replace(int m, int e, const std::vector<std::string>& given) {
  // An entry number of at least 1 also keeps the pair (0, 0), which marks free records, from being
  // used as an owner.
  if (m < 1 || m > kLargestHelpNumber || e < 1 || e > kLargestHelpNumber) return false;
  // Lines after the last non-blank one are not stored.
  size_t n = 0;
  // Blank lines between others count, only those at the end go: "A", "", "B", "" gives n = 3.
  // Lines past kMaxHelpLines are ignored.
  for (size_t i = 0; i < given.size() && i < size_t{launchr::kMaxHelpLines}; ++i) {
    if (!launchr::IsBlankText(given[i])) n = i + 1;
  }
  size_t w = 0;
  bool changed = false;
  const std::string free_record = HelpRecordBytes(0, 0, "");
  // `w` counts the lines placed so far. With own records at places 2 and 5, a free one at 3 and
  // two new lines, the lines go to 2 and 3 and record 5 becomes free. Filling places in file order
  // matters because LinesByEntry reads the lines back in that order.
  for (size_t p = 0; p < bytes_.size(); p += launchr::kHelpLineBytes) {
    const HelpKey key = KeyAt(bytes_, p);
    const bool own = key.menu == m && key.entry == e;
    const bool free = key.menu == 0 && key.entry == 0;
    if (!own && !free) continue;
    // Once all lines are placed, free records stay untouched, but the pair's own must still be
    // visited to be freed.
    if (w == n && !own) continue;
    const std::string record = w == n ? free_record : HelpRecordBytes(m, e, given[w++]);
    // A partial last record is written whole.
    if (p + record.size() > bytes_.size()) {
      bytes_.resize(p + record.size(), ' ');
      changed = true;
    }
    // The comparison has to come before the replacement; afterwards the bytes would always be
    // equal.
    changed = changed || bytes_.compare(p, record.size(), record) != 0;
    bytes_.replace(p, record.size(), record);
  }
  // New records go after the last whole record (a partial one is completed with blanks first).
  if (w < n) {
    // Rounding up counts a partial record as a whole one, so two and a half become three. Without
    // the padding the new records would start off a record boundary and be misread.
    const size_t whole = (bytes_.size() + launchr::kHelpLineBytes - 1) / launchr::kHelpLineBytes;
    bytes_.resize(whole * launchr::kHelpLineBytes, ' ');
    while (w < n) bytes_ += HelpRecordBytes(m, e, given[w++]);
    changed = true;
  }
  return changed;
}

// ---- reading the tree ----

MenuText ReadMenuText(const std::string& menu_bytes, const HelpImage& help) {
  MenuText text;
  const auto record_count = static_cast<int>(std::min<size_t>(
      (menu_bytes.size() + launchr::kMenuRecordBytes - 1) / launchr::kMenuRecordBytes,
      launchr::kMaxMenuRecords));
  // `n` must lie between 1 and `record_count`, or the offset falls outside the file.
  auto record_of = [&](int n) {
    const size_t offset = static_cast<size_t>(n - 1) * launchr::kMenuRecordBytes;
    return launchr::DecodeMenuRecord(
        reinterpret_cast<const uint8_t*>(menu_bytes.data()) + offset,
        std::min(launchr::kMenuRecordBytes, menu_bytes.size() - offset));
  };
  if (record_count < 1) return text;
  const auto help_lines = help.LinesByEntry();  // one pass over the help file for the whole tree
  // Breadth first from the main menu: a record is taken once, the first link to it wins.
  std::vector<int> queue{1};
  std::set<int> taken{1};
  // The queue grows inside the loop, so it is walked by index; an iterator could be invalidated by
  // push_back.
  for (size_t q = 0; q < queue.size(); ++q) {
    const int n = queue[q];
    const MenuRecord record = record_of(n);
    TextMenu menu;
    menu.record = n;
    menu.title = launchr::FixedText(record.Title, sizeof record.Title);
    int last = 0;
    // Blank entries before the last used one are kept: with only 1 and 4 in use, four entries are
    // written, and entry 4 still finds its help lines under number 4.
    for (int i = 1; i <= launchr::kUpkeepEntries; ++i) {
      if (!EntryIsBlank(launchr::EntryOf(record, i))) last = i;
    }
    for (int i = 1; i <= last; ++i) {
      const MenuEntry& entry = launchr::EntryOf(record, i);
      const auto lines = help_lines.find({n, i});
      menu.entries.push_back(
          EntryText(entry, lines != help_lines.end() ? lines->second : std::vector<std::string>{}));
      const int s = entry.SubMenu;
      // The order of the tests matters: the range check must come before `record_of` reads the
      // record. Record 1 is in `taken` from the start, so a link back to the main menu cannot
      // cause a loop. A blank title marks a free record, which is not followed.
      if (entry.Kind == launchr::kEntrySubMenu && s >= 1 && s <= record_count &&
          taken.insert(s).second &&
          !launchr::IsBlankText(
              launchr::RawFixedText(record_of(s).Title, launchr::kMenuTitleWidth))) {
        queue.push_back(s);
      }
    }
    text.menus.push_back(std::move(menu));
  }
  return text;
}

// ---- writing TOML ----

std::string WriteMenuToml(const MenuText& text, bool with_passwords) {
  std::string out =
      "# LAUNCHR menus, written by lnrmenu export. Change them here and put them back with\n"
      "# \"lnrmenu apply FILE\"; \"man lnrmenu\" describes every key.\n";
  // `value` is written as it stands, so strings must already have gone through Quoted.
  auto line = [&](const std::string& indent, const char* key, const std::string& value) {
    out += indent + key + " = " + value + "\n";
  };
  if (with_passwords) {
    // ReadMenuText leaves these passwords absent; any not filled in before this call is written as
    // an empty string.
    const TextPasswords& p = text.passwords;
    out += "\n[passwords]\n";
    line("", "run", Quoted(p.run.value_or("")));
    line("", "exit", Quoted(p.exit.value_or("")));
    line("", "shell", Quoted(p.shell.value_or("")));
    line("", "maintenance", Quoted(p.maintenance.value_or("")));
  }
  for (const TextMenu& menu : text.menus) {
    out += "\n[[menu]]\n";
    line("", "record", std::to_string(menu.record));
    line("", "title", Quoted(menu.title));
    for (const TextEntry& entry : menu.entries) {
      const std::string in = "  ";
      out += "\n  [[menu.entry]]\n";
      // The kind is written for each entry, while fields at their default are left out, so a blank
      // entry still appears and holds its position.
      if (const char* name = KindName(entry.kind)) {
        line(in, "kind", Quoted(name));
      } else {
        line(in, "kind", Quoted(std::string(1, entry.kind)));
      }
      if (!entry.description.empty()) line(in, "description", Quoted(entry.description));
      if (entry.drive != ' ') line(in, "drive", Quoted(std::string(1, entry.drive)));
      if (!entry.directory.empty()) line(in, "directory", Quoted(entry.directory));
      if (!entry.command.empty()) line(in, "command", Quoted(entry.command));
      if (entry.submenu != 0) line(in, "submenu", std::to_string(entry.submenu));
      const ImportMark mark = MarkOfReserved(entry.reserved);
      // The short mark is used only when it rebuilds the same 30 bytes. A marked field with other
      // text after the code is written out in full instead, so that text survives.
      if (mark != ImportMark::kNone && entry.reserved == ReservedWithMark(mark)) {
        line(in, "mark", Quoted(MarkName(mark)));
      } else if (!launchr::IsBlankText(entry.reserved)) {
        line(in, "reserved", Quoted(entry.reserved));
      }
      if (with_passwords && entry.password && !entry.password->empty())
        line(in, "password", Quoted(*entry.password));
      if (entry.has_help) line(in, "has_help", *entry.has_help ? "true" : "false");
      if (!entry.help.empty()) {
        out += in + "help = [\n";
        // TOML allows line breaks and a comma after the last item in an array, so the last line
        // needs no special case.
        for (const std::string& help : entry.help) out += in + "  " + Quoted(help) + ",\n";
        out += in + "]\n";
      }
    }
  }
  return out;
}

}  // namespace lnrmenu
