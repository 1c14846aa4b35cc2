// DOS file services: handles on files and devices under DOS names.
//
// Every call returns a DosError (kDosOk on success) and hands results back through arguments.
// "LPT1:" to "LPT3:" (also without the colon) open the printer port where the PC leads it; a port
// that leads nowhere fails with kDosAccessDenied, like a printer that is off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace platform {

enum class OpenMode { kRead, kWrite, kReadWrite };
enum class SeekOrigin { kStart, kCurrent, kEnd };

[[nodiscard]] int DosCreate(std::string_view path, int& handle);  // create or truncate, read-write
[[nodiscard]] int DosOpen(std::string_view path, OpenMode mode, int& handle);
// Opens for reading and writing, creating an empty file when there is none.
[[nodiscard]] int DosOpenOrCreate(std::string_view path, int& handle);
[[nodiscard]] int DosRead(int handle, void* buffer, size_t count, size_t& actual);
[[nodiscard]] int DosWrite(int handle, const void* data, size_t count, size_t& actual);
[[nodiscard]] int DosSeek(int handle, int64_t offset, SeekOrigin origin, int64_t& position);
[[nodiscard]] int DosFileLength(int handle, int64_t& length);
// Function 5700h: the date and time words of the file's last change (as DosEntry has them); both
// 0 for a device.
[[nodiscard]] int DosGetFileTime(int handle, uint16_t& date, uint16_t& time);
// Cuts (or extends) a file to `length` bytes, as a DOS write of no bytes at that position does.
[[nodiscard]] int DosSetFileLength(int handle, int64_t length);
// Commits what was written through the handle to the disk (function 68h). Network file systems
// store writes late and report those they could not store only here or when the file is closed:
// kDosDiskFull or kDosWriteFault then.
[[nodiscard]] int DosCommitFile(int handle);
// Closing a file reports writes not stored as committing does. Closing a printer port that leads
// to a command waits for the command to finish: one that ends with an exit code other than 0, or
// by a signal, gives kDosWriteFault.
[[nodiscard]] int DosClose(int handle);
// Closes a handle nothing was written through: no write can be lost, so the close has nothing to
// report that matters.
inline void DosCloseUnwritten(int handle) {
  static_cast<void>(DosClose(handle));
}
void DosCloseAll();  // closes every handle of this program (done at exit)

// Region locks (DOS file sharing), kept by the host as record locks: they hold across a network
// file system that carries locks to its server (NFS, SMB; two sshfs mounts of one folder never
// share them) and the host drops them when the program ends. A shared lock needs a handle open for
// reading, an exclusive one a handle open for writing. Locking waits until no other program holds
// a conflicting lock; kDosAccessDenied when the handle cannot take the lock.
enum class LockKind { kShared, kExclusive };
[[nodiscard]] int DosLockRegion(int handle, int64_t offset, int64_t length, LockKind kind);
[[nodiscard]] int DosUnlockRegion(int handle, int64_t offset, int64_t length);
// Whether another program holds a lock on the region that conflicts with one of `kind`.
bool DosRegionLockedByOther(int handle, int64_t offset, int64_t length, LockKind kind);

// Text form: reads the next line without its end. A line ends at CR LF, a lone CR or a lone LF;
// a Ctrl+Z (26) ends the text. Returns false at the end of the file with nothing read. A line
// reaching `max_bytes` ends there, and the rest comes as the next line, so that a file without
// line ends is never held whole.
[[nodiscard]] bool DosReadLine(int handle, std::string& line,
                               size_t max_bytes = std::numeric_limits<size_t>::max());
// Writes text followed by CR LF.
[[nodiscard]] int DosWriteLine(int handle, std::string_view text);

[[nodiscard]] int DosDelete(std::string_view path);
[[nodiscard]] int DosRename(std::string_view from, std::string_view to);
[[nodiscard]] int DosMakeDirectory(std::string_view path);
[[nodiscard]] int DosRemoveDirectory(std::string_view path);

// Attribute bits of a file: 1 read-only, 2 hidden, 4 system, 16 directory, 32 archive.
[[nodiscard]] int DosGetAttributes(std::string_view path, uint8_t& attributes);

// The host descriptor behind a handle, for a child's standard input or output; -1 for the
// console (and a handle not open), whose reading and writing the PC does itself.
int DosHostDescriptor(int handle);

// Set (to 1) for a program that RunProgram starts with its standard output in a file, a pipe or a
// device other than the console.
inline constexpr const char* kStandardOutputFileEnv = "LNRPC_STDOUT_FILE";
// A handle on that standard output, for a program that knows the PC and would otherwise draw its
// output on the screen (the command interpreter run as "COMMAND /C ... > FILE"). kDosFileNotFound
// when the program's output is the screen.
[[nodiscard]] int DosOpenStandardOutput(int& handle);

// Whether a path names a device (CON, NUL, PRN, LPT1-LPT3, in any folder, with any extension).
bool DosIsDevice(std::string_view path);

// Ctrl+C or Ctrl+Break typed while CON is read ends that input with "^C" and leaves a break
// pending, as DOS's break handler would end the command; the interpreter takes it once the command
// has returned.
bool ConsoleBreakPending();
void ClearConsoleBreak();

// Whole-file helpers over the calls above (true on success).
[[nodiscard]] bool DosReadWholeFile(std::string_view path, std::string& bytes);
// Replaces a file whole: the bytes go to a hidden file beside it, which takes the file's name only
// once everything is written, so a full or failing disk leaves the old file as it was (and no
// trace of the attempt). A read-only file is refused as DosCreate refuses it. Returns kDosOk,
// kDosDiskFull, kDosAccessDenied (a folder or file that cannot be written), or another DosError.
// Devices, and names that are host links, are written in place.
[[nodiscard]] int DosSaveWholeFile(std::string_view path, std::string_view bytes);
[[nodiscard]] bool DosWriteWholeFile(std::string_view path,
                                     std::string_view bytes);  // DosSaveWholeFile == kDosOk

}  // namespace platform
