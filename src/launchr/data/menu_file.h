// The menu file "launchr.CF1": one 18527-byte MenuRecord per menu, record 1 the main menu. The
// file is opened once at start-up and stays open for the whole run; one record is in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace launchr {

inline constexpr const char* kMenuFileName = "launchr.CF1";
inline constexpr size_t kMenuEntryBytes = 183;
inline constexpr size_t kMenuHeadBytes = 44;
inline constexpr int kMenuEntryCount = 101;
inline constexpr size_t kMenuRecordBytes = kMenuHeadBytes + kMenuEntryCount * kMenuEntryBytes;
inline constexpr size_t kMenuTitleWidth = 40;
static_assert(kMenuRecordBytes == 18527);

using MenuEntryBytes = std::array<uint8_t, kMenuEntryBytes>;
using MenuHeadBytes = std::array<uint8_t, kMenuHeadBytes>;

// The codes of MenuEntry.Kind. The last two are never stored: they mark the entry the menu display
// appends after the last used one.
inline constexpr char kEntryUnused = ' ';
inline constexpr char kEntryProgram = 'P';
inline constexpr char kEntrySubMenu = 'S';
inline constexpr char kEntryCommandList = 'C';
inline constexpr char kEntryExitToDos = 'X';     // EXIT TO DOS, appended to the main menu
inline constexpr char kEntryPreviousMenu = 'L';  // PREVIOUS MENU, appended to every other menu

// Text fields are blank-padded and never terminated; HasHelp is a flag set by "X".
struct MenuEntry {
  char Description[40]{};
  char Drive{0};
  char Directory[50]{};
  char Command[50]{};
  char Kind{0};  // one of the kEntry codes above
  int16_t SubMenu{0};
  char HasHelp{0};
  char Password[8]{};
  char Reserved[30]{};
};

struct MenuRecord {
  char Title[40]{};  // blank: the record is free
  int16_t ParentMenu{0};
  int16_t ParentEntry{0};
  MenuEntry Entries[kMenuEntryCount]{};  // entry i (1 to 101) is Entries[i - 1]
};

// The single record in memory: the menu on screen, or the one maintenance is editing.
extern MenuRecord CurrentMenuRecord;

// Entry i (1 to 101) of a record; i outside that range is clamped into it.
MenuEntry& EntryOf(MenuRecord& record, int i);
const MenuEntry& EntryOf(const MenuRecord& record, int i);

// 183 blanks with SubMenu 0.
MenuEntry BlankMenuEntry();
// Blank title, both parent numbers 0, every entry blank with SubMenu 0.
MenuRecord BlankMenuRecord();
// Record 1 of a new file: BlankMenuRecord titled "MAIN MENU".
MenuRecord NewMainMenuRecord();

MenuEntryBytes EncodeMenuEntry(const MenuEntry& entry);
// Reads `length` bytes; missing bytes are taken from a blank entry.
MenuEntry DecodeMenuEntry(const uint8_t* bytes, size_t length);
// Whole records: `bytes` holds kMenuRecordBytes.
void EncodeMenuRecord(const MenuRecord& record, uint8_t* bytes);
// Reads `length` bytes; missing bytes are taken from BlankMenuRecord.
MenuRecord DecodeMenuRecord(const uint8_t* bytes, size_t length);

// Opens the menu file for the run, creating it (record 1 only) when it is missing or empty. A
// write-protected file is opened for reading. False when it cannot be opened.
bool OpenMenuFile();
void CloseMenuFile();
bool MenuFileIsOpen();
// The DOS error of the last write (or commit) of the menu file that failed in this run.
int LastMenuWriteError();
// The open file's whole contents, read through its handle (so no lock held on it is dropped).
bool ReadMenuFileBytes(std::string& bytes);
// A menu file replaced whole while it was open (lnrmenu apply renames a new one into place) is
// opened again under the name it was opened by, and a maintenance mark held is taken again, so
// that a save goes into the file the workstations now share. True when it was reopened.
bool ReopenMenuFileIfReplaced();
// Grows with every opening of the menu file and every write to it in this run, so that what was
// built from the file can tell that it may be out of date.
uint32_t MenuFileChangeCount();
// The open file's length in bytes (0 when it is not open).
int64_t MenuFileLength();
// The DOS date and time words of the open file's last change, as one number (0 when it is not
// open): another workstation's write changes it, to the two seconds.
uint32_t MenuFileTime();

// Byte offset of record n (n >= 1).
int64_t MenuRecordOffset(int n);
// Whether record n starts before the end of the file.
bool MenuRecordInFile(int n);

// Reads record n. A record that starts at or past the end of the file reads as BlankMenuRecord; a
// record cut short by the end of the file is read as far as it goes, blank after. False (and the
// blank record) when the file is not open, n < 1 or the read fails.
// Writes extend a short file with blanks up to the record written. A write that fails is reported
// once per run (ReportSaveFailure). Writes are committed to the disk at once, or under a record
// lock as it is released (a network drive may report only then what it could not store).
bool ReadMenuRecord(int n, MenuRecord& record);
bool ReadMenuRecord(int n);  // into CurrentMenuRecord
bool WriteMenuRecord(int n, const MenuRecord& record);
bool WriteMenuRecord(int n);  // from CurrentMenuRecord

// Entry i (1 to 101) of record n, 183 bytes; past the end of the file it reads as a blank entry.
bool ReadMenuEntry(int n, int i, MenuEntry& entry);
bool WriteMenuEntry(int n, int i, const MenuEntry& entry);

// The 40-byte title of record n as stored (blank past the end of the file).
std::string ReadMenuTitle(int n);
// Rewrites the first 44 bytes of record n in place: title, parent menu, parent entry.
bool WriteMenuHead(int n, std::string_view title, int16_t parent_menu, int16_t parent_entry);
// Writes 44 blanks over the head of record n, which frees it; its entries stay in the file.
bool WriteBlankMenuHead(int n);

// Region locks on the open menu file, which workstations sharing it take as a host record lock
// (released by the host when a program dies). Workstations on a network drive share them only
// where its file system carries locks to the server (NFS, SMB); two sshfs mounts never do.
// The records: an exclusive lock held over a read-modify-write of the tree. Nested calls count,
// and only the outermost unlock releases it. False when the lock could not be taken.
bool LockMenuRecords();
void UnlockMenuRecords();
// The maintenance mark: a shared lock on one byte far past any record, held while the maintenance
// screen is open, so that another workstation opening it can tell.
bool HoldMaintenanceMark();
void DropMaintenanceMark();
bool MaintenanceMarkedElsewhere();

}  // namespace launchr
