/*
 * Runs the form in which the entries of a menu are edited, with four fields laid over the current
 * entry's row in the list. LoadMenu reads a record into CurrentMenuRecord, MakeCurrent copies an
 * entry into the fields and Maint.Shadow, and StoreForm checks them and copies them back. Moving
 * to another entry, inserting and saving therefore begin with StoreForm and stop when it refuses.
 * Edits stay in memory until SaveMenuRecord writes the record. MenuMaintenance hands each key from
 * RunForm to ActOnKey until that returns true.
 */
#include "launchr/screens/menu_maintenance.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "launchr/base/fixed_text.h"
#include "launchr/base/hot_key_table.h"
#include "launchr/base/key_names.h"
#include "launchr/base/save_file.h"
#include "launchr/base/shared_state.h"
#include "launchr/data/menu_file.h"
#include "launchr/data/menu_tree.h"
#include "launchr/data/settings_file.h"
#include "launchr/forms/field_table.h"
#include "launchr/forms/form_dialog.h"
#include "launchr/forms/list_view.h"
#include "launchr/forms/message_box.h"
#include "launchr/forms/next_field.h"
#include "launchr/forms/run_form.h"
#include "launchr/forms/show_screen.h"
#include "launchr/forms/window_stack.h"
#include "launchr/graphics/primitives.h"
#include "launchr/graphics/program_palette.h"
#include "launchr/screens/dir_browser.h"
#include "launchr/screens/dir_tree.h"
#include "launchr/screens/help_editor.h"
#include "launchr/screens/maint_store.h"
#include "platform/dos/path.h"

namespace launchr {
namespace {

// The list: 14 rows on text rows 7 to 20, columns 2 to 79, yellow on light blue.
constexpr int kListRows = 14;
constexpr int kListRowOffset = 6;  // list row r is text row r + 6
constexpr int kListColumn = 2;
constexpr int kListWidth = 78;
constexpr int kTitleRow = 3;
constexpr int kTitleColumn = 11;
constexpr int kTitleWidth = 60;

// Form fields of "maint.scr" and of "OPTSETUP.SCR".
constexpr int kDescriptionField = 1;
constexpr int kDriveField = 2;
constexpr int kDirectoryField = 3;
constexpr int kCommandField = 4;
constexpr int kPasswordField = 1;
constexpr int kHasHelpField = 2;
constexpr int kButtons = 1;

constexpr const char* kCancelQuestion = " Are you sure you wish to cancel? ";
constexpr const char* kCutQuestion = " Are you sure you want to cut/delete this entry? ";
constexpr const char* kSubMenuBlank = " Cannot leave SUBMENU name blank ";
constexpr const char* kCommandListBlank = " Cannot leave COMMAND LIST desc blank ";
constexpr const char* kNameSubMenuFirst = " Must enter a SUBMENU name first ";
constexpr const char* kCommandListToSubMenu = " Change this COMMAND LIST to a SUB MENU? ";
constexpr const char* kProgramToSubMenu = " Change this program to a SUB MENU? ";
constexpr const char* kNotFound = " Invalid drive/path/filename ";
constexpr const char* kContinueQuestion = " Do you wish to continue? ";

// The parts of the current entry that have no field on the list form. MakeCurrent fills them,
// SubMenu and EntryOptions change them, and StoreForm writes them back with the fields. The
// defaults describe an unused entry.
struct ShadowRecord {
  char Kind{kEntryUnused};
  int16_t SubMenu{0};
  std::string Password;
  std::string HasHelp;
};

// The screen's state while it is open; ResetMenuMaintenance clears it.
struct MaintenanceRecord {
  int Menu{1};
  // Entry runs from 1 to kUpkeepEntries and Row from 1 to 14. FirstShown derives the top of the
  // list from both, so they must change together.
  int Entry{1};
  int Row{1};
  int Field{1};
  std::string FieldMask;
  ShadowRecord Shadow;
  // Where F2 returns to from a sub-menu; LoadMenu copies both links from each record it reads.
  int ParentMenuLink{0};
  int ParentEntryLink{0};
  // The last entry cut and its help lines. They outlast a change of menu unless the entry is a
  // sub-menu, which LoadMenu drops.
  MenuEntry Clipboard{};
  std::vector<std::string> ClipboardHelp;
  // The entry's description, for the title of the help editor F2 opens from the options screen.
  std::string OptionsTitle;
};
MaintenanceRecord Maint;

std::string& Value(int field) {
  return FieldValue[static_cast<size_t>(field)];
}
std::string TrimmedValue(int field) {
  return TrimTrailingBlanks(Value(field));
}

// MessageBox gives the answer back through its first argument, so the question is copied into a
// string it can overwrite. Anything but Y counts as no.
bool AnsweredYes(const char* question, const char* second = "") {
  std::string answer = question;
  MessageBox(answer, second, kMessageYesNo);
  return TrimTrailingBlanks(answer) == "Y";
}

void Notice(const char* text) {
  std::string message = text;
  MessageBox(message, "", kMessageNotice);
}

// Cuts or fills the text to exactly the width, so that printing it covers whatever a longer text
// left there.
std::string Padded(std::string_view text, size_t width) {
  std::string padded(text.substr(0, std::min(text.size(), width)));
  padded.resize(width, ' ');
  return padded;
}

// With entry 20 on row 14 the list starts at entry 7.
int FirstShown() {
  return Maint.Entry - Maint.Row + 1;
}

void ClearClipboard() {
  Maint.Clipboard = BlankMenuEntry();
  Maint.ClipboardHelp.clear();
}

// Centres the title in 60 columns: 20 characters get (60 - 20) / 2 = 20 blanks before them. The
// min keeps that count from going below zero for a longer title.
void DrawTitle() {
  const std::string title = FixedText(CurrentMenuRecord.Title, sizeof CurrentMenuRecord.Title);
  const std::string line =
      Padded(std::string((kTitleWidth - std::min<int>(kTitleWidth, title.size())) / 2, ' ') + title,
             kTitleWidth);
  SetTextColour(kBlack, kLightBlue);
  SetTextCursor(kTitleRow, kTitleColumn);
  PrintText(line);
}

// Prints from the record in memory, not from the fields, so text typed into the form shows here
// once StoreForm has put it in the record.
void DrawRow(int r) {
  SetTextColour(kYellow, kLightBlue);
  SetTextCursor(r + kListRowOffset, kListColumn);
  PrintText(MaintListRowText(FirstShown() + r - 1));
}

void DrawAllRows() {
  for (int r = 1; r <= kListRows; ++r) DrawRow(r);
}

// The four fields sit on the current entry's text row: characters 2 and 3 of their lines.
void MoveFieldsToRow() {
  char row[16]{};
  std::snprintf(row, sizeof row, "%2d", Maint.Row + kListRowOffset);
  for (int f = kDescriptionField; f <= kCommandField; ++f) {
    // Row 1 writes " 7" and row 14 writes "20" into the line. A line shorter than 3 characters is
    // filled first, so that both positions exist.
    std::string& line = FieldLine[static_cast<size_t>(f)];
    if (line.size() < 3) line.resize(3, ' ');
    line[1] = row[0];
    line[2] = row[1];
  }
}

void MakeCurrent() {
  const MenuEntry& entry = EntryOf(CurrentMenuRecord, Maint.Entry);
  Value(kDescriptionField) = FixedText(entry.Description, sizeof entry.Description);
  Value(kDriveField) = FixedText(&entry.Drive, 1);
  Value(kDirectoryField) = FixedText(entry.Directory, sizeof entry.Directory);
  Value(kCommandField) = FixedText(entry.Command, sizeof entry.Command);
  Maint.Shadow.Kind = entry.Kind;
  Maint.Shadow.SubMenu = entry.SubMenu;
  Maint.Shadow.Password = FixedText(entry.Password, sizeof entry.Password);
  Maint.Shadow.HasHelp = FixedText(&entry.HasHelp, 1);
  // An unused entry is offered the current drive: 2 gives C. Passing over it does not make it a
  // program, because CheckProgramEntry ignores the drive in its unused test and StoreForm then
  // clears it.
  if (Maint.Shadow.Kind == kEntryUnused && Value(kDriveField).empty()) {
    Value(kDriveField) = std::string(1, static_cast<char>('A' + platform::GetCurrentDrive()));
  }
}

// A sub-menu or command list has just its description open; its drive, directory and command
// fields are neither entered nor shown over the row.
void ApplyMask() {
  if (Maint.Shadow.Kind == kEntrySubMenu || Maint.Shadow.Kind == kEntryCommandList) {
    Maint.FieldMask = OpenFieldMask(kDescriptionField);
    ShowFields(kDescriptionField, kDescriptionField);
  } else {
    Maint.FieldMask = OpenFieldMask(kCommandField);
    ShowFields(kDescriptionField, kCommandField);
  }
}

// Makes Maint.Entry current on its row: the row, the fields over it, the mask.
void ShowCurrent() {
  Maint.Field = kDescriptionField;
  MakeCurrent();
  // The row is printed before ApplyMask shows the fields on the same cells; the other way round it
  // would cover them.
  DrawRow(Maint.Row);
  ApplyMask();
}

// Replaces the record in memory, so edits not yet saved are lost; callers that want them save
// first. A menu number below 1 means menu 1, and the entry is held within range.
void LoadMenu(int m, int e) {
  Maint.Menu = std::max(1, m);
  ReadMenuRecord(Maint.Menu);
  TrackHelpOfLoadedRecord();
  DrawTitle();
  Maint.ParentMenuLink = CurrentMenuRecord.ParentMenu;
  Maint.ParentEntryLink = CurrentMenuRecord.ParentEntry;
  Maint.Entry = std::clamp(e, 1, kUpkeepEntries);
  // Set before the rows are drawn, since FirstShown needs both numbers: entry 20 goes on row 14
  // with entries 7 to 20 shown, and entry 5 on row 5 with the list at its top.
  Maint.Row = std::min(Maint.Entry, kListRows);
  DrawAllRows();
  MoveFieldsToRow();
  ShowCurrent();
  // A cut sub-menu entry can only be pasted back into the menu it was cut from.
  if (Maint.Clipboard.Kind == kEntrySubMenu) ClearClipboard();
}

// A focus of 0 leaves the cursor in the field it was in.
void Refuse(const char* message, int focus) {
  Notice(message);
  if (focus != 0) Maint.Field = focus;
}

// Stores the form into entry Maint.Entry of the in-memory record; false when a check refused it.
bool StoreForm() {
  if (Maint.Shadow.Kind == kEntrySubMenu || Maint.Shadow.Kind == kEntryCommandList) {
    if (TrimmedValue(kDescriptionField).empty()) {
      Refuse(Maint.Shadow.Kind == kEntrySubMenu ? kSubMenuBlank : kCommandListBlank, 0);
      return false;
    }
  } else {
    const ProgramStoreRecord check =
        CheckProgramEntry(TrimmedValue(kDescriptionField), TrimmedValue(kDriveField),
                          TrimmedValue(kDirectoryField), TrimmedValue(kCommandField));
    // The cleaned values go back into the fields whatever the verdict, so the owner sees what was
    // checked, and the copying below takes them from there.
    Value(kDirectoryField) = check.directory;
    Value(kCommandField) = check.command;
    ShowFields(kDirectoryField, kCommandField);
    switch (check.verdict) {
      case StoreVerdict::kUnused:
        // Resetting the shadow also drops the password, the help flag and the sub-menu number, so
        // nothing of the old entry stays behind the blank fields.
        Maint.Shadow = ShadowRecord{};
        Value(kDriveField).clear();
        break;
      case StoreVerdict::kRefused:
        Refuse(check.message, check.focus_drive ? kDriveField : 0);
        return false;
      case StoreVerdict::kNotFound:
        // A missing program does not bar the entry: Yes stores it as a program all the same, and
        // No puts the cursor on the drive field with nothing stored.
        if (!AnsweredYes(kNotFound, kContinueQuestion)) {
          Maint.Field = kDriveField;
          return false;
        }
        Maint.Shadow.Kind = kEntryProgram;
        break;
      case StoreVerdict::kFound:
        ShowFields(kCommandField, kCommandField);
        Maint.Shadow.Kind = kEntryProgram;
        break;
    }
  }
  // The record is first touched here, after the last check that can refuse, so a refusal leaves
  // the entry in the record as it was.
  MenuEntry& entry = EntryOf(CurrentMenuRecord, Maint.Entry);
  PutFixedText(entry.Description, sizeof entry.Description, TrimmedValue(kDescriptionField));
  const std::string drive = TrimmedValue(kDriveField);
  entry.Drive = drive.empty() ? ' ' : drive[0];
  PutFixedText(entry.Directory, sizeof entry.Directory, TrimmedValue(kDirectoryField));
  PutFixedText(entry.Command, sizeof entry.Command, TrimmedValue(kCommandField));
  entry.Kind = Maint.Shadow.Kind;
  entry.SubMenu = Maint.Shadow.SubMenu;
  PutFixedText(entry.Password, sizeof entry.Password, Maint.Shadow.Password);
  entry.HasHelp = Maint.Shadow.HasHelp.empty() ? kFlagClear : Maint.Shadow.HasHelp[0];
  return true;
}

// StoreForm comes first in the test, so the last entry is stored too although there is no entry to
// move on to.
void NextEntry() {
  if (!StoreForm() || Maint.Entry == kUpkeepEntries) return;
  // Prints the stored entry over the fields before they leave this row.
  DrawRow(Maint.Row);
  ++Maint.Entry;
  if (++Maint.Row > kListRows) {
    Maint.Row = kListRows;
    // From row 14 the list moves instead of the fields: text rows 8 to 20 go up one, Row stays 14,
    // and ShowCurrent prints the new entry on the freed row.
    ScrollRegion(kListColumn, kListRowOffset + 2, kListColumn + kListWidth - 1,
                 kListRowOffset + kListRows, 2, -1);
  } else {
    MoveFieldsToRow();
  }
  ShowCurrent();
}

void PreviousEntry() {
  if (!StoreForm() || Maint.Entry == 1) return;
  DrawRow(Maint.Row);
  --Maint.Entry;
  if (--Maint.Row < 1) {
    Maint.Row = 1;
    // The mirror case at the top: text rows 7 to 19 go down one and the new entry is printed on
    // row 1.
    ScrollRegion(kListColumn, kListRowOffset + 1, kListColumn + kListWidth - 1,
                 kListRowOffset + kListRows - 1, 2, 1);
  } else {
    MoveFieldsToRow();
  }
  ShowCurrent();
}

// StepListView works out the new position from the first entry shown, the row, and the sizes of
// list and window. With kNone there is nowhere to go, and the form stays as it is, already stored.
void Page(ListKey key) {
  if (!StoreForm()) return;
  const ListViewRecord view{FirstShown(), Maint.Row, kUpkeepEntries, kListRows};
  const ListStepRecord step = StepListView(view, key, ListPaging::kMaintenance);
  if (step.change == ListChange::kNone) return;
  DrawRow(Maint.Row);
  Maint.Entry = ListCurrent(step.view);
  Maint.Row = step.view.row;
  MoveFieldsToRow();
  DrawAllRows();
  ShowCurrent();
}

// The current entry number stays the same after a cut or an insert but stands for other contents,
// so the rows are printed again and the fields loaded again.
void RedrawAfterMove() {
  DrawAllRows();
  ShowCurrent();
}

void Cut() {
  bool any = false;
  for (int f = kDescriptionField; f <= kCommandField; ++f) any = any || !TrimmedValue(f).empty();
  if (any && !AnsweredYes(kCutQuestion)) return;
  // The entry and its help are copied before the removal, after which this number no longer stands
  // for them. The copy comes from the record, so text typed since the last store is not in it.
  Maint.Clipboard = EntryOf(CurrentMenuRecord, Maint.Entry);
  Maint.ClipboardHelp = HelpLinesOfEntry(Maint.Menu, Maint.Entry);
  RemoveMenuEntry(Maint.Entry);
  RedrawAfterMove();
}

// Needs a blank last entry, as the list has a fixed length and an insert takes up one more place.
// The form is stored before the insert, since the redraw loads the fields again. Pasting with an
// empty clipboard inserts a blank entry, just as F5 does.
void Insert(bool paste) {
  if (!IsBlankText(RawFixedText(EntryOf(CurrentMenuRecord, kUpkeepEntries).Description,
                                sizeof(MenuEntry::Description)))) {
    return;
  }
  if (!StoreForm() || Maint.Entry == kUpkeepEntries) return;
  if (paste) {
    InsertMenuEntry(Maint.Entry, Maint.Clipboard, Maint.ClipboardHelp);
  } else {
    InsertMenuEntry(Maint.Entry, BlankMenuEntry(), {});
  }
  RedrawAfterMove();
}

// Whether record m as the file has it holds a sub-menu entry leading to record n.
bool MenuRecordLinks(int m, int n) {
  // Read into a local record, so that the menu being edited in CurrentMenuRecord is left alone.
  MenuRecord record;
  if (!ReadMenuRecord(m, record)) return true;  // unknown: the record is kept
  for (int i = 1; i <= kUpkeepEntries; ++i) {
    if (EntryOf(record, i).Kind == kEntrySubMenu && EntryOf(record, i).SubMenu == n) return true;
  }
  return false;
}

// A sub-menu that could not be made is told every time, not only the first time in a run that the
// menu file refused a write.
void TellMenuNotSaved(bool told_before) {
  if (told_before) ReportSaveFailureAgain(SavedFile::kMenu, LastMenuWriteError());
}

// On a sub-menu entry this saves the menu and opens the one below it. On any other entry it makes
// a new sub-menu titled with the description, turns the entry into a link to it and opens it.
void SubMenu() {
  if (Maint.Shadow.Kind == kEntrySubMenu) {
    if (!StoreForm()) return;
    const int sub = Maint.Shadow.SubMenu;
    SaveMenuRecord(Maint.Menu);
    LoadMenu(sub, 1);
    return;
  }
  if (TrimmedValue(kDescriptionField).empty()) {
    Notice(kNameSubMenuFirst);
    return;
  }
  if (Maint.Shadow.Kind == kEntryCommandList && !AnsweredYes(kCommandListToSubMenu)) return;
  if (Maint.Shadow.Kind == kEntryProgram && !AnsweredYes(kProgramToSubMenu)) return;
  // Finding the record, creating it and linking it from this menu are one step for the file, and
  // the new record is in the file before anything links to it.
  if (!LockMenuRecords()) return;
  // Read before the first write, since afterwards an earlier report could not be told from one
  // that this step caused. The records are locked by now, so each way out below has to unlock
  // them.
  const bool told_before = SaveFailureReported(SavedFile::kMenu);
  const int n = FindFreeMenuRecord();
  if (n == 0) {
    UnlockMenuRecords();
    return;
  }
  const std::string title = TrimmedValue(kDescriptionField);
  if (!WriteNewSubMenu(n, title, Maint.Menu, Maint.Entry)) {
    WriteBlankMenuHead(n);  // a record cut short by the disk is no sub-menu
    UnlockMenuRecords();
    TellMenuNotSaved(told_before);
    return;
  }
  Value(kDriveField).clear();
  Value(kDirectoryField).clear();
  Value(kCommandField).clear();
  // Set before StoreForm, which then takes the sub-menu branch and tests just the description; as
  // a program, the entry with its emptied file name would be refused.
  Maint.Shadow.Kind = kEntrySubMenu;
  Maint.Shadow.SubMenu = static_cast<int16_t>(n);
  Maint.Shadow.Password.clear();
  Maint.Shadow.HasHelp.clear();
  if (!StoreForm()) {
    // The entry was not stored, so nothing links to the new record and its head is blanked again.
    WriteBlankMenuHead(n);
    UnlockMenuRecords();
    return;
  }
  if (!SaveMenuRecord(Maint.Menu)) {
    // Whatever of the record reached the file: the new record stays only if the file links it.
    // The menu is shown again as the file has it.
    if (!MenuRecordLinks(Maint.Menu, n)) WriteBlankMenuHead(n);
    UnlockMenuRecords();
    TellMenuNotSaved(told_before);
    LoadMenu(Maint.Menu, Maint.Entry);
    return;
  }
  // The new record was written with this entry's number as its way back. After the save the entry
  // is looked for by its link, and if it is found at 6 instead of 9, RelinkSubMenu is given 6.
  int position = Maint.Entry;
  for (int i = 1; i <= kUpkeepEntries; ++i) {
    const MenuEntry& entry = EntryOf(CurrentMenuRecord, i);
    if (entry.Kind == kEntrySubMenu && entry.SubMenu == n) {
      position = i;
      break;
    }
  }
  if (position != Maint.Entry) RelinkSubMenu(n, title, Maint.Menu, position);
  UnlockMenuRecords();
  LoadMenu(n, 1);
}

// The shell puts the drive and directory back as they were.
std::string ShellPassword() {
  return FixedText(Settings.ShellPassword, sizeof Settings.ShellPassword);
}

void RunDosShell() {
  HotKeyDosShell(ShellPassword());
}

// F2 on the options screen. The entry carries the lines edited until its record is saved, as it
// carries the rest of its changes: a session given up with Esc keeps none of them in the help
// file, and lines never land on another entry's number.
void EditEntryHelp(const std::string& title) {
  std::vector<std::string> lines = HelpLinesOfEntry(Maint.Menu, Maint.Entry);
  if (EditHelpLines(title, lines))
    EntryHelp[static_cast<size_t>(Maint.Entry)] = EntryHelpRecord{0, true, lines};
}

bool OptionsKey(int& /*field*/, const std::string& key) {
  if (!IsExtendedKey(key, kScanF2)) return false;
  EditEntryHelp(Maint.OptionsTitle);
  return true;
}

void EntryOptions() {
  // Taken before the options screen opens, because the password there is field 1 as well and
  // replaces the description in FieldValue while F2 can be pressed.
  Maint.OptionsTitle = TrimmedValue(kDescriptionField);
  // The options screen sets a mask of its own, so the list form's mask and field are kept here and
  // put back after it closes.
  const std::string saved_mask = Maint.FieldMask;
  const int saved_field = Maint.Field;
  ShowScreenFile(kOptionsScreenFile, kKeepEveryEntry);
  Maint.FieldMask = OpenFieldMask(FormState.LastInput);
  Value(kPasswordField) = Maint.Shadow.Password;
  Value(kHasHelpField) = Maint.Shadow.HasHelp;
  ShowFields(0, 0);
  ShowButtonGroup(kButtons);
  FormDialog dialog{.field = kPasswordField,
                    .field_mask = Maint.FieldMask,
                    .shell_password = ShellPassword(),
                    .screen_key = OptionsKey};
  if (RunFormDialog(dialog) == FormDialogEnd::kSaved) {
    // Kept in the shadow until the next StoreForm puts them in the record; any other end of the
    // dialog leaves the shadow unchanged.
    Maint.Shadow.Password = TrimmedValue(kPasswordField);
    Maint.Shadow.HasHelp = TrimmedValue(kHasHelpField);
  }
  CloseScreen();
  Maint.FieldMask = saved_mask;
  Maint.Field = saved_field;
}

// Fills the form from a file picked in the browser, starting on the form's drive, else the drive
// in DirTree, else the current one. Drives A and B are not browsed, as CheckProgramEntry would
// refuse them. The record itself does not change until StoreForm.
void Browse() {
  if (Maint.Shadow.Kind == kEntryCommandList || Maint.Shadow.Kind == kEntrySubMenu) return;
  std::string drive = TrimmedValue(kDriveField);
  if (drive.empty()) drive = DirTree.Drive;
  if (drive.empty()) drive = std::string(1, static_cast<char>('A' + platform::GetCurrentDrive()));
  if (drive == "A" || drive == "B") return;
  std::string chosen_drive;
  std::string directory;
  std::string file;
  DirBrowser(drive, chosen_drive, directory, file);
  if (chosen_drive.empty()) return;
  // A blank description takes the file name up to its first dot: EDIT.COM gives EDIT. Text already
  // there is kept.
  if (TrimmedValue(kDescriptionField).empty() && file.find('.') != std::string::npos) {
    Value(kDescriptionField) = file.substr(0, file.find('.'));
  }
  Value(kDriveField) = chosen_drive;
  Value(kDirectoryField) = directory;
  Value(kCommandField) = file;
  ShowFields(kDescriptionField, kCommandField);
}

// Acts on one key of the maintenance form; true when the screen is to close.
bool ActOnKey(const std::string& key) {
  // Nothing is stored or saved on this way out, so Yes drops the edits made since the last save.
  if (IsCharacterKey(key, kEsc)) return AnsweredYes(kCancelQuestion);
  // An extended key is a zero character followed by its scan code. The cast keeps codes above 127
  // from comparing as negative numbers where char is signed.
  if (key.size() == 2 && key[0] == '\0') {
    switch (static_cast<uint8_t>(key[1])) {
      case kScanF2:
        if (!StoreForm()) return false;
        SaveMenuRecord(Maint.Menu);
        // F2 in a sub-menu goes up to the entry its back links name; in menu 1 it loads the same
        // menu again and stays on the entry.
        if (Maint.Menu != 1) {
          // A back link that names no record of the file leads to the main menu.
          if (Maint.ParentMenuLink < 1 || !MenuRecordInFile(Maint.ParentMenuLink)) {
            LoadMenu(1, 1);
          } else {
            LoadMenu(Maint.ParentMenuLink, Maint.ParentEntryLink);
          }
        } else {
          LoadMenu(1, Maint.Entry);
        }
        return false;
      case kScanF3:
        Insert(true);
        return false;
      case kScanF4:
        Cut();
        return false;
      case kScanF5:
        Insert(false);
        return false;
      case kScanF6:
        EntryOptions();
        return false;
      case kScanF7:
        SubMenu();
        return false;
      case kScanF8:
        RunDosShell();
        return false;
      case kScanF9:
        Browse();
        return false;
      case kScanF10:
        // A refused form keeps the screen open, so F10 cannot leave with an entry that failed its
        // checks.
        if (!StoreForm()) return false;
        SaveMenuRecord(Maint.Menu);
        return true;
      case kScanPgDn:
        Page(ListKey::kPageDown);
        return false;
      case kScanPgUp:
        Page(ListKey::kPageUp);
        return false;
      default:
        break;
    }
  }
  // The list is one long form: Down from the description, or Down, Enter or Tab from the command,
  // goes to the next entry, and Up or Shift-Tab from the description goes to the one before. On
  // the drive and directory these keys fall through to NextField.
  const bool down = IsExtendedKey(key, kScanDown);
  if (Maint.Field == kDescriptionField && down) {
    NextEntry();
    return false;
  }
  if (Maint.Field == kCommandField &&
      (down || IsCharacterKey(key, kEnter) || IsCharacterKey(key, kTab))) {
    NextEntry();
    return false;
  }
  if (Maint.Field == kDescriptionField &&
      (IsExtendedKey(key, kScanUp) || IsExtendedKey(key, kScanShiftTab))) {
    PreviousEntry();
    return false;
  }
  if (IsCharacterKey(key, kEnter) && Maint.Shadow.Kind == kEntrySubMenu) {
    SubMenu();
    return false;
  }
  NextField(Maint.Field, key, Maint.FieldMask);
  return false;
}

}  // namespace

// Each form of the row adds up to 78 characters: 1 + 25 for the blank and description, then 52
// more, as in 8 + 20 + 24 for a sub-menu or 2 + 1 + 3 + 23 + 2 + 20 + 1 for a program. A number
// outside the entries gives a blank row.
std::string MaintListRowText(int n) {
  if (n < 1 || n > kUpkeepEntries) return std::string(kListWidth, ' ');
  const MenuEntry& entry = EntryOf(CurrentMenuRecord, n);
  std::string row = " " + RawFixedText(entry.Description, 25);
  if (entry.Kind == kEntrySubMenu) {
    row += std::string(8, ' ') + "***** SUB MENU *****" + std::string(24, ' ');
  } else if (entry.Kind == kEntryCommandList) {
    row += std::string(6, ' ') + "***** COMMAND LIST *****" + std::string(22, ' ');
  } else {
    row += "  " + std::string(1, entry.Drive) + "   " + RawFixedText(entry.Directory, 23) + "  " +
           RawFixedText(entry.Command, 20) + " ";
  }
  return Padded(row, kListWidth);
}

void ResetMenuMaintenance() {
  Maint = MaintenanceRecord{};
}

void MenuMaintenance() {
  ShowScreenFile(kMaintScreenFile, kKeepEveryEntry);
  PasswordState = 0;
  Maint.FieldMask = OpenFieldMask(FormState.LastInput);
  for (int f = 1; f <= kFieldEntries; ++f) {
    if (f <= FormState.LastInput) Value(f).clear();
  }
  ShowButtonGroup(kButtons);
  ReopenMenuFileIfReplaced();  // the tree may have been applied whole since LAUNCHR started
  // A mark held elsewhere is told but does not stop the session, which goes on to hold its own.
  if (MaintenanceMarkedElsewhere()) Notice(kMaintOpenElsewhere);
  HoldMaintenanceMark();
  // Records a program stopped in the middle of an upkeep left with no link to them.
  ReclaimUnlinkedMenuRecords();
  ClearClipboard();
  LoadMenu(1, 1);
  // RunForm returns with a key for this screen to act on, and Maint.Field carries the cursor's
  // field from one round to the next, so ActOnKey moves the cursor by changing it.
  for (;;) {
    std::string key;
    RunForm(Maint.Field, key, 0);
    if (ActOnKey(key)) break;
  }
  // A cut entry does not outlast the session; one not pasted by now is gone from the clipboard.
  ClearClipboard();
  DropMaintenanceMark();
  CloseScreen();
}

}  // namespace launchr
