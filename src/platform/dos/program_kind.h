// Telling a DOS program from a host one by what the file holds, never by its name alone.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class ProgramKind {
  kHost,   // an ELF executable, a "#!" script, or anything else that is not DOS machine code
  kDos,    // an MZ executable, or a .COM that is neither ELF nor a script: DOS machine code
  kEmpty,  // an empty file: nothing to run; refused as a DOS program that cannot run
};

// Whether a file's first bytes mark a host program: an ELF image, or "#!" for a script.
bool MarksHostProgram(std::string_view first_bytes);

// The kind of a program whose file starts with `first_bytes` (at least its first four bytes, when
// it has that many) and whose DOS name is `dos_name` (only its extension counts).
ProgramKind ProgramKindOf(std::string_view first_bytes, std::string_view dos_name);

// The same for a host file; one that cannot be read counts as a host program, whose start then
// reports what is wrong with it.
ProgramKind ProgramKindOfFile(const std::string& host_path, std::string_view dos_name);

}  // namespace platform
