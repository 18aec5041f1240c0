// Every text that CMDMEND shows, in the fixer's format. Each message but the
// success text begins with two new rows, so it starts two rows below the end
// of the text before it: on row 8 after the banner, on row 14 after the
// success text (rows 8 to 12). Every message but the success text follows
// the bell.
#pragma once

#include <cstdint>

#include "common/screen_notation.h"

namespace cmdmend {

// Rows 0 to 6: the title and credit line, the explanation, the key line.
inline constexpr const uint8_t* kBannerText = SCREEN_SCRIPT(
    R"~([A=2F] " CmdMend V1.1009 " [A=07] " " [A=0C] "Widens DIR /S to hidden and system sub-directories" [NL]
        [NL]
        [A=0E] " A BUG in MS-Dos" [60] "s " [22] "COMMAND.COM" [22] " prevents you from finding files in hidden" [NL]
        "sub-directorys using the command (without quotes) " [22] "DIR/S ...." [22] ". This utility" [NL]
        "fixes the BUG.  Note: It does with Dos 6.0 to 7.1 versions.  I don" [60] "t know if" [NL]
        "it will on older or newer Dos versions.  See " [22] "CMDMEND.DOC" [22] " for details." [NL]
        [A=0F] "Esc" [A=03] " EXITS or any other key proceeds.")~");

inline constexpr const uint8_t* kNoMemoryText =
    SCREEN_SCRIPT(R"~([NL] [NL] [A=0C] "<<< NOT ENOUGH MEMORY! >>>")~");

inline constexpr const uint8_t* kNotPresentText =
    SCREEN_SCRIPT(R"~([NL] [NL] [A=0C] "<<< " [22] "COMMAND.COM" [22] " NOT present >>>")~");

inline constexpr const uint8_t* kReadErrorText =
    SCREEN_SCRIPT(R"~([NL] [NL] [A=0C] "<<< Read Error occurred >>>")~");

inline constexpr const uint8_t* kWriteErrorText =
    SCREEN_SCRIPT(R"~([NL] [NL] [A=0C] "<<< Write Error (Open Write or Writing) >>>")~");

inline constexpr const uint8_t* kNotFoundText = SCREEN_SCRIPT(
    R"~([NL] [NL] [A=0C] "<<< BUG Pattern to fix was NOT found in " [22] "COMMAND.COM" [22] " >>>")~");

inline constexpr const uint8_t* kRenameErrorText =
    SCREEN_SCRIPT(R"~([NL] [NL] [A=0C] "<<< ReNaming file Error! >>>")~");

// Rows 8 to 12, shown once the patch is made in memory.
inline constexpr const uint8_t* kSuccessText = SCREEN_SCRIPT(
    R"~([NL] [NL] [A=0A] [22] "COMMAND.COM" [22] " was fixed. Original is " [22] "COMMAND.BAK" [22] ".  Usually two or more" [NL]
        [22] "COMMAND.COM" [22] " files exist in the hard drive/disk. All must be " [22] "Fixed" [22] " (be" [NL]
        "identical) in order to avoid a system halt due to an " [22] "invalid Command.com" [22] [NL]
        "caused by " [22] "COMMAND.COM" [22] " mis-match.  After all are fixed," [A=0F] " RESTART" [A=0A] " your" [NL]
        "computer.  See " [22] "CMDMEND.DOC" [22] " for details.")~");

}  // namespace cmdmend
