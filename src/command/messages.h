// The interpreter's fixed texts.
#pragma once

namespace command {

// Holds the interpreter's texts as inline constants, so every source that includes this header
// shares one object per text. No text ends in a line break: PrintLine and PrintLineToConsole add
// CR LF, while Print leaves the cursor right behind the text. A new text must keep to that, or it
// gains an extra blank row.
inline constexpr const char* kMsgBadCommand = "Bad command or file name";
inline constexpr const char* kMsgFileNotFound = "File not found";
inline constexpr const char* kMsgInvalidDrive = "Invalid drive specified";
inline constexpr const char* kMsgInvalidDirectory = "Invalid directory";
inline constexpr const char* kMsgSyntaxError = "Syntax error";
inline constexpr const char* kMsgParameterMissing = "Required parameter missing";
inline constexpr const char* kMsgTooManyParameters = "Too many parameters";
inline constexpr const char* kMsgLabelNotFound = "Label not found";
// RunBatches shows this when the next line cannot be fetched because the batch file is gone. Lines
// are read one at a time from a byte offset, so the file has to stay in place while it runs.
inline constexpr const char* kMsgBatchMissing = "Batch file missing";
inline constexpr const char* kMsgNestingTooDeep = "Batch files nested too deeply";
inline constexpr const char* kMsgAccessDenied = "Access denied";
inline constexpr const char* kMsgExecFailure = "EXEC failure";
inline constexpr const char* kMsgNoPath = "No Path";
inline constexpr const char* kMsgFileCreationError = "File creation error";
inline constexpr const char* kMsgCannotMakeDirectory = "Unable to create directory";
// Print passes bytes on unchanged, so the break inside the text must be a full CR LF, like the one
// PrintLine adds at the end.
inline constexpr const char* kMsgCannotRemoveDirectory =
    "Invalid path, not directory,\r\nor directory not empty";
inline constexpr const char* kMsgDeleteAll = "All files in directory will be deleted!";
inline constexpr const char* kMsgAreYouSure = "Are you sure (Y/N)?";
inline constexpr const char* kMsgRenameFailed = "Duplicate file name or file not found";
inline constexpr const char* kMsgInvalidDate = "Invalid date";
inline constexpr const char* kMsgInvalidTime = "Invalid time";
inline constexpr const char* kMsgCopyOntoItself = "File cannot be copied onto itself";
inline constexpr const char* kMsgForNested = "FOR cannot be nested";
inline constexpr const char* kMsgInsufficientMemory = "Insufficient memory";
inline constexpr const char* kMsgMore = "-- More --";
inline constexpr const char* kMsgPressAnyKey = "Press any key to continue . . .";
// The blank at the end keeps the answer apart from the question, because Y or N is printed on the
// same row: "Terminate batch job (Y/N)? Y".
inline constexpr const char* kMsgTerminateBatch = "Terminate batch job (Y/N)? ";
inline constexpr const char* kMsgVersion = "LNRPC DOS Version 5.00";
// main writes this to the host's stderr with a plain newline, since without the PC there is no
// console for Print to use.
inline constexpr const char* kMsgOutsidePc =
    "This program runs on the LAUNCHR PC. Start the PC with: lnrpc";
// A DOS program the PC does not run: the file's name, this, and the reason in parentheses.
inline constexpr const char* kMsgDosProgram = " is a DOS program this PC cannot run itself";
// This and the reasons below are lower-case fragments without a full stop because they stand in
// parentheses at the end of a sentence, as in "... cannot run itself (install dosbox)".
inline constexpr const char* kMsgDosNoDosbox = "install dosbox";
inline constexpr const char* kMsgDosNoDisplay = "no display for dosbox";
inline constexpr const char* kMsgDosEmpty = "the file is empty";
inline constexpr const char* kMsgDosBusy = "dosbox is running one";
inline constexpr const char* kMsgDosNoDosName = "its host name is no DOS name";
inline constexpr const char* kMsgDosNotStarted = "dosbox did not start";

}  // namespace command
