// The exit statuses of a run and the runtime-error codes a failure of the system ends it
// with, in one list: every layer answers or ends with these.
#pragma once

// Exit statuses of runs that end on their own account.
inline constexpr int StatusDataError = 1;    // bad data or a bad switch: "Error: ..."
inline constexpr int StatusMissingInput = 2; // "File NAME does not exist."
inline constexpr int StatusUsage = 2;        // the command line was not complete: a script
                                             // must be able to tell

// Runtime-error codes: the exit status and the number in "Runtime error NNN at ...".
inline constexpr int CodeFileMissing = 2;
inline constexpr int CodePathMissing = 3;
inline constexpr int CodeTooManyFiles = 4;
inline constexpr int CodeAccessDenied = 5;
inline constexpr int CodeWriteFailed = 101;
inline constexpr int CodeOutOfMemory = 203;
inline constexpr int CodeOutOfRange = 205;   // a Real result beyond the Real range

// Outcomes beyond the system's codes (1 to 255): a stop request cut short a read, a write or
// an open that was waiting; another run holds the lock of the file to be created.
inline constexpr int CodeStopped = 256;
inline constexpr int CodeFileLocked = 257;
