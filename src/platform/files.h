// The operating system's files as the program uses them: open, create, read, write, cut and
// close, each answering 0 or the run's error code for the failure.
#pragma once

#include "base/run_codes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The system's handle of an open file, -1 when none is open. It is as wide as a pointer,
// since some systems' handles are pointers.
struct PlatformFile {
    std::intptr_t Handle = -1;
};

int OpenForReading(const std::string& name, PlatformFile& file);

// Opens the file for writing, creating it when it is not there, for this run alone: a
// regular file is locked for as long as it is open, and found locked by another run it is
// left as it is (CodeFileLocked). Its bytes stay as they are until EmptyOutput. created,
// when given, is the name of the file made here (where the name's symbolic links lead),
// empty when the file was there already.
int OpenOutput(const std::string& name, PlatformFile& file, std::string* created = nullptr);

// The first bytes of a file OpenOutput opened, read through it into buffer, as many as it
// has up to count; false when it is no regular file or it cannot be read (it was opened for
// writing alone), and then got is 0. Allocates nothing.
bool ReadOutputStart(PlatformFile& file, char* buffer, std::size_t count, std::size_t& got);

// Empties a file that OpenOutput opened. Devices and pipes are neither locked nor emptied.
int EmptyOutput(PlatformFile& file);

// OpenOutput and EmptyOutput at once; the file is let go when emptying it fails.
int CreateEmpty(const std::string& name, PlatformFile& file);

// Removes the file OpenOutput made, created as it told, while the file is still open and
// locked, so that no other run can have taken it meanwhile; then lets it go.
void RemoveOutput(PlatformFile& file, const std::string& created);

// Reads up to capacity bytes; got is 0 at the end of the file.
int ReadSome(PlatformFile& file, char* buffer, std::size_t capacity, std::size_t& got);

// Writes all of data or fails with CodeWriteFailed; written tells how much reached the file.
int WriteAll(PlatformFile& file, const char* data, std::size_t size, std::size_t& written);

// The process's standard output, where the console goes unless it is redirected.
std::intptr_t StandardOutput();

// The same for the console, whose writes a test build counts apart from the files'.
int WriteAllToConsole(std::intptr_t handle, const char* data, std::size_t size, std::size_t& written);

// Shortens the file to size bytes and moves the write position there.
int CutFile(PlatformFile& file, std::uint64_t size);

int CloseFile(PlatformFile& file);

// Closes without asking whether that worked, for a run that is already failing.
void DropFile(PlatformFile& file);

// Removes the file of that name, without asking whether that worked, for a run that takes
// back a file it made.
void RemoveFile(const std::string& name);

// True when the name is not empty and names a file, not a directory, that opens for reading;
// true as well when no file handle is free to try, so that the open after it reports that.
bool IsReadableFile(const std::string& name);

// The first bytes of a regular file, as many as it has up to count; false when the name does
// not name a regular file (a directory, a device, a pipe) or it does not open for reading.
bool ReadRegularFileStart(const std::string& name, std::size_t count, std::string& start);

// True when both names exist and lead to the same file, through whatever path or link.
bool NamesSameFile(const std::string& first, const std::string& second);
